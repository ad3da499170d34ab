#!/usr/bin/env python3
"""Writes the SVG sources of the shop's art under res/images/: the shop page's background,
bars, tabs, panels and cells, the pack icons, the VIP bar, arrows, level tabs, privilege icons
and card buttons, the double-offer mark, the recommendation badge, and the chooser's check mark. scripts/make-art then renders every SVG
there into the PNG the code names. Run both after changing a drawing and commit the SVGs
with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import BROWN, DARK_ORANGE, DEEP, GOLD, ORANGE, SANS, burst, vgrad

write = genlib.writer("gen-shop-art.py")
text = genlib.cjk

S = "ShangCheng/"


def coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#f2b21e" stroke="#9a5c08" stroke-width="{r * 0.12:.1f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.72:.1f}" fill="#ffd85a" stroke="#c88a10" stroke-width="{r * 0.06:.1f}"/>'
            + genlib.text(cx, cy + r * 0.35, "¥", r, "#b86e00", family=SANS))


def page():
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#ffffff" fill-opacity="0.08"/>'
                   for x in range(40, 1920, 80) for y in range(40, 1080, 80))
    write(S + "shop_bg.svg", 1920, 1080, f'<rect width="1920" height="1080" fill="url(#bg)"/>{dots}',
          vgrad("bg", "#b8542a", "#5e2410"))
    write(S + "shop_top.svg", 1920, 140,
          '<rect width="1920" height="140" fill="url(#top)"/>'
          f'<rect y="132" width="1920" height="8" fill="{GOLD}"/>', vgrad("top", "#7a2e12", "#4a180a"))
    write(S + "shop_panel.svg", 120, 120, *genlib.framed_panel())
    write(S + "shop_bar.svg", 120, 100,
          f'<rect x="2" y="2" width="116" height="96" rx="20" fill="#fff3da" stroke="{BROWN}" stroke-width="3"/>')
    write(S + "shop_cell.svg", 120, 120,
          '<rect x="3" y="6" width="114" height="112" rx="22" fill="#000000" fill-opacity="0.18"/>'
          f'<rect x="3" y="3" width="114" height="110" rx="22" fill="url(#cell)" stroke="{BROWN}" stroke-width="4"/>'
          f'<rect x="12" y="12" width="96" height="92" rx="16" fill="none" stroke="{GOLD}" stroke-width="2"/>',
          vgrad("cell", "#fffaf0", "#f3e1bc"))
    write(S + "shop_coin_di.svg", 120, 72,
          '<rect x="2" y="2" width="116" height="68" rx="34" fill="#2a0e04" fill-opacity="0.55" '
          f'stroke="{GOLD}" stroke-width="3"/>')
    write(S + "shop_tab.svg", 240, 110,
          f'<rect x="4" y="4" width="232" height="102" rx="24" fill="url(#tab)" stroke="{DEEP}" stroke-width="4"/>',
          vgrad("tab", "#c98a4a", "#8a5226"))
    write(S + "shop_tab_on.svg", 240, 110,
          f'<rect x="4" y="4" width="232" height="102" rx="24" fill="url(#on)" stroke="#fff3b0" stroke-width="5"/>',
          vgrad("on", ORANGE, DARK_ORANGE))
    arrow = ('<path d="M70 20 L30 55 L70 90" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    for name, flip in (("shop_btn_back", False), ("shop_btn_kefu", None)):
        body = (f'<rect x="4" y="4" width="102" height="82" rx="22" fill="url(#b)" stroke="{DEEP}" stroke-width="4"/>')
        if flip is None:
            body += (f'<circle cx="55" cy="40" r="20" fill="none" stroke="#ffffff" stroke-width="7"/>'
                     f'<rect x="27" y="38" width="12" height="20" rx="5" fill="#ffffff"/>'
                     f'<rect x="71" y="38" width="12" height="20" rx="5" fill="#ffffff"/>'
                     + text(55, 80, "客服", 18, "#ffffff"))
        else:
            body += '<g transform="translate(8 -10) scale(0.9)">' + arrow + "</g>"
        write(S + name + ".svg", 110, 90, body, vgrad("b", ORANGE, DARK_ORANGE))


def packs():
    write(S + "pack_default.svg", 140, 140,
          f'<rect x="6" y="6" width="128" height="128" rx="28" fill="#fff0c8" stroke="{GOLD}" stroke-width="4"/>'
          + coin(70, 74, 40))
    for n, count in ((1, 1), (2, 3), (3, 6)):
        parts = [burst(70, 70, 62, 12, "#ffe9a0")]
        spots = [(70, 74)] if count == 1 else [(50, 90), (90, 90), (70, 56)] if count == 3 else \
            [(38, 96), (70, 96), (102, 96), (54, 66), (86, 66), (70, 38)]
        for x, y in spots:
            parts.append(coin(x, y, 40 if count == 1 else 28 if count == 3 else 22))
        write(S + f"pack_coin{n}.svg", 140, 140, "".join(parts))
    write(S + "pack_item.svg", 140, 140,
          burst(70, 70, 62, 12, "#e0d4ff") +
          '<rect x="28" y="48" width="84" height="66" rx="10" fill="#c8202c" stroke="#7a0c14" stroke-width="4"/>'
          '<rect x="22" y="36" width="96" height="22" rx="6" fill="#e84050" stroke="#7a0c14" stroke-width="4"/>'
          f'<rect x="62" y="36" width="16" height="78" fill="{GOLD}"/>')
    write("DaoJu/daoju0.svg", 64, 64, coin(26, 40, 18) + coin(40, 30, 18) + coin(32, 20, 16))
    # Goods by item index: a tile with the item's mark.
    for index, mark, colour in ((1, "喇叭", "#3a8ac8"), (2, "记牌", "#2aa845"), (3, "参赛", "#8a4ac0"),
                                (4, "踢人", "#c8202c"), (5, "表情", "#e0902a"), (56, "话费", "#1f8f5f"),
                                (57, "补签", "#5a6472"), (58, "好牌", "#d8781a"), (80, "元宝", "#c8901a")):
        write(f"DaoJu/daoju{index}.svg", 64, 64,
              f'<rect x="3" y="3" width="58" height="58" rx="14" fill="{colour}" stroke="{DEEP}" stroke-width="3"/>'
              + text(32, 40, mark, 20, "#ffffff"))
    write("DaoJu/beibao_jipaiqi.svg", 64, 64,
          '<rect x="8" y="4" width="48" height="56" rx="8" fill="#2aa845" stroke="#0e5a20" stroke-width="3"/>'
          '<rect x="16" y="12" width="32" height="22" rx="4" fill="#ffffff"/>' + text(32, 52, "记", 16, "#ffffff"))
    write("DaoJu/beibao_zhaocaimao.svg", 64, 64,
          '<circle cx="32" cy="34" r="26" fill="#ffd36a" stroke="#8a5a08" stroke-width="3"/>'
          '<path d="M12 18 L18 4 L26 14 Z M52 18 L46 4 L38 14 Z" fill="#ffd36a" stroke="#8a5a08" stroke-width="3"/>'
          '<circle cx="23" cy="32" r="3.5" fill="#5a3414"/><circle cx="41" cy="32" r="3.5" fill="#5a3414"/>'
          '<path d="M24 44 Q32 50 40 44" fill="none" stroke="#5a3414" stroke-width="3" stroke-linecap="round"/>')
    write("TanChu/popup_btn_huang1.svg", 80, 56,
          '<rect x="2" y="2" width="76" height="52" rx="18" fill="url(#y)" stroke="#8a5a08" stroke-width="3"/>',
          vgrad("y", "#ffe27a", "#f0b020"))
    write("ErJi/ShangCheng/shangcheng_zeng.svg", 90, 90,
          burst(45, 45, 43, 14, "#e0242c") + '<circle cx="45" cy="45" r="27" fill="#ff4a3a" stroke="#fff3b0" stroke-width="3"/>'
          + text(45, 57, "赠", 34, "#ffffff"))


def vip():
    write(S + "vip_bar_bg.svg", 431, 30,
          '<rect x="1.5" y="1.5" width="428" height="27" rx="13.5" fill="#4a2410" stroke="#2a1004" stroke-width="3"/>')
    write(S + "vip_bar.svg", 423, 22, '<rect width="423" height="22" rx="11" fill="url(#bar)"/>',
          vgrad("bar", "#ffe27a", "#f08a1a"))
    for name, d in (("vip_arrow_left", "M58 18 L22 60 L58 102"), ("vip_arrow_right", "M22 18 L58 60 L22 102")):
        write(S + name + ".svg", 80, 120,
              f'<path d="{d}" fill="none" stroke="{DEEP}" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
              f'<path d="{d}" fill="none" stroke="{ORANGE}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')
    write(S + "vip_tab.svg", 160, 100,
          f'<rect x="4" y="4" width="152" height="92" rx="20" fill="url(#t)" stroke="{DEEP}" stroke-width="4"/>',
          vgrad("t", "#b87a3e", "#7a4620"))
    write(S + "vip_tab_on.svg", 170, 110,
          '<rect x="3" y="3" width="164" height="104" rx="24" fill="none" stroke="#fff3b0" stroke-width="6"/>'
          f'<rect x="9" y="9" width="152" height="92" rx="19" fill="none" stroke="{ORANGE}" stroke-width="3"/>')
    # The privilege icons: a round medal with a mark per privilege.
    marks = {1: "V", 2: "箱", 3: "+1", 4: "名", 5: "1千", 6: "银", 7: "金", 8: "炸", 9: "钻", 10: "记",
             11: "2千", 12: "3千", 13: "5千", 14: "8千", 15: "1万"}
    colours = {6: ("#f4f7fa", "#8a98a8"), 7: ("#ffe58a", "#c8901a"), 9: ("#bfe8ff", "#3a8ac8"),
               8: ("#ff9a7a", "#b8301a")}
    for n, mark in marks.items():
        top, bottom = colours.get(n, ("#ffd36a", "#d8781a"))
        size = 44 if len(mark) == 1 else 34
        write(f"VIP/vipicon{n}.svg", 120, 120,
              f'<circle cx="60" cy="60" r="54" fill="url(#m)" stroke="{DEEP}" stroke-width="5"/>'
              f'<circle cx="60" cy="60" r="44" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>'
              + text(60, 60 + size * 0.36, mark, size, DEEP), vgrad("m", top, bottom))
    for name, label, top, bottom in (("vip_zhouka", "周卡", "#5ab8ff", "#1a5ec8"), ("vip_yueka", "月卡", "#ff8a5a", "#c8301a")):
        write(f"VIP/{name}.svg", 260, 120,
              f'<rect x="4" y="8" width="252" height="108" rx="26" fill="#000000" fill-opacity="0.2"/>'
              f'<rect x="4" y="4" width="252" height="106" rx="26" fill="url(#c)" stroke="#fff3b0" stroke-width="5"/>'
              + coin(52, 57, 30) + text(160, 60, label, 44, "#ffffff") + text(160, 94, "每日领金币", 20, "#fff3b0"),
              vgrad("c", top, bottom))


def chooser_marks():
    write("ZhiFu/tuijian.svg", 64, 36,
          '<path d="M2 2 H62 L54 18 L62 34 H2 Z" fill="#e0242c" stroke="#7a0c14" stroke-width="2"/>'
          + text(29, 25, "推荐", 18, "#ffffff"))
    write("DaTing/zhifufangshi_xuanzhong.svg", 56, 56,
          '<circle cx="28" cy="28" r="25" fill="#2aa845" stroke="#ffffff" stroke-width="4"/>'
          '<path d="M15 29 L24 38 L41 19" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
          'stroke-linejoin="round"/>')


def offer_card(rel, w, h, title, line1, line2, top, bottom):
    """A standing offer's card: a gradient body, a gold frame, a coin burst and its texts."""
    write(rel, w, h,
          f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="22" fill="url(#o)" stroke="{GOLD}" stroke-width="5"/>'
          + burst(w / 2, h * 0.45, min(w, h) * 0.28, 14, "#ffffff", 0.1).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.25"')
          + coin(w / 2, h * 0.45, min(w, h) * 0.14)
          + text(w / 2, h * 0.16, title, min(w, h) * 0.13, "#ffffff")
          + text(w / 2, h * 0.74, line1, min(w, h) * 0.085, "#fff3b0")
          + text(w / 2, h * 0.86, line2, min(w, h) * 0.07, "#ffffff"),
          vgrad("o", top, bottom))


