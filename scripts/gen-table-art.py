#!/usr/bin/env python3
"""Writes the SVG sources of the table's art (cards, seat badges and tips,
frame-animation sheets) under res/images/. scripts/render-svg-art turns every
SVG there into the PNG the code names. Run both after changing a drawing."""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "images")

RED = "#c8102e"
BLACK = "#1b1b1f"
GOLD = "#f2c14e"
SERIF = "DejaVu Serif"
SANS = "DejaVu Sans"
CJK = "WenQuanYi Micro Hei"


def write(rel, w, h, body, defs=""):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        if defs:
            f.write(f"<defs>{defs}</defs>\n")
        f.write(body)
        f.write("\n</svg>\n")


def text(x, y, s, size, fill, family=SANS, weight="bold", anchor="middle", extra=""):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{s}</text>')


# ---- Suit shapes in a 100 x 100 box ------------------------------------------------
HEART = "M50 92 C20 68 2 50 2 30 C2 14 14 4 28 4 C38 4 46 10 50 20 C54 10 62 4 72 4 C86 4 98 14 98 30 C98 50 80 68 50 92 Z"
DIAMOND = "M50 2 L90 50 L50 98 L10 50 Z"
SPADE = ("M50 4 C62 24 96 42 96 64 C96 78 86 86 74 86 C64 86 57 81 54 74 C55 84 60 92 68 98 L32 98 "
         "C40 92 45 84 46 74 C43 81 36 86 26 86 C14 86 4 78 4 64 C4 42 38 24 50 4 Z")
CLUB = ("M50 4 C64 4 73 15 73 28 C73 36 70 42 65 46 C69 44 73 43 77 43 C89 43 98 53 98 65 C98 77 89 86 77 86 "
        "C66 86 58 80 54 72 C55 84 60 92 68 98 L32 98 C40 92 45 84 46 72 C42 80 34 86 23 86 C11 86 2 77 2 65 "
        "C2 53 11 43 23 43 C27 43 31 44 35 46 C30 42 27 36 27 28 C27 15 36 4 50 4 Z")
SUITS = [("heitao1", SPADE, BLACK), ("hongtao1", HEART, RED), ("meihua1", CLUB, BLACK), ("fangkuai1", DIAMOND, RED)]


def suit_path(shape, fill, x, y, size):
    s = size / 100.0
    return f'<path d="{shape}" fill="{fill}" transform="translate({x},{y}) scale({s})"/>'


# ---- Cards ----------------------------------------------------------------------
FW, FH = 233, 307


