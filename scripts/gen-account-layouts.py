#!/usr/bin/env python3
"""Writes the layouts of the safe box (res/interfaces/BaoXianXiang*.ccbi.json):
the scene with its four panels, the history row and the three pop-ups. They
share the pop-ups' look: the cream 9-slice panel, the orange title ribbon and
orange buttons. Run it after changing a layout and commit the JSON it writes."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import BROWN_RGB as BROWN, INK_RGB as INK, WHITE_RGB as WHITE, box, label, panel, ribbon

RED, GOLD = [210, 40, 30], [255, 220, 120]
write = genlib.write_layout


def outlet(node, name):
    # The safe box's outlets also take the outlet's name as the node's own.
    genlib.outlet(node, name)
    node.setdefault("name", name)
    return node


def button(name, title, x, y, w, h, callback, size=38, image=genlib.ORANGE_BUTTON,
           pressed=genlib.ORANGE_BUTTON_PRESSED):
    # The safe box's buttons are all outlets.
    return genlib.button(name, title, x, y, w, h, callback, size, image, pressed, out=True)


def place(name, x, y, w, h):
    # An empty node the code puts a slider or a box in, centred on (x, y).
    return outlet({"type": "Node", "size": [w, h], "anchor": [0.5, 0.5], "position": [x, y]}, name)


def tick(name, x, y):
    return outlet({"type": "Sprite", "file": "images/LieBiao/list_icon_dui.png", "anchor": [0.5, 0.5],
                   "position": [x, y], "visible": False}, name)


def tip(name, text, x, y):
    return outlet(label(text, x, y, 26, RED, h="left", anchor=(0, 0.5), visible=False), name)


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


def safe_parts(history_holder):
    """The safe box's tabs, marker, coin labels, VIP offer and four panels, on
    the 1920 x 1080 design; the history table's holder is named as given."""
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
        outlet({"type": "Node", "size": [740, 540], "anchor": [0.5, 0], "position": [PW / 2, 40]}, history_holder),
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
    return [
        label("携带金币：", 560, 905, 36, GOLD, h="right", anchor=(1, 0.5)),
        outlet(label("0", 570, 905, 40, WHITE, h="left", anchor=(0, 0.5)), "labelCurrentMoney"),
        label("保险箱金币：", 1260, 905, 36, GOLD, h="right", anchor=(1, 0.5)),
        outlet(label("0", 1270, 905, 40, WHITE, h="left", anchor=(0, 0.5)), "labelSafeMoney"),
        marker] + tabs + [
        outlet(label("成为VIP即可使用保险箱存入金币", 200, 200, 28, GOLD, dims=(320, 90)), "labelVipTip"),
        button("btnVip", "开通VIP", 200, 110, 240, 90, "onPressVIP", size=36),
        content,
    ]


def back_and_title(title, icon=None):
    out = [{"type": "Sprite", "file": "images/ErJi/BangZhu/help_bg.png", "anchor": [0, 0], "position": [0, 0],
            "name": "spriteBg"},
           button("btnBack", "", 90, 1005, 120, 96, "onPressBack", image="images/ErJi/BangZhu/help_back.png",
                  pressed="images/ErJi/BangZhu/help_back.png")]
    if icon:
        out.append({"type": "Sprite", "file": icon, "anchor": [0.5, 0.5], "position": [860, 1005]})
    out.append(label(title, 1000 if icon else 960, 1005, 60, WHITE))
    return out


def safe_scene():
    root = {"type": "Layer", "name": "BaoXianXiang", "size": [1920, 1080], "children":
            back_and_title("保险箱", "images/LieBiao/list_icon_baoxianxiang.png") + safe_parts("nodeRecordTablePos")}
    write("interfaces/BaoXianXiang.ccbi.json", "safeControll", root)


