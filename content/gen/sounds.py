"""Synthesised sounds: mono 16-bit WAV at 22050 Hz, standard library only.

Effects are built from sine partials, filtered noise and envelopes; voices (the children's aah,
ouch, crying and sobbing, the bacteria's giggles and squeal) from a small additive formant
synthesiser: the harmonics of a pitch contour weighted by vowel resonances. The two music loops
are rendered into a buffer of exactly whole bars, and the tails of notes that run past its end
are folded back onto its start, so the loop joins without a click.
Every sound is deterministic (fixed random seeds).
"""

import io
import math
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds `src` into `dst` from time `at`; with `wrap`, what runs past the end starts again."""
    start = int(round(at * RATE))
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def env_ar(n, attack, release, hold=None):
    """Attack-release envelope over n samples (attack and release in seconds)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        elif hold is not None and i < a + int(hold * RATE):
            e = 1.0
        else:
            t = (i - a - (int(hold * RATE) if hold is not None else 0)) / r
            e = math.exp(-5 * t) if hold is None else max(0.0, 1 - t)
        out.append(e)
    return out


def tone(freq, seconds, amp=0.5, attack=0.005, decay=0.3, partials=((1, 1.0),), vibrato=0.0,
         vib_rate=5.0, sweep_to=None):
    """A decaying tone of sine partials (multiple, weight); optional vibrato and pitch sweep."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = [0.0] * len(partials)
    a = max(1, int(attack * RATE))
    tail = max(1, int(0.015 * RATE))  # every tone ends in a short fade: no click where it is cut
    for i in range(n):
        t = i / RATE
        fr = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vibrato:
            fr *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        e = (i / a if i < a else math.exp(-(t - attack) / decay)) * amp * min(1.0, (n - i) / tail)
        s = 0.0
        for k, (mult, w) in enumerate(partials):
            # Partials at or above the Nyquist band would fold back as stray high tones.
            if fr * mult >= 0.45 * RATE:
                continue
            phase[k] += TAU * fr * mult / RATE
            s += w * math.sin(phase[k])
        out[i] = s * e
    return out


def noise(seconds, seed, amp=0.5):
    rnd = random.Random(seed)
    return [rnd.uniform(-amp, amp) for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, centre, q=2.0, centre_to=None):
    """A two-pole resonator; the centre may glide to `centre_to` over the sound."""
    out = []
    y1 = y2 = 0.0
    n = len(x)
    for i, v in enumerate(x):
        c = centre if centre_to is None else centre * (centre_to / centre) ** (i / max(1, n))
        w = TAU * c / RATE
        r = 1 - w / (2 * q) if w / (2 * q) < 0.9 else 0.1
        b1, b2 = 2 * r * math.cos(w), -r * r
        y = (1 - r) * v + b1 * y1 + b2 * y2
        y2, y1 = y1, y
        out.append(y)
    return out


def shape(x, env):
    return [v * e for v, e in zip(x, env)]


def fade(x, fin=0.004, fout=0.01):
    n = len(x)
    a, b = int(fin * RATE), int(fout * RATE)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def normalise(x, peak=0.7):
    m = max((abs(v) for v in x), default=0.0)
    if m <= 0:
        return x
    g = peak / m
    return [v * g for v in x]


def to_wav(x):
    bio = io.BytesIO()
    with wave.open(bio, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in x))
    return bio.getvalue()


# --- voices -----------------------------------------------------------------------------------

VOWELS = {
    "a": ((1000, 1.0, 130), (1650, 0.55, 160), (3000, 0.22, 220)),
    "e": ((500, 1.0, 90), (2500, 0.45, 180), (3400, 0.2, 250)),
    "i": ((380, 1.0, 80), (2900, 0.4, 200), (3700, 0.22, 250)),
    "o": ((650, 1.0, 110), (1050, 0.6, 130), (2900, 0.12, 220)),
    "u": ((420, 1.0, 90), (950, 0.35, 120), (2600, 0.08, 220)),
    "m": ((300, 1.0, 70), (1250, 0.08, 150), (2600, 0.03, 250)),
}


def _vowel_at(vowels, t):
    """Formants at time t of a list [(time, vowel)], interpolated between neighbours."""
    if t <= vowels[0][0]:
        return VOWELS[vowels[0][1]]
    for (t0, v0), (t1, v1) in zip(vowels, vowels[1:]):
        if t <= t1:
            k = (t - t0) / max(1e-6, t1 - t0)
            return tuple(tuple(a + (b - a) * k for a, b in zip(f0, f1))
                         for f0, f1 in zip(VOWELS[v0], VOWELS[v1]))
    return VOWELS[vowels[-1][1]]


def voice(seconds, pitch, vowels, amp, breath=0.06, vibrato=0.02, vib_rate=6.0, seed=1,
          formant_scale=1.15):
    """Additive formant voice. pitch(t) and amp(t) are functions of seconds; vowels a list of
    (time, vowel) key points."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phases = [0.0] * 40
    rnd = random.Random(seed)
    table = {}
    # Breath: noise softened by a one-pole low-pass (no hiss above a few kHz).
    b_a = 1 - math.exp(-TAU * 2500 / RATE)
    b_y = 0.0
    for i in range(n):
        t = i / RATE
        f0 = pitch(t) * (1 + vibrato * math.sin(TAU * vib_rate * t))
        if i % 64 == 0:
            table = _vowel_at(vowels, t)
        s = 0.0
        k = 1
        while k < 40 and k * f0 < 4800:
            fk = k * f0
            w = 0.0
            for fc, a, bw in table:
                fc *= formant_scale
                d = (fk - fc) / (bw * 1.6)
                w += a / (1 + d * d)
            phases[k] += TAU * fk / RATE
            s += w * math.sin(phases[k]) / (0.6 + 0.4 * k)
            k += 1
        b_y += b_a * (rnd.uniform(-1, 1) - b_y)
        s += breath * 1.6 * b_y
        out[i] = s * amp(t)
    return lowpass(out, 6000)


