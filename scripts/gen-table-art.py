#!/usr/bin/env python3
"""Writes the SVG sources of the table's art (cards, seat badges and tips,
frame-animation sheets, chat faces) under res/images/. scripts/make-art then
renders every SVG there into the PNG the code names. Run both after changing
a drawing and commit the SVGs with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
from genlib import (BLACK, CJK, CLUB, DIAMOND, GOLD, HEART, RED, SANS, SERIF, SPADE, burst, face_cell, text,
                    vgrad, writer)

write = writer("gen-table-art.py")

SUITS = [("heitao1", SPADE, BLACK), ("hongtao1", HEART, RED), ("meihua1", CLUB, BLACK), ("fangkuai1", DIAMOND, RED)]


def suit_path(shape, fill, x, y, size):
    s = size / 100.0
    return f'<path d="{shape}" fill="{fill}" transform="translate({x},{y}) scale({s})"/>'


# ---- Cards ----------------------------------------------------------------------
FW, FH = 233, 307


def card_art():
    write("PuKe/puke_paimian.svg", FW, FH,
          f'<rect x="1.5" y="1.5" width="{FW-3}" height="{FH-3}" rx="16" fill="url(#paper)" stroke="#8d8a82" stroke-width="3"/>'
          f'<rect x="9" y="9" width="{FW-18}" height="{FH-18}" rx="10" fill="none" stroke="#e4e0d6" stroke-width="2"/>',
          vgrad("paper", "#ffffff", "#f1efe8"))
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
          + text(30, 42, "癞", 34, "#fff6d5", CJK))
    emblem("PuKe/paiju_dizhupai.svg", 84,
           f'<rect x="3" y="3" width="78" height="78" rx="14" fill="#d8362a" stroke="{GOLD}" stroke-width="4"/>'
           f'<path d="M16 34 L26 16 L36 30 L42 12 L48 30 L58 16 L68 34 Z" fill="{GOLD}"/>', "地主", 70, 26, "#fff6d5")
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
def emblem(rel, size, picture, words, baseline, font, ink):
    """A square badge: its picture with the words centred under it."""
    write(rel, size, size, picture + text(size // 2, baseline, words, font, ink, CJK))


# Seat tips: file, words, top and bottom colour.
BANNERS = [("game_pic_zhunbei", "准备", "#4cc26a", "#1f8a3c"), ("game_pic_bujiao", "不叫", "#8fa3b8", "#4f6478"),
           ("game_pic_1fen", "1分", "#ffb23e", "#e0661b"), ("game_pic_2fen", "2分", "#ffb23e", "#e0661b"),
           ("game_pic_3fen", "3分", "#ffb23e", "#e0661b"), ("game_pic_jiaodizhu", "叫地主", "#ffb23e", "#e0661b"), ("game_pic_buqiang", "不抢", "#8fa3b8", "#4f6478"),
           ("game_pic_qiangdizhu", "抢地主", "#ff6a4a", "#c41f1f"), ("game_pic_buchu", "不出", "#8fa3b8", "#4f6478")]


def banner(rel, words, top, bottom):
    size = 60 if len(words) <= 2 else 52
    write(rel, 260, 110,
          f'<rect x="4" y="8" width="252" height="94" rx="47" fill="url(#g)" stroke="#fff3c4" stroke-width="5"/>'
          + text(130, 76, words, size, "#ffffff", CJK, extra='stroke="#5a2a00" stroke-width="3" paint-order="stroke"'),
          vgrad("g", top, bottom))


def seat_art():
    for name, words, top, bottom in BANNERS:
        banner(f"YouXi/{name}.svg", words, top, bottom)
    # The role badges: the landlord's crown, the farmer's straw hat.
    emblem("YouXi/game_pic_dizhu.svg", 120,
           f'<circle cx="60" cy="60" r="55" fill="#d8362a" stroke="{GOLD}" stroke-width="6"/>'
           f'<path d="M28 52 L38 26 L50 44 L60 20 L70 44 L82 26 L92 52 Z" fill="{GOLD}"/>', "地主", 96, 34, "#fff6d5")
    emblem("YouXi/game_pic_nongmin.svg", 120,
           '<circle cx="60" cy="60" r="55" fill="#2f8f4e" stroke="#d9f2c2" stroke-width="6"/>'
           '<path d="M24 52 Q60 10 96 52 Z" fill="#e3c16f"/><rect x="20" y="50" width="80" height="6" rx="3" fill="#b38b3a"/>',
           "农民", 96, 34, "#ffffff")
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
        "".join(f'<rect x="98" y="24" width="44" height="64" rx="6" fill="#ffffff" stroke="#444" stroke-width="2" '
                f'transform="rotate({(i - 2) * (6 + 3 * k)} 120 150)"/>' for i in range(5))
        + text(120, 160, "顺子", 40, "#ffd23c", CJK, extra='stroke="#7a2a00" stroke-width="3" paint-order="stroke"')))
    sheet(d + "zhadan.svg", 5, 2, 200, 200, lambda k, t: (
        (f'<circle cx="100" cy="110" r="46" fill="#2b2b33"/><path d="M120 70 Q140 40 160 48" stroke="#8a6a3a" stroke-width="6" fill="none"/>'
         + burst(160, 48, 12 + 3 * k, 8, "#ffcc00")) if k < 4 else
        (burst(100, 100, 30 + 11 * (k - 3), 12, "#ff7a00", k * 0.3) + burst(100, 100, 18 + 8 * (k - 3), 12, "#ffe14d", k * 0.5)
         + text(100, 112, "炸弹", 34, "#ffffff", CJK, extra='stroke="#8a1a00" stroke-width="3" paint-order="stroke"'))))
    sheet(d + "lianduixin.svg", 3, 3, 220, 130, lambda k, t: (
        "".join(f'<path d="{HEART}" fill="#ff4d7a" transform="translate({20 + i * 64},{14 + (k + i) % 3 * 6}) scale(0.5)"/>'
                for i in range(3))
        + text(110, 118, "连对", 36, "#ffffff", CJK, extra='stroke="#a0204a" stroke-width="3" paint-order="stroke"')))
    # Settlement banners, read by whom they are shown to: the winner's side,
    # or the side that beat the player.
    for name, words, colour in (("dizhusheng2", "地主胜利", "#ffcf3a"), ("ningminsheng", "农民胜利", "#7be07b"),
                                ("shudizhu", "输给地主", "#9fb3c8"), ("shunongmin", "输给农民", "#9fb3c8")):
        sheet(d + name + ".svg", 2, 1, 280, 110, lambda k, t, words=words, colour=colour: (
            f'<rect x="8" y="10" width="264" height="90" rx="22" fill="#5a1a10" fill-opacity="0.88" stroke="{colour}" stroke-width="{4 + 3 * k}"/>'
            + text(140, 72, words, 50, colour, CJK, extra='stroke="#3a0a00" stroke-width="4" paint-order="stroke"')))
    sheet(d + "game_ani_alarm.svg", 2, 1, 70, 70, lambda k, t: (
        f'<circle cx="35" cy="38" r="26" fill="{"#ff2a2a" if k == 0 else "#7a1010"}" stroke="#ffd0d0" stroke-width="3"/>'
        + text(35, 52, "!", 40, "#ffffff")
        + (burst(35, 38, 34, 10, "#ff5a5a", 0.2).replace('fill="#ff5a5a"', 'fill="none" stroke="#ffb0b0" stroke-width="2"') if k == 0 else "")))
    sheet(d + "ChouJiangDongHua.svg", 5, 1, 110, 110, lambda k, t: burst(55, 55, 30 + 8 * k, 8, "#ffd23c", 0.4 * k))


# Chat face sheets: number, file, columns, rows, frames.
FACES = [
    (1, "ani_a1_1_win", 4, 2, 8), (2, "ani_a1_2_xiao", 6, 1, 6), (3, "ani_a1_3_ku", 3, 1, 3),
    (4, "ani_a1_4_bisheng", 6, 1, 6), (5, "ani_a1_5_ai", 5, 1, 5), (6, "ani_a1_6_tiaoxin", 3, 1, 3),
    (7, "ani_a1_7_chifan", 5, 1, 5), (8, "ani_a1_8_bishi", 5, 1, 5), (9, "ani_a1_9_waiting", 3, 3, 9),
    (10, "ani_a1_10_zhuakuang", 2, 1, 2), (11, "ani_a1_11_yun", 4, 2, 7), (12, "ani_a1_12_ice", 4, 2, 7),
    (13, "ani_a1_13_guzhang", 2, 1, 2), (14, "ani_a1_14_han", 5, 2, 10), (15, "ani_a1_15_fa", 3, 2, 6),
    (16, "ani_a1_16_shuai", 5, 1, 5), (17, "ani_a1_17_dahan", 4, 2, 7), (18, "ani_a1_18_fire", 4, 1, 4),
]


def face_art():
    for n, name, cols, rows, total in FACES:
        sheet(f"BiaoQing/{name}.svg", cols, rows, 120, 120, lambda k, t, n=n: face_cell(n, k, t), total)


# ---- Table view: buttons, captions, clock, digits, menus, settlement ----------------
OUTLINE = 'stroke="#3a1a00" stroke-width="4" paint-order="stroke" stroke-linejoin="round"'


def pill(w, h, top, bottom, edge, pressed=False, grey=False):
    dy = 3 if pressed else 0
    shadow = "" if pressed else f'<rect x="4" y="10" width="{w-8}" height="{h-12}" rx="{(h-12)/2}" fill="#000" fill-opacity="0.3"/>'
    body = (shadow + f'<rect x="4" y="{4+dy}" width="{w-8}" height="{h-14}" rx="{(h-14)/2}" fill="url(#b)" stroke="{edge}" stroke-width="4"/>'
            f'<rect x="16" y="{10+dy}" width="{w-32}" height="{(h-14)/3}" rx="{(h-14)/6}" fill="#fff" fill-opacity="{0.12 if grey else 0.3}"/>')
    return body, vgrad("b", top, bottom)


def caption(rel, words, w=220, h=72, size=50, fill="#ffffff", stroke="#3a1a00"):
    write(rel, w, h, text(w / 2, h / 2 + size * 0.36, words, size, fill, CJK,
                          extra=f'stroke="{stroke}" stroke-width="5" paint-order="stroke" stroke-linejoin="round"'))


def round_button(rel, icon, top, bottom, size=96):
    grad = (f'<radialGradient id="r" cx="0.5" cy="0.35" r="0.7"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></radialGradient>')
    c = size / 2
    write(rel, size, size,
          f'<circle cx="{c}" cy="{c+3}" r="{c-4}" fill="#000" fill-opacity="0.3"/>'
          f'<circle cx="{c}" cy="{c}" r="{c-5}" fill="url(#r)" stroke="#fff3c4" stroke-width="4"/>' + icon, grad)


def strip(rel, w, h, fill, opacity, edge, words, ink, x=None, icon=""):
    """A tip strip: a translucent pill with one line of words, centred unless x is given."""
    write(rel, w, h,
          f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)//2}" fill="{fill}" fill-opacity="{opacity}" stroke="{edge}" stroke-width="3"/>'
          + icon + text(w // 2 if x is None else x, h // 2 + 12, words, 32, ink, CJK, weight="normal"))


def digits(rel, cw, ch, chars, fill, stroke, size=None):
    size = size or ch
    body = "".join(text(i * cw + cw / 2, ch * 0.86, c, size, fill, SANS,
                        extra=f'stroke="{stroke}" stroke-width="3" paint-order="stroke"') for i, c in enumerate(chars))
    write(rel, cw * len(chars), ch, body)


def view_art():
    y = "YouXi/"
    # Action-button backgrounds: 9-slice pills, green, blue and grey.
    for name, top, bottom, edge, pressed, grey in (
            ("game_btn_lv1", "#7ee07a", "#2e9a3a", "#1d5e22", False, False),
            ("game_btn_lv2", "#5cc258", "#237a2c", "#1d5e22", True, False),
            ("game_btn_lan1", "#7cc6ff", "#2a72c8", "#1a4478", False, False),
            ("game_btn_lan2", "#5aa8e6", "#215aa2", "#1a4478", True, False),
            ("game_btn_hui", "#c4c8cc", "#80868c", "#4e5358", False, True)):
        body, grad = pill(260, 110, top, bottom, edge, pressed, grey)
        write(y + name + ".svg", 260, 110, body, grad)
    for name, words in (("game_btn_buqiang", "不抢"), ("game_btn_qiangdizhu", "抢地主"), ("game_btn_jiaodizhu", "叫地主"),
                        ("game_btn_bujiao", "不叫"), ("game_btn_buchu", "不出"), ("game_btn_tishi", "提示"),
                        ("game_btn_chupai", "出牌"), ("game_btn_zhunbei", "准备"), ("game_btn_huanzhuo", "换桌"),
                        ("paiju_huang_zailai", "再来一局"), ("paiju_lan_gaobeichang", "高倍场"),
                        ("paiju_lan_laba", "小游戏"), ("paiju_huang_fahaopai", "发好牌"),
                        ("game_btn_bujiabei", "不加倍"), ("game_btn_jiabei", "加倍"), ("game_btn_chaojijiabei", "超级加倍")):
        caption(y + name + ".svg", words, w=220 if len(words) <= 3 else 200, size=50 if len(words) <= 3 else 40)
    # The bottom cards' bonus badges (the two-player table): a red seal with the multiple.
    for n in (2, 3):
        write(y + f"youxi_jiabei{n}.svg", 96, 96,
              '<circle cx="48" cy="48" r="43" fill="#d8342a" stroke="#ffe08a" stroke-width="5"/>'
              + text(48, 63, f"x{n}", 44, "#ffffff", CJK,
                     extra='stroke="#5a1000" stroke-width="3" paint-order="stroke"'))
    # The shown-card dot of the two-player deal: a gold-rimmed red dot in a card's lower left corner.
    write(y + "game_pic_dian.svg", 56, 56,
          '<circle cx="28" cy="28" r="22" fill="#e8452f" stroke="#ffe08a" stroke-width="5"/>'
          '<circle cx="22" cy="22" r="6" fill="#ffffff" fill-opacity="0.6"/>')
    # The two-player multiple steps and pending multiple: "/" (shown as a times sign), then 0-9.
    body = text(38, 84, "×", 96, "#ffd23c", SANS, extra='stroke="#8a1a00" stroke-width="5" paint-order="stroke"')
    body += "".join(text(76 * (i + 1) + 38, 88, c, 96, "#ffd23c", SANS,
                         extra='stroke="#8a1a00" stroke-width="5" paint-order="stroke"') for i, c in enumerate("0123456789"))
    write(y + "beishu.svg", 76 * 11, 102, body)
    # The trustee-cancel button: a whole button picture.
    body, grad = pill(300, 110, "#ffd36a", "#e08a1a", "#7a4208")
    write(y + "paiju_huang_quxiao.svg", 300, 110,
          body + text(150, 72, "取消托管", 46, "#ffffff", CJK, extra=OUTLINE), grad)
    # Waiting picture of the tip strip.
    strip(y + "tishi_dengdai.svg", 440, 64, "#10301f", 0.75, "#f2c14e", "正在寻找小伙伴…", "#fff6d5", x=236,
          icon='<circle cx="40" cy="32" r="18" fill="none" stroke="#f2c14e" stroke-width="4"/>'
               '<path d="M40 20 L40 32 L50 38" stroke="#f2c14e" stroke-width="4" fill="none" stroke-linecap="round"/>')
    # The turn clock and its digits.
    write(y + "game_pic_naozhong.svg", 96, 110,
          '<path d="M14 26 L30 10 M82 26 L66 10" stroke="#7a1d12" stroke-width="9" stroke-linecap="round"/>'
          '<path d="M24 100 L16 108 M72 100 L80 108" stroke="#7a1d12" stroke-width="7" stroke-linecap="round"/>'
          '<circle cx="48" cy="60" r="42" fill="#e8452f" stroke="#7a1d12" stroke-width="5"/>'
          '<circle cx="48" cy="60" r="32" fill="#fffaf0" stroke="#f2c14e" stroke-width="3"/>')
    digits(y + "game_pic_shuzi.svg", 20, 27, "0123456789", "#3a1a00", "#fffaf0")
    # Settlement score digits: 0-9, then the plus (":") and minus (";") signs.
    digits(y + "game_pic_shuzi3.svg", 23, 25, "0123456789+-", "#ffd23c", "#5a2a00")
    digits(y + "game_pic_shuzi4.svg", 23, 25, "0123456789+-", "#bcd4ff", "#1a2a5a")
    digits(y + "jiesuan_daojishi.svg", 20, 28, "0123456789", "#ffffff", "#1d5e22")
    caption(y + "jiesuan_ying.svg", "胜 利", w=240, h=80, size=72, fill="#ffd23c", stroke="#7a2a00")
    caption(y + "jiesuan_shu.svg", "失 败", w=240, h=80, size=72, fill="#c8d4e0", stroke="#1a2a3a")
    for step in (2, 3, 4):
        caption(f"{y}game_ani_x{step}_06.svg", f"×{step}", w=120, h=84, size=72, fill="#ffd23c", stroke="#8a1a00")
    strip(y + "game_pic_chongxuan.svg", 420, 70, "#5a0c0c", 0.85, "#ff9a7a", "不符合规则，请重新选择", "#ffffff")
    strip(y + "game_pic_wupai.svg", 420, 70, "#10301f", 0.85, "#f2c14e", "没有牌大过上家", "#fff6d5")
    # Task button: in progress (normal, pressed) and complete.
    for name, top, bottom in (("paiju_renwu1", "#ffcf6a", "#d4861a"), ("paiju_renwu2", "#e8b450", "#b06a10"),
                              ("paiju_renwu3", "#ffe88a", "#f0a81a")):
        round_button(y + name + ".svg",
                     '<rect x="30" y="26" width="36" height="46" rx="5" fill="#fffaf0" stroke="#7a4208" stroke-width="3"/>'
                     '<path d="M37 40 H59 M37 50 H59 M37 60 H52" stroke="#7a4208" stroke-width="3"/>', top, bottom)
    # The panels' close button, normal and pressed (a pixel lower).
    for n, dy, fill, edge, cross in ((1, 0, "#c8321e", "#fff3c4", "#ffffff"), (2, 1, "#9a2414", "#e8d8a4", "#f0f0f0")):
        write(f"TanChu/popup_btn_guanbi{n}.svg", 56, 56,
              f'<circle cx="28" cy="{28 + dy}" r="25" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
              f'<path d="M19 {19 + dy} L37 {37 + dy} M37 {19 + dy} L19 {37 + dy}" stroke="{cross}" stroke-width="6" stroke-linecap="round"/>')
    write("DaTing/lobby_pic_mail2.svg", 48, 48,
          '<rect x="6" y="4" width="36" height="40" rx="6" fill="#fffaf0" stroke="#7a4208" stroke-width="3"/>'
          + text(24, 33, "牌", 22, "#c8102e", CJK))
    # Top row and more list.
    icon_more = '<path d="M30 36 H66 M30 48 H66 M30 60 H66" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
    round_button(y + "game_btn_gengduo.svg", icon_more, "#5a8ad0", "#24467e")
    round_button(y + "game_btn_liaotian.svg",
                 '<path d="M24 30 H72 V60 H44 L32 72 V60 H24 Z" fill="#ffffff" stroke="#24467e" stroke-width="3" stroke-linejoin="round"/>',
                 "#5a8ad0", "#24467e")
    round_button(y + "game_btn_jipaiqi.svg",
                 '<rect x="28" y="24" width="40" height="50" rx="5" fill="#ffffff"/>'
                 + text(48, 62, "记", 28, "#24467e", CJK), "#5a8ad0", "#24467e")
    round_button(y + "game_btn_tuoguan.svg",
                 '<rect x="28" y="34" width="40" height="32" rx="8" fill="#ffffff"/><circle cx="40" cy="50" r="5" fill="#24467e"/>'
                 '<circle cx="56" cy="50" r="5" fill="#24467e"/><path d="M48 34 V24" stroke="#ffffff" stroke-width="4"/>'
                 '<circle cx="48" cy="22" r="4" fill="#ffd23c"/>', "#5a8ad0", "#24467e")
    round_button(y + "game_btn_choujiang.svg",
                 '<rect x="26" y="42" width="44" height="30" rx="4" fill="#ffd23c" stroke="#7a4208" stroke-width="3"/>'
                 '<rect x="22" y="32" width="52" height="12" rx="3" fill="#ff6a4a" stroke="#7a4208" stroke-width="3"/>'
                 '<path d="M48 32 V72" stroke="#7a4208" stroke-width="4"/>', "#ff8a5a", "#b8321a")
    round_button(y + "game_btn_chongzhi.svg",
                 '<circle cx="48" cy="48" r="22" fill="#ffd23c" stroke="#7a4208" stroke-width="3"/>'
                 + text(48, 58, "充", 26, "#7a4208", CJK), "#ff8a5a", "#b8321a")
    for name, words, icon in (("game_btn_shezhi", "设置", '<circle cx="40" cy="32" r="14" fill="none" stroke="#ffffff" stroke-width="6"/>'
                               '<circle cx="40" cy="32" r="4" fill="#ffffff"/>'),
                              ("game_btn_tuichu", "退出", '<path d="M28 18 H48 V46 H28 Z" fill="none" stroke="#ffffff" stroke-width="5"/>'
                               '<path d="M40 32 H60 M52 24 L60 32 L52 40" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')):
        write(y + name + ".svg", 180, 64, f'<g transform="translate(0,0)">{icon}</g>'
              + text(116, 45, words, 34, "#ffffff", CJK, extra=OUTLINE))
    # The "more" list is opaque: the seat under it must not show through its words.
    write(y + "game_bg_more.svg", 60, 60,
          '<rect x="2" y="2" width="56" height="56" rx="14" fill="#10301f" stroke="#f2c14e" stroke-width="3"/>')
    write(y + "game_pic_fenge.svg", 180, 4, '<rect width="180" height="4" rx="2" fill="#f2c14e" fill-opacity="0.6"/>')
    # Panels: bottom-card frame, card counter, ticker bar, task strip (9-slice).
    for name, fill, opacity, edge in (("game_bg_dipai", "#0b2a1a", 0.55, "#f2c14e"), ("game_bg_jipaiqi", "#fff6e0", 0.95, "#a8742a"),
                                      ("game_bg_laba", "#000000", 0.45, "#7ab894"), ("game_bg_renwu", "#3a1a08", 0.7, "#e6b464")):
        write(y + name + ".svg", 60, 60,
              f'<rect x="2" y="2" width="56" height="56" rx="16" fill="{fill}" fill-opacity="{opacity}" stroke="{edge}" stroke-width="3"/>')
    write(y + "game_pic_difen.svg", 80, 40, text(40, 30, "底分", 30, "#f2c14e", CJK, extra=OUTLINE))
    write(y + "game_pic_beishu.svg", 80, 40, text(40, 30, "倍数", 30, "#f2c14e", CJK, extra=OUTLINE))
    write(y + "game_pic_laba.svg", 48, 48,
          '<path d="M6 18 H16 L30 8 V40 L16 30 H6 Z" fill="#ffd23c" stroke="#7a4208" stroke-width="2"/>'
          '<path d="M36 16 Q42 24 36 32 M40 10 Q50 24 40 38" fill="none" stroke="#ffd23c" stroke-width="3"/>')
    write(y + "game_pic_jiantou.svg", 28, 32, '<path d="M6 4 L22 16 L6 28 Z" fill="#ffd23c"/>')
    write(y + "game_pic_jinbi.svg", 40, 40,
          '<circle cx="20" cy="20" r="17" fill="#ffd23c" stroke="#a86a08" stroke-width="3"/>'
          '<circle cx="20" cy="20" r="11" fill="none" stroke="#a86a08" stroke-width="2"/>'
          + text(20, 27, "¥", 18, "#a86a08"))
    write(y + "game_pic_hongdian.svg", 36, 36, '<circle cx="18" cy="18" r="16" fill="#e8201a" stroke="#ffffff" stroke-width="3"/>')
    write(y + "game_pic_guang.svg", 130, 130,
          burst(65, 65, 62, 12, "#ffe88a").replace('fill="#ffe88a"', 'fill="#ffe88a" fill-opacity="0.55"'))
    write(y + "game_btn_side.svg", 96, 150,
          '<rect x="6" y="4" width="90" height="142" rx="20" fill="#8a4ac0" stroke="#fff3c4" stroke-width="4"/>'
          + "".join(text(52, 58 + i * 40, ch, 34, "#ffffff", CJK, extra=OUTLINE) for i, ch in enumerate("小游戏")))


# ---- The offline game's opponents: one head picture per robot id ------------------
ROBOT_HEADS = [
    # background, skin, hair, shirt, hair style
    ("#4f7cac", "#f3d2b3", "#2b1d14", "#d9503f", "short"),
    ("#a2577a", "#f6dcc4", "#5a2e1a", "#f0b429", "long"),
    ("#4a8c5f", "#e8c09a", "#1c1c1c", "#3d6fb6", "spiky"),
    ("#c0713a", "#f7dfc8", "#7a3b12", "#6b4fa0", "bun"),
    ("#5d5fa8", "#deb28c", "#111111", "#2e9c8a", "cap"),
    ("#8a6a3c", "#f2cfae", "#b8b8b8", "#a33b3b", "bald"),
    ("#3d8c9c", "#f5d7bd", "#3b2416", "#e07b39", "long"),
    ("#9c4f4f", "#e6bd97", "#2a1a10", "#4c7a3a", "short"),
]


def robot_head(bg, skin, hair, shirt, style):
    body = (f'<rect width="120" height="120" rx="14" fill="{bg}"/>'
            f'<path d="M14 120 C16 90 36 80 60 80 C84 80 104 90 106 120 Z" fill="{shirt}"/>'
            f'<rect x="51" y="66" width="18" height="16" fill="{skin}"/>')
    if style == "long":
        body += f'<path d="M30 50 C30 20 90 20 90 50 L94 96 L26 96 Z" fill="{hair}"/>'
    body += f'<ellipse cx="60" cy="50" rx="26" ry="29" fill="{skin}"/>'
    if style in ("short", "long"):
        body += f'<path d="M33 46 C32 18 88 18 87 46 C78 34 48 32 33 46 Z" fill="{hair}"/>'
    elif style == "spiky":
        body += (f'<path d="M32 44 L36 22 L46 32 L52 16 L60 30 L68 15 L74 31 L84 21 L88 44 '
                 f'C76 34 46 34 32 44 Z" fill="{hair}"/>')
    elif style == "bun":
        body += (f'<circle cx="60" cy="16" r="11" fill="{hair}"/>'
                 f'<path d="M33 46 C32 20 88 20 87 46 C76 36 46 36 33 46 Z" fill="{hair}"/>')
    elif style == "cap":
        body += (f'<path d="M32 40 C32 16 88 16 88 40 Z" fill="{hair}"/>'
                 f'<rect x="30" y="36" width="62" height="7" rx="3" fill="{hair}"/>')
    elif style == "bald":
        body += (f'<path d="M34 52 C32 40 36 36 38 34 L38 50 Z" fill="{hair}"/>'
                 f'<path d="M86 52 C88 40 84 36 82 34 L82 50 Z" fill="{hair}"/>')
    body += ('<circle cx="50" cy="52" r="3.5" fill="#2a2a2a"/><circle cx="70" cy="52" r="3.5" fill="#2a2a2a"/>'
             '<path d="M51 64 Q60 71 69 64" fill="none" stroke="#9b4a3a" stroke-width="3" stroke-linecap="round"/>'
             f'<circle cx="44" cy="61" r="4" fill="#f29b8f" opacity="0.45"/>'
             f'<circle cx="76" cy="61" r="4" fill="#f29b8f" opacity="0.45"/>')
    return body


def robot_head_art():
    for i, look in enumerate(ROBOT_HEADS):
        write(f"YouXi/{10001 + i}.svg", 120, 120, robot_head(*look))


def main():
    card_art()
    robot_head_art()
    seat_art()
    anim_art()
    face_art()
    view_art()
    return 0


if __name__ == "__main__":
    sys.exit(main())