def card_art():
    grad = ('<linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#f1efe8"/></linearGradient>')
    write("PuKe/puke_paimian.svg", FW, FH,
          f'<rect x="1.5" y="1.5" width="{FW-3}" height="{FH-3}" rx="16" fill="url(#paper)" stroke="#8d8a82" stroke-width="3"/>'
          f'<rect x="9" y="9" width="{FW-18}" height="{FH-18}" rx="10" fill="none" stroke="#e4e0d6" stroke-width="2"/>',
          grad)
    # Back: a lattice in deep red inside a gold frame, our own emblem in the middle.
    pattern = ('<pattern id="lat" width="24" height="24" patternUnits="userSpaceOnUse">'
               '<rect width="24" height="24" fill="#8e1b22"/>'
               '<path d="M0 12 L12 0 L24 12 L12 24 Z" fill="none" stroke="#c9443f" stroke-width="2"/>'
               '<circle cx="12" cy="12" r="2.5" fill="#e9b44c"/></pattern>')
    write("PuKe/puke_paibei.svg", FW, FH,
          f'<rect x="1.5" y="1.5" width="{FW-3}" height="{FH-3}" rx="16" fill="#fdf8ee" stroke="#8d8a82" stroke-width="3"/>'
          f'<rect x="12" y="12" width="{FW-24}" height="{FH-24}" rx="10" fill="url(#lat)" stroke="{GOLD}" stroke-width="4"/>'
          f'<circle cx="{FW/2}" cy="{FH/2}" r="46" fill="#7a1219" stroke="{GOLD}" stroke-width="5"/>'
          + text(FW / 2, FH / 2 + 22, "斗", 62, GOLD, CJK), pattern)
    # The opponents' small face-down card that carries the card counter.
    write("YouXi/game_pic_paibei.svg", 84, 112,
          '<rect x="1.5" y="1.5" width="81" height="109" rx="8" fill="#fdf8ee" stroke="#8d8a82" stroke-width="3"/>'
          f'<rect x="7" y="7" width="70" height="98" rx="5" fill="url(#lat)" stroke="{GOLD}" stroke-width="2.5"/>'
          '<ellipse cx="42" cy="56" rx="28" ry="22" fill="#5e0d12" fill-opacity="0.85" stroke="#e9b44c" stroke-width="2"/>',
          pattern)
    write("PuKe/puke_paiying.svg", FW, FH,
          f'<rect x="0" y="0" width="{FW}" height="{FH}" rx="16" fill="#000000" fill-opacity="0.38"/>')
    write("PuKe/puke_laizi.svg", 60, 60,
          f'<circle cx="30" cy="30" r="27" fill="#6a2c91" stroke="{GOLD}" stroke-width="4"/>'
          + text(30, 42, "赖", 34, "#fff6d5", CJK))
    write("PuKe/paiju_dizhupai.svg", 84, 84,
          f'<rect x="3" y="3" width="78" height="78" rx="14" fill="#d8362a" stroke="{GOLD}" stroke-width="4"/>'
          f'<path d="M16 34 L26 16 L36 30 L42 12 L48 30 L58 16 L68 34 Z" fill="{GOLD}"/>'
          + text(42, 70, "地主", 26, "#fff6d5", CJK))
    # Digit strips: 2 3 4 5 6 7 8 9 10 J Q K A, 62 x 70 cells.
    labels = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"]
    for name, colour in (("puke_shuzi1", RED), ("puke_shuzi2", BLACK)):
        body = []
        for i, s in enumerate(labels):
            cx = i * 62 + 31
            if s == "10":
                body.append(f'<g transform="translate({cx},0) scale(0.6,1)">'
                            + text(-20, 60, "1", 62, colour, SERIF) + text(22, 60, "0", 62, colour, SERIF) + "</g>")
            else:
                body.append(text(cx, 60, s, 62, colour, SERIF))
        write(f"PuKe/{name}.svg", 62 * 13, 70, "".join(body))
    for name, shape, colour in SUITS:
        write(f"PuKe/puke_{name}.svg", 50, 54, suit_path(shape, colour, 1, 3, 48))
    # Joker words, two 46 x 232 cells: the small joker black, the big one red.
    body = []
    for i, colour in enumerate((BLACK, RED)):
        for j, ch in enumerate("JOKER"):
            body.append(text(i * 46 + 23, 42 + j * 46, ch, 40, colour, SERIF))
    write("PuKe/puke_wang.svg", 92, 232, "".join(body))
    for name, main, accent in (("puke_xiaowang", "#33363d", "#8a8f99"), ("puke_dawang", RED, GOLD)):
        write(f"PuKe/{name}.svg", 150, 215, joker_picture(main, accent))
    for letter in "JQK":
        for tone, main in (("hei", BLACK), ("hong", RED)):
            write(f"PuKe/puke_{tone}{letter}.svg", 150, 215, court_picture(letter, main, tone))


def joker_picture(main, accent):
    return (f'<rect x="4" y="4" width="142" height="207" rx="12" fill="#fffdf6" stroke="{main}" stroke-width="4"/>'
            # Jester's hat with three bells.
            f'<path d="M30 92 C34 60 44 40 18 26 C50 26 66 44 75 70 C84 44 100 26 132 26 C106 40 116 60 120 92 Z" fill="{main}"/>'
            f'<path d="M75 70 C72 48 76 30 75 14 C86 34 84 54 75 70 Z" fill="{accent}"/>'
            f'<circle cx="18" cy="26" r="8" fill="{accent}"/><circle cx="132" cy="26" r="8" fill="{accent}"/>'
            f'<circle cx="75" cy="14" r="8" fill="{accent}"/>'
            f'<rect x="28" y="90" width="94" height="12" rx="5" fill="{accent}"/>'
            # Face and collar.
            f'<circle cx="75" cy="130" r="30" fill="#ffe3c4" stroke="{main}" stroke-width="3"/>'
            f'<circle cx="64" cy="124" r="4" fill="{main}"/><circle cx="86" cy="124" r="4" fill="{main}"/>'
            f'<path d="M60 140 Q75 154 90 140" fill="none" stroke="{main}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M28 200 L44 164 L60 180 L75 160 L90 180 L106 164 L122 200 Z" fill="{main}"/>'
            f'<circle cx="75" cy="186" r="7" fill="{accent}"/>')


