#!/usr/bin/env python3
"""Draws the interface pictures under content/sprites/ from shapes, with nothing but the
standard library: every picture is a stack of shapes given by signed distances (negative
inside), each edge smoothed over one pixel, composited and written as an RGBA PNG.

    scripts/sprites.py [content-dir]      # default: the repository's content/

The skins' glove colours are read from the SkinLook of "Hand" in scene.json, so the shop's
pictures always show the colours the column wears. Run it again after changing a picture here;
the PNGs it writes are committed with the content.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'content')
OUT = os.path.join(CONTENT, 'sprites')


def hex_color(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(c, k):
    """Darker (k < 1) or lighter (k > 1, towards white) version of a colour."""
    if k <= 1:
        return tuple(v * k for v in c)
    t = k - 1
    return tuple(v + (1 - v) * t for v in c)


# --- distances ------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def ellipse(cx, cy, rx, ry):
    # Not exact away from the edge, which is all the one-pixel smoothing needs.
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return d


def rbox(cx, cy, hw, hh, rad=0):
    def d(x, y):
        qx = abs(x - cx) - hw + rad
        qy = abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def polyline(points, r):
    parts = [segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float('inf')
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey or 1e-9
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / ll))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180 / points)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def sector(cx, cy, r0, r1, a0, a1):
    """The band between radii r0 and r1 whose direction, in degrees from straight up and
    positive to the right, lies within [a0, a1]."""
    def d(x, y):
        dx, dy = x - cx, cy - y
        dist = math.hypot(dx, dy)
        band = abs(dist - (r0 + r1) / 2) - (r1 - r0) / 2
        ang = math.degrees(math.atan2(dx, dy))
        mid, half = (a0 + a1) / 2, (a1 - a0) / 2
        off = abs(ang - mid) - half
        wedge = math.radians(off) * dist if off > 0 else math.radians(off) * dist
        return max(band, wedge)
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# --- pictures ---------------------------------------------------------------------------------

class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, dist, color, alpha=1.0, box=None):
        """Composites `color` where `dist` is inside, within `box` (x0, y0, x1, y1) if given."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.w, int(x1) + 3), min(self.h, int(y1) + 3)
        r, g, b = color
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cov = 0.5 - dist(x + 0.5, y + 0.5)
                if cov <= 0:
                    continue
                a = min(cov, 1.0) * alpha
                p = self.px[row + x]
                out = a + p[3] * (1 - a)
                if out <= 0:
                    continue
                k = p[3] * (1 - a)
                p[0] = (r * a + p[0] * k) / out
                p[1] = (g * a + p[1] * k) / out
                p[2] = (b * a + p[2] * k) / out
                p[3] = out

    def save(self, name):
        # Spread the colours into the transparent pixels next to them, so the texture's
        # filtering does not darken the edges.
        for _ in range(3):
            grown = []
            for y in range(self.h):
                for x in range(self.w):
                    p = self.px[y * self.w + x]
                    if p[3] > 0 or (p[0] + p[1] + p[2]) > 0:
                        continue
                    for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                        if 0 <= nx < self.w and 0 <= ny < self.h:
                            q = self.px[ny * self.w + nx]
                            if q[3] > 0 or (q[0] + q[1] + q[2]) > 0:
                                grown.append((p, q[:3]))
                                break
            for p, c in grown:
                p[0], p[1], p[2] = c
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(int(max(0, min(1, v)) * 255 + 0.5) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
        png = b'\x89PNG\r\n\x1a\n'
        png += chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
        png += chunk(b'IEND', b'')
        with open(os.path.join(OUT, name + '.png'), 'wb') as f:
            f.write(png)


def box_of(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return (cx - rx, cy - ry, cx + rx, cy + ry)


INK = hex_color('#5D4037')
WHITE = (1.0, 1.0, 1.0)
RED = hex_color('#E53935')
GREY = hex_color('#9E9E9E')
YELLOW = hex_color('#FFD54F')
GOLD = hex_color('#FFB300')


def tile(p, color=WHITE, alpha=1.0):
    """The rounded square every corner button stands on."""
    s = p.w
    p.fill(rbox(s / 2, s / 2 + 2, s / 2 - 4, s / 2 - 4, s * 0.22), (0, 0, 0), 0.18)
    p.fill(rbox(s / 2, s / 2, s / 2 - 4, s / 2 - 4, s * 0.22), color, alpha)


def slash(p, color=RED):
    s = p.w
    p.fill(segment(s * 0.2, s * 0.2, s * 0.8, s * 0.8, s * 0.075), WHITE)
    p.fill(segment(s * 0.2, s * 0.2, s * 0.8, s * 0.8, s * 0.045), color)


def speaker(p, color):
    s = p.w
    body = union(rbox(s * 0.3, s * 0.5, s * 0.08, s * 0.11, s * 0.02),
                 polygon([(s * 0.3, s * 0.44), (s * 0.5, s * 0.26), (s * 0.5, s * 0.74),
                          (s * 0.3, s * 0.56)]))
    p.fill(body, color)


def sound(on):
    p = Picture(128, 128)
    tile(p, WHITE if on else hex_color('#E0E0E0'))
    ink = hex_color('#43A047') if on else GREY
    speaker(p, ink)
    if on:
        for r in (16, 30):
            p.fill(intersect(ring(64, 64, r + 6, 7), sector(64, 64, 0, 200, 45, 135)), ink)
    else:
        slash(p)
    p.save('soundOn' if on else 'soundOff')


def vibration(on):
    p = Picture(128, 128)
    tile(p, WHITE if on else hex_color('#E0E0E0'))
    ink = hex_color('#1E88E5') if on else GREY
    p.fill(rbox(64, 64, 20, 34, 7), ink)
    p.fill(rbox(64, 62, 13, 24, 3), WHITE if on else hex_color('#E0E0E0'))
    p.fill(circle(64, 91, 3), WHITE if on else hex_color('#E0E0E0'))
    if on:
        for side in (-1, 1):
            x = 64 + side * 32
            p.fill(polyline([(x, 40), (x + side * 6, 50), (x, 60), (x + side * 6, 70),
                             (x, 80), (x + side * 6, 90)], 2.6), ink)
    else:
        slash(p)
    p.save('vibrOn' if on else 'vibrOff')


def face(p, color=YELLOW):
    s = p.w
    c = s / 2
    p.fill(circle(c, c + s * 0.02, s * 0.46), shade(color, 0.6), 0.35)
    p.fill(circle(c, c, s * 0.46), shade(color, 0.85))
    p.fill(circle(c - s * 0.03, c - s * 0.03, s * 0.43), color)


def smile(p, wide=True):
    s = p.w
    c = s / 2
    mouth = intersect(circle(c, c + s * 0.06, s * 0.26), rbox(c, c + s * 0.2, s * 0.3, s * 0.14))
    if wide:
        p.fill(mouth, hex_color('#6D2E1A'))
        p.fill(intersect(mouth, circle(c, c + s * 0.38, s * 0.14)), hex_color('#FF7043'))
        p.fill(intersect(mouth, rbox(c, c + s * 0.1, s * 0.3, s * 0.035)), WHITE)
    else:
        p.fill(intersect(ring(c, c + s * 0.02, s * 0.24, s * 0.05),
                         rbox(c, c + s * 0.22, s * 0.3, s * 0.1)), hex_color('#6D2E1A'))


def emoji_grin():
    p = Picture(256, 256)
    face(p)
    for x in (88, 168):
        p.fill(intersect(ring(x, 112, 20, 10), rbox(x, 100, 26, 12)), hex_color('#6D2E1A'))
    smile(p)
    for x in (60, 196):
        p.fill(ellipse(x, 150, 18, 11), hex_color('#FF8A80'), 0.6)
    p.save('emojiGrin')


def emoji_star():
    p = Picture(256, 256)
    face(p)
    for x in (88, 168):
        p.fill(star(x, 104, 34, 15), hex_color('#E53935'))
        p.fill(star(x - 3, 100, 12, 6), hex_color('#FF8A80'))
    smile(p)
    p.save('emojiStar')


def emoji_cool():
    p = Picture(256, 256)
    face(p)
    glasses = union(rbox(90, 104, 34, 22, 14), rbox(166, 104, 34, 22, 14),
                    segment(60, 96, 196, 96, 5))
    p.fill(glasses, hex_color('#263238'))
    p.fill(rbox(80, 96, 14, 5, 3), hex_color('#78909C'), 0.8)
    p.fill(rbox(156, 96, 14, 5, 3), hex_color('#78909C'), 0.8)
    smile(p, wide=False)
    p.save('emojiCool')


def emoji_sad():
    p = Picture(256, 256)
    face(p, hex_color('#FFE082'))
    ink = hex_color('#6D2E1A')
    for x, side in ((90, 1), (166, -1)):
        p.fill(ellipse(x, 116, 12, 17), ink)
        # Brows rise towards the middle: worried, not cross.
        p.fill(segment(x - 20 * side, 86, x + 16 * side, 74, 5), ink)
    p.fill(intersect(ring(128, 212, 50, 11), rbox(128, 170, 60, 20)), ink)
    tear = union(circle(178, 158, 13), polygon([(166, 154), (178, 128), (190, 154)]))
    p.fill(tear, hex_color('#4FC3F7'))
    p.save('emojiSad')


def coin():
    p = Picture(96, 96)
    p.fill(circle(48, 50, 44), shade(GOLD, 0.7))
    p.fill(circle(48, 47, 44), GOLD)
    p.fill(circle(48, 47, 34), hex_color('#FFCA28'))
    p.fill(ring(48, 47, 34, 3), shade(GOLD, 0.8))
    p.fill(star(48, 48, 22, 10), hex_color('#FFF8E1'))
    p.save('coin')


def finger_shape(ox, oy, k=1.0):
    """A pointing hand, finger up, its tip at (ox, oy)."""
    def at(x, y):
        return ox + x * k, oy + y * k
    index = segment(*at(0, 14), *at(0, 70), 14 * k)
    palm = rbox(*at(10, 104), 34 * k, 34 * k, 16 * k)
    knuckles = union(segment(*at(16, 72), *at(16, 84), 12 * k),
                     segment(*at(34, 78), *at(34, 90), 11 * k))
    thumb = segment(*at(-22, 96), *at(-10, 118), 12 * k)
    return union(index, palm, knuckles, thumb)


def finger(name, ripple=False, press=0):
    p = Picture(160, 160)
    if ripple:
        p.fill(ring(60, 26, 22, 5), WHITE, 0.9)
        p.fill(ring(60, 26, 36, 4), WHITE, 0.5)
    shape = finger_shape(60, 14 + press)
    p.fill(lambda x, y: shape(x, y) - 5, INK)
    p.fill(shape, WHITE)
    p.save(name)


def sword():
    p = Picture(128, 128)
    steel = hex_color('#CFD8DC')
    blade = polygon([(64, 8), (76, 26), (74, 86), (54, 86), (52, 26)])
    p.fill(lambda x, y: blade(x, y) - 3, shade(steel, 0.55))
    p.fill(blade, steel)
    p.fill(polygon([(64, 12), (70, 26), (68, 84), (64, 84)]), WHITE, 0.6)
    p.fill(segment(36, 90, 92, 90, 7), hex_color('#8D6E63'))
    p.fill(segment(64, 94, 64, 112, 6), hex_color('#5D4037'))
    p.fill(circle(64, 117, 8), GOLD)
    p.save('sword')


def shield():
    p = Picture(128, 128)
    outline = polygon([(64, 10), (108, 26), (104, 70), (64, 118), (24, 70), (20, 26)])
    inner = polygon([(64, 22), (96, 34), (93, 68), (64, 104), (35, 68), (32, 34)])
    p.fill(outline, hex_color('#90A4AE'))
    p.fill(inner, hex_color('#1E88E5'))
    p.fill(intersect(inner, rbox(64, 60, 8, 60)), WHITE, 0.85)
    p.fill(intersect(inner, rbox(64, 54, 60, 8)), WHITE, 0.85)
    p.save('shield')


def helmet():
    p = Picture(128, 128)
    steel = hex_color('#B0BEC5')
    dome = intersect(circle(64, 74, 48), rbox(64, 50, 60, 46))
    p.fill(lambda x, y: dome(x, y) - 3, shade(steel, 0.55))
    p.fill(dome, steel)
    p.fill(rbox(64, 86, 50, 12, 5), shade(steel, 0.8))
    p.fill(rbox(64, 86, 30, 4, 2), hex_color('#37474F'))
    p.fill(segment(64, 28, 64, 74, 4), shade(steel, 1.3))
    crest = intersect(ellipse(64, 30, 12, 26), rbox(64, 20, 14, 20))
    p.fill(lambda x, y: crest(x, y) - 2, shade(RED, 0.6))
    p.fill(crest, RED)
    p.save('helmet')


def cone_at(p, cx, top, k):
    p.fill(polygon([(cx - 18 * k, top), (cx + 18 * k, top), (cx, top + 44 * k)]),
           hex_color('#D7A35B'))
    p.fill(polyline([(cx - 10 * k, top + 8 * k), (cx + 4 * k, top + 30 * k)], 1.6 * k),
           hex_color('#A97A3A'))
    p.fill(circle(cx, top - 8 * k, 18 * k), hex_color('#F48FB1'))
    p.fill(circle(cx - 6 * k, top - 13 * k, 6 * k), hex_color('#FCE4EC'), 0.8)


def units():
    p = Picture(128, 128)
    cone_at(p, 36, 62, 0.8)
    cone_at(p, 92, 62, 0.8)
    cone_at(p, 64, 48, 1.0)
    p.save('units')


def glove(p, base, cuffc, cx, cy, k):
    def at(x, y):
        return cx + x * k, cy + y * k
    fingers = union(*[segment(*at(x, -22), *at(x, -58 + abs(x) * 0.35), 8 * k)
                      for x in (-21, -7, 7, 21)])
    palm = ellipse(*at(0, -8), 33 * k, 30 * k)
    thumb = segment(*at(-30, -2), *at(-46, -26), 8 * k)
    hand = union(fingers, palm, thumb)
    p.fill(lambda x, y: hand(x, y) - 3 * k, shade(base, 0.6))
    p.fill(hand, base)
    p.fill(ellipse(*at(-8, -14), 12 * k, 9 * k), shade(base, 1.35), 0.7)
    cuff = rbox(*at(0, 28), 30 * k, 12 * k, 6 * k)
    p.fill(lambda x, y: cuff(x, y) - 3 * k, shade(cuffc, 0.6))
    p.fill(cuff, cuffc)


def skins():
    scene = json.load(open(os.path.join(CONTENT, 'scene.json')))
    look = None
    for o in scene['objects']:
        if o.get('name') == 'Hand':
            look = next(c for c in o['components'] if c.get('type') == 'SkinLook')
    for i, (g, c) in enumerate(zip(look['gloveColors'], look['cuffColors'])):
        p = Picture(200, 200)
        p.fill(circle(100, 100, 86), shade(hex_color(c), 1.75))
        glove(p, hex_color(g), hex_color(c), 100, 108, 1.45)
        p.save('skin%d' % i)


def skin_locked():
    p = Picture(200, 200)
    p.fill(rbox(100, 102, 92, 92, 36), (0, 0, 0), 0.15)
    p.fill(rbox(100, 100, 92, 92, 36), hex_color('#ECEFF1'))
    lock = hex_color('#B0BEC5')
    p.fill(intersect(ring(100, 88, 24, 12), rbox(100, 76, 40, 30)), lock)
    p.fill(rbox(100, 88, 30, 6), lock)
    p.fill(rbox(100, 114, 38, 30, 8), lock)
    p.fill(circle(100, 108, 7), WHITE)
    p.fill(rbox(100, 120, 3.5, 10, 2), WHITE)
    p.save('skinLocked')


def skin_highlight():
    p = Picture(240, 240)
    for w, a in ((26, 0.25), (18, 0.45), (10, 1.0)):
        p.fill(lambda x, y, w=w: abs(rbox(120, 120, 104, 104, 40)(x, y)) - w / 2, YELLOW, a)
    p.save('skinHighlight')


def check():
    p = Picture(96, 96)
    p.fill(circle(48, 50, 42), shade(hex_color('#43A047'), 0.7))
    p.fill(circle(48, 47, 42), hex_color('#43A047'))
    p.fill(polyline([(27, 49), (42, 63), (70, 33)], 7), WHITE)
    p.save('check')


def wheel():
    w, h = 640, 320
    p = Picture(w, h)
    cx, cy = w / 2, h - 2
    bands = [(-90, -72, '#EF5350'), (-72, -25, '#FFA726'), (-25, 25, '#66BB6A'),
             (25, 72, '#FFA726'), (72, 90, '#EF5350')]
    p.fill(sector(cx, cy, 66, 316, -90, 90), hex_color('#5D4037'), 1.0, (0, 0, w, h))
    for a0, a1, col in bands:
        p.fill(sector(cx, cy, 74, 306, a0 + 0.6, a1 - 0.6), hex_color(col), 1.0, (0, 0, w, h))
    p.fill(sector(cx, cy, 74, 110, -89.4, 89.4), WHITE, 0.35, (0, 0, w, h))
    p.save('wheel')


def pointer():
    p = Picture(56, 290)
    needle = polygon([(28, 4), (44, 262), (28, 282), (12, 262)])
    p.fill(lambda x, y: needle(x, y) - 3, WHITE)
    p.fill(needle, hex_color('#37474F'))
    p.save('pointer')


def hub():
    p = Picture(80, 80)
    p.fill(circle(40, 40, 36), WHITE)
    p.fill(circle(40, 40, 30), hex_color('#37474F'))
    p.fill(circle(36, 36, 9), hex_color('#90A4AE'))
    p.save('hub')


def sparkle():
    p = Picture(80, 80)
    p.fill(star(40, 40, 38, 9, 4, -90), WHITE, 0.9)
    p.fill(star(40, 40, 28, 7, 4, -90), YELLOW)
    p.save('sparkle')


def arrow_down():
    p = Picture(128, 128)
    shape = polygon([(44, 8), (84, 8), (84, 62), (112, 62), (64, 118), (16, 62), (44, 62)])
    p.fill(lambda x, y: shape(x, y) - 6, WHITE)
    p.fill(shape, hex_color('#FF6F91'))
    p.save('arrowDown')


def close():
    p = Picture(120, 120)
    p.fill(circle(60, 63, 54), shade(RED, 0.6))
    p.fill(circle(60, 60, 54), RED)
    p.fill(union(segment(40, 40, 80, 80, 8), segment(80, 40, 40, 80, 8)), WHITE)
    p.save('close')


def main():
    os.makedirs(OUT, exist_ok=True)
    for on in (True, False):
        sound(on)
        vibration(on)
    emoji_grin()
    emoji_star()
    emoji_cool()
    emoji_sad()
    coin()
    finger('finger')
    finger('tapUp')
    finger('tapDown', ripple=True, press=8)
    sword()
    shield()
    helmet()
    units()
    skins()
    skin_locked()
    skin_highlight()
    check()
    wheel()
    pointer()
    hub()
    sparkle()
    arrow_down()
    close()
    print('sprites written to', OUT)


if __name__ == '__main__':
    main()
