#!/usr/bin/env python3
"""Writes the SVG sources of the table panels' art (treasure-box tasks, lucky
draw, chat picker with its faces and paid expressions, player information,
offline rule choice) under res/images/. scripts/make-art then renders every
SVG there into the PNG the code names. Run both after changing a drawing and
commit the SVGs with their PNGs."""
import math
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import BROWN, DARK_ORANGE, DEEP, GOLD, HEART, ORANGE, SANS, burst, face_cell, vgrad

write = genlib.writer("gen-panel-art.py")
# The panels' words are Chinese: their text is in the CJK face unless told otherwise.
text = genlib.cjk

# The panels' palette: cream paper, brown frame, orange buttons, gold rules.


# ---- Frames and buttons -------------------------------------------------------------------
def frames():
    # The panels' 9-slice body: a brown frame with gold rule around cream paper (insets 40).
    write("TanChu/panel_bg.svg", 120, 120, *genlib.framed_panel())
    # The title ribbon.
    write("TanChu/panel_title.svg", 420, 84,
          f'<path d="M10 20 L60 20 L50 42 L60 64 L10 64 L24 42 Z M410 20 L360 20 L370 42 L360 64 L410 64 L396 42 Z" fill="{DARK_ORANGE}"/>'
          f'<rect x="44" y="8" width="332" height="64" rx="14" fill="url(#rib)" stroke="#7a2a0a" stroke-width="3"/>'
          '<rect x="56" y="14" width="308" height="16" rx="8" fill="#ffffff" fill-opacity="0.22"/>',
          vgrad("rib", "#f28a3c", "#c84c1c"))
    # A row of the task list (9-slice, insets 24).
    write("TanChu/task_row_bg.svg", 80, 80,
          '<rect x="2" y="2" width="76" height="76" rx="16" fill="#fffdf6" stroke="#d9b98a" stroke-width="3"/>'
          '<rect x="8" y="56" width="64" height="14" rx="7" fill="#f3e2c0" fill-opacity="0.7"/>')
    # Orange buttons (9-slice, insets 24): normal, pressed, disabled.
    for name, top, bottom, edge in (("btn_orange", "#ffa24a", ORANGE, DARK_ORANGE),
                                    ("btn_orange_pressed", "#d8662a", "#b8481a", "#7a2a0a"),
                                    ("btn_grey", "#d6d0c6", "#a9a297", "#6e675c")):
        write(f"TanChu/{name}.svg", 80, 80, *genlib.square_button(top, bottom, edge))
    # Tab buttons (9-slice, insets 20): off and chosen.
    write("TanChu/tab_off.svg", 64, 64,
          '<rect x="2" y="2" width="60" height="60" rx="14" fill="url(#t)" stroke="#b08858" stroke-width="3"/>',
          vgrad("t", "#f3e6cc", "#e0caa0"))
    write("TanChu/tab_on.svg", 64, 64,
          '<rect x="2" y="2" width="60" height="60" rx="14" fill="url(#t)" stroke="#7a2a0a" stroke-width="3"/>'
          '<rect x="10" y="6" width="44" height="12" rx="6" fill="#ffffff" fill-opacity="0.3"/>',
          vgrad("t", "#ffa24a", ORANGE))
    # The list's well (9-slice, insets 20).
    write("TanChu/list_bg.svg", 64, 64,
          '<rect x="2" y="2" width="60" height="60" rx="12" fill="#efdfbd" stroke="#c9a774" stroke-width="2"/>')
    # A phrase row: 458 x 49, a soft pill with a speech mark.
    write("TanChu/popup_bg_changyongyu.svg", 458, 49,
          '<rect x="2" y="3" width="454" height="43" rx="21" fill="url(#p)" stroke="#c9a774" stroke-width="2"/>'
          f'<path d="M20 16 h18 a4 4 0 0 1 4 4 v8 a4 4 0 0 1 -4 4 h-10 l-6 5 v-5 h-2 a4 4 0 0 1 -4 -4 v-8 a4 4 0 0 1 4 -4 z" fill="{ORANGE}" fill-opacity="0.75"/>',
          vgrad("p", "#ffffff", "#f6ead0"))


