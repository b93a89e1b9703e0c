#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loop as 16-bit mono WAV files.

Usage: make_sounds.py OUTPUT_DIR
Writes OUTPUT_DIR/<name>.wav for every sound below ("Sound/<name>" in the game). Deterministic:
the same script always writes the same bytes, so builds are reproducible.

Every clip is made to sit well in the mix: notes start with a soft attack (no clicks), each clip
starts and ends at silence with a short fade, and every clip is brought to one loudness (the
loudest 50 ms window at LEVEL_DB), so no effect jumps out over another. tests/game/util checks
these properties on the built files.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
LEVEL_DB = -15.0      # loudness of every clip: RMS of its loudest 50 ms window, dBFS
PEAK_LIMIT = 0.65     # no clip peaks above this, so a few overlapping sounds stay under full scale
FADE = 0.008          # seconds of fade-in and fade-out at the clip's edges
WINDOW = int(0.05 * RATE)


def envelope(t, attack, decay_rate):
    """A soft pluck: a raised-cosine attack, then exponential decay."""
    if t < attack:
        return 0.5 - 0.5 * math.cos(math.pi * t / attack)
    return math.exp(-(t - attack) * decay_rate)


def tone(freq, duration, attack=0.008, decay=8.0, harmonics=((1, 1.0),), bend=0.0, vibrato=0.0):
    """One note: sine harmonics under the envelope; `bend` glides the pitch (octaves/s),
    `vibrato` is a slight 5.5 Hz wobble (fraction of the pitch)."""
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(int(duration * RATE)):
        t = i / RATE
        f = freq * (2.0 ** (bend * t)) * (1.0 + vibrato * math.sin(2.0 * math.pi * 5.5 * t))
        value = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += 2.0 * math.pi * f * mult / RATE
            value += amp * math.sin(phase[k])
        out.append(value * envelope(t, attack, decay))
    return out


def noise(duration, attack, decay, seed, smooth=0.6):
    """Soft filtered pseudo-random noise (a fixed linear congruential sequence) under an envelope."""
    out = []
    state = seed
    last = 0.0
    for i in range(int(duration * RATE)):
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        last = last * smooth + white * (1.0 - smooth)
        out.append(last * envelope(i / RATE, attack, decay))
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


BELL = ((1, 1.0), (2, 0.3), (3, 0.08), (4.2, 0.04))
SOFT = ((1, 1.0), (2, 0.18))
WOOD = ((1, 1.0), (2.76, 0.25), (5.4, 0.06))


