#!/usr/bin/env python3
"""Writes the layouts of the safe box (res/interfaces/BaoXianXiang*.ccbi.json):
the scene with its four panels, the history row and the three pop-ups. They
share the pop-ups' look: the cream 9-slice panel, the orange title ribbon and
orange buttons. Run it after changing a layout and commit the JSON it writes."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
INK, WHITE, BROWN, RED, GOLD = [120, 60, 20], [255, 255, 255], [90, 52, 20], [210, 40, 30], [255, 220, 120]


def write(rel, controller, root):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"format": "ddz-layout", "version": 1, "documentController": controller, "root": root}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def outlet(node, name):
    node["outlet"] = {"name": name, "target": "owner"}
    node.setdefault("name", name)
    return node


def label(text, x, y, size, color=INK, dims=None, h="center", anchor=(0.5, 0.5), visible=True):
    n = {"type": "Label", "text": text, "font": "Helvetica", "fontSize": size, "color": color,
         "anchor": list(anchor), "position": [x, y], "hAlign": h, "vAlign": "center"}
    if dims:
        n["dimensions"] = list(dims)
    if not visible:
        n["visible"] = False
    return n


def button(name, title, x, y, w, h, callback, size=38, image="images/TanChu/btn_orange.png",
           pressed="images/TanChu/btn_orange_pressed.png"):
    n = {"type": "ControlButton", "name": name, "title": title, "font": "Helvetica", "fontSize": size,
         "titleColor": WHITE, "background": {"normal": image, "highlighted": pressed, "disabled": "images/TanChu/btn_grey.png"},
         "insets": [24, 24, 24, 24], "preferredSize": [w, h], "anchor": [0.5, 0.5], "position": [x, y]}
    if callback:
        n["callback"] = {"name": callback, "target": "owner", "events": 32}
    return outlet(n, name)


def place(name, x, y, w, h):
    # An empty node the code puts a slider or a box in, centred on (x, y).
    return outlet({"type": "Node", "size": [w, h], "anchor": [0.5, 0.5], "position": [x, y]}, name)


def tick(name, x, y):
    return outlet({"type": "Sprite", "file": "images/LieBiao/list_icon_dui.png", "anchor": [0.5, 0.5],
                   "position": [x, y], "visible": False}, name)


def tip(name, text, x, y):
    return outlet(label(text, x, y, 26, RED, h="left", anchor=(0, 0.5), visible=False), name)


def panel(w, h, x=0, y=0, name="panel"):
    return {"type": "Scale9Sprite", "name": name, "file": "images/TanChu/panel_bg.png", "insets": [40, 40, 40, 40],
            "preferredSize": [w, h], "anchor": [0, 0], "position": [x, y]}


def ribbon(w, h, text):
    return {"type": "Sprite", "file": "images/TanChu/panel_title.png", "anchor": [0.5, 0.5], "position": [w / 2, h - 8],
            "children": [label(text, 210, 44, 38, WHITE)]}


def box(name, w, h, children):
    return {"type": "Node", "name": name, "size": [w, h], "anchor": [0.5, 0.5], "children": children}


PW, PH = 1320, 720  # the panels' area


def amount_panel(name, verb, amount, bar, sub, add, act, act_title, act_cb, extra):
    return outlet({"type": "Node", "size": [PW, PH], "position": [0, 0], "children": [
        label(verb, 220, 560, 40, BROWN, h="left", anchor=(0, 0.5)),
        outlet(label("0", 460, 560, 48, [200, 90, 20], h="left", anchor=(0, 0.5)), amount),
        label("每次存取以1万金币为单位", PW - 120, 560, 28, INK, h="right", anchor=(1, 0.5)),
        button(sub, "－", 220, 430, 100, 90, "onPressSub", size=54),
        place(bar, PW / 2, 430, 760, 64),
        button(add, "＋", PW - 220, 430, 100, 90, "onPressAdd", size=54),
    ] + extra + [button(act, act_title, PW / 2, 110, 340, 110, act_cb, size=44)]}, name)


def safe_scene():
    tabs = []
    for i, (name, title, cb) in enumerate([("inItem", "存入金币", "onPressIn"), ("outItem", "取出金币", "onPressOut"),
                                           ("recordItem", "存取记录", "onPressRecord"),
                                           ("modifyItem", "修改密码", "onPressModify")]):
        tabs.append(button(name, title, 200, 760 - i * 150, 280, 100, cb, size=38,
                           image="images/TanChu/tab_off.png", pressed="images/TanChu/tab_on.png"))
    marker = outlet({"type": "Sprite", "file": "images/LieBiao/list_pic_xuanzhong.png", "anchor": [0.5, 0.5],
                     "position": [380, 760]}, "safeSlider")
    in_layer = amount_panel("inLayer", "存入金额：", "labelSaveMoney", "nodeInBarPos", "btnSaveSub", "btnSaveAdd",
                            "btnSave", "存入", "onPressSave", [])
    out_layer = amount_panel("outLayer", "取出金额：", "labelRemoveMoney", "nodeOutBarPos", "btnOutSub", "btnOutAdd",
                             "btnOut", "取出", "onPressRemove", [
                                 label("保险箱密码：", 220, 280, 36, BROWN, h="left", anchor=(0, 0.5)),
                                 place("nodeOutEditboxPos", 700, 280, 460, 80),
                                 button("btnGetPassword", "忘记密码", 1090, 280, 220, 80, "onPressGetPassword", size=32),
                             ])
    out_layer["visible"] = False
    cols = [("时间", 170), ("操作", 400), ("金额", 530), ("余额", 660)]
    title_row = outlet({"type": "Node", "size": [740, 60], "anchor": [0.5, 0.5], "position": [PW / 2, 620],
                        "children": [label(t, x, 30, 32, BROWN) for t, x in cols]}, "nodeRecordTitlePos")
    record_layer = outlet({"type": "Node", "size": [PW, PH], "position": [0, 0], "visible": False, "children": [
        title_row,
        outlet({"type": "Node", "size": [740, 540], "anchor": [0.5, 0], "position": [PW / 2, 40]}, "nodeRecordTablePos"),
    ]}, "recordLayer")
    rows = []
    for i, (title, holder_tip) in enumerate([("原密码：", "原密码须为6位数字"), ("新密码：", "新密码须为6位数字"),
                                              ("确认新密码：", "两次输入的新密码不一致")]):
        y = 560 - i * 140
        n = i + 1
        rows += [label(title, 380, y, 36, BROWN, h="right", anchor=(1, 0.5)),
                 place(f"nodeModifyEditbox{n}Pos", 640, y, 460, 80),
                 tick(f"sptModifyTip{n}", 910, y), tip(f"labelModifyTip{n}", holder_tip, 950, y)]
    modify_layer = outlet({"type": "Node", "size": [PW, PH], "position": [0, 0], "visible": False, "children": rows + [
        button("btnModifyAffirm", "确认修改", PW / 2, 110, 340, 110, "onPressModifyAffirm", size=44)]}, "modifyLayer")
    content = {"type": "Node", "name": "content", "size": [PW, PH], "position": [480, 110], "children": [
        panel(PW, PH), in_layer, out_layer, record_layer, modify_layer]}
    root = {"type": "Layer", "name": "BaoXianXiang", "size": [1920, 1080], "children": [
        {"type": "Sprite", "file": "images/ErJi/BangZhu/help_bg.png", "anchor": [0, 0], "position": [0, 0]},
        button("btnBack", "", 90, 1005, 120, 96, "onPressBack", image="images/ErJi/BangZhu/help_back.png",
               pressed="images/ErJi/BangZhu/help_back.png"),
        {"type": "Sprite", "file": "images/LieBiao/list_icon_baoxianxiang.png", "anchor": [0.5, 0.5],
         "position": [860, 1005]},
        label("保险箱", 1000, 1005, 60, WHITE),
        label("携带金币：", 560, 905, 36, GOLD, h="right", anchor=(1, 0.5)),
        outlet(label("0", 570, 905, 40, WHITE, h="left", anchor=(0, 0.5)), "labelCurrentMoney"),
        label("保险箱金币：", 1260, 905, 36, GOLD, h="right", anchor=(1, 0.5)),
        outlet(label("0", 1270, 905, 40, WHITE, h="left", anchor=(0, 0.5)), "labelSafeMoney"),
        marker] + tabs + [
        outlet(label("成为VIP即可使用保险箱存入金币", 200, 200, 28, GOLD, dims=(320, 90)), "labelVipTip"),
        button("btnVip", "开通VIP", 200, 110, 240, 90, "onPressVIP", size=36),
        content,
    ]}
    write("interfaces/BaoXianXiang.ccbi.json", "safeControll", root)


def history_row():
    write("interfaces/BaoXianXiangJilu.ccbi.json", "", {"type": "Node", "name": "BaoXianXiangJilu", "size": [740, 70],
        "children": [
            {"type": "Scale9Sprite", "file": "images/TanChu/list_bg.png", "insets": [20, 20, 20, 20],
             "preferredSize": [736, 64], "anchor": [0.5, 0.5], "position": [370, 35]},
            outlet(label("", 170, 35, 26), "labelTime"),
            outlet(label("", 400, 35, 30), "labelOperate"),
            outlet(label("", 530, 35, 30), "labelOperateMoney"),
            outlet(label("", 660, 35, 30), "labelRemainMoney"),
        ]})


def bind_dialog():
    w, h = 1000, 640
    rows = []
    for i, (title, t) in enumerate([("新密码：", "密码须为6位数字"), ("确认密码：", "两次输入的密码不一致"),
                                     ("手机号：", "手机号须为11位数字")]):
        y = 470 - i * 110
        n = i + 1
        rows += [label(title, 250, y, 34, BROWN, h="right", anchor=(1, 0.5)),
                 place(f"nodeBindEditbox{n}Pos", 480, y, 420, 76),
                 tick(f"sptBindTip{n}", 720, y), tip(f"labelBindTip{n}", t, 750, y)]
    write("interfaces/BaoXianXiangMiMa.ccbi.json", "", box("BaoXianXiangMiMa", w, h, [
        panel(w, h), ribbon(w, h, "设置保险箱密码"),
        label("设置6位数字密码并绑定手机，忘记密码时可用短信找回", w / 2, 560, 28, INK),
    ] + rows + [button("btnAffirm", "确定", w / 2, 90, 300, 100, "onPressBindAffirm")]))


def get_password_dialog():
    w, h = 900, 500
    write("interfaces/BaoXianXiangTanKuang1.ccbi.json", "", box("BaoXianXiangTanKuang1", w, h, [
        panel(w, h), ribbon(w, h, "找回密码"),
        label("输入绑定的手机号，密码将以短信发送到该手机", w / 2, 390, 30, INK),
        place("nodeEditboxPos", w / 2, 290, 560, 80),
        outlet(label("如有疑问请联系客服", w / 2, 195, 26, INK, dims=(820, 60)), "labelBaoXianXiangInfo"),
        button("btnAffirm", "确定", w / 2, 90, 300, 100, "onPressGetPasswordAffirm"),
    ]))


def operate_progress():
    w, h = 800, 360
    write("interfaces/BaoXianXiangTanKuang2.ccbi.json", "", box("BaoXianXiangTanKuang2", w, h, [
        panel(w, h), ribbon(w, h, "保险箱"),
        outlet(label("", w / 2, 160, 34, INK, dims=(700, 200), visible=False), "labelPop2Progress"),
        outlet(label("", w / 2, 160, 34, INK, dims=(700, 200), visible=False), "labelPop2Result"),
    ]))


if __name__ == "__main__":
    safe_scene()
    history_row()
    bind_dialog()
    get_password_dialog()
    operate_progress()
