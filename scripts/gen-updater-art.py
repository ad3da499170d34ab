#!/usr/bin/env python3
"""Writes the SVG sources of the start-up art (the start-up image, the brand
logo of the updater page's opening overlay, its background, the loading bar,
the jumping loading letters, the mini-games' default icons) under
res/images/, and the partner splash's frame sheet under res/thirdparty/
(SplashScreen.svg rendered to SplashScreen.png with its frame list
SplashScreen.plist). scripts/make-art renders these SVGs with the others.
Run both after a change and commit the SVGs with their PNGs."""
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import GOLD, INK, RED, burst, vgrad

write = genlib.writer("gen-updater-art.py")
text = genlib.cjk

CREAM, BROWN, ORANGE, DARK_ORANGE = (genlib.DIALOG_CREAM, genlib.DIALOG_BROWN, genlib.DIALOG_ORANGE,
                                    genlib.DIALOG_DARK_ORANGE)
THIRDPARTY = genlib.THIRDPARTY


def mark(cx, cy, s):
    """The brand mark: a red card fan under a gold crown, then the name."""
    parts = []
    for i, a in enumerate((-18, 0, 18)):
        parts.append(f'<g transform="translate({cx} {cy}) rotate({a}) scale({s})">'
                     f'<rect x="-38" y="-92" width="76" height="108" rx="10" fill="#fffaf0" stroke="{BROWN}" stroke-width="4"/>'
                     f'<path d="{genlib.HEART}" transform="translate(-18 -62) scale(0.36)" fill="{RED if i != 1 else "#1b1b1f"}"/></g>')
    parts.append(f'<path d="M{cx-44*s} {cy-104*s} L{cx-30*s} {cy-140*s} L{cx-12*s} {cy-114*s} L{cx} {cy-150*s} '
                 f'L{cx+12*s} {cy-114*s} L{cx+30*s} {cy-140*s} L{cx+44*s} {cy-104*s} Z" fill="{GOLD}" stroke="{DARK_ORANGE}" stroke-width="{3*s}"/>')
    return "".join(parts)


def logos():
    # The start-up image of the own start (on white).
    write("DengLu/calderwyn.svg", 640, 400,
          mark(320, 200, 1.2) + text(320, 340, "斗地主", 64, INK) +
          text(320, 384, "正在启动", 28, BROWN, weight="normal"))
    # The opening overlay's logo on the updater page (shown at 1.2).
    write("ShanPing/calderwyn01.svg", 560, 360,
          mark(280, 190, 1.1) +
          text(280, 318, "斗地主", 60, "#fff4d8", extra=f'stroke="{INK}" stroke-width="6" paint-order="stroke"'))
    # The updater page's background: a warm felt with a gold vignette.
    write("ShanPing/updater_bg.svg", 1920, 1080,
          '<rect width="1920" height="1080" fill="url(#felt)"/>'
          '<rect width="1920" height="1080" fill="url(#glow)"/>'
          + "".join(burst(300 + 440 * i, 140 + 60 * (i % 2), 10, 4, "#ffe6a8") for i in range(4)),
          vgrad("felt", "#a8422a", "#5a1c10") +
          '<radialGradient id="glow" cx="0.5" cy="0.42" r="0.6"><stop offset="0" stop-color="#ffcf7a" stop-opacity="0.45"/>'
          '<stop offset="1" stop-color="#000000" stop-opacity="0.35"/></radialGradient>')
    # The older view's background (9-slice over the screen, insets 2) and the plate behind its bar.
    write("DengLu/login_bg.svg", 64, 64, '<rect width="64" height="64" fill="#4a160c"/><rect x="2" y="2" width="60" height="60" fill="#7a2a18"/>')
    # The stage the logo rests on in the older view of main game 13.
    write("DengLu/login_bg6.svg", 900, 220,
          f'<ellipse cx="450" cy="150" rx="430" ry="62" fill="#2a0e06" fill-opacity="0.55"/>'
          f'<path d="M40 150 Q450 40 860 150 Q450 200 40 150 Z" fill="#8c3214" stroke="{GOLD}" stroke-width="4"/>')
    write("DengLu/login_bg3.svg", 620, 90,
          f'<rect x="3" y="3" width="614" height="84" rx="42" fill="#3a1a0c" fill-opacity="0.55" stroke="{GOLD}" stroke-width="3"/>')


