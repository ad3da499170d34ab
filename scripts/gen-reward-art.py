#!/usr/bin/env python3
"""Writes the SVG sources of the reward pages' art (sign-in calendar marks,
streak boxes and bar, the daily-coin digits, the activity pictures, the
free-coin hub's panel, rows and icons, the task icons and the login-reward
slots) under res/images/. scripts/make-art then renders every SVG there into
the PNG the code names. Run both after changing a drawing and commit the SVGs
with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import BROWN, DARK_ORANGE, DEEP, GOLD, ORANGE, PAPER, burst, vgrad

write = genlib.writer("gen-reward-art.py")
text = genlib.cjk
latin = genlib.latin

# The reward pages' own red and blues.
RED, BLUE, DARK_BLUE = "#d23a2a", "#3a78c8", "#1f4a86"


def box(w, h, lid, body, ribbon, open_=False):
    """A gift chest: body, lid (raised when open) and a ribbon."""
    lid_y = 10 if open_ else 22
    glow = burst(w / 2, 30, 30, 10, "#fff3a0", 0.2) if open_ else ""
    return (glow +
            f'<rect x="{w * 0.14}" y="40" width="{w * 0.72}" height="{h - 46}" rx="8" fill="url(#body)" stroke="{DEEP}" stroke-width="3"/>'
            f'<rect x="{w * 0.08}" y="{lid_y}" width="{w * 0.84}" height="22" rx="6" fill="url(#lid)" stroke="{DEEP}" stroke-width="3"/>'
            f'<rect x="{w / 2 - 7}" y="{lid_y}" width="14" height="{h - lid_y - 6}" fill="{ribbon}" stroke="{DEEP}" stroke-width="2"/>'
            + (f'<circle cx="{w / 2}" cy="58" r="9" fill="#fff6c0" stroke="{DEEP}" stroke-width="2"/>' if not open_ else
               f'<circle cx="{w / 2 - 14}" cy="30" r="5" fill="#ffffff"/><circle cx="{w / 2 + 16}" cy="24" r="4" fill="#ffffff"/>'))


def signin():
    # Make-up mark: a dashed blue ring with 补 on it.
    write("TanChu/popup_pic_buqian.svg", 72, 72,
          f'<circle cx="36" cy="36" r="31" fill="#eaf3ff" stroke="{BLUE}" stroke-width="4" stroke-dasharray="8 5"/>'
          + text(36, 47, "补", 32, DARK_BLUE))
    # The calendar's gift box.
    write("TanChu/popup_pic_qiandaolihe.svg", 80, 80, box(80, 80, 0, 0, RED),
          vgrad("body", "#ffb14a", ORANGE) + vgrad("lid", "#ffd27a", "#f08a2a"))
    write("TanChu/signin_box.svg", 96, 96, box(96, 96, 0, 0, RED),
          vgrad("body", "#c98a4a", "#8a5a2b") + vgrad("lid", "#e0a860", "#a8703a"))
    write("TanChu/signin_box_open.svg", 96, 96, box(96, 96, 0, 0, RED, True),
          vgrad("body", "#ffb14a", ORANGE) + vgrad("lid", "#ffd27a", "#f08a2a"))
    # The taken stamp: a tilted red seal.
    write("TanChu/popup_pic_yilingqu.svg", 110, 110,
          f'<g transform="rotate(-18 55 55)"><circle cx="55" cy="55" r="46" fill="#ffffff" fill-opacity="0.75" stroke="{RED}" stroke-width="5"/>'
          f'<circle cx="55" cy="55" r="38" fill="none" stroke="{RED}" stroke-width="2"/>' + text(55, 66, "已领取", 28, RED) + '</g>')
    # The streak bar: its track (9-slice) and its fill.
    write("TanChu/signin_bar_bg.svg", 40, 28,
          '<rect x="1" y="1" width="38" height="26" rx="13" fill="#d9c29a" stroke="#9a7448" stroke-width="2"/>')
    write("TanChu/signin_bar.svg", 1080, 24,
          '<rect x="0" y="0" width="1080" height="24" rx="12" fill="url(#f)"/>'
          '<rect x="8" y="3" width="1064" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.35"/>',
          vgrad("f", "#ffd25a", "#f07a1a"))
    # The award bubble and the tabs (9-slice).
    write("TanChu/signin_bubble.svg", 80, 80,
          f'<rect x="2" y="2" width="76" height="76" rx="16" fill="{PAPER}" stroke="{ORANGE}" stroke-width="3"/>')
    write("TanChu/signin_tab.svg", 64, 64,
          f'<rect x="2" y="2" width="60" height="60" rx="16" fill="url(#t)" stroke="#102a50" stroke-width="3"/>'
          '<rect x="10" y="6" width="44" height="10" rx="5" fill="#ffffff" fill-opacity="0.25"/>',
          vgrad("t", "#4f8ede", DARK_BLUE))
    write("TanChu/popup_pic_hongdian.svg", 28, 28,
          '<circle cx="14" cy="14" r="11" fill="#e8322a" stroke="#ffffff" stroke-width="3"/>')
    write("TanChu/signin_card.svg", 160, 110,
          f'<rect x="4" y="4" width="152" height="102" rx="12" fill="url(#c)" stroke="{DARK_BLUE}" stroke-width="4"/>'
          + text(80, 70, "补签卡", 34, "#ffffff"), vgrad("c", "#6aa6ee", BLUE))
    # Two activity pictures of our own.
    for n, (title, line, top, bottom) in enumerate((("新年签到季", "连续签到 领满月大礼包", "#ff8a4a", "#c8321a"),
                                                   ("充值有礼", "首充即送超值金币", "#6a8cf0", "#2a3aa8")), 1):
        write(f"TanChu/signin_activity{n}.svg", 600, 580,
              f'<rect x="0" y="0" width="600" height="580" rx="28" fill="url(#bg)"/>'
              + burst(300, 250, 190, 16, "#ffffff", 0.1).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.16"')
              + f'<circle cx="300" cy="250" r="110" fill="{GOLD}" stroke="#ffffff" stroke-width="8"/>'
              + latin(300, 290, "¥" if n == 2 else "★", 120, DEEP)
              + text(300, 450, title, 64, "#ffffff", extra='stroke="#5a1a08" stroke-width="2"')
              + text(300, 520, line, 34, "#fff3c0"),
              vgrad("bg", top, bottom))
    # The daily-coin digits: the atlas's first glyph (the character "/") then
    # 0 to 9, 31 x 36 each. The first glyph is drawn as a plus, so that the
    # panel's "/1000" reads "+1000", not as a fraction.
    glyphs = "+0123456789"
    body = "".join(latin(31 * i + 15.5, 30, g, 32, "url(#d)", extra=f'stroke="{DEEP}" stroke-width="1.5"')
                   for i, g in enumerate(glyphs))
    write("fonts/qiandao.svg", 31 * len(glyphs), 36, body, vgrad("d", "#fff3a0", "#f0a020"))
    # The signed stamp's animation: four frames of 160 x 160, a red seal
    # dropping onto the day; the fourth frame is the stamp that stays.
    frames = ""
    for i, (scale, alpha) in enumerate(((1.6, 0.35), (1.3, 0.6), (1.08, 0.85), (1.0, 1.0))):
        cx = 80 + 160 * i
        frames += (f'<g transform="translate({cx} 80) scale({scale}) rotate(-14)" opacity="{alpha}">'
                   f'<circle cx="0" cy="0" r="44" fill="#ffffff" fill-opacity="0.6" stroke="{RED}" stroke-width="6"/>'
                   f'<circle cx="0" cy="0" r="35" fill="none" stroke="{RED}" stroke-width="2"/>'
                   + text(0, 12, "已签", 34, RED) + '</g>')
    write("donghua/popuo_ani_qiandao.svg", 640, 160, frames)


def tasks():
    write("Renwu/renwu_bg.svg", 1920, 1080,
          '<rect width="1920" height="1080" fill="url(#bg)"/>'
          + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.05"/>'
                    for x, y, r in ((200, 900, 260), (1700, 200, 320), (1500, 950, 180), (400, 150, 150))),
          vgrad("bg", "#3f7fd0", "#173a78"))
    write("Renwu/renwu_slider.svg", 300, 12, f'<rect x="0" y="0" width="300" height="12" rx="6" fill="{GOLD}"/>')
    write("Renwu/renwu_glow.svg", 240, 130,
          '<ellipse cx="120" cy="65" rx="118" ry="62" fill="url(#g)"/>',
          '<radialGradient id="g"><stop offset="0" stop-color="#fff3a0" stop-opacity="0.95"/>'
          '<stop offset="1" stop-color="#ffb030" stop-opacity="0"/></radialGradient>')
    write("Renwu/renwu_kelingqu.svg", 76, 40,
          f'<rect x="2" y="2" width="72" height="36" rx="18" fill="{RED}" stroke="#ffffff" stroke-width="3"/>'
          + text(38, 29, "可领", 22, "#ffffff"))
    write("Renwu/renwu_rate.svg", 380, 20,
          '<rect x="0" y="0" width="380" height="20" rx="10" fill="url(#r)"/>', vgrad("r", "#8ee06a", "#3a9a30"))
    # Task icons by position: eight of each list.
    daily = (("#ff9a4a", "局"), ("#ffcc3a", "胜"), ("#6ac0ff", "牌"), ("#9a7aff", "时"),
             ("#ff7a9a", "炸"), ("#4ad0a0", "春"), ("#ffa060", "赛"), ("#70b0ff", "分"))
    for n, (colour, word) in enumerate(daily, 1):
        write(f"Renwu/tubiao{n}.svg", 110, 110,
              f'<circle cx="55" cy="55" r="50" fill="{colour}" stroke="{DEEP}" stroke-width="4"/>'
              '<circle cx="55" cy="55" r="40" fill="#ffffff" fill-opacity="0.25"/>' + text(55, 70, word, 44, "#ffffff",
                                                                                          extra=f'stroke="{DEEP}" stroke-width="1.5"'))
    for n in range(1, 9):
        hue = ("#f0b030", "#c0c8d8", "#d88a4a", "#ff7060", "#60c080", "#6090ff", "#b070e0", "#40b8c8")[n - 1]
        write(f"Renwu/chengjiu{n}.svg", 110, 110,
              f'<path d="M55 6 L98 24 V58 C98 82 78 98 55 106 C32 98 12 82 12 58 V24 Z" fill="{hue}" stroke="{DEEP}" stroke-width="4"/>'
              + burst(55, 56, 26, 5, "#ffffff", -1.5708).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.9"'))


def icon(name, body, ring="#ffffff", fill="#fff3d6"):
    write(f"TanChu/{name}.svg", 110, 110,
          f'<circle cx="55" cy="55" r="50" fill="{fill}" stroke="{BROWN}" stroke-width="4"/>' + body)


def hub():
    write("TanChu/popup_bg1.svg", 120, 120,
          '<rect x="2" y="2" width="116" height="116" rx="26" fill="url(#f)" stroke="#102a50" stroke-width="3"/>'
          f'<rect x="12" y="12" width="96" height="96" rx="18" fill="url(#p)" stroke="{GOLD}" stroke-width="3"/>',
          vgrad("f", "#4f8ede", DARK_BLUE) + vgrad("p", "#eef5ff", "#d4e4f8"))
    write("TanChu/popup_bg_biaoqian.svg", 520, 100,
          f'<path d="M20 30 L80 30 L66 55 L80 80 L20 80 L36 55 Z M500 30 L440 30 L454 55 L440 80 L500 80 L484 55 Z" fill="{DARK_ORANGE}"/>'
          f'<rect x="60" y="10" width="400" height="80" rx="18" fill="url(#r)" stroke="#7a2a0a" stroke-width="3"/>'
          '<rect x="74" y="18" width="372" height="18" rx="9" fill="#ffffff" fill-opacity="0.22"/>',
          vgrad("r", "#f28a3c", "#c84c1c"))
    write("WenZi/meiribizuo.svg", 360, 70,
          text(180, 54, "每日必做", 52, "#fff6d0", extra='stroke="#6a2408" stroke-width="3" paint-order="stroke"'))
    write("LieBiao/list_pic_jinbiditu.svg", 90, 90,
          '<rect x="2" y="2" width="86" height="86" rx="18" fill="url(#b)" stroke="#d9b98a" stroke-width="3"/>',
          vgrad("b", "#fffdf6", "#f6e6c4"))
    for name, top, bottom, edge in (("popup_btn_lan11", "#5aa0f0", BLUE, DARK_BLUE),
                                    ("popup_btn_lan12", "#3a78c8", "#2a5aa0", "#10305a"),
                                    ("popup_btn_lan13", "#d6d0c6", "#a9a297", "#6e675c")):
        write(f"TanChu/{name}.svg", 80, 80, *genlib.square_button(top, bottom, edge))
    icon("popup_pic_pochan",
         f'<path d="M30 50 Q55 20 80 50 L86 86 Q55 98 24 86 Z" fill="#d8a24a" stroke="{DEEP}" stroke-width="3"/>'
         f'<path d="M40 42 L70 42" stroke="{DEEP}" stroke-width="4"/>' + text(55, 80, "救", 30, "#ffffff"))
    icon("popup_pic_rili",
         f'<rect x="24" y="28" width="62" height="58" rx="8" fill="#ffffff" stroke="{DEEP}" stroke-width="3"/>'
         f'<rect x="24" y="28" width="62" height="16" rx="6" fill="{RED}"/>' + text(55, 78, "签", 30, RED))
    icon("popup_pic_shouji",
         f'<rect x="36" y="18" width="38" height="74" rx="8" fill="#3a4a5a" stroke="{DEEP}" stroke-width="3"/>'
         '<rect x="41" y="27" width="28" height="50" rx="3" fill="#9ad0ff"/><circle cx="55" cy="84" r="3" fill="#ffffff"/>')
    icon("popup_pic_renwu1",
         "".join(f'<rect x="40" y="24" width="32" height="46" rx="5" fill="#ffffff" stroke="{BROWN}" stroke-width="3" '
                 f'transform="rotate({a} 56 80)"/>' for a in (-20, 0, 20)))
    icon("popup_pic_baoxiang2", box(110, 100, 0, 0, RED).replace('y="40"', 'y="48"'),
         fill="#fff3d6")
    icon("xinshoutishi_labaji",
         f'<rect x="22" y="26" width="66" height="58" rx="10" fill="{RED}" stroke="{DEEP}" stroke-width="3"/>'
         + "".join(f'<rect x="{28 + i * 20}" y="38" width="16" height="30" rx="3" fill="#ffffff"/>'
                   + latin(36 + i * 20, 60, "7", 18, RED) for i in range(3))
         + f'<path d="M88 40 L98 30" stroke="{DEEP}" stroke-width="4"/><circle cx="99" cy="28" r="5" fill="{GOLD}"/>')
    # The login reward's slots: today's and earlier days bright, later days grey.
    for name, top, bottom in (("popup_btn_pai1", "#ffe6a8", "#f4b24a"), ("popup_btn_pai3", "#e6e2dc", "#b8b2a8")):
        write(f"TanChu/{name}.svg", 200, 240,
              f'<rect x="3" y="3" width="194" height="234" rx="20" fill="url(#s)" stroke="{BROWN}" stroke-width="4"/>'
              '<rect x="14" y="10" width="172" height="30" rx="12" fill="#ffffff" fill-opacity="0.3"/>',
              vgrad("s", top, bottom))
    write("TanChu/jiuji_bg.svg", 520, 150,
          f'<rect x="3" y="3" width="514" height="144" rx="24" fill="url(#j)" stroke="{DARK_ORANGE}" stroke-width="4"/>',
          vgrad("j", "#fff0c0", "#ffc870"))


def main():
    signin()
    tasks()
    hub()
    for extra in EXTRA:
        extra()


EXTRA = []

if __name__ == "__main__":
    main()