def syllables(starts, length, attack=0.03, release=0.08):
    """An amplitude function that is on for `length` seconds at each start."""
    def amp(t):
        e = 0.0
        for s in starts:
            u = t - s
            if 0 <= u <= length:
                e = max(e, min(1.0, u / attack, (length - u) / release if length - u < release else 1.0))
        return e
    return amp


# --- music ------------------------------------------------------------------------------------

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'C5' -> frequency."""
    n, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[n] + 12 * (octave + 1) - 69) / 12)


def marimba(freq, seconds=0.9, amp=0.3):
    return tone(freq, seconds, amp, attack=0.008, decay=0.22, partials=((1, 1.0), (4, 0.12)))


def pluck(freq, seconds=0.5, amp=0.16):
    return tone(freq, seconds, amp, attack=0.008, decay=0.12, partials=((1, 1.0), (2, 0.35), (3, 0.12)))


def bass(freq, seconds=0.5, amp=0.35):
    return tone(freq, seconds, amp, attack=0.01, decay=0.25, partials=((1, 1.0), (2, 0.25)))


def render_loop(bars, bpm, parts):
    """parts: list of (instrument, [(beat, note or None, length in beats)]). Returns the loop."""
    beat = 60.0 / bpm
    out = silence(bars * 4 * beat)
    for inst, notes in parts:
        for b, note, length in notes:
            if note is None:
                continue
            mix(out, inst(hz(note), max(0.25, length * beat + 0.3)), at=b * beat, wrap=True)
    return out


def music_bg():
    # A friendly C major tune: 8 bars, 112 beats a minute.
    chords = [("C3", "E4", "G4"), ("A2", "C4", "E4"), ("F2", "A3", "C4"), ("G2", "B3", "D4")] * 2
    melody = [
        (0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "G5", 0.5),
        (4, "A5", 1), (5, "G5", 1), (6, "E5", 2),
        (8, "F5", 1), (9, "A5", 1), (10, "G5", 1), (11, "F5", 1),
        (12, "E5", 1), (13, "D5", 1), (14, "G5", 2),
        (16, "E5", 1), (17, "G5", 1), (18, "C6", 1), (19, "D6", 1),
        (20, "E6", 1), (21, "D6", 0.5), (21.5, "C6", 0.5), (22, "A5", 2),
        (24, "F5", 1), (25, "A5", 1), (26, "G5", 1), (27, "B5", 1),
        (28, "C6", 2), (30, "G5", 1), (31, "E5", 1),
    ]
    bass_line, chord_hits = [], []
    for bar, (root, c1, c2) in enumerate(chords):
        b = bar * 4
        bass_line += [(b, root, 1), (b + 2, root, 1)]
        chord_hits += [(b + 1, c1, 0.5), (b + 1, c2, 0.5), (b + 3, c1, 0.5), (b + 3, c2, 0.5)]
    loop = render_loop(8, 112, [(marimba, melody), (bass, bass_line), (pluck, chord_hits)])
    return normalise(loop, 0.55)


def music_tummy():
    # A bubbly, slightly mysterious A minor groove: 8 bars, 96 beats a minute.
    chords = ["A2", "A2", "F2", "G2", "A2", "A2", "D3", "E2"]
    bass_line = []
    blips = []
    for bar, root in enumerate(chords):
        b = bar * 4
        bass_line += [(b, root, 0.75), (b + 1.5, root, 0.5), (b + 2, root, 0.75), (b + 3.5, root, 0.5)]
    tune = ["E5", "C5", "D5", "A4", "E5", "G5", "E5", "D5", "C5", "A4", "B4", "E5", "A5", "G5", "E5", "B4"]
    for i, n in enumerate(tune):
        blips.append((i * 2 + 0.5, n, 0.5))

    def bubble(freq, seconds):
        return tone(freq, 0.35, 0.22, attack=0.004, decay=0.09, sweep_to=freq * 1.6)

    def soft_bass(freq, seconds):
        return bass(freq, seconds, 0.4)

    loop = render_loop(8, 96, [(soft_bass, bass_line), (bubble, blips)])
    # Stomach gurgles: low glides at fixed points of the loop.
    rnd = random.Random(7)
    for k in range(6):
        at = (k * 20.0 / 6 + rnd.uniform(0, 0.8))
        g = tone(rnd.uniform(90, 140), 0.5, 0.18, attack=0.05, decay=0.2, sweep_to=rnd.uniform(160, 220))
        mix(loop, g, at=at, wrap=True)
    return normalise(loop, 0.5)


# --- effects ----------------------------------------------------------------------------------

def click():
    x = tone(1400, 0.05, 0.6, attack=0.001, decay=0.012, partials=((1, 1.0), (2.7, 0.3)))
    return fade(normalise(x, 0.5), 0.001, 0.01)


def xray():
    n = 1.8
    hum = tone(110, n, 0.4, attack=0.2, decay=100, partials=((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.2)))
    whine = tone(1800, n, 0.08, attack=0.3, decay=100, vibrato=0.01, vib_rate=9)
    x = [a + b for a, b in zip(hum, whine)]
    m = len(x)
    x = [v * (0.75 + 0.25 * math.sin(TAU * 7 * i / RATE)) * min(1.0, (m - i) / (0.3 * RATE)) for i, v in enumerate(x)]
    return fade(normalise(lowpass(x, 2500), 0.45), 0.01, 0.05)


def heartbeat():
    # One beat of the 1.2 s cycle the heart picture pulses at; loops.
    loop = silence(1.2)
    for at, f0, a in ((0.0, 62, 1.0), (0.24, 52, 0.7)):
        thump = tone(f0, 0.22, a, attack=0.01, decay=0.05, partials=((1, 1.0), (2, 0.4)), sweep_to=f0 * 0.7)
        mix(loop, lowpass(thump, 400), at=at, wrap=True)
    return normalise(loop, 0.7)


def ecg():
    loop = silence(1.2)
    mix(loop, tone(1000, 0.14, 0.4, attack=0.004, decay=100)[:int(0.12 * RATE)], at=0.02)
    return fade(normalise(loop, 0.35), 0.002, 0.002)


def bones():
    x = silence(0.8)
    rnd = random.Random(3)
    for k in range(11):
        c = bandpass(noise(0.05, 10 + k, 1.0), rnd.uniform(1300, 2600), q=6)
        mix(x, shape(c, env_ar(len(c), 0.001, 0.015)), at=k * 0.06 + rnd.uniform(0, 0.02))
    return fade(normalise(x, 0.6))


def laugh(base, vowel, count, step, seed, rate=1.0):
    starts = [i * step for i in range(count)]
    total = starts[-1] + step + 0.1

    def pitch(t):
        k = min(count - 1, int(t / step))
        return base * (1.0 - 0.06 * k) * (1 + 0.25 * max(0.0, 1 - (t - k * step) / step))

    v = voice(total, pitch, [(0, vowel)], syllables(starts, step * 0.62, 0.012, 0.05),
              breath=0.06, vibrato=0.03, vib_rate=11, seed=seed, formant_scale=1.35 * rate)
    return fade(normalise(v, 0.6))


def ouch():
    pitch = lambda t: 420 * (1.15 - 0.5 * t)
    v = voice(0.55, pitch, [(0.0, "a"), (0.18, "a"), (0.4, "u")], syllables([0.0], 0.45, 0.02, 0.12),
              breath=0.05, seed=4)
    ch = bandpass(noise(0.12, 5, 0.6), 3500, q=1.5)
    mix(v, shape(ch, env_ar(len(ch), 0.01, 0.05)), at=0.43, gain=0.5)
    v += silence(0.1)
    return fade(normalise(v, 0.65))


def whistle():
    x = tone(900, 0.75, 0.5, attack=0.03, decay=0.6, vibrato=0.015, vib_rate=12, sweep_to=2100)
    return fade(normalise(x, 0.45))


def shimmer():
    x = silence(1.4)
    rnd = random.Random(9)
    for k in range(26):
        fr = rnd.choice([hz(n) for n in ("C6", "E6", "G6", "C7", "E7", "G7")])
        mix(x, tone(fr, 0.6, 0.3, attack=0.002, decay=0.15), at=k * 0.04 + rnd.uniform(0, 0.03))
    return fade(normalise(x, 0.45))


def poof():
    n = noise(0.45, 11, 1.0)
    n = shape(lowpass(n, 900), env_ar(len(n), 0.004, 0.1))
    thump = tone(160, 0.3, 0.6, attack=0.002, decay=0.06, sweep_to=60)
    mix(n, thump)
    return fade(normalise(n, 0.6))


def cry():
    # "Waaah ... waah": a child's wail rising and falling, with a breath between.
    def pitch(t):
        if t < 1.1:
            return 430 + 140 * math.sin(math.pi * min(1.0, t / 1.1)) - 60 * t
        return 470 + 90 * math.sin(math.pi * min(1.0, (t - 1.3) / 0.8)) - 40 * (t - 1.3)

    vowels = [(0.0, "u"), (0.12, "a"), (0.95, "a"), (1.1, "u"), (1.3, "u"), (1.42, "a"), (2.1, "a"), (2.2, "u")]
    amp = syllables([0.0, 1.3], 0.95, 0.08, 0.25)
    v = voice(2.35, pitch, vowels, amp, breath=0.05, vibrato=0.035, vib_rate=7.5, seed=12)
    return fade(normalise(v, 0.55))


def sob():
    def pitch(t):
        return 360 - 40 * (t % 0.28) / 0.28

    starts = [0.0, 0.28, 0.56]
    v = voice(1.0, pitch, [(0, "o")], syllables(starts, 0.16, 0.01, 0.08), breath=0.12, seed=13)
    sniff = shape(highpass(noise(0.25, 14, 0.4), 2500), env_ar(int(0.25 * RATE), 0.08, 0.05))
    mix(v, sniff, at=0.75, gain=0.6)
    return fade(normalise(v, 0.5))


def aah():
    pitch = lambda t: 330 * (1.04 - 0.06 * t)
    v = voice(1.1, pitch, [(0, "a")], syllables([0.0], 1.0, 0.06, 0.3), breath=0.05, seed=15)
    return fade(normalise(v, 0.55))


def scream():
    def pitch(t):
        return 900 + 500 * math.sin(math.pi * min(1.0, t / 0.7)) - 300 * t

    v = voice(0.75, pitch, [(0, "i")], syllables([0.0], 0.7, 0.02, 0.2), breath=0.08, vibrato=0.05,
              vib_rate=14, seed=16, formant_scale=1.5)
    return fade(normalise(v, 0.5))


def focus_beep():
    x = silence(0.3)
    for at in (0.0, 0.13):
        mix(x, tone(1500, 0.1, 0.4, attack=0.003, decay=0.05, partials=((1, 1.0), (2, 0.2))), at=at)
    return fade(normalise(x, 0.4))


def pump():
    n = noise(0.28, 17, 1.0)
    puff = shape(lowpass(n, 700), env_ar(len(n), 0.01, 0.07))
    squeak = tone(320, 0.18, 0.25, attack=0.01, decay=0.08, sweep_to=520)
    mix(puff, squeak, at=0.02)
    return fade(normalise(puff, 0.55))


def leak():
    n = noise(2.0, 18, 1.0)
    hiss = bandpass(highpass(n, 1800), 5000, q=0.9, centre_to=3000)
    m = len(hiss)
    hiss = [v * min(1.0, i / (0.05 * RATE)) * (1 - i / m) ** 1.5 for i, v in enumerate(hiss)]
    return fade(normalise(hiss, 0.4))


def happy_tummy():
    x = silence(1.3)
    for k, n in enumerate(("C5", "E5", "G5", "C6")):
        mix(x, marimba(hz(n), 0.7, 0.4), at=k * 0.11)
    mix(x, tone(120, 0.5, 0.3, attack=0.05, decay=0.2, sweep_to=240), at=0.55)
    mix(x, tone(hz("E6"), 0.6, 0.2, attack=0.003, decay=0.2), at=0.55)
    return fade(normalise(x, 0.55))


def level_complete():
    x = silence(2.0)
    for k, n in enumerate(("C5", "E5", "G5", "C6", "E6")):
        mix(x, marimba(hz(n), 0.8, 0.35), at=k * 0.1)
    for n in ("C5", "E5", "G5", "C6"):
        mix(x, tone(hz(n), 1.2, 0.18, attack=0.01, decay=0.45, partials=((1, 1.0), (2, 0.3), (3, 0.1))), at=0.55)
    mix(x, shimmer()[:int(1.0 * RATE)], at=0.6, gain=0.4)
    return fade(normalise(x, 0.6))


def throw():
    n = noise(0.45, 19, 1.0)
    w = bandpass(n, 500, q=1.2, centre_to=2400)
    w = shape(w, [math.sin(math.pi * i / len(w)) ** 2 for i in range(len(w))])
    return fade(normalise(w, 0.45))


def eating():
    x = silence(0.75)
    gulp = tone(320, 0.16, 0.6, attack=0.005, decay=0.06, sweep_to=120)
    mix(x, gulp)
    for k, at in enumerate((0.22, 0.42)):
        c = shape(lowpass(noise(0.1, 20 + k, 1.0), 1800), env_ar(int(0.1 * RATE), 0.003, 0.03))
        mix(x, c, at=at, gain=0.8)
    mix(x, tone(hz("G5"), 0.3, 0.15, attack=0.003, decay=0.08), at=0.55)
    return fade(normalise(x, 0.55))


SOUNDS = {
    "Sounds/bg.wav": music_bg,
    "Sounds/tummy_bg.wav": music_tummy,
    "Sounds/btn_click.wav": click,
    "Sounds/xray.wav": xray,
    "Sounds/heartbeat.wav": heartbeat,
    "Sounds/ecg.wav": ecg,
    "Sounds/skeleton_bones.wav": bones,
    "Sounds/laugh1.wav": lambda: laugh(700, "i", 4, 0.15, 31),
    "Sounds/laugh2.wav": lambda: laugh(560, "a", 3, 0.18, 32),
    "Sounds/laugh3.wav": lambda: laugh(820, "e", 5, 0.12, 33),
    "Sounds/laugh5.wav": lambda: laugh(480, "o", 3, 0.2, 34, rate=0.9),
    "Sounds/laugh7.wav": lambda: laugh(950, "i", 6, 0.1, 35, rate=1.1),
    "Sounds/ouch.wav": ouch,
    "Sounds/thermometer_whistle.wav": whistle,
    "Sounds/shimmer2.wav": shimmer,
    "Sounds/poof.wav": poof,
    "Sounds/kid_crying.wav": cry,
    "Sounds/focus_beep.wav": focus_beep,
    "Sounds/blood_pressure.wav": pump,
    "Sounds/air leak.wav": leak,
    "Sounds/aah.wav": aah,
    "Sounds/scream.wav": scream,
    "Sounds/stomach_happy.wav": happy_tummy,
    "Sounds/kid_sob.wav": sob,
    "Sounds/level_complete.wav": level_complete,
    "Sounds/pill_throw.wav": throw,
    "Sounds/eating_pill.wav": eating,
}


def make(name):
    """The WAV bytes of sound `name`. Raises KeyError for an unknown name."""
    return to_wav(SOUNDS[name]())


def make_safe(name):
    """As make, but returns an error text instead of raising (for worker processes)."""
    try:
        return make(name)
    except Exception as ex:  # reported by the driver with the sound's name
        return f"{type(ex).__name__}: {ex}"