# ---- Task and information icons ------------------------------------------------------------
def icons():
    # Online time: a clock on a chest lid.
    write("TanChu/task_icon_online.svg", 88, 88,
          f'<circle cx="44" cy="44" r="38" fill="#fff3d6" stroke="{BROWN}" stroke-width="4"/>'
          f'<circle cx="44" cy="44" r="30" fill="#ffffff" stroke="{GOLD}" stroke-width="4"/>'
          f'<path d="M44 22 V44 L60 54" fill="none" stroke="{DEEP}" stroke-width="6" stroke-linecap="round"/>'
          f'<circle cx="44" cy="44" r="4" fill="{ORANGE}"/>')
    # Hand count: three fanned cards.
    cards = "".join(f'<rect x="30" y="16" width="30" height="44" rx="5" fill="#ffffff" stroke="{BROWN}" stroke-width="3" '
                    f'transform="rotate({a} 45 70)"/>' for a in (-22, 0, 22))
    write("TanChu/task_icon_round.svg", 88, 88,
          f'<circle cx="44" cy="44" r="40" fill="#e6f4ff" stroke="#2f6fa0" stroke-width="4"/>' + cards
          + text(45, 50, "局", 20, "#c8102e"))
    # Win streak: a flame over a cup.
    write("TanChu/task_icon_streak.svg", 88, 88,
          f'<circle cx="44" cy="44" r="40" fill="#ffe9e0" stroke="#b8321a" stroke-width="4"/>'
          '<path d="M44 12 C58 28 64 36 58 50 C54 58 34 58 30 50 C26 40 36 34 38 24 C42 32 46 30 44 12 Z" fill="#ff7a1a"/>'
          '<path d="M44 30 C50 38 52 44 48 50 C44 54 40 52 38 48 C36 42 42 40 44 30 Z" fill="#ffe14d"/>'
          f'<path d="M28 56 H60 L56 68 H32 Z" fill="{GOLD}" stroke="{DEEP}" stroke-width="2"/>'
          f'<rect x="36" y="68" width="16" height="8" fill="{GOLD}" stroke="{DEEP}" stroke-width="2"/>')
    # Coins and ingots of the information card; the prize pictures of the test data share them.
    write("TanChu/icon_coin.svg", 64, 64,
          '<circle cx="32" cy="34" r="26" fill="#c88a12"/><circle cx="32" cy="30" r="26" fill="url(#c)" stroke="#9a6408" stroke-width="3"/>'
          '<circle cx="32" cy="30" r="18" fill="none" stroke="#fff3b0" stroke-width="3"/>'
          + text(32, 39, "金", 22, "#8a5206"), vgrad("c", "#ffe680", "#f2b01e"))
    write("TanChu/icon_ingot.svg", 64, 64,
          '<path d="M6 30 C10 52 54 52 58 30 C50 38 14 38 6 30 Z" fill="#e89a12" stroke="#8a5206" stroke-width="3"/>'
          '<ellipse cx="32" cy="28" rx="16" ry="12" fill="url(#g)" stroke="#8a5206" stroke-width="3"/>'
          '<ellipse cx="27" cy="23" rx="5" ry="3" fill="#ffffff" fill-opacity="0.6"/>', vgrad("g", "#fff0a0", "#f2b01e"))
    write("TanChu/icon_laba.svg", 64, 64,
          '<circle cx="32" cy="32" r="29" fill="#e6f4ff" stroke="#2f6fa0" stroke-width="3"/>'
          '<path d="M14 26 H24 L40 14 V50 L24 38 H14 Z" fill="#2f6fa0"/>'
          '<path d="M46 22 Q54 32 46 42 M50 16 Q62 32 50 48" fill="none" stroke="#2f6fa0" stroke-width="3" stroke-linecap="round"/>')
    write("TanChu/icon_jipaiqi.svg", 64, 64,
          '<rect x="8" y="6" width="48" height="52" rx="8" fill="#fff8e8" stroke="#8a5a2b" stroke-width="3"/>'
          + "".join(f'<rect x="16" y="{14 + i * 12}" width="32" height="6" rx="3" fill="{c}"/>'
                    for i, c in enumerate(("#c8102e", "#1b1b1f", "#c8102e")))
          + text(32, 58, "", 1, "#000"))


# ---- Lucky draw ---------------------------------------------------------------------------
CW, CH = 200, 260