def standing_offers():
    red, blue, green = ("#ff7a4a", "#b8201a"), ("#5ab8ff", "#1a5ec8"), ("#6ad07a", "#1a8a3a")
    L = "ShouChongLiBao/"
    offer_card(L + "libao_bg_shouchong.svg", 240, 260, "首充礼包", "10元得20万金币", "限购一次", *red)
    offer_card(L + "libao_bg_shouchong1.svg", 240, 260, "首充礼包", "超值金币大礼", "限购一次", *red)
    offer_card(L + "libao_bg_zhouka.svg", 240, 260, "周卡", "每日领金币", "连续7天", *blue)
    offer_card(L + "libao_bg_zhouka12.svg", 240, 260, "周卡", "每日领金币", "连续7天", *blue)
    offer_card(L + "libao_bg_yueka.svg", 240, 260, "月卡", "每日领金币", "连续30天", *green)
    offer_card(L + "libao_bg_yueka20.svg", 240, 260, "月卡", "每日领2万金币", "连续30天", *green)
    offer_card(L + "shouchong_bg.svg", 300, 260, "首充礼包", "10元得20万金币", "每人限购一次", *red)
    offer_card(L + "shouchong_2_bg.svg", 300, 260, "首充礼包", "超值金币大礼", "每人限购一次", *red)
    for name, label in (("libao_zhouka", "周卡特惠"), ("libao_yueka", "月卡特惠")):
        write(L + name + ".svg", 160, 40,
              '<path d="M4 4 H156 L146 20 L156 36 H4 L14 20 Z" fill="#e0242c" stroke="#7a0c14" stroke-width="2"/>'
              + text(80, 28, label, 20, "#ffffff"))
    offer_card("TanChu/cm_zhouka10.svg", 500, 340, "至尊周卡", "购买即得金币，每日再领", "连续7天", *blue)
    offer_card("TanChu/cm_zhouka12.svg", 500, 340, "至尊周卡", "购买即得金币，每日再领", "连续7天", *blue)
    offer_card("TanChu/cm_yueka20.svg", 500, 340, "至尊月卡", "每日领取2万金币", "连续30天", *green)
    offer_card("TanChu/cm_yueka30.svg", 500, 340, "至尊月卡", "每日领取金币", "连续30天", *green)
    for name, (top, bottom), dy in (("btn_goumai03", ("#5ab8ff", "#1a5ec8"), 0), ("btn_goumai04", ("#3a90d8", "#10408a"), 2)):
        write(f"TanChu/{name}.svg", 300, 90,
              f'<rect x="3" y="{3 + dy}" width="294" height="{84 - dy}" rx="30" fill="url(#b)" stroke="#0a2a60" stroke-width="4"/>'
              + text(150, 58 + dy, "购买周卡", 38, "#ffffff"), vgrad("b", top, bottom))
    rays = "".join(f'<path d="M200 200 L{200 + 190 * __import__("math").cos(a / 12 * 6.2832):.1f} '
                   f'{200 + 190 * __import__("math").sin(a / 12 * 6.2832):.1f} '
                   f'L{200 + 190 * __import__("math").cos((a + 0.5) / 12 * 6.2832):.1f} '
                   f'{200 + 190 * __import__("math").sin((a + 0.5) / 12 * 6.2832):.1f} Z" fill="#fff3b0" fill-opacity="0.35"/>'
                   for a in range(12))
    write("TanChu/cm_light.svg", 400, 400, rays)


if __name__ == "__main__":
    standing_offers()
    page()
    packs()
    vip()
    chooser_marks()
