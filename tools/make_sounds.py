#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loop as 16-bit mono WAV files.

Usage: make_sounds.py OUTPUT_DIR
Writes OUTPUT_DIR/<name>.wav for every sound below ("Sound/<name>" in the game). Deterministic:
the same script always writes the same bytes, so builds are reproducible.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay_rate):
    """A plucked shape: a short linear attack, then exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) * decay_rate)


def tone(freq, duration, attack=0.004, decay=8.0, harmonics=((1, 1.0),), bend=0.0):
    """One note: a sum of sine harmonics under the envelope; `bend` glides the pitch (octaves/s)."""
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(int(duration * RATE)):
        t = i / RATE
        f = freq * (2.0 ** (bend * t))
        value = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += 2.0 * math.pi * f * mult / RATE
            value += amp * math.sin(phase[k])
        out.append(value * envelope(t, attack, decay))
    return out


def mix(length, *parts):
    """Sums (start seconds, samples, gain) parts into a buffer of `length` seconds."""
    buf = [0.0] * int(length * RATE)
    for start, samples, gain in parts:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            if offset + i < len(buf):
                buf[offset + i] += s * gain
    return buf


def noise_burst(duration, decay, seed):
    """A short click of filtered pseudo-random noise (a fixed linear congruential sequence)."""
    out = []
    state = seed
    last = 0.0
    for i in range(int(duration * RATE)):
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        last = last * 0.6 + white * 0.4
        out.append(last * math.exp(-i / RATE * decay))
    return out


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
SOFT = ((1, 1.0), (2, 0.2))


def note(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def sounds():
    yield "click", mix(0.08, (0, noise_burst(0.03, 120, 7), 0.5), (0, tone(1800, 0.05, decay=60), 0.3))
    yield "pick", mix(0.14, (0, tone(note(76), 0.14, decay=30, harmonics=SOFT, bend=1.5), 0.6))
    yield "drop", mix(0.16, (0, tone(note(69), 0.16, decay=28, harmonics=SOFT, bend=-1.2), 0.6),
                      (0, noise_burst(0.02, 150, 11), 0.25))
    yield "merge", mix(0.5, (0.00, tone(note(79), 0.35, harmonics=BELL), 0.35),
                       (0.06, tone(note(83), 0.35, harmonics=BELL), 0.35),
                       (0.12, tone(note(86), 0.38, harmonics=BELL), 0.4))
    yield "star", mix(0.35, (0, tone(note(91), 0.3, decay=12, harmonics=BELL), 0.35),
                      (0.05, tone(note(98), 0.3, decay=14, harmonics=BELL), 0.25))
    yield "coin", mix(0.4, (0, tone(note(83), 0.08, decay=10, harmonics=BELL), 0.4),
                      (0.07, tone(note(88), 0.33, decay=9, harmonics=BELL), 0.45))
    yield "unlock", mix(0.35, (0, noise_burst(0.03, 90, 3), 0.4),
                        (0.08, noise_burst(0.03, 90, 5), 0.45),
                        (0.1, tone(note(74), 0.25, decay=14, harmonics=SOFT), 0.3))
    yield "combo", mix(0.4, (0, tone(note(84), 0.4, decay=9, harmonics=BELL, bend=0.6), 0.45))
    yield "win", mix(1.3, *[(i * 0.11, tone(note(m), 0.9, decay=4, harmonics=BELL), 0.3)
                            for i, m in enumerate((72, 76, 79, 84, 88))])
    yield "fail", mix(1.0, *[(i * 0.18, tone(note(m), 0.6, decay=5, harmonics=SOFT), 0.35)
                             for i, m in enumerate((67, 63, 60))])
    yield "bgm", music()


def music():
    """Eight seconds that loop seamlessly: four bars of four beats at 120 beats a minute; a soft
    bass note and a plucked arpeggio per beat, every tail cut at the loop's end and wrapped."""
    beat = 0.5
    length = 16 * beat
    chords = ((60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62))  # C, Am, F, G
    parts = []
    for bar, chord in enumerate(chords):
        root = chord[0] - 24
        parts.append((bar * 4 * beat, tone(note(root), 2.0, decay=1.8, harmonics=SOFT), 0.22))
        for b in range(4):
            start = (bar * 4 + b) * beat
            for k, step in enumerate((0, 1, 2, 1)):
                parts.append((start + k * beat / 4, tone(note(chord[step] + 12), 0.6, decay=7,
                                                         harmonics=BELL), 0.09))
    buf = mix(length + 2.0, *parts)
    loop_len = int(length * RATE)
    # Tails past the end sound again at the start, so the loop joins without a click.
    looped = buf[:loop_len]
    for i in range(loop_len, len(buf)):
        looped[i - loop_len] += buf[i]
    return looped


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * gain)) * 32767)))
                      for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py OUTPUT_DIR")
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, samples in sounds():
        write(os.path.join(out_dir, name + ".wav"), samples)


if __name__ == "__main__":
    main()