def lucky_draw():
    # The face-down card: a lattice back with a gold treasure-box emblem.
    pattern = ('<pattern id="lat" width="22" height="22" patternUnits="userSpaceOnUse">'
               '<rect width="22" height="22" fill="#8e1b22"/>'
               '<path d="M0 11 L11 0 L22 11 L11 22 Z" fill="none" stroke="#c9443f" stroke-width="2"/></pattern>')
    chest = (f'<rect x="62" y="112" width="76" height="52" rx="6" fill="#b86a22" stroke="{GOLD}" stroke-width="4"/>'
             f'<path d="M62 112 Q100 78 138 112 Z" fill="#d8822c" stroke="{GOLD}" stroke-width="4"/>'
             f'<rect x="92" y="118" width="16" height="20" rx="3" fill="{GOLD}"/>')
    write("TanChu/ChouJiangPaiBei.svg", CW, CH,
          f'<rect x="2" y="2" width="{CW-4}" height="{CH-4}" rx="18" fill="#fdf8ee" stroke="#6a3e18" stroke-width="4"/>'
          f'<rect x="12" y="12" width="{CW-24}" height="{CH-24}" rx="12" fill="url(#lat)" stroke="{GOLD}" stroke-width="4"/>'
          + chest + text(100, 210, "翻牌", 30, GOLD, extra='stroke="#5a1010" stroke-width="2" paint-order="stroke"'), pattern)
    write("TanChu/ChouJiangPaiBei_pressed.svg", CW, CH,
          f'<rect x="2" y="2" width="{CW-4}" height="{CH-4}" rx="18" fill="#e8dcc6" stroke="#6a3e18" stroke-width="4"/>'
          f'<rect x="12" y="12" width="{CW-24}" height="{CH-24}" rx="12" fill="url(#lat)" stroke="#ffe9a8" stroke-width="6"/>'
          + chest + text(100, 210, "翻牌", 30, "#ffe9a8", extra='stroke="#5a1010" stroke-width="2" paint-order="stroke"'), pattern)
    # The face-up card that holds a prize.
    write("TanChu/ChouJiangPaiMian.svg", CW, CH,
          f'<rect x="2" y="2" width="{CW-4}" height="{CH-4}" rx="18" fill="url(#f)" stroke="{BROWN}" stroke-width="4"/>'
          f'<rect x="12" y="12" width="{CW-24}" height="{CH-24}" rx="12" fill="none" stroke="{GOLD}" stroke-width="3"/>'
          + burst(100, 112, 70, 12, "#fff0b8", 0.2), vgrad("f", "#fffaf0", "#f6e2b8"))
    # The highlight laid over the prize won.
    write("TanChu/ChouJiangPaiMian_XuanZhong.svg", CW + 24, CH + 24,
          f'<rect x="5" y="5" width="{CW+14}" height="{CH+14}" rx="24" fill="none" stroke="#ffd23c" stroke-width="10"/>'
          f'<rect x="12" y="12" width="{CW}" height="{CH}" rx="18" fill="#fff27a" fill-opacity="0.18"/>')
    # A prize slot of the show mode.
    write("TanChu/ChouJiangJiangPin.svg", 200, 200,
          f'<circle cx="100" cy="100" r="94" fill="url(#s)" stroke="{GOLD}" stroke-width="5"/>'
          + burst(100, 100, 80, 14, "#fff5cc", 0.1), vgrad("s", "#fff3d6", "#f0cf8a"))
    # The congratulation plate (9-slice, insets 40).
    write("DaTing/gold_award_bg.svg", 200, 110,
          f'<rect x="3" y="3" width="194" height="104" rx="28" fill="url(#g)" stroke="{GOLD}" stroke-width="5"/>'
          '<rect x="14" y="10" width="172" height="22" rx="11" fill="#ffffff" fill-opacity="0.18"/>',
          vgrad("g", "#c8402a", "#7a1a10"))


# ---- Offline rule choice ------------------------------------------------------------------
def rule_choice():
    for name, title, sub, top, bottom, mark in (
            ("wanfa_jingdian", "经典玩法", "叫分 · 不洗牌", "#5ab0ff", "#1f63b8", "classic"),
            ("wanfa_laizi", "癞子玩法", "每局一张癞子牌", "#ffb04a", "#d2561a", "wild")):
        if mark == "classic":
            art = ("".join(f'<rect x="{60 + i * 28}" y="40" width="70" height="96" rx="8" fill="#ffffff" stroke="#1b3a66" '
                           f'stroke-width="3" transform="rotate({(i - 1) * 12} {95 + i * 28} 136)"/>' for i in range(3))
                   + text(151, 104, "A", 40, "#c8102e", family=SANS))
        else:
            art = (f'<rect x="100" y="36" width="76" height="104" rx="9" fill="#ffffff" stroke="#7a2a0a" stroke-width="3"/>'
                   + text(138, 104, "癞", 44, "#7a2a0a")
                   + burst(184, 42, 20, 8, "#ffe14d", 0.3))
        for suffix, dy, glow in (("", 0, 0.3), ("_pressed", 3, 0.15)):
            write(f"TanChu/{name}{suffix}.svg", 300, 300,
                  f'<rect x="6" y="10" width="288" height="288" rx="36" fill="#00000033"/>'
                  f'<rect x="4" y="{4 + dy}" width="292" height="286" rx="36" fill="url(#b)" stroke="#3e200a" stroke-width="4"/>'
                  f'<rect x="20" y="{14 + dy}" width="260" height="40" rx="20" fill="#ffffff" fill-opacity="{glow}"/>'
                  f'<g transform="translate(0,{dy})">{art}</g>'
                  + text(150, 214 + dy, title, 44, "#ffffff", extra='stroke="#3e200a" stroke-width="3" paint-order="stroke"')
                  + text(150, 260 + dy, sub, 26, "#fff6dd"),
                  vgrad("b", top, bottom))


