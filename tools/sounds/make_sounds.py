#!/usr/bin/env python3
"""Synthesises the game's 17 interface and event sounds, and the trucks' and traffic's driving sounds, as
22.05 kHz mono 16-bit WAV files.

Usage: make_sounds.py [OUTPUT_DIR]   (default: content/sounds next to this repository's tools/)
The output is deterministic (fixed noise seed), so regenerating leaves the files unchanged.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
rng = random.Random(1234)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(n, attack, release, sustain_level=1.0):
    a, r = int(attack * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / max(a, 1))
        elif i >= n - r:
            out.append(sustain_level * (n - i) / max(r, 1))
        else:
            out.append(sustain_level)
    return out


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, volume=1.0):
    n = int(seconds * RATE)
    env = env_adsr(n, attack, release)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq(i / RATE) if callable(freq) else freq
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.6
        elif shape == "saw":
            v = ((phase / math.pi) % 2.0) - 1.0
            v *= 0.6
        else:  # triangle
            v = 2 * abs(((phase / math.pi) % 2.0) - 1.0) - 1.0
        out.append(v * env[i] * volume)
    return out


def noise(seconds, decay, lowpass=0.2, volume=1.0):
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * math.exp(-decay * i / RATE) * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*tracks):
    out = []
    for t in tracks:
        out.extend(t)
    return out


def normalise(samples, peak=0.85):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def explosion(length, rumble):
    body = noise(length, decay=3.0 / length, lowpass=0.08, volume=1.0)
    crack = noise(0.12, decay=30.0, lowpass=0.6, volume=0.8)
    low = tone(lambda t: rumble * (1.0 - 0.5 * t / length), length, release=length * 0.8, volume=0.7)
    return mix(body, crack, low)


def siren(kind, seconds=2.0):
    if kind == "wail":
        f = lambda t: 750 + 450 * math.sin(2 * math.pi * t / seconds - math.pi / 2)
    elif kind == "yelp":
        f = lambda t: 750 + 450 * math.sin(2 * math.pi * 4 * t / seconds - math.pi / 2)
    else:  # stinger: a short rising burst
        f = lambda t: 600 + 900 * min(1.0, t / (seconds * 0.8))
    return tone(f, seconds, "saw", attack=0.01, release=0.02, volume=0.8)


def music(seconds=8.0):
    # A loopable two-bar groove: bass, chords and a small lead over a 120 bpm pulse.
    beat = 0.5
    chords = [(220.0, 277.18, 329.63), (196.0, 246.94, 293.66), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    lead = [659.25, 587.33, 523.25, 587.33, 659.25, 783.99, 659.25, 587.33]
    out = silence(seconds)
    for bar in range(int(seconds / (4 * beat))):
        root = chords[bar % len(chords)]
        for b in range(4):
            start = int((bar * 4 + b) * beat * RATE)
            bass = tone(root[0] / 2, beat * 0.9, "triangle", release=0.1, volume=0.55)
            pad = mix(*[tone(f, beat * 0.95, "sine", attack=0.02, release=0.2, volume=0.16) for f in root])
            kick = tone(lambda t: 120 * math.exp(-t * 25) + 40, 0.18, release=0.12, volume=0.7)
            hat = noise(0.05, decay=60, lowpass=0.9, volume=0.15)
            note = tone(lead[(bar * 4 + b) % len(lead)], beat * 0.45, "square", release=0.08, volume=0.12)
            for track, offset in ((bass, 0), (pad, 0), (kick, 0), (hat, int(beat * RATE / 2)), (note, 0)):
                for i, v in enumerate(track):
                    if start + offset + i < len(out):
                        out[start + offset + i] += v
    return out


def engine_loop(seconds=1.0, firing=32.0):
    # A diesel at idle: a low firing pulse with a few harmonics and a little rough noise. The loop holds a
    # whole number of firing periods so it joins without a click; the game raises its pitch with the revs.
    n = int(seconds * RATE)
    cycles = round(firing * seconds)
    f = cycles / seconds
    local = random.Random(77)
    out, rough = [], 0.0
    for i in range(n):
        t = i / RATE
        p = 2 * math.pi * f * t
        pulse = math.sin(p) + 0.6 * math.sin(2 * p + 0.3) + 0.35 * math.sin(3 * p + 1.1) + 0.2 * math.sin(5 * p)
        # Each firing is a short knock at the start of its period.
        knock = math.exp(-((t * f) % 1.0) * 9.0)
        rough += 0.15 * (local.uniform(-1, 1) - rough)
        out.append((0.55 * pulse + 0.45 * knock * pulse) * 0.8 + rough * 0.25)
    return out


def tyre_skid(seconds=1.0):
    # A squeal loop: a wavering tone over hiss, whole periods of the waver so it joins.
    wobble = 7.0
    squeal = tone(lambda t: 820 + 60 * math.sin(2 * math.pi * wobble * t), seconds, "triangle", attack=0.0, release=0.0, volume=0.5)
    hiss = noise(seconds, decay=0.0, lowpass=0.6, volume=0.35)
    return mix(squeal, hiss)


def impact(length, weight):
    # A thump of bodywork: a low falling knock, a crunch of noise and a rattle of loose metal.
    thump = tone(lambda t: weight * math.exp(-t * 12) + weight * 0.4, length, release=length * 0.7, volume=0.9)
    crunch = noise(length, decay=9.0 / length, lowpass=0.35, volume=0.8)
    rattle = noise(length * 0.6, decay=14.0, lowpass=0.9, volume=0.3)
    return mix(thump, crunch, rattle)


def horn(seconds, low, high):
    # Two detuned square reeds, the way a car horn's pair of notes beats.
    return mix(tone(low, seconds, "square", attack=0.01, release=0.04, volume=0.5),
               tone(high, seconds, "square", attack=0.01, release=0.04, volume=0.4))


def air_brake(seconds=0.9):
    # The hiss of air let out of the brake: a sharp burst that thins out.
    burst = noise(seconds, decay=3.5, lowpass=0.85, volume=1.0)
    body = noise(seconds * 0.5, decay=8.0, lowpass=0.4, volume=0.4)
    return mix(burst, body)


def sounds():
    return {
        "explosion1": explosion(1.4, 70),
        "explosion2": explosion(1.8, 55),
        "missile_launch": mix(noise(1.0, decay=1.5, lowpass=0.3, volume=0.8),
                              tone(lambda t: 300 + 500 * t, 1.0, "saw", release=0.4, volume=0.3)),
        "water_splash": mix(noise(0.9, decay=4.0, lowpass=0.5), noise(0.4, decay=8.0, lowpass=0.15, volume=0.6)),
        "bullet_fire": mix(noise(0.18, decay=25.0, lowpass=0.7), tone(lambda t: 200 * math.exp(-t * 20) + 60, 0.18, volume=0.6)),
        "siren_stinger": siren("stinger", 1.2),
        "siren_wail": siren("wail", 2.0),
        "siren_yelp": siren("yelp", 2.0),
        "out_of_ammo_click": concat(noise(0.02, decay=150, lowpass=0.9), silence(0.03), noise(0.015, decay=200, lowpass=0.9, volume=0.6)),
        "notification_beep": concat(tone(880, 0.09, release=0.03), silence(0.03), tone(1318.5, 0.14, release=0.08)),
        "menu_music": music(8.0),
        "nitro_initial": mix(noise(0.8, decay=2.5, lowpass=0.35), tone(lambda t: 180 + 600 * t, 0.8, "saw", release=0.3, volume=0.35)),
        "wing_out": tone(lambda t: 300 + 900 * t / 0.35, 0.35, "triangle", release=0.1),
        "wing_in": tone(lambda t: 1200 - 900 * t / 0.35, 0.35, "triangle", release=0.1),
        "normal_beep": tone(1000, 0.08, "sine", release=0.03),
        "rush_beep": concat(tone(1500, 0.06, "square", release=0.02), silence(0.04), tone(1500, 0.06, "square", release=0.02)),
        "explosion": explosion(2.2, 45),
    }


def driving_sounds():
    """Looped and one-shot sounds of the trucks, their trailers and the traffic (not in the sound table)."""
    return {
        "engine_loop": engine_loop(1.0, 32.0),
        "tyre_skid": tyre_skid(1.0),
        "impact_heavy": impact(0.9, 70),
        "impact_light": impact(0.35, 140),
        "truck_horn": horn(1.0, 185.0, 233.1),
        "car_horn": horn(0.5, 415.3, 523.3),
        # 1 s: a 0.5 s beep then 0.5 s quiet, looped while the truck backs up.
        "reverse_beeper": concat(tone(1100, 0.5, "square", attack=0.005, release=0.01, volume=0.7), silence(0.5)),
        "air_brake": air_brake(0.9),
        # The trailer's ramp pump: a steady whine over a low buzz, looped while the ramp moves.
        "hydraulic": mix(tone(lambda t: 240 + 6 * math.sin(2 * math.pi * 4 * t), 1.0, "saw", attack=0.0, release=0.0, volume=0.4),
                         tone(120, 1.0, "square", attack=0.0, release=0.0, volume=0.2),
                         noise(1.0, decay=0.0, lowpass=0.3, volume=0.15)),
        "trailer_snap": mix(noise(0.5, decay=10.0, lowpass=0.9, volume=1.0),
                            tone(lambda t: 900 * math.exp(-t * 8) + 200, 0.5, "saw", release=0.3, volume=0.5),
                            impact(0.5, 90)),
        # Spanner clanks and a rising chime: the truck is as good as new.
        "repair": concat(noise(0.06, decay=60, lowpass=0.9), silence(0.06), noise(0.06, decay=60, lowpass=0.9),
                         silence(0.05), tone(lambda t: 660 + 660 * t / 0.3, 0.3, "triangle", release=0.1)),
    }


def write(path, samples):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in normalise(samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    everything = {**sounds(), **driving_sounds()}
    for name, samples in everything.items():
        write(os.path.join(out_dir, name + ".wav"), samples)
    print("wrote", len(everything), "sounds to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
