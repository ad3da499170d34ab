#!/usr/bin/env python3
"""Writes the SVG sources of the safe box's art (the filled part of the amount
sliders, the tick mark and the tab marker) under res/images/; the password
box's background is the edit boxes' one of scripts/gen-exchange-art.py.
scripts/make-art then renders every SVG there into the PNG the code names.
Run both after changing a drawing, and commit the SVGs with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import vgrad

write = genlib.writer("gen-account-art.py")


def main():
    # The filled part of an amount slider: a gold bar over the brown groove.
    write("TanChu/popup_pic_jindu2.svg", 560, 32,
          '<rect x="1" y="4" width="558" height="24" rx="12" fill="url(#f)" stroke="#8a5a10" stroke-width="2"/>'
          '<rect x="8" y="7" width="544" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.4"/>',
          vgrad("f", "#ffe27a", "#e0a020"))
    # A green tick: the box holds what it must.
    write("LieBiao/list_icon_dui.svg", 48, 48,
          '<circle cx="24" cy="24" r="22" fill="#3aa845" stroke="#1e6a28" stroke-width="2"/>'
          '<path d="M12 25 L21 34 L37 15" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
          'stroke-linejoin="round"/>')
    # The marker of the chosen tab: a gold pointer at its right, towards the panel.
    write("LieBiao/list_pic_xuanzhong.svg", 48, 72,
          '<path d="M6 6 L42 36 L6 66 Z" fill="url(#m)" stroke="#7a4a10" stroke-width="4" stroke-linejoin="round"/>',
          vgrad("m", "#ffe27a", "#d8961a"))
    # The safe box's emblem on the scene's title.
    write("LieBiao/list_icon_baoxianxiang.svg", 96, 96,
          '<rect x="8" y="14" width="80" height="72" rx="10" fill="url(#s)" stroke="#5a3414" stroke-width="4"/>'
          '<circle cx="48" cy="50" r="18" fill="#f6ead0" stroke="#5a3414" stroke-width="4"/>'
          '<circle cx="48" cy="50" r="5" fill="#5a3414"/>'
          '<rect x="18" y="84" width="14" height="8" fill="#5a3414"/><rect x="64" y="84" width="14" height="8" fill="#5a3414"/>',
          vgrad("s", "#d8a048", "#8a5a2b"))

    # The chat-bubble widget: input box, bubbles (others', system grey, own),
    # their arrows and the scroll bar's thumb.
    write("WaterHole/LiaoTianShuRuKuang.svg", 120, 60,
          '<rect x="2" y="2" width="116" height="56" rx="12" fill="#ffffff" stroke="#a8733c" stroke-width="3"/>')
    write("WaterHole/LiaoTianPaoPao_1.svg", 60, 44,
          '<rect x="1" y="1" width="58" height="42" rx="14" fill="#fff3d8" stroke="#c9a774" stroke-width="2"/>')
    write("WaterHole/LiaoTianPaoPao_2.svg", 16, 20,
          '<path d="M16 2 L2 10 L16 18 Z" fill="#fff3d8" stroke="#c9a774" stroke-width="2" stroke-linejoin="round"/>')
    write("WaterHole/LiaoTianPaoPao_3.svg", 60, 44,
          '<rect x="1" y="1" width="58" height="42" rx="14" fill="#bfe8a0" stroke="#6aa048" stroke-width="2"/>')
    write("WaterHole/LiaoTianPaoPao_4.svg", 16, 20,
          '<path d="M16 2 L2 10 L16 18 Z" fill="#bfe8a0" stroke="#6aa048" stroke-width="2" stroke-linejoin="round"/>')
    write("WaterHole/LiaoTianHuaKuai.svg", 12, 60,
          '<rect x="1" y="1" width="10" height="58" rx="5" fill="#c8901c" stroke="#7a4a10" stroke-width="1.5"/>')
    write("WaterHole/LiaoTianTuBiao.svg", 80, 80,
          '<circle cx="40" cy="40" r="36" fill="url(#c)" stroke="#7a2a0a" stroke-width="3"/>'
          '<path d="M20 28 h40 a6 6 0 0 1 6 6 v14 a6 6 0 0 1 -6 6 h-24 l-10 9 v-9 h-6 a6 6 0 0 1 -6 -6 v-14 a6 6 0 0 1 6 -6 z" '
          'fill="#ffffff"/>', vgrad("c", "#ffa24a", "#e8692c"))
    write("TanChu/popup_bg_shangpin.svg", 60, 60,
          '<rect x="2" y="2" width="56" height="56" rx="10" fill="#f6ead0" stroke="#a8733c" stroke-width="3"/>'
          '<circle cx="30" cy="24" r="10" fill="#c8501e"/><path d="M12 52 q18 -22 36 0 z" fill="#c8501e"/>')
    write("WaterHole/LiaoTianKuang.svg", 120, 120,
          '<rect x="2" y="2" width="116" height="116" rx="18" fill="#fff8e8" stroke="#8a5a2b" stroke-width="4"/>')

    # The six default faces the local server offers the avatar chooser: a
    # player's head in a gold frame, each with its own hair, skin and shirt.
    faces = [("#f6d8a8", "#3a2410", "#fbe3c2", "#c8322a"), ("#cfe6f6", "#6a3a14", "#f7d9b8", "#2a64b4"),
             ("#e2f2cc", "#1e1e1e", "#f0cfa8", "#3a9a48"), ("#f6d0e0", "#8a4a1a", "#fbe3c2", "#c04a90"),
             ("#efe2f8", "#d8a040", "#f7dcc0", "#6a44b0"), ("#fbe6c4", "#5a3a2a", "#e8be94", "#e0802a")]
    for n, (bg, hair, skin, shirt) in enumerate(faces, 1):
        write(f"TouXiang/face_{n}.svg", 120, 120,
              f'<rect x="3" y="3" width="114" height="114" rx="18" fill="{bg}" stroke="#e6b464" stroke-width="6"/>'
              f'<path d="M22 114 Q24 80 60 78 Q96 80 98 114Z" fill="{shirt}"/>'
              f'<circle cx="60" cy="50" r="24" fill="{skin}" stroke="#8a4b1e" stroke-width="3"/>'
              f'<path d="M36 46 Q60 {14 + 3 * n} 84 46 Q72 30 60 32 Q48 30 36 46Z" fill="{hair}"/>'
              '<circle cx="51" cy="52" r="3" fill="#3a2410"/><circle cx="69" cy="52" r="3" fill="#3a2410"/>'
              '<path d="M52 62 Q60 68 68 62" stroke="#a3341e" stroke-width="3" fill="none"/>')


if __name__ == "__main__":
    main()
