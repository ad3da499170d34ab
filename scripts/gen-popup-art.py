#!/usr/bin/env python3
"""Writes the SVG sources of the lobby pop-ups' art (the settings sliders, the
help page's background, tab marker, back button, bottom strip and list
separator, and the user agreement drawn as a picture from the help texts of
res/tables/help_content.json) under res/images/. scripts/make-art then renders
every SVG there into the PNG the code names. Run both after changing a
drawing or the agreement text, and commit the SVGs with their PNGs."""
import json
import os
import sys
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import DARK_ORANGE, DEEP, INK, ORANGE, PAPER, vgrad

write = genlib.writer("gen-popup-art.py")
text = genlib.cjk


def sliders():
    # The track: a brown groove; the filled part: an orange bar of the same size.
    write("TanChu/popup_pic_jindu1.svg", 560, 32,
          '<rect x="1" y="4" width="558" height="24" rx="12" fill="#6a4424" stroke="#3e200a" stroke-width="2"/>'
          '<rect x="6" y="8" width="548" height="6" rx="3" fill="#000000" fill-opacity="0.25"/>')
    write("TanChu/popup_pic_jindu3.svg", 560, 32,
          '<rect x="1" y="4" width="558" height="24" rx="12" fill="url(#f)" stroke="#7a2a0a" stroke-width="2"/>'
          '<rect x="8" y="7" width="544" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.35"/>',
          vgrad("f", "#ffb45a", ORANGE))
    # The thumb: a gold knob.
    write("LieBiao/list_btn_huadong1.svg", 64, 64,
          '<circle cx="32" cy="34" r="27" fill="#000000" fill-opacity="0.25"/>'
          '<circle cx="32" cy="31" r="27" fill="url(#k)" stroke="#7a4a10" stroke-width="3"/>'
          '<circle cx="32" cy="31" r="12" fill="#fff3c4" stroke="#c8901c" stroke-width="3"/>',
          vgrad("k", "#ffe27a", "#d8961a"))


def help_page():
    write("ErJi/BangZhu/help_bg.svg", 1920, 1080,
          '<rect width="1920" height="1080" fill="url(#bg)"/>'
          '<rect y="0" width="1920" height="150" fill="url(#top)"/>'
          '<rect y="146" width="1920" height="4" fill="#f2c14e" fill-opacity="0.6"/>',
          vgrad("bg", "#7a3a1a", "#3e1c0a") + vgrad("top", "#b0522a", "#7a3016"))
    write("ErJi/BangZhu/help_tab_marker.svg", 300, 12,
          f'<rect x="0" y="1" width="300" height="10" rx="5" fill="{ORANGE}" stroke="{DARK_ORANGE}" stroke-width="2"/>')
    write("ErJi/BangZhu/help_back.svg", 120, 96,
          '<rect x="4" y="6" width="112" height="86" rx="22" fill="#000000" fill-opacity="0.25"/>'
          '<rect x="4" y="4" width="112" height="84" rx="22" fill="url(#b)" stroke="#7a2a0a" stroke-width="3"/>'
          '<path d="M70 22 L40 46 L70 70" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" '
          'stroke-linejoin="round"/>',
          vgrad("b", "#ffa24a", ORANGE))
    # The frame's bottom part: the sheet the text tabs are written on, open at
    # its top (the text starts there).
    write("ErJi/BangZhu/help_bottom.svg", 1840, 760,
          '<rect width="1840" height="760" fill="url(#s)"/>',
          '<linearGradient id="s" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="{PAPER}" stop-opacity="0"/>'
          f'<stop offset="0.06" stop-color="{PAPER}" stop-opacity="0.6"/>'
          f'<stop offset="1" stop-color="{PAPER}" stop-opacity="0.6"/></linearGradient>')
    write("ErJi/GeRenXinXi/gerenxinxi_fengexian.svg", 1740, 4,
          '<rect x="0" y="0" width="1740" height="4" rx="2" fill="#c9a774"/>')


def agreement():
    """The agreement as a picture 1800 wide: the help texts' xieYi lines,
    wrapped at 56 characters a line, 30-unit text as the text tab shows it."""
    with open(os.path.join(genlib.SOURCE_RES, "tables", "help_content.json"), encoding="utf-8") as f:
        lines = json.load(f)["xieYi"]
    rows = []
    for line in lines:
        while len(line) > 56:
            rows.append(line[:56])
            line = line[56:]
        rows.append(line)
    step, top = 46, 90
    h = top + step * len(rows) + 40
    parts = [f'<rect width="1800" height="{h}" rx="20" fill="{PAPER}" stroke="#d9b98a" stroke-width="3"/>',
             text(900, 62, escape(rows[0]), 40, DEEP)]
    for i, row in enumerate(rows[1:], start=1):
        parts.append(text(60, top + step * i, escape(row), 30, INK, weight="normal", anchor="start"))
    write("ErJi/BangZhu/xieyi.svg", 1800, h, "".join(parts))


if __name__ == "__main__":
    sliders()
    help_page()
    agreement()