def note(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def effects():
    # A button: a light wooden tick.
    yield "click", mix(0.09, (0, tone(note(88), 0.08, attack=0.003, decay=55, harmonics=WOOD), 0.6),
                       (0, noise(0.03, 0.002, 140, 7, smooth=0.8), 0.15))
    # Picking an item up: a short rising pluck.
    yield "pick", mix(0.14, (0, tone(note(76), 0.13, attack=0.006, decay=26, harmonics=SOFT, bend=1.2), 0.6))
    # Setting it down in a slot: a falling pluck on a soft wooden knock.
    yield "drop", mix(0.17, (0, tone(note(69), 0.16, attack=0.005, decay=26, harmonics=WOOD, bend=-1.0), 0.6),
                      (0, noise(0.03, 0.003, 120, 11, smooth=0.85), 0.2))
    # A refused drop: two low, muffled bumps, clearly "no" without being harsh.
    yield "refuse", mix(0.3, (0.0, tone(note(50), 0.12, attack=0.006, decay=30, harmonics=SOFT, bend=-0.6), 0.6),
                        (0.11, tone(note(47), 0.16, attack=0.006, decay=24, harmonics=SOFT, bend=-0.6), 0.6))
    # A triple: three rising bell notes.
    yield "merge", mix(0.55, (0.00, tone(note(79), 0.38, decay=10, harmonics=BELL), 0.35),
                       (0.06, tone(note(83), 0.38, decay=10, harmonics=BELL), 0.35),
                       (0.12, tone(note(86), 0.42, decay=9, harmonics=BELL), 0.4))
    # The star landing in the jar: a high glassy ping.
    yield "star", mix(0.36, (0, tone(note(91), 0.34, decay=12, harmonics=BELL), 0.35),
                      (0.04, tone(note(98), 0.3, decay=14, harmonics=BELL), 0.2))
    # A coin landing: two bright metallic notes.
    yield "coin", mix(0.42, (0, tone(note(83), 0.09, attack=0.004, decay=12, harmonics=BELL), 0.4),
                      (0.07, tone(note(88), 0.34, attack=0.004, decay=9, harmonics=BELL), 0.45))
    # A combo step: a bell swelling upward.
    yield "combo", mix(0.42, (0, tone(note(84), 0.4, decay=8, harmonics=BELL, bend=0.5), 0.4),
                       (0.05, tone(note(91), 0.36, decay=10, harmonics=BELL, bend=0.5), 0.2))
    # A prop used: a shimmer of quick rising notes over a soft swish.
    yield "prop", mix(0.6, *[(i * 0.045, tone(note(m), 0.3, decay=12, harmonics=BELL, vibrato=0.004), 0.22)
                             for i, m in enumerate((84, 88, 91, 96, 100))],
                      (0, noise(0.45, 0.08, 7, 5, smooth=0.3), 0.08))
    # A locked drawer opening: a latch's two clicks, then a warm note.
    yield "unlock", mix(0.38, (0, noise(0.03, 0.002, 90, 3, smooth=0.75), 0.35),
                        (0.07, noise(0.03, 0.002, 90, 5, smooth=0.75), 0.4),
                        (0.1, tone(note(74), 0.27, decay=12, harmonics=SOFT), 0.35),
                        (0.1, tone(note(81), 0.27, decay=14, harmonics=SOFT), 0.18))
    # The level won: a bright rising arpeggio.
    yield "win", mix(1.3, *[(i * 0.11, tone(note(m), 0.9, decay=4, harmonics=BELL), 0.3)
                            for i, m in enumerate((72, 76, 79, 84, 88))])
    # The countdown ran out: two clock ticks, then a soft falling pair.
    yield "timeout", mix(1.0, (0.0, tone(note(84), 0.06, attack=0.003, decay=60, harmonics=WOOD), 0.5),
                         (0.16, tone(note(84), 0.06, attack=0.003, decay=60, harmonics=WOOD), 0.5),
                         (0.34, tone(note(67), 0.6, decay=5, harmonics=SOFT, vibrato=0.006), 0.35),
                         (0.52, tone(note(62), 0.48, decay=5, harmonics=SOFT, vibrato=0.006), 0.35))
    # A failed level's window: a descending minor figure.
    yield "fail", mix(1.0, *[(i * 0.18, tone(note(m), 0.6, decay=5, harmonics=SOFT), 0.35)
                             for i, m in enumerate((67, 63, 60))])


def music():
    """Sixteen seconds that loop seamlessly: eight bars of four beats at 120 beats a minute; a soft
    bass note, a slow pad and a plucked arpeggio per beat, every tail past the end wrapped to the
    start so the loop joins without a click."""
    beat = 0.5
    chords = ((60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62),
              (60, 64, 67), (52, 55, 59), (53, 57, 60), (55, 59, 62))  # C Am F G C Em F G
    length = len(chords) * 4 * beat
    parts = []
    for bar, chord in enumerate(chords):
        start_bar = bar * 4 * beat
        parts.append((start_bar, tone(note(chord[0] - 24), 2.2, attack=0.03, decay=1.6, harmonics=SOFT), 0.24))
        for m in chord:
            parts.append((start_bar, tone(note(m), 2.4, attack=0.35, decay=1.2, harmonics=SOFT, vibrato=0.003), 0.05))
        for b in range(4):
            start = start_bar + b * beat
            for k, step in enumerate((0, 1, 2, 1)):
                parts.append((start + k * beat / 4,
                              tone(note(chord[step] + 12), 0.6, attack=0.01, decay=7, harmonics=BELL), 0.08))
    buf = mix(length + 2.5, *parts)
    loop_len = int(length * RATE)
    looped = buf[:loop_len]
    for i in range(loop_len, len(buf)):
        looped[i - loop_len] += buf[i]
    return looped


def loudness(samples):
    """RMS of the loudest 50 ms window."""
    best = 0.0
    acc = 0.0
    for i, s in enumerate(samples):
        acc += s * s
        if i >= WINDOW:
            acc -= samples[i - WINDOW] ** 2
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / min(WINDOW, len(samples)))


def finish(samples, looping=False):
    """Edge fades (not on a loop, whose ends join), then the common loudness under the peak limit."""
    out = list(samples)
    if not looping:
        n = min(int(FADE * RATE), len(out) // 2)
        for i in range(n):
            g = 0.5 - 0.5 * math.cos(math.pi * i / n)
            out[i] *= g
            out[-1 - i] *= g
        out[0] = out[-1] = 0.0
    target = 10.0 ** (LEVEL_DB / 20.0)
    gain = target / max(1e-9, loudness(out))
    peak = max(abs(s) for s in out)
    gain = min(gain, PEAK_LIMIT / max(1e-9, peak))
    return [s * gain for s in out]


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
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
    for name, samples in effects():
        write(os.path.join(out_dir, name + ".wav"), finish(samples))
    write(os.path.join(out_dir, "bgm.wav"), finish(music(), looping=True))


if __name__ == "__main__":
    main()