def loading():
    # The bar's track (the bar of 497 x 22 sits in its middle) and the bar itself.
    write("Common/loading_bg.svg", 519, 44,
          f'<rect x="2" y="2" width="515" height="40" rx="20" fill="#2e160a" stroke="{GOLD}" stroke-width="3"/>')
    write("Common/loading_bar.svg", 497, 22,
          '<rect width="497" height="22" rx="11" fill="url(#f)"/>'
          '<rect x="6" y="3" width="485" height="6" rx="3" fill="#ffffff" fill-opacity="0.35"/>',
          vgrad("f", "#ffb04a", ORANGE))
    # The jumping letters 正在加载中 and the dot after them.
    for i, ch in enumerate("正在加载中", 1):
        write(f"DengLu/popup_pic_loadzi{i}.svg", 60, 64,
              text(30, 50, ch, 50, "#fff4d8", extra=f'stroke="{DARK_ORANGE}" stroke-width="3" paint-order="stroke"'))
    write("DengLu/login_pic_jiazai2.svg", 22, 64,
          f'<circle cx="11" cy="44" r="7" fill="#fff4d8" stroke="{DARK_ORANGE}" stroke-width="2"/>')


def mini_games():
    # The default tiles of a mini-game without its own icon; the game's name is drawn over them.
    for n, (top, bottom) in ((1, ("#5ab4e6", "#1f5f96")), (2, ("#7fd06a", "#2f7a2a"))):
        write(f"MiniGames/lobby_moduleDefault{n}.svg", 220, 220,
              f'<rect x="4" y="4" width="212" height="212" rx="36" fill="url(#t)" stroke="#ffffff" stroke-width="6"/>'
              + burst(110, 92, 46, 5, "#ffffff", -math.pi / 2).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.85"'),
              vgrad("t", top, bottom))


def splash(frames=24, w=480, h=270, columns=6):
    """The partner splash: a gold ring closes round the mark, frame by frame."""
    rows = (frames + columns - 1) // columns
    cells, plist = [], []
    for k in range(frames):
        x, y = (k % columns) * w, (k // columns) * h
        t = (k + 1) / frames
        r = 100
        length = 2 * math.pi * r * t
        cells.append(f'<g transform="translate({x} {y})">'
                     f'<circle cx="{w/2}" cy="{h/2 - 10}" r="{r}" fill="none" stroke="{GOLD}" stroke-width="10" '
                     f'stroke-dasharray="{length:.1f} 1000" transform="rotate(-90 {w/2} {h/2 - 10})"/>'
                     f'<g opacity="{min(1.0, t * 1.5):.2f}">{mark(w/2, h/2 + 30, 0.55)}</g>'
                     + text(w / 2, h - 18, "BRENNO", 26, BROWN, family=genlib.SANS) + '</g>')
        plist.append(f"    <key>{k + 1}.png</key>\n    <dict><key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string></dict>")
    os.makedirs(THIRDPARTY, exist_ok=True)
    svg = os.path.join(THIRDPARTY, "SplashScreen.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(genlib.generated_line("gen-updater-art.py") + "\n")
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{columns*w}" height="{rows*h}" viewBox="0 0 {columns*w} {rows*h}">\n')
        f.write("".join(cells) + "\n</svg>\n")
    with open(os.path.join(THIRDPARTY, "SplashScreen.plist"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n  <key>frames</key>\n  <dict>\n')
        f.write("\n".join(plist))
        f.write('\n  </dict>\n  <key>metadata</key>\n  <dict><key>textureFileName</key><string>SplashScreen.png</string></dict>\n'
                '</dict>\n</plist>\n')


def main():
    logos()
    loading()
    mini_games()
    splash()
    return 0


if __name__ == "__main__":
    sys.exit(main())
