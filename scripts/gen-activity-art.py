#!/usr/bin/env python3
"""Writes the SVG sources of the activities page and the pushed-message pop-up
(page background, list entry, default icon, back button, message panel, title
ribbon) and the sample pictures that the local server serves as activity icons
and message images, under res/images/. scripts/make-art then renders every SVG
there into the PNG the code names. Run both after changing a drawing and
commit the SVGs with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import DARK_ORANGE, GOLD, ORANGE, burst, vgrad

write = genlib.writer("gen-activity-art.py")
text = genlib.cjk


def page():
    # The activities page: a deep red hall with soft lanterns and a gold band under the title.
    lanterns = "".join(
        f'<g opacity="0.16"><ellipse cx="{x}" cy="{y}" rx="46" ry="60" fill="#ffcc66"/>'
        f'<rect x="{x - 14}" y="{y - 72}" width="28" height="12" fill="#ffcc66"/></g>'
        for x, y in ((120, 300), (1800, 320), (300, 820), (1640, 860), (960, 620)))
    write("HuoDong/huodong_bg.svg", 1920, 1080,
          '<rect width="1920" height="1080" fill="url(#bg)"/>'
          '<rect y="920" width="1920" height="160" fill="url(#band)"/>'
          f'<rect y="916" width="1920" height="6" fill="{GOLD}"/>' + lanterns,
          vgrad("bg", "#7a1c14", "#3c0c08") + vgrad("band", "#a8301c", "#6a160c"))
    # One entry of the list (9-slice, insets 40): cream card with a gold rule.
    write("HuoDong/item_bg.svg", 120, 120, *genlib.cream_card("#2a0804"))
    # The icon holder's own picture: a gift box.
    write("HuoDong/icon_default.svg", 200, 200,
          genlib.holder_frame() +
          f'<rect x="40" y="88" width="120" height="80" rx="8" fill="{ORANGE}" stroke="{DARK_ORANGE}" stroke-width="4"/>'
          f'<rect x="32" y="66" width="136" height="30" rx="8" fill="#f28a3c" stroke="{DARK_ORANGE}" stroke-width="4"/>'
          f'<rect x="90" y="66" width="20" height="102" fill="{GOLD}"/>'
          f'<path d="M100 66 C80 30 50 40 62 62 Z M100 66 C120 30 150 40 138 62 Z" fill="{GOLD}" stroke="{DARK_ORANGE}" stroke-width="3"/>')
    # The back button: a round arrow, normal and pressed.
    for name, top, bottom in (("btn_back", "#ffa24a", ORANGE), ("btn_back_pressed", "#d8662a", "#b8481a")):
        write(f"HuoDong/{name}.svg", 120, 100,
              f'<rect x="4" y="6" width="112" height="90" rx="30" fill="{DARK_ORANGE}"/>'
              f'<rect x="4" y="2" width="112" height="88" rx="30" fill="url(#b)" stroke="{DARK_ORANGE}" stroke-width="3"/>'
              '<path d="M70 24 L40 46 L70 68" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>',
              vgrad("b", top, bottom))
    # The arrow at the right end of an entry.
    write("HuoDong/item_arrow.svg", 40, 60,
          f'<path d="M10 8 L32 30 L10 52" fill="none" stroke="{ORANGE}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')


def push():
    # The pushed-message panel (shown at scale 1.69 over the lobby): a brown frame round cream
    # paper, a well for the message below the title. The pop-up's places are counted from the
    # panel's centre, as the push service counts them: the title at 209, the message area from
    # -229 to 171 (the well: 86 to 497 from the top here).
    write("TanChu/huodong_BG.svg", 880, 560,
          '<rect x="4" y="8" width="872" height="548" rx="36" fill="#2a1404" fill-opacity="0.4"/>'
          '<rect x="2" y="2" width="876" height="548" rx="36" fill="url(#frame)" stroke="#3e200a" stroke-width="4"/>'
          f'<rect x="16" y="16" width="848" height="520" rx="26" fill="url(#paper)" stroke="{GOLD}" stroke-width="3"/>'
          '<rect x="88" y="103" width="704" height="412" rx="16" fill="#efdfbd" stroke="#c9a774" stroke-width="2"/>',
          genlib.frame_paper_defs())
    # The background of the debug panel's test push, served by the local server: a red and gold
    # festive frame with the well at the same place.
    write("TanChu/push_test_bg.svg", 880, 560,
          '<rect x="4" y="8" width="872" height="548" rx="36" fill="#2a0404" fill-opacity="0.4"/>'
          '<rect x="2" y="2" width="876" height="548" rx="36" fill="url(#frame)" stroke="#4a0a06" stroke-width="4"/>'
          f'<rect x="16" y="16" width="848" height="520" rx="26" fill="url(#paper)" stroke="{GOLD}" stroke-width="3"/>'
          + burst(52, 500, 24, 8, GOLD) + burst(828, 500, 24, 8, GOLD, 0.2)
          + '<rect x="88" y="103" width="704" height="412" rx="16" fill="#fff6e2" stroke="#e0a84c" stroke-width="3"/>',
          vgrad("frame", "#d8402c", "#8a1a10") + vgrad("paper", "#b8281c", "#7a140c"))


def samples():
    # Pictures of the local server: activity icons and a message image.
    icons = (("sample_icon_1", "#e8692c", "新"), ("sample_icon_2", "#2f8fd0", "赛"), ("sample_icon_3", "#3aa060", "礼"))
    for name, colour, word in icons:
        write(f"HuoDong/{name}.svg", 200, 200, genlib.sample_tile(colour, word, 130, 96))
    write("HuoDong/sample_banner.svg", 640, 300,
          '<rect width="640" height="300" rx="24" fill="url(#sky)"/>'
          + burst(520, 80, 60, 10, GOLD)
          + text(300, 150, "新春狂欢", 84, "#ffffff")
          + text(300, 230, "登录即送 8888 金币", 40, "#fff3c0"),
          vgrad("sky", "#c8302c", "#7a1410"))


if __name__ == "__main__":
    page()
    push()
    samples()
