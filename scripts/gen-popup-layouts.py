#!/usr/bin/env python3
"""Writes the layouts of the lobby's small pop-ups and the help page
(res/interfaces/*.ccbi.json, the partner's about page under res/thirdparty/).
The boxes share one look: the cream 9-slice panel, the orange title ribbon,
orange buttons and the round close button. Run it after changing a layout and
commit the JSON it writes."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import (BROWN_RGB as BROWN, WHITE_RGB as WHITE, box, button, close_button, label, outlet, panel,
                    ribbon)

write = genlib.write_layout


def you_xi_tan_chu():
    w, h = 900, 520
    rib = ribbon(w, h, "温馨提示")
    outlet(rib["children"][0], "labelTitile")
    write("interfaces/YouXiTanChu.ccbi.json", "YouXiTanChu", outlet(box("YouXiTanChu", w, h, [
        panel(w, h), rib,
        outlet(label("", w / 2, 290, 34, name="labelTips", dims=(760, 230)), "labelTips"),
        outlet(button("btnConfirm", "确定", w / 2, 92, 300, 100, "onPressConfirm"), "btnConfirm"),
        close_button(w - 42, h - 42, "onPressClose"),
    ]), "rootNode"))


def xin_shou_ti_shi():
    w, h = 900, 520
    write("interfaces/XinShouTiShiNew.ccbi.json", "XinShouTiShi", outlet(box("XinShouTiShi", w, h, [
        panel(w, h),
        {"type": "Sprite", "file": "images/TanChu/panel_title.png", "anchor": [0.5, 0.5], "position": [w / 2, h - 8]},
        outlet(label("", w / 2, h - 4, 36, WHITE, name="labelTitle"), "labelTitle"),
        {"type": "Sprite", "name": "tipIcon", "file": "images/TanChu/popup_pic_new.png", "anchor": [0.5, 0.5],
         "position": [130, 300]},
        outlet(label("", 520, 300, 34, name="labelDesc", dims=(620, 200)), "labelDesc"),
        outlet(button("btnConfirm", "立即前往", w / 2, 92, 300, 100, "onPressConfirm"), "btnConfirm"),
        close_button(w - 42, h - 42, "onPressClose"),
    ]), "rootNode"))


def she_zhi():
    w, h = 900, 560
    rows = []
    for i, (caption, y) in enumerate((("音效", 350), ("音乐", 200)), start=1):
        rows.append(label(caption, 140, y, 38, name=f"caption{i}"))
        rows.append(outlet({"type": "Node", "name": f"holderSlider{i}", "size": [560, 60], "anchor": [0.5, 0.5],
                            "position": [540, y]}, f"holderSlider{i}"))
    bg = outlet(panel(w, h, "shezhiBack"), "shezhiBack")
    write("interfaces/SheZhi.ccbi.json", "sheZhicontroll", outlet(box("SheZhi", w, h, [
        bg, ribbon(w, h, "设置"), *rows,
        label("拖动滑块调节音量，关闭时保存", w / 2, 70, 26, [150, 100, 60]),
        close_button(w - 42, h - 42, "onPressBack"),
    ]), "rootNode"))


TAB_X = [520, 840, 1160, 1480]


def help_view():
    tabs = []
    for name, title, cb in (("btnXieYi", "用户协议", "onPressXieYi"), ("btnYiJian", "意见反馈", "onPressYiJian"),
                            ("btnVip", "VIP特权", "onPressVip"), ("btnHelp", "游戏规则", "onPressHelp")):
        b = button(name, title, 0, 960, 300, 96, cb, 36, "images/TanChu/tab_off.png", "images/TanChu/tab_on.png")
        b["titleColor"] = BROWN
        b["insets"] = [20, 20, 20, 20]
        tabs.append(outlet(b, name))
    for b, x in zip(tabs, TAB_X):
        b["position"][0] = x
    scroll = outlet({"type": "ScrollView", "name": "nodeHelp", "viewSize": [1800, 800], "size": [1800, 800],
                     "direction": "vertical", "position": [60, 60], "clipsToBounds": True,
                     "container": outlet({"type": "Node", "name": "fuzuViewHelp", "size": [1800, 800]}, "fuzuViewHelp"),
                     "children": [outlet(label("", 0, 760, 30, name="labelContentHelp", h="left", v="top",
                                               anchor=(0, 1)), "labelContentHelp")]}, "nodeHelp")
    huifu = outlet({"type": "Node", "name": "nodeHuiFu", "size": [1760, 470], "position": [20, 20], "children": [
        outlet(label("您还没有提交过意见，有问题尽管告诉我们", 880, 235, 30, [150, 100, 60], name="labelHuiFuDefault"),
               "labelHuiFuDefault"),
    ]}, "nodeHuiFu")
    yijian = outlet({"type": "Node", "name": "nodeYiJian", "size": [1800, 760], "position": [60, 70], "visible": False,
                     "children": [
        {"type": "Scale9Sprite", "name": "editBg", "file": "images/TanChu/list_bg.png", "insets": [20, 20, 20, 20],
         "preferredSize": [1440, 170], "anchor": [0, 0], "position": [20, 570]},
        outlet({"type": "Node", "name": "edit_person_name", "size": [1400, 150], "position": [40, 580]},
               "edit_person_name"),
        outlet(label("请输入您的意见", 50, 725, 28, [110, 80, 50], name="labelYiJian", dims=(1380, 140), h="left", v="top",
                     anchor=(0, 1)), "labelYiJian"),
        label("10至140字", 1450, 585, 22, [150, 100, 60], anchor=(1, 0.5)),
        button("btnTiJiao", "提交", 1640, 655, 260, 110, "onPressTiJiao", 40),
        label("我的意见", 280, 515, 28, BROWN), label("客服回复", 890, 515, 28, BROWN), label("时间", 1520, 515, 28, BROWN),
        huifu,
    ]}, "nodeYiJian")
    frame = {"type": "Scale9Sprite", "name": "frame", "file": "images/TanChu/panel_bg.png", "insets": [40, 40, 40, 40],
             "preferredSize": [1880, 880], "anchor": [0, 0], "position": [20, 20]}
    # The frame's bottom part: the sheet behind the text tabs, level with the
    # scroll view's bottom; the text starts at its top edge.
    bottom = outlet({"type": "Sprite", "name": "spriteBottom", "file": "images/ErJi/BangZhu/help_bottom.png",
                     "anchor": [0.5, 0], "position": [960, 60]}, "spriteBottom")
    marker = outlet({"type": "Sprite", "name": "nodeSlider", "file": "images/ErJi/BangZhu/help_tab_marker.png",
                     "anchor": [0.5, 0.5], "position": [TAB_X[-1], 904]}, "nodeSlider")
    vip_btn = button("btnGotoVipShop", "开通VIP", 1770, 960, 240, 96, "onPressGotoVipShop", 34)
    back = {"type": "ControlButton", "name": "btnBack", "title": "", "background": "images/ErJi/BangZhu/help_back.png",
            "preferredSize": [120, 96], "anchor": [0.5, 0.5], "position": [90, 1010],
            "callback": genlib.callback("onPressBack")}
    root = outlet({"type": "Layer", "name": "HelpView", "size": [1920, 1080], "children": [
        outlet({"type": "Sprite", "name": "spriteBg", "file": "images/ErJi/BangZhu/help_bg.png", "anchor": [0.5, 0.5],
                "position": [960, 540]}, "spriteBg"),
        frame, label("帮助", 230, 1010, 48, WHITE, name="title"), back, *tabs, marker, vip_btn, bottom, scroll, yijian,
    ]}, "rootNode")
    write("interfaces/HelpView.ccbi.json", "webViewControll", root)


def ping_jia():
    w, h = 640, 400
    write("interfaces/PingJia.ccbi.json", "pingjia", outlet(box("PingJia", w, h, [
        panel(w, h),
        {"type": "Sprite", "file": "images/TanChu/panel_title.png", "anchor": [0.5, 0.5], "position": [w / 2, h - 6],
         "scale": 0.7, "children": [label("给个好评吧", 210, 44, 40, WHITE)]},
        label("喜欢这款斗地主吗？去商店给我们打个分，您的鼓励是我们最大的动力！", w / 2, 250, 22, dims=(540, 120)),
        button("btn1", "五星好评", 110, 90, 180, 64, "onPressbtn1", 22),
        button("btn2", "我要吐槽", 320, 90, 180, 64, "onPressbtn2", 22),
        button("btn3", "以后再说", 530, 90, 180, 64, "onPressbtn3", 22, "images/TanChu/btn_grey.png",
               "images/TanChu/btn_grey.png"),
        close_button(w - 30, h - 30, "onPressClose"),
    ]), "rootNode"))


def third_party_about():
    w, h = 1000, 660
    title = outlet(label("关于我们", w / 2, h - 6, 36, WHITE, name="title"), "title")
    title["visible"] = False
    close = outlet(close_button(w - 42, h - 42, "onPressClose", "btn_close"), "btn_close")
    close["visible"] = False
    write("thirdparty/ThirdPartyAbout.ccbi.json", "ThirdPartyAbout", outlet(box("ThirdPartyAbout", w, h, [
        panel(w, h),
        {"type": "Sprite", "file": "images/TanChu/panel_title.png", "anchor": [0.5, 0.5], "position": [w / 2, h - 8]},
        title,
        outlet(label("", 60, h - 80, 28, name="content", dims=(880, 540), h="left", v="top", anchor=(0, 1)), "content"),
        close,
    ]), "rootNode"))


if __name__ == "__main__":
    you_xi_tan_chu()
    xin_shou_ti_shi()
    she_zhi()
    help_view()
    ping_jia()
    third_party_about()
