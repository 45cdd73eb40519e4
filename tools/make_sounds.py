#!/usr/bin/env python3
"""Makes the game's placeholder sounds and points their clips at them.

Every sound is synthesised from a fixed seed, so running this again gives the same files. Writes 16-bit
mono WAV at 22050 Hz into assets/Audio/ and sets "_file", "_length", "_channels" and "_frequency" of each
clip in assets/Resources/Audio/Clips/. The campfire loop is also encoded as Ogg Vorbis when oggenc
(Debian: vorbis-tools) is on PATH; otherwise the committed .ogg is left as it is.

Usage: python3 tools/make_sounds.py
"""

import json
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SOUND_DIR = os.path.join(ROOT, "Audio")
CLIP_DIR = os.path.join(ROOT, "Resources", "Audio", "Clips")

rng = random.Random(20240611)


def frames(seconds):
    return int(round(seconds * RATE))


def noise(n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def low_pass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def high_pass(signal, cutoff):
    lows = low_pass(signal, cutoff)
    return [x - l for x, l in zip(signal, lows)]


def envelope(n, attack, decay):
    """Linear attack, then exponential decay (both in seconds)."""
    a = max(1, frames(attack))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def tone(n, start_hz, end_hz=None, shape=math.sin):
    end_hz = start_hz if end_hz is None else end_hz
    out, phase = [], 0.0
    for i in range(n):
        hz = start_hz + (end_hz - start_hz) * i / max(1, n - 1)
        phase += 2.0 * math.pi * hz / RATE
        out.append(shape(phase))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def scale(signal, gain):
    return [x * gain for x in signal]


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def normalise(signal, peak=0.8):
    top = max(abs(x) for x in signal) or 1.0
    return [x * peak / top for x in signal]


def seamless(signal, fade_seconds):
    """Crossfades the end into the start, so the sound loops without a click."""
    f = frames(fade_seconds)
    body = signal[: len(signal) - f]
    tail = signal[len(signal) - f :]
    for i in range(f):
        w = i / f
        body[i] = body[i] * w + tail[i] * (1.0 - w)
    return body


def thump(seconds, cutoff, decay, pitch_hz):
    n = frames(seconds)
    body = low_pass(noise(n), cutoff)
    body = normalise(body, 1.0)
    knock = scale(tone(n, pitch_hz, pitch_hz * 0.6), 0.5)
    return times(mix(body, knock), envelope(n, 0.004, decay))


def footstep(variant):
    cutoffs = [900.0, 700.0, 1100.0]
    pitches = [110.0, 95.0, 125.0]
    step = thump(0.35, cutoffs[variant], 0.05, pitches[variant])
    # A faint scuff of grit after the heel.
    n = len(step)
    grit = times(high_pass(noise(n), 2500.0), envelope(n, 0.03, 0.04))
    return mix(step, scale(grit, 0.15))


def sounds():
    out = {}
    out["Footstep"] = footstep(0)
    out["Footstep2"] = footstep(1)
    out["Footstep3"] = footstep(2)
    out["Jump"] = mix(thump(0.3, 600.0, 0.06, 90.0),
                      times(scale(low_pass(noise(frames(0.3)), 3000.0), 0.6), envelope(frames(0.3), 0.02, 0.08)))
    out["Crouch"] = times(low_pass(noise(frames(0.25)), 1500.0), envelope(frames(0.25), 0.03, 0.06))
    out["StandUp"] = times(low_pass(noise(frames(0.25)), 2200.0), envelope(frames(0.25), 0.05, 0.05))
    out["Pickup"] = mix(times(tone(frames(0.12), 880.0), envelope(frames(0.12), 0.003, 0.04)),
                        [0.0] * frames(0.09) + times(tone(frames(0.16), 1320.0), envelope(frames(0.16), 0.003, 0.05)))
    out["Click"] = times(mix(tone(frames(0.08), 2000.0), scale(high_pass(noise(frames(0.08)), 3000.0), 0.5)),
                         envelope(frames(0.08), 0.001, 0.008))
    n = frames(0.5)
    out["Hurt"] = times(mix(tone(n, 320.0, 160.0, lambda p: math.copysign(1.0, math.sin(p))),
                            scale(low_pass(noise(n), 1200.0), 2.0)),
                        envelope(n, 0.01, 0.15))
    n = frames(1.2)
    out["Death"] = times(mix(tone(n, 220.0, 55.0), scale(tone(n, 330.0, 70.0), 0.5),
                             scale(low_pass(noise(n), 600.0), 2.0)),
                         envelope(n, 0.02, 0.45))
    n = frames(0.9)
    slam = thump(0.9, 400.0, 0.12, 70.0)
    latch = [0.0] * frames(0.08) + times(high_pass(noise(frames(0.05)), 3000.0), envelope(frames(0.05), 0.001, 0.01))
    out["DoorClose"] = mix(slam, scale(latch, 0.6))
    # Loops: whole periods or crossfaded noise, so they wrap round without a click.
    n = frames(2.5)
    rumble = mix(tone(n, 30.0, shape=lambda p: math.copysign(1.0, math.sin(p))),
                 scale(tone(n, 60.0), 0.6), scale(tone(n, 90.0), 0.3))
    throb = tone(n, 6.0)
    out["EngineIdleLoop"] = low_pass([r * (0.75 + 0.25 * t) for r, t in zip(rumble, throb)], 500.0)
    n = frames(1.0 + 0.1)
    out["SlideLoop"] = seamless(low_pass(high_pass(noise(n), 300.0), 2500.0), 0.1)
    n = frames(0.8)
    beat = thump(0.15, 150.0, 0.04, 55.0)
    second = scale(thump(0.15, 150.0, 0.04, 50.0), 0.7)
    out["HeartbeatLoop"] = mix(beat, [0.0] * frames(0.25) + second, [0.0] * n)[:n]
    n = frames(4.0 + 0.25)
    crackle = [0.0] * n
    for _ in range(60):
        at = rng.randrange(n - frames(0.02))
        pop = times(high_pass(noise(frames(0.02)), 1500.0), envelope(frames(0.02), 0.0005, 0.004))
        for i, x in enumerate(pop):
            crackle[at + i] += x * rng.uniform(0.3, 1.0)
    roar = scale(low_pass(noise(n), 400.0), 3.0)
    out["CampfireLoop"] = seamless(mix(roar, crackle), 0.25)
    # Panting: two breaths a loop, breathy noise swelling in and out, the out-breath lower.
    n = frames(1.6)
    breath = [0.0] * n
    for start, cutoff, gain in ((0.0, 1800.0, 0.8), (0.8, 1100.0, 1.0)):
        m = frames(0.7)
        swell = [math.sin(math.pi * i / m) ** 2 for i in range(m)]
        puff = times(low_pass(high_pass(noise(m), 400.0), cutoff), swell)
        at = frames(start)
        for i, x in enumerate(puff):
            breath[at + i] += x * gain
    out["BreathingHeavyLoop"] = breath
    # Daytime air: a soft wind with a few chirps; night: wind lower and a cricket's pulsed trill.
    n = frames(4.0 + 0.25)
    wind = scale(low_pass(noise(n), 250.0), 1.5)
    chirps = [0.0] * n
    for _ in range(6):
        at = rng.randrange(n - frames(0.12))
        pitch = rng.uniform(2800.0, 4200.0)
        chirp = times(tone(frames(0.12), pitch, pitch * 1.3), envelope(frames(0.12), 0.01, 0.04))
        for i, x in enumerate(chirp):
            chirps[at + i] += x * 0.25
    out["DayAmbienceLoop"] = seamless(mix(wind, chirps), 0.25)
    n = frames(2.0)
    trill = times(tone(n, 4500.0), [1.0 if (i // frames(0.025)) % 2 == 0 and (i // frames(0.5)) % 2 == 0 else 0.0
                                    for i in range(n)])
    out["NightAmbienceLoop"] = mix(scale(low_pass(noise(n), 150.0), 1.0), scale(trill, 0.15))
    return out


def write_wav(path, signal):
    signal = normalise(signal)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in signal))


