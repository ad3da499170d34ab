#!/usr/bin/env python3
"""Generates the client's sounds into res/sounds/ as small mono MP3 files.

Voices are spoken by espeak-ng (its Mandarin voice), effects and the
background music are synthesized by sox, and lame encodes the result.
Needs: espeak-ng, sox, lame (Debian packages of the same names).

    scripts/gen-sounds.py            # every file
    scripts/gen-sounds.py clock bomb # only the named ones (file stems)

The output is repeatable: sox runs with -R and the melody comes from a
fixed seed, so running the script again changes no file.
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "res", "sounds")
RATE = 22050
VOICE = "cmn-latn-pinyin"  # Mandarin; this variant reads Chinese characters correctly
VOICE_KBPS = 40
EFFECT_KBPS = 40
MUSIC_KBPS = 48

TMP = None


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def tmp(name):
    return os.path.join(TMP, name)


def sox(*args):
    run("sox", "-R", "-V1", *args)


def synth(out, seconds, *effects):
    """A mono 22050 Hz WAV made by `sox -n ... synth <seconds> <effects>`."""
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out, "synth", seconds, *effects)


def mix(out, *inputs):
    if len(inputs) == 1:
        shutil.copyfile(inputs[0], out)
    else:
        sox("-m", *inputs, out)


def concat(out, *inputs):
    if len(inputs) == 1:
        shutil.copyfile(inputs[0], out)
    else:
        sox(*inputs, out)


def silence(out, seconds):
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out, "trim", 0, seconds)


def encode(wav, rel, kbps):
    """Normalized mono WAV -> res/sounds/<rel> (CBR MP3)."""
    dst = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    final = tmp("final.wav")
    sox(wav, "-r", RATE, "-c", 1, "-b", 16, final)
    run("lame", "--quiet", "-m", "m", "-b", kbps, "--noreplaygain", final, dst)


def finish(wav, rel, level_db, kbps=EFFECT_KBPS):
    """Peak-normalizes to level_db (negative: quieter than full scale) and encodes."""
    out = tmp("norm.wav")
    sox(wav, out, "norm", level_db)
    encode(out, rel, kbps)


def hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


# ---------------------------------------------------------------- voices

CARD_WORDS = {3: "三", 4: "四", 5: "五", 6: "六", 7: "七", 8: "八", 9: "九", 10: "十",
              11: "钩", 12: "圈", 13: "K", 14: "尖", 15: "二", 16: "小王", 17: "大王"}

CALLS = {
    "pass": "不要",
    "score0": "不叫",
    "score1": "一分",
    "score2": "二分",
    "score3": "三分",
    "call_lord": "叫地主",
    "show_card": "明牌",
    "rob": "抢地主",
    "no_rob": "不抢",
    "duiduishun": "连对",
    "feiji": "飞机",
    "plane": "飞机",
    "danshun": "顺子",
    "333_0_0": "三个",
    "331_0_0": "三带一",
    "332_0_0": "三带一对",
    "411_0_0": "四带二",
    "bomb": "炸弹",
}


def speak(text, rel, speed=165, pitch=55):
    raw = tmp("speech.wav")
    run("espeak-ng", "-v", VOICE, "-s", speed, "-p", pitch, "-w", raw, text)
    trimmed = tmp("speech_trim.wav")
    # Cut the silence the synthesizer leaves at both ends, keep a short tail.
    sox(raw, "-r", RATE, "-c", 1, trimmed,
        "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%", "reverse",
        "highpass", 120, "pad", 0.02, 0.08)
    finish(trimmed, rel, -3, VOICE_KBPS)


def voice_jobs():
    jobs = {}
    for v, word in CARD_WORDS.items():
        jobs[f"mandarin/{v}_0_0"] = (lambda w=word, v=v: speak(w, f"mandarin/{v}_0_0.mp3"))
    for v in range(3, 16):
        jobs[f"mandarin/{v}{v}_0_0"] = (
            lambda w="对" + CARD_WORDS[v], v=v: speak(w, f"mandarin/{v}{v}_0_0.mp3"))
    for stem, word in CALLS.items():
        jobs[f"mandarin/{stem}"] = (lambda w=word, s=stem: speak(w, f"mandarin/{s}.mp3"))
    with open(os.path.join(ROOT, "res", "tables", "chat_tables.json"), encoding="utf-8") as f:
        phrases = json.load(f)["phrasetable"]
    for n, phrase in enumerate(phrases[:10]):
        jobs[f"dialogue/chat_{n}"] = (
            lambda p=phrase, n=n: speak(p, f"dialogue/chat_{n}.mp3", speed=175, pitch=60))
    return jobs


# ---------------------------------------------------------------- effects

def tone(out, freq, seconds, shape="sine", attack=0.005, release=None, extra=()):
    """One soft note: a quick fade-in and an exponential-looking fade-out."""
    release = seconds - attack if release is None else release
    synth(out, seconds, shape, freq, *extra)
    faded = out + ".f.wav"
    sox(out, faded, "fade", "q", attack, seconds, release)
    os.replace(faded, out)


def pluck(out, freq, seconds):
    synth(out, seconds, "pluck", freq)
    faded = out + ".f.wav"
    sox(out, faded, "fade", "q", 0.002, seconds, seconds * 0.8)
    os.replace(faded, out)


def click(out, seconds=0.05, low=800, high=4000):
    """A short filtered-noise click (a card touching the table)."""
    synth(out, seconds, "pinknoise")
    f = out + ".f.wav"
    sox(out, f, "sinc", f"{low}-{high}", "fade", "q", 0.002, seconds, seconds * 0.9)
    os.replace(f, out)


def notes(out, seq, gap=0.0, kind="pluck", dur=0.25, reverb=True):
    """A sequence of (semitones from A4, length) notes, each ringing for `dur`."""
    parts = []
    for i, (semi, length) in enumerate(seq):
        p = tmp(f"n{i}.wav")
        if kind == "pluck":
            pluck(p, hz(semi), max(dur, length))
        else:
            tone(p, hz(semi), max(dur, length), kind)
        trimmed = tmp(f"nt{i}.wav")
        sox(p, trimmed, "trim", 0, length + gap)
        parts.append(trimmed)
    raw = tmp("seq.wav")
    concat(raw, *parts)
    tail = tmp("seq_tail.wav")
    sox(raw, tail, "pad", 0, dur)
    if reverb:
        sox(tail, out, "reverb", 30, 50, 60, "fade", "q", 0, "-0", 0.15)
        mono = out + ".m.wav"
        sox(out, mono, "remix", "-")
        os.replace(mono, out)
    else:
        shutil.copyfile(tail, out)


def fx_alarm(rel):
    # Two alternating soft square beeps: a hand running low.
    parts = []
    for i, f in enumerate([988, 784, 988, 784]):
        p = tmp(f"a{i}.wav")
        tone(p, f, 0.16, "square", 0.005, 0.06)
        q = tmp(f"a{i}l.wav")
        sox(p, q, "lowpass", 2500, "pad", 0, 0.04)
        parts.append(q)
    w = tmp("alarm.wav")
    concat(w, *parts)
    finish(w, rel, -9)


def fx_bomb(rel):
    n = tmp("boom_noise.wav")
    synth(n, 1.2, "brownnoise")
    thump = tmp("boom_thump.wav")
    synth(thump, 1.2, "sine", "90:35")
    m = tmp("boom_mix.wav")
    mix(m, n, thump)
    w = tmp("boom.wav")
    sox(m, w, "lowpass", 900, "fade", "q", 0.005, 1.2, 1.1, "reverb", 20, "remix", "-")
    finish(w, rel, -4)


def fx_clock(rel):
    # Tick ... tock, one second, for the turn countdown.
    a, b = tmp("tick.wav"), tmp("tock.wav")
    tone(a, 2200, 0.03, "sine", 0.001, 0.028)
    tone(b, 1700, 0.03, "sine", 0.001, 0.028)
    gap = tmp("gap.wav")
    silence(gap, 0.47)
    w = tmp("clock.wav")
    concat(w, a, gap, b, gap)
    finish(w, rel, -10)


def fx_click(rel, seconds, low, high, level=-8):
    w = tmp("click.wav")
    click(w, seconds, low, high)
    finish(w, rel, level)


def fx_deal(rel):
    # A quick riffle of card clicks: the cards dealt.
    parts = []
    for i in range(8):
        c = tmp(f"d{i}.wav")
        click(c, 0.035, 1200 + 150 * (i % 3), 5000)
        g = tmp(f"dg{i}.wav")
        sox(c, g, "pad", 0, 0.035)
        parts.append(g)
    w = tmp("deal.wav")
    concat(w, *parts)
    finish(w, rel, -9)


def fx_whoosh(rel, seconds=0.35, low=400, high=3000, level=-10):
    n = tmp("whoosh.wav")
    synth(n, seconds, "pinknoise")
    w = tmp("whoosh_f.wav")
    sox(n, w, "sinc", f"{low}-{high}", "fade", "t", seconds * 0.4, seconds, seconds * 0.6)
    finish(w, rel, level)


def fx_notes(rel, seq, level=-6, kind="pluck", dur=0.35, gap=0.0):
    w = tmp("jingle.wav")
    notes(w, seq, gap=gap, kind=kind, dur=dur)
    finish(w, rel, level)


def fx_plane(rel):
    drone = tmp("plane_drone.wav")
    synth(drone, 1.5, "brownnoise")
    hum = tmp("plane_hum.wav")
    synth(hum, 1.5, "sawtooth", "110:160")
    m = tmp("plane_mix.wav")
    sox("-m", "-v", 1.0, drone, "-v", 0.25, hum, m)
    w = tmp("plane.wav")
    sox(m, w, "lowpass", 1200, "tremolo", 18, 30, "fade", "t", 0.4, 1.5, 0.6)
    finish(w, rel, -7)


def fx_rocket(rel):
    sweep = tmp("rocket_sweep.wav")
    synth(sweep, 1.2, "sine", "200:1800")
    hiss = tmp("rocket_hiss.wav")
    synth(hiss, 1.2, "pinknoise")
    m = tmp("rocket_mix.wav")
    sox("-m", "-v", 0.5, sweep, "-v", 0.8, hiss, m)
    w = tmp("rocket.wav")
    sox(m, w, "sinc", "150-5000", "fade", "t", 0.15, 1.2, 0.5)
    finish(w, rel, -6)


def fx_coins(rel, count=6, seed=7):
    rnd = random.Random(seed)
    parts = []
    for i in range(count):
        p = tmp(f"c{i}.wav")
        tone(p, rnd.choice([2637, 2794, 3136, 3520]), 0.12, "sine", 0.001, 0.11)
        g = tmp(f"cg{i}.wav")
        sox(p, g, "pad", 0, rnd.uniform(0.02, 0.08))
        parts.append(g)
    w = tmp("coins.wav")
    concat(w, *parts)
    finish(w, rel, -10)


def fx_blip(rel, freq, seconds=0.08, level=-10):
    w = tmp("blip.wav")
    tone(w, freq, seconds, "sine", 0.003, seconds * 0.8)
    finish(w, rel, level)


# Semitones from A4: C5=3, D5=5, E5=7, G5=10, A5=12, C6=15.
EFFECTS = {
    "cardalarm": fx_alarm,
    "bomb": fx_bomb,
    "clock": fx_clock,
    "dropcards": lambda rel: fx_click(rel, 0.09, 300, 2500, -8),
    "putcard": lambda rel: fx_click(rel, 0.05, 900, 4500, -8),
    "sendcard": fx_deal,
    "Audio_Out_Card": lambda rel: fx_whoosh(rel, 0.25, 800, 4000, -10),
    "effect_win": lambda rel: fx_notes(rel, [(3, 0.12), (7, 0.12), (10, 0.12), (15, 0.5)]),
    "lose": lambda rel: fx_notes(rel, [(10, 0.2), (6, 0.2), (3, 0.2), (-2, 0.6)], kind="sine", dur=0.4),
    "plane": fx_plane,
    "rocket": fx_rocket,
    "start": lambda rel: fx_notes(rel, [(-2, 0.14), (3, 0.14), (10, 0.45)], kind="sine", dur=0.35),
    "double": lambda rel: fx_notes(rel, [(3, 0.06), (5, 0.06), (7, 0.06), (10, 0.06), (12, 0.3)],
                                   level=-8, dur=0.25),
    "relieves": lambda rel: fx_notes(rel, [(10, 0.15), (3, 0.4)], kind="sine", level=-9, dur=0.3),
    "effect_dropmoney_1": fx_coins,
    "lord_select_card": lambda rel: fx_blip(rel, 1320, 0.07),
    "Special_Dispatch": lambda rel: fx_notes(rel, [(7, 0.08), (15, 0.35)], kind="sine", level=-9, dur=0.3),
    "Special_Remind": lambda rel: fx_notes(rel, [(12, 0.15), (12, 0.35)], kind="sine", level=-9, dur=0.3),
    "menu": lambda rel: fx_click(rel, 0.04, 1500, 6000, -10),
    "laba_drop": lambda rel: fx_coins(rel, 3, seed=3),
    # Keys of the sound-id list that no table names yet; ready under these names.
    "laba_btn": lambda rel: fx_blip(rel, 880, 0.09),
    "laba_scroll": lambda rel: fx_deal(rel),
    "laba_win": lambda rel: fx_notes(rel, [(3, 0.1), (7, 0.1), (10, 0.1), (15, 0.1), (19, 0.5)]),
    "laba_money_btn": lambda rel: fx_coins(rel, 2, seed=5),
    "letou_lost": lambda rel: fx_notes(rel, [(3, 0.25), (-2, 0.6)], kind="sine", level=-9, dur=0.5),
}


# ---------------------------------------------------------------- music

# C major pentatonic, semitones from A4: C4 .. C6.
PENTA = [-9, -7, -5, -2, 0, 3, 5, 7, 10, 12, 15]


def phrase(rnd, start, bars=2):
    """A two-bar phrase: a gentle walk over the scale (no note held more than
    twice in a row), rhythms of quarters, eighths and an occasional half."""
    pos, seq, same = start, [], 0
    for _ in range(bars):
        left = 4.0
        while left > 1e-6:
            length = min(left, rnd.choice([1, 1, 1, 2, 0.5, 0.5]) if left >= 2 else rnd.choice([1, 0.5]))
            step = rnd.choice([-2, -1, -1, 1, 1, 2, 0])
            if step == 0 and same >= 1:
                step = rnd.choice([-1, 1])
            nxt = pos + step
            if nxt < 3 or nxt > len(PENTA) - 2:
                nxt = pos - step  # bounce off the range's ends
            same = same + 1 if nxt == pos else 0
            pos = nxt
            seq.append((PENTA[pos], length))
            left -= length
    return seq


def melody(seed=2026, beat=0.5):
    """Twelve bars in the form A B A C A B, ending on C so the loop joins
    without a jump."""
    rnd = random.Random(seed)
    home = PENTA.index(3)
    a, b, c = (phrase(rnd, home + d) for d in (0, 2, -1))
    seq = a + b + a + c + a + b
    seq[-1] = (3, seq[-1][1])
    return [(semi, length * beat) for semi, length in seq]


def music(rel):
    beat = 0.5
    bars = 12  # 12 bars x 4 beats x 0.5 s = 24 s
    lead_parts = []
    for i, (semi, length) in enumerate(melody(beat=beat)):
        p = tmp(f"m{i}.wav")
        pluck(p, hz(semi), max(length, 0.6))
        t = tmp(f"mt{i}.wav")
        sox(p, t, "trim", 0, length)
        lead_parts.append(t)
    lead = tmp("lead.wav")
    concat(lead, *lead_parts)
    # A soft bass: one sine note a bar, C - A - F - G (roots in the scale's key).
    bass_parts = []
    for i, root in enumerate([-21, -24, -28, -26] * (bars // 4)):
        p = tmp(f"b{i}.wav")
        tone(p, hz(root), 4 * beat, "sine", 0.05, 1.2)
        bass_parts.append(p)
    bass = tmp("bass.wav")
    concat(bass, *bass_parts)
    m = tmp("music_mix.wav")
    sox("-m", "-v", 0.9, lead, "-v", 0.5, bass, m)
    w = tmp("music.wav")
    sox(m, w, "lowpass", 4000, "reverb", 40, 50, 70, "remix", "-",
        "trim", 0, bars * 4 * beat)
    out = tmp("music_norm.wav")
    sox(w, out, "norm", -6)
    encode(out, rel, MUSIC_KBPS)


# ---------------------------------------------------------------- main

def all_jobs():
    jobs = voice_jobs()
    for stem, fn in EFFECTS.items():
        jobs[stem] = (lambda f=fn, s=stem: f(f"{s}.mp3"))
    jobs["background"] = lambda: music("background.mp3")
    return jobs


def main(argv):
    for tool in ("espeak-ng", "sox", "lame"):
        if shutil.which(tool) is None:
            sys.exit(f"gen-sounds: {tool} is missing (apt-get install espeak-ng sox lame)")
    jobs = all_jobs()
    wanted = argv or list(jobs)
    unknown = [w for w in wanted if w not in jobs]
    if unknown:
        sys.exit("gen-sounds: no sound named " + ", ".join(unknown))
    global TMP
    with tempfile.TemporaryDirectory(prefix="gen-sounds-") as d:
        TMP = d
        for name in wanted:
            jobs[name]()
            for f in os.listdir(d):
                os.remove(os.path.join(d, f))
    print(f"gen-sounds: {len(wanted)} files in {os.path.relpath(OUT, ROOT)}/")


if __name__ == "__main__":
    main(sys.argv[1:])