def court_picture(letter, main, tone):
    robe = "#2e4a8b" if tone == "hei" else "#c8102e"
    trim = GOLD
    crown = {
        "J": "M48 58 L52 40 L75 50 L98 40 L102 58 Z",
        "Q": "M46 58 L50 34 L62 46 L75 30 L88 46 L100 34 L104 58 Z",
        "K": "M44 58 L46 28 L60 44 L75 22 L90 44 L104 28 L106 58 Z",
    }[letter]
    return (f'<rect x="4" y="4" width="142" height="207" rx="12" fill="#fffaf0" stroke="{main}" stroke-width="4"/>'
            f'<rect x="12" y="12" width="126" height="191" rx="8" fill="none" stroke="{trim}" stroke-width="3"/>'
            f'<path d="{crown}" fill="{trim}" stroke="#a37a1c" stroke-width="2"/>'
            f'<circle cx="75" cy="84" r="26" fill="#ffe3c4" stroke="#6b4a2b" stroke-width="2"/>'
            f'<circle cx="66" cy="80" r="3.5" fill="#2b2b2b"/><circle cx="84" cy="80" r="3.5" fill="#2b2b2b"/>'
            f'<path d="M66 94 Q75 100 84 94" fill="none" stroke="#8c3b2b" stroke-width="3" stroke-linecap="round"/>'
            + ('<path d="M58 100 Q75 124 92 100 L90 108 Q75 130 60 108 Z" fill="#6b4a2b"/>' if letter == "K" else "")
            + f'<path d="M26 196 C28 150 46 118 75 114 C104 118 122 150 124 196 Z" fill="{robe}"/>'
            f'<path d="M75 114 L60 196 M75 114 L90 196" stroke="{trim}" stroke-width="5"/>'
            f'<rect x="30" y="150" width="90" height="8" fill="{trim}"/>'
            + text(118, 196, letter, 34, main, SERIF))


# ---- Seat art -----------------------------------------------------------------------
def banner(rel, words, top, bottom):
    grad = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    size = 60 if len(words) <= 2 else 52
    write(rel, 260, 110,
          f'<rect x="4" y="8" width="252" height="94" rx="47" fill="url(#g)" stroke="#fff3c4" stroke-width="5"/>'
          + text(130, 76, words, size, "#ffffff", CJK, extra='stroke="#5a2a00" stroke-width="3" paint-order="stroke"'),
          grad)


