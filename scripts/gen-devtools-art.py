#!/usr/bin/env python3
"""Writes the SVG sources of the developer tools' art under res/images/: the fifth room
image of the test carousel, the translucent band behind the debug panel's rows and the
digit atlas of the panel's rolling test label ("0" to "9", then ":" and ";" drawn as the
plus and minus signs, 23 by 25 each). scripts/make-art then renders every SVG there into
the PNG the code names. Run both after changing a drawing and commit the SVGs with their PNGs."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import vgrad

write = genlib.writer("gen-devtools-art.py")
text = genlib.cjk


def room5():
    # The match tile, at the size of the other four room images.
    write("MainGames/lobby_main_room5.svg", 380, 470,
          '<rect x="6" y="14" width="368" height="450" rx="36" fill="#000" fill-opacity="0.35"/>'
          '<rect x="6" y="6" width="368" height="450" rx="36" fill="url(#m)" stroke="#ffe2a0" stroke-width="8"/>'
          '<rect x="26" y="26" width="328" height="200" rx="24" fill="#fff" fill-opacity="0.12"/>'
          '<g transform="translate(190 150)">'
          '<path d="M-70 -60 L70 -60 L60 10 C50 50 20 60 0 60 C-20 60 -50 50 -60 10 Z" fill="#ffd24a" stroke="#8a4a00" stroke-width="6"/>'
          '<rect x="-16" y="58" width="32" height="30" fill="#e0a020" stroke="#8a4a00" stroke-width="5"/>'
          '<rect x="-50" y="86" width="100" height="16" rx="6" fill="#ffd24a" stroke="#8a4a00" stroke-width="5"/>'
          + text(0, 22, "赛", 64, "#8a2000") + '</g>'
          + text(190, 330, "比赛场", 58, "#fff", extra='stroke="#4a1000" stroke-width="8" paint-order="stroke"')
          + text(190, 400, "争夺冠军大奖", 32, "#ffeec8", extra='stroke="#4a1000" stroke-width="5" paint-order="stroke"'),
          vgrad("m", "#ff9a5a", "#b8301a"))


def band():
    # A soft dark band with a light rim (stretched as a 9-slice, insets 10).
    write("TanChu/popup_pic_goudi.svg", 60, 60,
          '<rect x="1" y="1" width="58" height="58" rx="12" fill="#1a0a04" stroke="#ffe2a0" stroke-width="2"/>')


def digits():
    # Twelve glyphs of 23 by 25: the ten digits, then "+" and "-".
    glyphs = [str(d) for d in range(10)] + ["+", "-"]
    body = ""
    for i, g in enumerate(glyphs):
        body += genlib.text(i * 23 + 11.5, 21, g, 24, "url(#gold)", family=genlib.SANS,
                            extra='stroke="#5a2000" stroke-width="2" paint-order="stroke"')
    write("YouXi/game_pic_shuzi2.svg", 23 * len(glyphs), 25, body, vgrad("gold", "#fff2a0", "#f0a020"))


if __name__ == "__main__":
    room5()
    band()
    digits()