# ---- Chat faces on the picker and the paid expressions --------------------------------------
FACE_ICONS = ["a1_1_win", "a1_2_xiao", "a1_3_ku", "a1_4_bisheng", "a1_5_ai", "a1_6_tiaoxin", "a1_7_chifan", "a1_8_bishi",
              "a1_9_waiting", "a1_10_zhuangkuang", "a1_11_yun", "a1_12_ice", "a1_13_guzhang", "a1_14_han", "a1_15_fa",
              "a1_16_shuai", "a1_17_dahan", "a1_18_fire"]
# Frames of paid expressions 1 to 6.
PAY_FRAMES = [9, 8, 3, 5, 4, 3]


def cat_cell(n, k, total):
    """A paid expression: a cat with a prop, its motion by frame."""
    t = k / max(total, 1)
    bob = 5 * math.sin(2 * math.pi * t)
    fur = ["#f2a65a", "#9aa3ad", "#f4f0e8", "#3a3a40", "#e8c27a", "#c88a5a"][n - 1]
    ink = "#2a1a0a" if n != 4 else "#f4f0e8"
    cy = 66 + bob
    parts = [f'<path d="M28 {cy-20:.1f} L34 {cy-50:.1f} L50 {cy-34:.1f} Z M92 {cy-20:.1f} L86 {cy-50:.1f} L70 {cy-34:.1f} Z" fill="{fur}" stroke="#5a3414" stroke-width="3"/>',
             f'<ellipse cx="60" cy="{cy:.1f}" rx="38" ry="34" fill="{fur}" stroke="#5a3414" stroke-width="3"/>',
             f'<circle cx="46" cy="{cy-6:.1f}" r="5" fill="{ink}"/><circle cx="74" cy="{cy-6:.1f}" r="5" fill="{ink}"/>',
             f'<path d="M54 {cy+8:.1f} Q60 {cy+14:.1f} 66 {cy+8:.1f}" fill="none" stroke="{ink}" stroke-width="3"/>',
             f'<path d="M22 {cy+4:.1f} H38 M22 {cy+12:.1f} H38 M82 {cy+4:.1f} H98 M82 {cy+12:.1f} H98" stroke="{ink}" stroke-width="2"/>']
    if n == 1:  # hearts rising
        for i in range(3):
            y = 40 - 30 * ((t + i / 3) % 1)
            parts.append(f'<path d="{HEART}" fill="#ff4d7a" transform="translate({14 + i * 36},{y:.1f}) scale(0.18)"/>')
    elif n == 2:  # a waving flag
        parts.append(f'<path d="M96 {cy-10:.1f} V{cy-54:.1f}" stroke="#5a3414" stroke-width="3"/>'
                     f'<path d="M96 {cy-54:.1f} q12 {-6 + 12 * t:.1f} 22 0 v16 q-10 {-6 + 12 * t:.1f} -22 0 z" fill="#c8102e"/>')
    elif n == 3:  # a bouncing ball
        parts.append(f'<circle cx="60" cy="{18 + 10 * math.sin(math.pi * t):.1f}" r="10" fill="#4aa3ff" stroke="#1f63b8" stroke-width="2"/>')
    elif n == 4:  # sparkles
        parts.append(burst(20 + 80 * t, 20, 10, 5, "#ffe14d", t * 2))
    elif n == 5:  # a gift box opening
        lid = -8 * t
        parts.append(f'<rect x="40" y="{cy+22:.1f}" width="40" height="24" fill="#c8102e" stroke="#5a1010" stroke-width="2"/>'
                     f'<rect x="36" y="{cy+14+lid:.1f}" width="48" height="10" fill="#e83a3a" stroke="#5a1010" stroke-width="2"/>')
    else:  # a crown tipping
        parts.append(f'<path d="M42 {cy-36:.1f} L48 {cy-52:.1f} L60 {cy-40:.1f} L72 {cy-52:.1f} L78 {cy-36:.1f} Z" fill="{GOLD}" '
                     f'stroke="#8a5206" stroke-width="2" transform="rotate({-12 + 24 * t:.1f} 60 {cy-36:.1f})"/>')
    return "".join(parts)


def chat_art():
    for n, name in enumerate(FACE_ICONS, start=1):
        # The picker shows each face's first frame, small.
        write(f"BiaoQing/{name}.svg", 72, 72, f'<g transform="scale(0.6)">{face_cell(n, 0, 1)}</g>')
    for n, total in enumerate(PAY_FRAMES, start=1):
        for k in range(total):
            write(f"BiaoQing/ani_pay_{n}_{k}.svg", 120, 120, cat_cell(n, k, total))


def main():
    frames()
    icons()
    lucky_draw()
    rule_choice()
    chat_art()
    return 0


if __name__ == "__main__":
    sys.exit(main())