def personal_scene():
    tabs = []
    for i, (name, title, cb) in enumerate([("informationItem", "个人信息", "onPressInformation"),
                                           ("proertyItem", "我的道具", "onPressProerty"),
                                           ("mailItem", "我的邮件", "onPressMail"), ("infosafe", "保险箱", "onPressSafe")]):
        tabs.append(button(name, title, 560 + i * 270, 915, 250, 76, cb, size=34,
                           image="images/TanChu/tab_off.png", pressed="images/TanChu/tab_on.png"))
    marker = outlet({"type": "Sprite", "file": "images/ErJi/BangZhu/help_tab_marker.png", "anchor": [0.5, 0.5],
                     "position": [560, 868], "scale": [0.8, 1]}, "personalSlider")
    L, R = 820, 1330  # the label columns of the information panel

    def row(title, x, y, name, text=""):
        return [label(title, x, y, 34, GOLD, h="right", anchor=(1, 0.5)),
                outlet(label(text, x + 10, y, 36, WHITE, h="left", anchor=(0, 0.5)), name)]

    head = {"type": "ControlButton", "name": "btnHead", "title": "",
            "background": "images/TanChu/list_bg.png", "preferredSize": [220, 220],
            "anchor": [0.5, 0.5], "position": [420, 660],
            "callback": genlib.callback("onPressHeadImage"),
            "children": [outlet({"type": "Sprite", "file": "images/DaTing/lobby_pic_touxiang.png",
                                 "anchor": [0.5, 0.5], "position": [110, 110]}, "head_icon")]}
    info = outlet({"type": "Node", "size": [1920, 1080], "position": [0, 0], "children": [
        {"type": "Scale9Sprite", "file": "images/TanChu/panel_bg.png", "insets": [40, 40, 40, 40],
         "preferredSize": [1680, 760], "anchor": [0, 0], "position": [120, 70], "color": [120, 80, 50], "opacity": 90},
        head,
        outlet(label("点此更新头像", 420, 520, 30, GOLD), "table_change_headimage"),
        outlet(label("正在更新头像...", 420, 520, 30, GOLD, visible=False), "table_update_headimage"),
        button("btnChangeUser", "切换账号", 420, 230, 260, 90, "onPressAcount", size=36),
        label("昵称：", L, 720, 34, GOLD, h="right", anchor=(1, 0.5)),
        outlet(label("", L + 10, 720, 36, WHITE, h="left", anchor=(0, 0.5)), "txt_person_name"),
        outlet({"type": "Node", "size": [400, 70], "anchor": [0, 0.5], "position": [L + 10, 720], "visible": False},
               "edit_person_name"),
        button("btn_change_name", "修改", 1520, 720, 160, 70, "onPressChangeName", size=32),
        dict(button("btn_person_name", "确定", 1520, 720, 160, 70, "onPressName", size=32), visible=False),
    ] + [outlet(label("", L - 60, 620, 36, WHITE, h="left", anchor=(0, 0.5)), "txt_person_id")] + row("等级：", R, 620, "txt_person_level")
      + row("金币：", L, 520, "txt_person_money") + row("奖券：", R, 520, "txt_person_gift")
      + row("战绩：", L, 420, "txt_person_win") + row("胜率：", R, 420, "txt_person_win_ratio") + [
        outlet({"type": "Node", "size": [900, 80], "position": [L - 160, 280], "children": [
            outlet(label("VIP等级：", 150, 40, 34, GOLD, h="right", anchor=(1, 0.5)), "lableVipTab"),
            outlet(label("0", 170, 40, 36, WHITE, h="left", anchor=(0, 0.5)), "label_vip"),
            outlet({"type": "Node", "size": [400, 80], "position": [260, 0], "children": [
                label("开通VIP享受更多特权", 0, 40, 28, GOLD, h="left", anchor=(0, 0.5))]}, "NovipNode"),
            button("btn_open_vip", "开通VIP", 780, 40, 220, 76, "onPressOpenVip", size=32),
        ]}, "node_vip"),
        outlet({"type": "Node", "size": [900, 80], "position": [L - 160, 170], "children": [
            label("手机：", 150, 40, 34, GOLD, h="right", anchor=(1, 0.5)),
            outlet({"type": "Node", "size": [500, 80], "position": [170, 0]}, "nodeBindPhone"),
            outlet({"type": "Node", "size": [300, 80], "position": [170, 0], "children": [
                outlet(label("赠5000金币", 0, 40, 30, GOLD, h="left", anchor=(0, 0.5)), "bindtips")]},
                "nodeBindTishi"),
            button("btn_bind", "绑定手机", 780, 40, 220, 76, "onPressBind", size=32),
        ]}, "node_bind"),
    ]}, "informationLayer")
    items = outlet({"type": "Node", "size": [1680, 760], "position": [120, 70], "visible": False}, "proertyLayer")
    mail = outlet({"type": "Node", "size": [1680, 760], "position": [120, 70], "visible": False, "children": [
        outlet({"type": "Scale9Sprite", "file": "images/TanChu/panel_bg.png", "insets": [40, 40, 40, 40],
                "preferredSize": [1680, 760], "anchor": [0, 0], "position": [0, 0]}, "mailBg")]}, "mailLayer")
    safe = outlet({"type": "Node", "size": [1920, 1080], "position": [0, -60], "visible": False,
                   "children": safe_parts("historyLayer")}, "nodeSafe")
    root = {"type": "Layer", "name": "GeRenXinXi", "size": [1920, 1080], "children":
            back_and_title("个人中心") + tabs + [marker, info, items, mail, safe]}
    write("interfaces/GeRenXinXi.ccbi.json", "informationControll", root)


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


