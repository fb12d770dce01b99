#!/usr/bin/env python3
"""Draws the game's icon, a cone of ice cream on a bright round tile, at every size the desktop
and the web page ask for, with the shapes and the PNG writer of scripts/sprites.py:

    scripts/icon.py [folder]      # default: the repository's desktop/icons/

It writes NxN.png for N in 16, 32, 48, 64, 128, 192, 256 and 512. Each size is drawn from the
same shapes on a 256-unit canvas; the small ones are drawn four times larger and averaged down,
so a 16-pixel icon is a soft picture rather than a few hard pixels. Run it again after changing
the drawing here; the PNGs it writes are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sprites  # noqa: E402
from sprites import (Picture, circle, ellipse, hex_color, intersect, polygon, segment,  # noqa: E402
                     shade, union)

SIZES = (16, 32, 48, 64, 128, 192, 256, 512)
# Below this size the picture is drawn larger and averaged down.
SUPERSAMPLE_BELOW = 128
SUPERSAMPLE = 4

TILE = hex_color('#29B6F6')
WAFER = hex_color('#D7A35B')
SCOOP = hex_color('#F48FB1')
CHERRY = hex_color('#E53935')
WHITE = (1.0, 1.0, 1.0)


def draw(p):
    """The icon on `p`, whose side is any size: every shape is given on a 256-unit canvas."""
    k = p.w / 256.0

    def fill(dist, color, alpha=1.0):
        p.fill(lambda x, y: dist(x / k, y / k) * k, color, alpha)

    # The tile: a soft shadow below it, the disc, a lighter crown and a rim.
    fill(circle(128, 133, 120), (0, 0, 0), 0.22)
    fill(circle(128, 128, 120), shade(TILE, 0.8))
    fill(circle(128, 124, 113), TILE)
    fill(intersect(circle(128, 124, 113), circle(100, 60, 110)), shade(TILE, 1.25), 0.6)

    # The cone, with the waffle's crossing lines kept inside it.
    cone = polygon([(84, 128), (172, 128), (128, 226)])
    fill(lambda x, y: cone(x, y) - 4, shade(WAFER, 0.6))
    fill(cone, WAFER)
    lines = union(*[segment(x0, 110, x0 + 70, 250, 3.2) for x0 in (60, 90, 120, 150)],
                  *[segment(x0, 110, x0 - 70, 250, 3.2) for x0 in (110, 140, 170, 200)])
    fill(intersect(cone, lines), shade(WAFER, 0.72))

    # The scoop: round on top, dripping over the rim of the cone.
    scoop = union(circle(128, 98, 50), *[circle(x, 132, 13) for x in (88, 114, 142, 168)],
                  ellipse(120, 150, 9, 16))
    fill(lambda x, y: scoop(x, y) - 4, shade(SCOOP, 0.62))
    fill(scoop, SCOOP)
    fill(ellipse(108, 76, 18, 11), shade(SCOOP, 1.6), 0.85)

    # A cherry on top.
    fill(segment(128, 48, 146, 22, 3), hex_color('#5D8A3A'))
    fill(circle(128, 52, 15), shade(CHERRY, 0.7))
    fill(circle(127, 50, 13), CHERRY)
    fill(circle(122, 45, 4), WHITE, 0.8)


def averaged(big, size):
    """`big` (a multiple of `size` on each side) averaged down to `size`, colours weighted by
    their coverage so the transparent corners do not darken the edges."""
    f = big.w // size
    small = Picture(size, size)
    for y in range(size):
        for x in range(size):
            r = g = b = a = 0.0
            for dy in range(f):
                row = (y * f + dy) * big.w + x * f
                for dx in range(f):
                    q = big.px[row + dx]
                    r += q[0] * q[3]
                    g += q[1] * q[3]
                    b += q[2] * q[3]
                    a += q[3]
            if a > 0:
                small.px[y * size + x] = [r / a, g / a, b / a, a / (f * f)]
    return small


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(sprites.ROOT, 'desktop', 'icons')
    os.makedirs(out, exist_ok=True)
    # Picture.save writes into sprites.OUT.
    sprites.OUT = out
    for size in SIZES:
        if size < SUPERSAMPLE_BELOW:
            big = Picture(size * SUPERSAMPLE, size * SUPERSAMPLE)
            draw(big)
            picture = averaged(big, size)
        else:
            picture = Picture(size, size)
            draw(picture)
        picture.save(f'{size}x{size}')
    print('icons written to', out)


if __name__ == '__main__':
    main()