def seat_art():
    banner("YouXi/game_pic_zhunbei.svg", "准备", "#4cc26a", "#1f8a3c")
    banner("YouXi/game_pic_bujiao.svg", "不叫", "#8fa3b8", "#4f6478")
    banner("YouXi/game_pic_3fen.svg", "叫地主", "#ffb23e", "#e0661b")
    banner("YouXi/game_pic_buqiang.svg", "不抢", "#8fa3b8", "#4f6478")
    banner("YouXi/game_pic_qiangdizhu.svg", "抢地主", "#ff6a4a", "#c41f1f")
    banner("YouXi/game_pic_buchu.svg", "不出", "#8fa3b8", "#4f6478")
    write("YouXi/game_pic_dizhu.svg", 120, 120,
          f'<circle cx="60" cy="60" r="55" fill="#d8362a" stroke="{GOLD}" stroke-width="6"/>'
          f'<path d="M28 52 L38 26 L50 44 L60 20 L70 44 L82 26 L92 52 Z" fill="{GOLD}"/>'
          + text(60, 96, "地主", 34, "#fff6d5", CJK))
    write("YouXi/game_pic_nongmin.svg", 120, 120,
          f'<circle cx="60" cy="60" r="55" fill="#2f8f4e" stroke="#d9f2c2" stroke-width="6"/>'
          f'<path d="M24 52 Q60 10 96 52 Z" fill="#e3c16f"/><rect x="20" y="50" width="80" height="6" rx="3" fill="#b38b3a"/>'
          + text(60, 96, "农民", 34, "#ffffff", CJK))
    body = "".join(text(i * 23 + 11.5, 28, str(i), 30, "#ffffff", SANS,
                        extra='stroke="#3a1a00" stroke-width="3" paint-order="stroke"') for i in range(10))
    write("YouXi/game_pic_paibeishuzi.svg", 230, 32, body)
    write("YouXi/game_pic_morentouxiang.svg", 120, 120,
          '<rect width="120" height="120" rx="14" fill="#5d7fa3"/>'
          '<circle cx="60" cy="46" r="24" fill="#dfe9f3"/>'
          '<path d="M16 120 C18 86 38 74 60 74 C82 74 102 86 104 120 Z" fill="#dfe9f3"/>')
    frames = [("", "#b9853a", "#f3d48a"), ("1", "#7f96b8", "#e2ecf7"), ("2", "#d49a1c", "#ffe07a"),
              ("3", "#7b3fb0", "#f4c8ff")]
    for suffix, dark, light in frames:
        gem = (f'<circle cx="70" cy="10" r="8" fill="{light}" stroke="{dark}" stroke-width="3"/>'
               if suffix else "")
        write(f"DaTing/lobby_pic_touxiangkuang{suffix}.svg", 140, 140,
              f'<rect x="5" y="5" width="130" height="130" rx="18" fill="none" stroke="{dark}" stroke-width="10"/>'
              f'<rect x="5" y="5" width="130" height="130" rx="18" fill="none" stroke="{light}" stroke-width="3"/>' + gem)
    for level in range(1, 13):
        for prefix, top, bottom in (("viplbl", "#ffd34d", "#e07b00"), ("viplblx", "#c9c9c9", "#7d7d7d")):
            grad = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
                    f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
            write(f"VIP/{prefix}{level}.svg", 72, 34,
                  '<rect x="2" y="2" width="68" height="30" rx="8" fill="url(#g)" stroke="#7a3a00" stroke-width="2"/>'
                  + text(36, 26, f"V{level}", 22, "#ffffff", SANS,
                         extra='stroke="#7a3a00" stroke-width="2" paint-order="stroke"'), grad)
    # Table felt for the table screens.
    felt = ('<radialGradient id="felt" cx="0.5" cy="0.45" r="0.75"><stop offset="0" stop-color="#2f8a5a"/>'
            '<stop offset="0.7" stop-color="#1d6542"/><stop offset="1" stop-color="#0f3f28"/></radialGradient>')
    write("YouXi/game_bg_zhuozi.svg", 960, 540,
          '<rect width="960" height="540" fill="url(#felt)"/>'
          '<ellipse cx="480" cy="250" rx="420" ry="200" fill="none" stroke="#4fae7c" stroke-opacity="0.35" stroke-width="4"/>',
          felt)


