#!/usr/bin/env python3
"""Writes the SVG sources of the prize exchange, the gift-code and promotion
pages (page background, tab buttons and marker, goods card, voucher and ingot
marks, list rows, the edit boxes' backgrounds) and the sample goods pictures
that the local server serves, under res/images/. scripts/make-art then renders
every SVG there into the PNG the code names. Run both after changing a drawing
and commit the SVGs with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import BROWN, GOLD, ORANGE, vgrad

write = genlib.writer("gen-exchange-art.py")
text = genlib.cjk


def page():
    # A deep teal hall with a gold band under the title bar.
    coins = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffd86a" opacity="0.10"/>'
                    for x, y, r in ((140, 260, 70), (1780, 300, 90), (360, 900, 60), (1600, 920, 80), (980, 560, 120)))
    write("DuiHuan/duihuan_bg.svg", 1920, 1080,
          '<rect width="1920" height="1080" fill="url(#bg)"/>'
          '<rect width="1920" height="150" fill="url(#bar)"/>'
          f'<rect y="148" width="1920" height="6" fill="{GOLD}"/>' + coins,
          vgrad("bg", "#1d5a5e", "#0c2a30") + vgrad("bar", "#2c7a72", "#17484a"))
    # Tab buttons (9-slice): normal, pressed, and the chosen look (disabled).
    for name, top, bottom in (("tab", "#3a8f86", "#1f5c58"), ("tab_pressed", "#2a6c66", "#174844"),
                              ("tab_on", "#ffb04a", ORANGE)):
        write(f"DuiHuan/{name}.svg", 120, 90,
              f'<rect x="2" y="2" width="116" height="86" rx="26" fill="url(#t)" stroke="#0c2a30" stroke-width="3"/>',
              vgrad("t", top, bottom))
    write("DuiHuan/tab_slider.svg", 300, 14, f'<rect width="300" height="14" rx="7" fill="{GOLD}"/>')
    # Panels (9-slice, insets 40): the content well and a goods card.
    write("DuiHuan/panel.svg", 120, 120,
          '<rect x="2" y="2" width="116" height="116" rx="24" fill="#0a2226" fill-opacity="0.55" stroke="#4fa89c" stroke-width="3"/>')
    write("DuiHuan/card.svg", 120, 120, *genlib.cream_card("#05161a"))
    write("DuiHuan/row.svg", 120, 80,
          '<rect x="2" y="2" width="116" height="76" rx="14" fill="#fff8e8" fill-opacity="0.92" stroke="#c9a774" stroke-width="2"/>')
    # The voucher and ingot marks beside the counts.
    write("DuiHuan/icon_voucher.svg", 80, 60,
          '<rect x="4" y="6" width="72" height="48" rx="8" fill="#3aa0d8" stroke="#ffffff" stroke-width="3"/>'
          '<circle cx="4" cy="30" r="8" fill="#17484a"/><circle cx="76" cy="30" r="8" fill="#17484a"/>'
          + text(40, 42, "券", 30, "#ffffff"))
    write("DuiHuan/icon_ingot.svg", 80, 60,
          '<path d="M6 26 Q40 62 74 26 L64 46 Q40 60 16 46 Z" fill="#e8a820" stroke="#a06a10" stroke-width="3"/>'
          '<ellipse cx="40" cy="26" rx="20" ry="14" fill="#ffd24a" stroke="#a06a10" stroke-width="3"/>')
    # The goods picture's holder: a parcel.
    write("DuiHuan/goods_default.svg", 200, 200,
          genlib.holder_frame() +
          f'<rect x="40" y="70" width="120" height="96" rx="8" fill="#d8a060" stroke="{BROWN}" stroke-width="4"/>'
          f'<path d="M40 70 L100 44 L160 70" fill="#e8b878" stroke="{BROWN}" stroke-width="4"/>'
          f'<rect x="92" y="56" width="16" height="110" fill="{GOLD}"/>')
    # A friend's face holder.
    write("DuiHuan/face_default.svg", 90, 90,
          '<circle cx="45" cy="45" r="42" fill="#cfe6e2" stroke="#17484a" stroke-width="4"/>'
          '<circle cx="45" cy="36" r="16" fill="#17484a"/><path d="M16 76 Q45 44 74 76" fill="#17484a"/>')


def boxes():
    # The edit boxes' backgrounds (9-slice): gift code (also the older gift-code page's box, which
    # takes its size, and the safe box's, chat's and binding's boxes), partner code, older promotion page.
    for rel, w, h in (("LieBiao/list_bg_shurujihuo.svg", 440, 84), ("LieBiao/list_bg_shuru.svg", 100, 70),
                      ("ErJi/Commond/tongyong_shurukuang.svg", 100, 70)):
        write(rel, w, h,
              f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="#ffffff" stroke="#b08850" stroke-width="3"/>'
              f'<rect x="8" y="8" width="{w - 16}" height="8" rx="4" fill="#000000" fill-opacity="0.06"/>')


def samples():
    # The local server's goods pictures: a phone card, a gift and a red packet.
    items = (("goods_1", "#3aa0d8", "话费"), ("goods_2", "#e8692c", "礼品"), ("goods_3", "#c8302c", "红包"))
    for name, colour, word in items:
        write(f"DuiHuan/{name}.svg", 200, 200, genlib.sample_tile(colour, word, 122, 60))


if __name__ == "__main__":
    page()
    boxes()
    samples()