def item_cell():
    # One item of the items grid: icon, name, count and use.
    write("interfaces/DaoJuLan.ccbi.json", "", {"type": "Node", "name": "DaoJuLan", "size": [520, 220], "children": [
        {"type": "Scale9Sprite", "file": "images/TanChu/list_bg.png", "insets": [20, 20, 20, 20],
         "preferredSize": [510, 210], "anchor": [0.5, 0.5], "position": [260, 110]},
        outlet({"type": "Sprite", "file": "images/TanChu/icon_coin.png", "anchor": [0.5, 0.5], "position": [100, 110]},
               "daojuIcon"),
        outlet(label("", 200, 160, 36, BROWN, h="left", anchor=(0, 0.5)), "lablename"),
        outlet(label("", 200, 110, 32, [200, 90, 20], h="left", anchor=(0, 0.5)), "labelNum"),
        outlet(label("", 200, 60, 26, INK, h="left", anchor=(0, 0.5)), "lableuser"),
    ]})


def item_info():
    # The description box of an item.
    w, h = 460, 260
    write("interfaces/DaoJuXinXi.ccbi.json", "", box("DaoJuXinXi", w, h, [
        panel(w, h),
        outlet(label("", 30, 200, 36, BROWN, h="left", anchor=(0, 0.5)), "lablename"),
        label("用途：", 30, 130, 28, INK, h="left", anchor=(0, 0.5)),
        outlet(label("", 120, 130, 28, INK, h="left", anchor=(0, 0.5), dims=(320, 40)), "lableuser"),
        label("获得：", 30, 70, 28, INK, h="left", anchor=(0, 0.5)),
        outlet(label("", 120, 70, 28, INK, h="left", anchor=(0, 0.5), dims=(320, 40)), "lableget"),
    ]))