# ---- Animation sheets ---------------------------------------------------------------
def sheet(rel, cols, rows, cw, ch, cell, total=None):
    total = cols * rows if total is None else total
    body = []
    for k in range(cols * rows):
        x, y = (k % cols) * cw, (k // cols) * ch
        if k < total:
            body.append(f'<g transform="translate({x},{y})">{cell(k, total)}</g>')
    write(rel, cols * cw, rows * ch, "".join(body))


def burst(cx, cy, r, n, fill, phase=0.0):
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n + phase
        rr = r if i % 2 == 0 else r * 0.55
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def anim_art():
    d = "donghua/"
    sheet(d + "feiji.svg", 1, 1, 320, 160, lambda k, t: (
        '<path d="M20 86 L220 70 C260 66 300 72 306 80 C300 88 260 94 220 90 Z" fill="#e8eef5" stroke="#51637a" stroke-width="4"/>'
        '<path d="M120 76 L80 16 L110 16 L170 74 Z M120 88 L80 146 L110 146 L170 88 Z" fill="#c83c3c" stroke="#51637a" stroke-width="3"/>'
        '<path d="M30 82 L14 50 L36 50 L58 80 Z" fill="#c83c3c"/>'
        + text(200, 88, "飞机", 26, "#c83c3c", CJK)))
    sheet(d + "huojian.svg", 2, 1, 130, 280, lambda k, t: (
        f'<path d="M65 8 C90 36 96 80 96 170 L34 170 C34 80 40 36 65 8 Z" fill="#eef2f7" stroke="#5a6b80" stroke-width="4"/>'
        f'<circle cx="65" cy="80" r="16" fill="#4aa3df" stroke="#5a6b80" stroke-width="4"/>'
        f'<path d="M34 130 L8 180 L34 170 Z M96 130 L122 180 L96 170 Z" fill="#d23c3c"/>'
        f'<path d="M40 172 Q65 {250 + 20 * k} 90 172 Z" fill="#ffb000"/><path d="M50 172 Q65 {220 + 20 * k} 80 172 Z" fill="#fff27a"/>'))
    sheet(d + "shanzi.svg", 3, 2, 240, 170, lambda k, t: (
        "".join(f'<rect x="104" y="20" width="44" height="64" rx="6" fill="#ffffff" stroke="#444" stroke-width="2" '
                f'transform="rotate({(i - 2) * (6 + 4 * k)} 120 150)"/>' for i in range(5))
        + text(120, 160, "顺子", 40, "#ffd23c", CJK, extra='stroke="#7a2a00" stroke-width="3" paint-order="stroke"')))
    sheet(d + "zhadan.svg", 5, 2, 200, 200, lambda k, t: (
        (f'<circle cx="100" cy="110" r="46" fill="#2b2b33"/><path d="M120 70 Q140 40 160 48" stroke="#8a6a3a" stroke-width="6" fill="none"/>'
         + burst(160, 48, 12 + 3 * k, 8, "#ffcc00")) if k < 4 else
        (burst(100, 100, 30 + 16 * (k - 3), 12, "#ff7a00", k * 0.3) + burst(100, 100, 18 + 10 * (k - 3), 12, "#ffe14d", k * 0.5)
         + text(100, 112, "炸弹", 34, "#ffffff", CJK, extra='stroke="#8a1a00" stroke-width="3" paint-order="stroke"'))))
    sheet(d + "lianduixin.svg", 3, 3, 220, 130, lambda k, t: (
        "".join(f'<path d="{HEART}" fill="#ff4d7a" transform="translate({20 + i * 64},{14 + (k + i) % 3 * 6}) scale(0.5)"/>'
                for i in range(3))
        + text(110, 118, "连对", 36, "#ffffff", CJK, extra='stroke="#a0204a" stroke-width="3" paint-order="stroke"')))
    for name, words, colour in (("dizhusheng2", "地主胜利", "#ffcf3a"), ("ningminsheng", "农民胜利", "#7be07b"),
                                ("shudizhu", "地主失败", "#9fb3c8"), ("shunongmin", "农民失败", "#9fb3c8")):
        sheet(d + name + ".svg", 2, 1, 420, 170, lambda k, t, words=words, colour=colour: (
            f'<rect x="10" y="30" width="400" height="110" rx="24" fill="#5a1a10" fill-opacity="0.85" stroke="{colour}" stroke-width="{5 + 3 * k}"/>'
            + text(210, 110, words, 64, colour, CJK, extra='stroke="#3a0a00" stroke-width="4" paint-order="stroke"')))
    sheet(d + "list_pic_loading.svg", 9, 1, 64, 64, lambda k, t: "".join(
        f'<circle cx="{32 + 22 * math.cos(2 * math.pi * i / 9 - math.pi / 2):.1f}" cy="{32 + 22 * math.sin(2 * math.pi * i / 9 - math.pi / 2):.1f}" '
        f'r="5" fill="#ffffff" fill-opacity="{0.2 + 0.8 * (((i - k) % 9) / 8):.2f}"/>' for i in range(9)))
    sheet(d + "game_ani_alarm.svg", 2, 1, 70, 70, lambda k, t: (
        f'<circle cx="35" cy="38" r="26" fill="{"#ff2a2a" if k == 0 else "#7a1010"}" stroke="#ffd0d0" stroke-width="3"/>'
        + text(35, 52, "!", 40, "#ffffff")
        + (burst(35, 38, 34, 10, "#ff5a5a", 0.2).replace('fill="#ff5a5a"', 'fill="none" stroke="#ffb0b0" stroke-width="2"') if k == 0 else "")))
    sheet(d + "ChouJiangDongHua.svg", 5, 1, 110, 110, lambda k, t: burst(55, 55, 30 + 8 * k, 8, "#ffd23c", 0.4 * k))


# Chat faces: a round face per frame, its look and motion by face kind.
FACES = [
    (1, "ani_a1_1_win", 4, 2, 8), (2, "ani_a1_2_xiao", 6, 1, 6), (3, "ani_a1_3_ku", 3, 1, 3),
    (4, "ani_a1_4_bisheng", 6, 1, 6), (5, "ani_a1_5_ai", 5, 1, 5), (6, "ani_a1_6_tiaoxin", 3, 1, 3),
    (7, "ani_a1_7_chifan", 5, 1, 5), (8, "ani_a1_8_bishi", 5, 1, 5), (9, "ani_a1_9_waiting", 3, 3, 9),
    (10, "ani_a1_10_zhuakuang", 2, 1, 2), (11, "ani_a1_11_yun", 4, 2, 7), (12, "ani_a1_12_ice", 4, 2, 7),
    (13, "ani_a1_13_guzhang", 2, 1, 2), (14, "ani_a1_14_han", 5, 2, 10), (15, "ani_a1_15_fa", 3, 2, 6),
    (16, "ani_a1_16_shuai", 5, 1, 5), (17, "ani_a1_17_dahan", 4, 2, 7), (18, "ani_a1_18_fire", 4, 1, 4),
]


def face_cell(n, k, total):
    bob = 4 * math.sin(2 * math.pi * k / max(total, 1))
    cy = 60 + bob
    skin = "#9fd4ff" if n == 12 else "#ffd84d"
    parts = [f'<circle cx="60" cy="{cy:.1f}" r="46" fill="{skin}" stroke="#b37a00" stroke-width="3"/>']
    eyes_happy = n in (1, 2, 4, 13, 6)
    if eyes_happy:
        parts.append(f'<path d="M36 {cy-8:.1f} Q44 {cy-18:.1f} 52 {cy-8:.1f} M68 {cy-8:.1f} Q76 {cy-18:.1f} 84 {cy-8:.1f}" '
                     'fill="none" stroke="#5a3a00" stroke-width="5" stroke-linecap="round"/>')
    elif n == 11:
        for ex in (44, 76):
            parts.append(f'<path d="M{ex-8} {cy-16:.1f} L{ex+8} {cy:.1f} M{ex+8} {cy-16:.1f} L{ex-8} {cy:.1f}" stroke="#5a3a00" stroke-width="5"/>')
    else:
        parts.append(f'<circle cx="44" cy="{cy-8:.1f}" r="6" fill="#5a3a00"/><circle cx="76" cy="{cy-8:.1f}" r="6" fill="#5a3a00"/>')
    if n in (3, 5, 16):
        parts.append(f'<path d="M40 {cy+26:.1f} Q60 {cy+10:.1f} 80 {cy+26:.1f}" fill="none" stroke="#5a3a00" stroke-width="5" stroke-linecap="round"/>')
        parts.append(f'<path d="M44 {cy:.1f} q-4 {10 + 4 * (k % 3)} 0 {14 + 4 * (k % 3)} q4 -4 0 -{14 + 4 * (k % 3)} Z" fill="#4aa3ff"/>')
    elif n in (14, 17):
        parts.append(f'<ellipse cx="60" cy="{cy+22:.1f}" rx="12" ry="8" fill="#5a3a00"/>')
        parts.append(f'<path d="M92 {cy-30+k*3:.1f} q-6 10 0 16 q6 -6 0 -16 Z" fill="#4aa3ff"/>')
    elif n in (15, 18):
        parts.append(f'<path d="M42 {cy+24:.1f} L78 {cy+24:.1f}" stroke="#5a3a00" stroke-width="5" stroke-linecap="round"/>')
        parts.append(burst(60, 14, 10 + 2 * k, 6, "#ff5a1f", 0.3 * k))
    elif n == 7:
        parts.append(f'<ellipse cx="60" cy="{cy+22:.1f}" rx="{10 + 4 * (k % 2)}" ry="{6 + 6 * (k % 2)}" fill="#8a2a00"/>')
    elif n == 9:
        parts.append(f'<path d="M44 {cy+22:.1f} L76 {cy+22:.1f}" stroke="#5a3a00" stroke-width="5"/>')
        parts.append(text(96, 30, "z" * (1 + k % 3), 18, "#ffffff", SANS))
    else:
        parts.append(f'<path d="M38 {cy+16:.1f} Q60 {cy+38:.1f} 82 {cy+16:.1f}" fill="#8a2a00"/>')
    if n == 13:
        parts.append(f'<circle cx="{30 + 10 * k}" cy="100" r="10" fill="#ffb37a"/><circle cx="{90 - 10 * k}" cy="100" r="10" fill="#ffb37a"/>')
    if n == 12:
        parts.append('<path d="M14 20 L26 32 M20 14 L20 34 M10 24 L30 24" stroke="#ffffff" stroke-width="3"/>')
    return "".join(parts)


def face_art():
    for n, name, cols, rows, total in FACES:
        sheet(f"BiaoQing/{name}.svg", cols, rows, 120, 120, lambda k, t, n=n: face_cell(n, k, t), total)


def main():
    card_art()
    seat_art()
    anim_art()
    face_art()
    return 0


if __name__ == "__main__":
    sys.exit(main())