def set_clip(name, file, length):
    path = os.path.join(CLIP_DIR, name + ".json")
    clip = {"$type": "AudioClip"}
    if os.path.exists(path):
        with open(path) as f:
            clip = json.load(f)
    clip.update({"_length": round(length, 4), "_channels": 1, "_frequency": RATE, "_file": file})
    with open(path, "w") as f:
        f.write("{ " + ", ".join(f"{json.dumps(k)}: {json.dumps(v)}" for k, v in clip.items()) + " }\n")


def main():
    os.makedirs(SOUND_DIR, exist_ok=True)
    oggenc = shutil.which("oggenc")
    for name, signal in sounds().items():
        length = len(signal) / RATE
        if name == "CampfireLoop":
            target = os.path.join(SOUND_DIR, name + ".ogg")
            if oggenc:
                with tempfile.TemporaryDirectory() as tmp:
                    wav = os.path.join(tmp, name + ".wav")
                    write_wav(wav, signal)
                    subprocess.run([oggenc, "-Q", "-q", "2", "-o", target, wav], check=True)
            elif not os.path.exists(target):
                print(f"oggenc not found; {name} keeps no sound file")
                continue
            set_clip(name, f"Audio/{name}.ogg", length)
        else:
            write_wav(os.path.join(SOUND_DIR, name + ".wav"), signal)
            set_clip(name, f"Audio/{name}.wav", length)
    print("sounds written to", os.path.normpath(SOUND_DIR))


if __name__ == "__main__":
    main()
