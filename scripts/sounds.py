#!/usr/bin/env python3
"""Makes the game's sounds under content/sounds/ from tones and noise, with nothing but the
standard library: every clip is a short sum of sines, plucked strings and filtered noise under
an envelope, written as a mono 16-bit WAV at 22050 Hz. The noise comes from a generator of our
own with a fixed seed per clip, so the same script always writes the same bytes.

    scripts/sounds.py [content-dir]      # default: the repository's content/

Content names a clip by its file's name without ".wav" (the crowd controller's "upClip": "up").
Run it again after changing a sound here; the WAV files it writes are committed with the content.
"""
import math
import os
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'content')
OUT = os.path.join(CONTENT, 'sounds')
RATE = 22050
TAU = 2 * math.pi


class Noise:
    """White noise in [-1, 1] from a 32-bit xorshift: the same seed, the same noise, anywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def __call__(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 0x7FFFFFFF - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def envelope(t, attack, length, curve=5.0):
    """Rises over `attack` seconds, then falls away exponentially to nothing at `length`."""
    if t < attack:
        return t / attack
    if t >= length:
        return 0.0
    x = (t - attack) / (length - attack)
    return math.exp(-curve * x) * (1 - x)


def tone(freq, length, attack=0.005, curve=5.0, harmonics=((1, 1.0),), glide=0.0):
    """A tone of `freq` Hz (rising by `glide` Hz over its length) with the given harmonics."""
    out, phase = [], 0.0
    for i in range(frames(length)):
        t = i / RATE
        f = freq + glide * t / length
        phase += TAU * f / RATE
        v = sum(a * math.sin(k * phase) for k, a in harmonics)
        out.append(v * envelope(t, attack, length, curve))
    return out


def sweep(f0, f1, length, attack=0.005, curve=3.0):
    """A sine falling or rising from f0 to f1 Hz, along a curve that sounds even."""
    out, phase = [], 0.0
    for i in range(frames(length)):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / length)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * envelope(t, attack, length, curve))
    return out


def noise(length, seed, attack=0.002, curve=6.0, smooth=0.0, bright=False):
    """Noise under an envelope; `smooth` (0..1) darkens it, `bright` keeps only its hiss."""
    rnd, out, low, prev = Noise(seed), [], 0.0, 0.0
    for i in range(frames(length)):
        t = i / RATE
        x = rnd()
        low = low * smooth + x * (1 - smooth)
        v = low - prev if bright else low
        prev = low
        out.append(v * envelope(t, attack, length, curve))
    return out


def pluck(freq, length, seed, damping=0.996):
    """A plucked string (Karplus-Strong): a burst of noise circling a delay line of one period."""
    rnd = Noise(seed)
    line = [rnd() for _ in range(max(2, int(RATE / freq)))]
    out = []
    for i in range(frames(length)):
        j = i % len(line)
        v = line[j]
        line[j] = damping * 0.5 * (v + line[(j + 1) % len(line)])
        out.append(v)
    return out


def mix(*parts):
    """Sounds laid over each other: (start in seconds, gain, samples) each."""
    length = max(frames(at) + len(s) for at, _, s in parts)
    out = [0.0] * length
    for at, gain, s in parts:
        o = frames(at)
        for i, v in enumerate(s):
            out[o + i] += gain * v
    return out


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = steps[name[0]] + (1 if '#' in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SQUAREISH = ((1, 1.0), (3, 0.3), (5, 0.12))

# name: (peak level, samples). One clear tone dominates "up", so its pitch can be heard rise.
SOUNDS = {
    # a unit takes a topping, a new product or gear
    'up': (0.7, tone(880, 0.14, attack=0.004, curve=4, harmonics=((1, 1.0), (2, 0.25)))),
    # a unit is lost
    'death': (0.8, mix((0, 1.0, sweep(420, 110, 0.36)), (0, 0.35, noise(0.2, 11, smooth=0.7)))),
    # a tick of the reward counter
    'counter': (0.5, mix((0, 1.0, tone(1976, 0.07, curve=7, harmonics=BELL)),
                         (0.035, 0.7, tone(2637, 0.09, curve=7, harmonics=BELL)))),
    # a unit passes an exchange gate
    'gate': (0.6, mix((0, 0.8, noise(0.32, 23, attack=0.12, curve=4, smooth=0.85)),
                      (0, 0.6, sweep(300, 900, 0.3, attack=0.08)))),
    # the first sprinkles land on a unit
    'sprinkles': (0.5, mix(*[(0.03 * k, 1.0 / (1 + 0.3 * k),
                              tone(note(n), 0.09, curve=6, harmonics=BELL))
                             for k, n in enumerate(['E6', 'B6', 'G6', 'D7', 'A6'])])),
    # a blow lands in the battle
    'hit': (0.85, mix((0, 1.0, sweep(160, 55, 0.14, attack=0.002, curve=5)),
                      (0, 0.6, noise(0.06, 37, smooth=0.5)))),
    # a soldier looses an arrow
    'arrow': (0.55, mix((0, 0.7, pluck(196, 0.25, 41, damping=0.99)),
                        (0.01, 0.5, noise(0.18, 43, attack=0.05, curve=4, bright=True)))),
    # a soldier or an enemy goes down
    'down': (0.75, mix((0, 1.0, sweep(330, 140, 0.28, curve=4)),
                       (0, 0.4, noise(0.12, 53, smooth=0.8)))),
    # the boss goes down
    'bossDown': (0.9, mix((0, 1.0, sweep(220, 45, 0.9, attack=0.01, curve=3)),
                          (0, 0.6, noise(0.7, 59, attack=0.01, curve=3, smooth=0.95)),
                          (0.08, 0.5, sweep(110, 40, 0.7, curve=3)))),
    # the level is won
    'victory': (0.7, mix(*([(0.11 * k, 1.0, tone(note(n), 0.2, curve=4, harmonics=SQUAREISH))
                            for k, n in enumerate(['C5', 'E5', 'G5'])] +
                           [(0.33, 0.8, tone(note(n), 0.6, curve=3, harmonics=SQUAREISH))
                            for n in ['C6', 'G5', 'E5']]))),
    # the level is lost
    'loss': (0.7, mix(*([(0.22 * k, 1.0, tone(note(n), 0.3, curve=3, harmonics=SQUAREISH,
                                              glide=-note(n) * 0.02))
                         for k, n in enumerate(['G4', 'F#4', 'F4'])] +
                        [(0.66, 1.0, tone(note('E4'), 0.7, curve=2.5, harmonics=SQUAREISH,
                                          glide=-note('E4') * 0.06))]))),
    # a button or switch is pressed
    'press': (0.45, mix((0, 1.0, tone(1320, 0.045, attack=0.001, curve=8, harmonics=BELL)),
                        (0, 0.4, noise(0.01, 61, attack=0.0005, bright=True)))),
    # the wheel's pointer passes into another band
    'wheel': (0.4, tone(2200, 0.025, attack=0.0005, curve=9, harmonics=BELL)),
}


def write(path, samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    data = b''.join(struct.pack('<h', int(round(v / top * peak * 32767))) for v in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (peak, samples) in SOUNDS.items():
        path = os.path.join(OUT, name + '.wav')
        write(path, samples, peak)
        print(f'{os.path.relpath(path, ROOT)}: {len(samples) / RATE:.2f} s')


if __name__ == '__main__':
    main()