def avatar_chooser():
    w, h = 1100, 640
    faces = []
    for i in range(6):
        x, y = 200 + (i % 3) * 230, 430 - (i // 3) * 230
        faces.append({"type": "ControlButton", "name": f"btnHead{i + 1}", "title": "",
                      "background": "images/TanChu/list_bg.png", "insets": [20, 20, 20, 20],
                      "preferredSize": [200, 200], "anchor": [0.5, 0.5], "position": [x, y],
                      "callback": genlib.callback(f"onPressHead{i + 1}"),
                      "children": [outlet({"type": "Sprite", "file": "images/DaTing/lobby_pic_touxiang.png",
                                           "anchor": [0.5, 0.5], "position": [100, 100]}, f"spriteHeadImage{i + 1}")]})
    upload = outlet({"type": "Node", "size": [300, 400], "position": [760, 160], "children": [
        label("自定义头像", 150, 340, 34, BROWN),
        label("达到3级即可上传", 150, 280, 26, INK),
        button("btnUpload", "上传头像", 150, 150, 240, 100, "onPressUpload", size=36),
    ]}, "checkAppNode")
    write("interfaces/TouXiangGengXin.ccbi.json", "TouXiangGengXin", box("TouXiangGengXin", w, h, [
        panel(w, h), ribbon(w, h, "更换头像"), label("选择一个默认头像", 430, 565, 30, INK)] + faces + [upload,
        {"type": "ControlButton", "name": "btnClose", "title": "", "background": "images/Common/popup_btn_guanbi.png",
         "preferredSize": [64, 64], "anchor": [0.5, 0.5], "position": [w - 42, h - 42],
         "callback": genlib.callback("onPressBack")}]))


def trumpet_chat():
    w, h = 1000, 780
    write("interfaces/new_liaotian.ccbi.json", "chatNodeControl", outlet(box("new_liaotian", w, h, [
        panel(w, h), ribbon(w, h, "世界频道"),
        {"type": "Scale9Sprite", "file": "images/TanChu/list_bg.png", "insets": [20, 20, 20, 20],
         "preferredSize": [870, 500], "anchor": [0.5, 0], "position": [w / 2, 210]},
        outlet({"type": "Node", "size": [850, 480], "anchor": [0.5, 0], "position": [w / 2, 220]}, "ChatTableView"),
        {"type": "Sprite", "file": "images/TanChu/icon_laba.png", "anchor": [0.5, 0.5], "position": [80, 130]},
        outlet(label("0", 120, 130, 34, BROWN, h="left", anchor=(0, 0.5)), "labelItemNum"),
        {"type": "Scale9Sprite", "file": "images/LieBiao/list_bg_shurujihuo.png", "insets": [20, 20, 20, 20],
         "preferredSize": [600, 90], "anchor": [0.5, 0.5], "position": [500, 130]},
        outlet({"type": "Node", "size": [580, 80], "anchor": [0.5, 0.5], "position": [500, 130]}, "editInput"),
        button("btnSubmit", "发送", 880, 130, 180, 90, "onPressSubmit", size=38),
        label("每条喇叭消耗1个小喇叭，全服玩家可见", w / 2, 50, 26, INK),
        {"type": "ControlButton", "name": "btnClose", "title": "", "background": "images/Common/popup_btn_guanbi.png",
         "preferredSize": [64, 64], "anchor": [0.5, 0.5], "position": [w - 42, h - 42],
         "callback": genlib.callback("onPressClose")},
    ]), "rootNode"))


def water_hole():
    # The chat-bubble widget: the icon with its bubble line, and the
    # conversation panel above it.
    frame_w, frame_h = 640, 540
    panel_node = outlet({"type": "Node", "size": [frame_w, frame_h], "position": [0, 90], "visible": False, "children": [
        outlet({"type": "Scale9Sprite", "file": "images/WaterHole/LiaoTianKuang.png", "insets": [30, 30, 30, 30],
                "preferredSize": [frame_w, frame_h], "anchor": [0, 0], "position": [0, 0]}, "sprite_frame"),
        outlet({"type": "Node", "size": [frame_w - 60, 400], "position": [20, 115]}, "chat_area"),
        outlet({"type": "Sprite", "file": "images/WaterHole/LiaoTianShuRuKuang.png", "anchor": [0, 0.5],
                "position": [20, 60], "scale": [3.8, 1.1]}, "sprite_input"),
        button("btnSend", "发送", frame_w - 90, 60, 140, 70, "onPressSend", size=30),
    ]}, "panel_node")
    message_node = outlet({"type": "Node", "size": [520, 60], "position": [90, 10], "children": [
        outlet({"type": "Scale9Sprite", "file": "images/WaterHole/LiaoTianPaoPao_1.png", "insets": [14, 14, 14, 14],
                "preferredSize": [520, 56], "anchor": [0, 0], "position": [0, 0]}, "sprite_message"),
        outlet(label("", 16, 28, 26, BROWN, h="left", anchor=(0, 0.5)), "txt_message"),
    ]}, "message_node")
    icon = {"type": "ControlButton", "name": "btnIcon", "title": "", "background": "images/WaterHole/LiaoTianTuBiao.png",
            "preferredSize": [80, 80], "anchor": [0.5, 0.5], "position": [40, 40],
            "callback": genlib.callback("onPressIcon")}
    activation = outlet({"type": "Node", "size": [640, 640], "position": [60, 200],
                         "children": [panel_node, message_node, icon]}, "activation_node")
    write("interfaces/WaterHole.ccbi.json", "WaterHole",
          outlet({"type": "Layer", "name": "WaterHole", "size": [1920, 1080], "children": [activation]}, "rootNode"))


def phone_binding():
    w, h = 1000, 680
    get_code = button("btnGetCode", "", 800, 430, 220, 76, "onPressGetNumCode", size=30)
    get_code["children"] = [outlet(label("获取验证码", 110, 38, 30, WHITE), "labelGetCode")]
    form = outlet({"type": "Node", "size": [w, h], "position": [0, 0], "children": [
        outlet(label("", w / 2, 575, 28, INK, dims=(900, 40)), "bindMsg"),
        label("手机号：", 250, 500, 32, BROWN, h="right", anchor=(1, 0.5)),
        place("input1", 470, 500, 420, 72),
        outlet(label("请输入以1开头的11位手机号码", 260, 456, 22, RED, h="left", anchor=(0, 0.5)), "error1"),
        label("验证码：", 250, 400, 32, BROWN, h="right", anchor=(1, 0.5)),
        place("input2", 470, 400, 420, 72),
        label("密码：", 250, 300, 32, BROWN, h="right", anchor=(1, 0.5)),
        place("input3", 470, 300, 420, 72),
        outlet(label("", 260, 256, 22, RED, h="left", anchor=(0, 0.5)), "error2"),
        outlet({"type": "Node", "size": [400, 50], "position": [110, 170], "children": [
            {"type": "ControlButton", "name": "btnNoTipAgain", "title": "", "background": "images/LieBiao/list_bg_shurujihuo.png",
             "preferredSize": [44, 44], "anchor": [0.5, 0.5], "position": [22, 25],
             "callback": genlib.callback("onPressNoTipAgain"),
             "children": [outlet({"type": "Sprite", "file": "images/LieBiao/list_icon_dui.png", "anchor": [0.5, 0.5],
                                  "position": [22, 22], "visible": False}, "spriteNoTipAgain")]},
            label("今日不再提示", 60, 25, 26, INK, h="left", anchor=(0, 0.5))]}, "nodetishi"),
        button("btnConfirm", "立即绑定", w / 2, 100, 320, 96, "onPressConfirm", size=40),
        outlet(label("", w - 60, 40, 24, INK, h="right", anchor=(1, 0.5)), "labelPhone1"),
    ]}, "node1")
    form["children"].insert(6, get_code)
    bound = outlet({"type": "Node", "size": [w, h], "position": [0, 0], "visible": False, "children": [
        label("绑定成功", w / 2, 520, 44, BROWN),
        outlet(label("", w / 2, 400, 28, INK, dims=(860, 120)), "sucMsg"),
        label("绑定手机：", 420, 270, 32, BROWN, h="right", anchor=(1, 0.5)),
        outlet(label("", 430, 270, 34, [200, 90, 20], h="left", anchor=(0, 0.5)), "labelMobile"),
        outlet(label("", w - 60, 40, 24, INK, h="right", anchor=(1, 0.5)), "labelPhone2"),
    ]}, "node2")
    taken = outlet({"type": "Node", "size": [w, h], "position": [0, 0], "visible": False, "children": [
        label("该手机号已绑定过其他账号", w / 2, 400, 40, BROWN),
        label("请换一个手机号，或用该手机号登录", w / 2, 320, 30, INK),
    ]}, "node3")
    write("interfaces/ShouJiBangDing.ccbi.json", "mobileBind", box("ShouJiBangDing", w, h, [
        panel(w, h), ribbon(w, h, "绑定手机"), form, bound, taken,
        {"type": "ControlButton", "name": "btnClose", "title": "", "background": "images/Common/popup_btn_guanbi.png",
         "preferredSize": [64, 64], "anchor": [0.5, 0.5], "position": [w - 42, h - 42],
         "callback": genlib.callback("onPressClose")}]))


if __name__ == "__main__":
    phone_binding()
    water_hole()
    trumpet_chat()
    avatar_chooser()
    item_cell()
    item_info()
    safe_scene()
    personal_scene()
    history_row()
    bind_dialog()
    get_password_dialog()
    operate_progress()
