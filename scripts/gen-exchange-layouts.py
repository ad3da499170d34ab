#!/usr/bin/env python3
"""Writes the layouts of the prize exchange (its goods cell, record row and the
promotion tab's rows) and of the older gift-code, promotion and exchange pages
(res/interfaces/*.ccbi.json). The pages share one look: the teal hall of
scripts/gen-exchange-art.py, tab buttons with a gold marker, dark wells with
cream cards. Run it after changing a layout and commit the JSON it writes."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import INK_RGB as INK, WHITE_RGB as WHITE, outlet

CREAMTXT, GOLDTXT, ORANGE = [246, 234, 208], [255, 216, 106], [220, 90, 40]
write = genlib.write_layout


def label(name, text, x, y, size, color=INK, dims=None, h="center", anchor=(0.5, 0.5), out=False):
    n = {"type": "Label", "name": name, "text": text, "font": "Helvetica", "fontSize": size, "color": color,
         "anchor": list(anchor), "position": [x, y], "hAlign": h, "vAlign": "center"}
    if dims:
        n["dimensions"] = list(dims)
    return outlet(n) if out else n


def button(name, title, x, y, w, h, callback, size=36, look="orange", out=True):
    if look == "tab":
        bg = {"normal": "images/DuiHuan/tab.png", "highlighted": "images/DuiHuan/tab_pressed.png",
              "disabled": "images/DuiHuan/tab_on.png"}
        insets = [30, 30, 30, 30]
    else:
        bg = genlib.orange_background()
        insets = [24, 24, 24, 24]
    n = {"type": "ControlButton", "name": name, "title": title, "font": "Helvetica", "fontSize": size,
         "titleColor": WHITE, "background": bg, "insets": insets, "preferredSize": [w, h], "anchor": [0.5, 0.5],
         "position": [x, y], "callback": genlib.callback(callback)}
    return outlet(n) if out else n


def node(name, x, y, w, h, children=(), visible=True, out=True, anchor=None):
    n = {"type": "Node", "name": name, "position": [x, y], "size": [w, h], "children": list(children)}
    if anchor:
        n["anchor"] = list(anchor)
    if not visible:
        n["visible"] = False
    return outlet(n) if out else n


def well(w, h, name="well", image="images/DuiHuan/panel.png"):
    return {"type": "Scale9Sprite", "name": name, "file": image, "insets": [40, 40, 40, 40],
            "preferredSize": [w, h], "anchor": [0, 0], "position": [0, 0]}


def sprite(name, image, x, y, out=False, anchor=(0.5, 0.5)):
    n = {"type": "Sprite", "name": name, "file": image, "anchor": list(anchor), "position": [x, y]}
    return outlet(n) if out else n


def frame(name, title, tabs, children):
    """A full page: background, back button, title, tab buttons (name, title, x, callback) in the top bar."""
    kids = [outlet({"type": "Sprite", "name": "spriteBg", "file": "images/DuiHuan/duihuan_bg.png",
                    "position": [960, 540], "anchor": [0.5, 0.5]}),
            outlet({"type": "ControlButton", "name": "btnBack", "title": "",
                    "background": {"normal": "images/HuoDong/btn_back.png", "highlighted": "images/HuoDong/btn_back_pressed.png"},
                    "preferredSize": [120, 100], "position": [100, 1005], "anchor": [0.5, 0.5],
                    "callback": genlib.callback("onPressBack")}),
            label("labelPageTitle", title, 330, 1005, 48, GOLDTXT)]
    kids += tabs
    kids += children
    return outlet({"type": "Layer", "name": name, "size": [1920, 1080], "children": kids}, "rootNode")


def award_exchange_scene():
    tabs = [
        node("ticketExchangeNode", 760, 1005, 0, 0, [button("ticketExchangeButton", "奖品兑换", 0, 0, 320, 96,
                                                            "onPressTicketExchangeButton", 40, "tab")]),
        node("codeTuiGuangNode", 1120, 1005, 0, 0, [button("codeTuiGuangButton", "推广有礼", 0, 0, 320, 96,
                                                          "onPressCodeTuiGuangButton", 40, "tab", out=False)]),
        sprite("shopSlider", "images/DuiHuan/tab_slider.png", 760, 944, out=True),
    ]
    # The exchange tab: counts, toggle, grid or records, the gift-code panel.
    counts = [
        sprite("iconVoucher", "images/DuiHuan/icon_voucher.png", 110, 870),
        label("labelVoucher", "话费券：", 160, 870, 34, CREAMTXT, h="left", anchor=(0, 0.5)),
        label("numTicketsText", "0", 300, 870, 38, GOLDTXT, h="left", anchor=(0, 0.5), out=True),
        sprite("iconIngot", "images/DuiHuan/icon_ingot.png", 520, 870),
        label("labelIngot", "元宝：", 570, 870, 34, CREAMTXT, h="left", anchor=(0, 0.5)),
        label("numTicketsText2", "0", 680, 870, 38, GOLDTXT, h="left", anchor=(0, 0.5), out=True),
        button("exchangeRecordButton", "兑换明细", 1170, 870, 260, 80, "onPressExchangeRecordButton", 34),
    ]
    grid = node("ticketExchangeLayer", 60, 40, 1240, 780, [
        well(1240, 780),
        node("ticketExchangeTableViewReference", 52, 20, 1136, 740),
    ])
    header = [label(f"head{i}", t, x, 730, 30, GOLDTXT) for i, (t, x) in
              enumerate((("时间", 239), ("奖品", 469), ("内容", 749), ("状态", 1019)))]
    records = node("exchangeRecordLayer", 60, 40, 1240, 780, [well(1240, 780)] + header + [
        node("exchangeRecordTableViewReference", 109, 20, 1022, 680),
    ], visible=False)
    code = node("codeExchangeLayer", 1340, 40, 520, 860, [
        well(520, 860),
        label("labelCodeTitle", "激活码兑换", 260, 800, 40, GOLDTXT),
        label("labelCodeHint", "输入激活码，领取专属礼包", 260, 740, 26, CREAMTXT),
        node("inputTextReference", 260, 650, 440, 84, anchor=(0.5, 0.5)),
        button("btnExchangeCode", "兑 换", 260, 530, 260, 90, "onPressExchangeButton", 38, out=False),
        label("helpDescriptionTitle", "客服帮助", 260, 420, 32, GOLDTXT, out=True),
        label("helpDescriptionText", "", 260, 260, 26, CREAMTXT, dims=(440, 240), out=True),
    ])
    duihuan = node("duiHuanNode", 0, 0, 1920, 920, counts + [grid, records, code])

    # The promotion tab: the promoter's panels, the bind panel and the bound player's panel.
    own = node("gotoPromote", 60, 640, 1500, 160, [
        well(1500, 160, image="images/DuiHuan/card.png"),
        label("labelOwnCode", "我的推广码：", 60, 104, 36, INK, h="left", anchor=(0, 0.5)),
        label("promoteLable", "", 300, 104, 48, ORANGE, h="left", anchor=(0, 0.5), out=True),
        label("labelOwnHint", "把推广码告诉好友，好友绑定后一起游戏，您可领取推广奖励", 60, 44, 26, INK, h="left",
              anchor=(0, 0.5)),
    ], visible=False)
    partner_head = [label(f"phead{i}", t, x, 545, 30, GOLDTXT) for i, (t, x) in
                    enumerate((("等级", 270), ("昵称", 540), ("赢取", 880), ("奖励时间", 1220)))]
    partners = node("mypartner", 60, 40, 1500, 585, [well(1500, 585)] + partner_head + [
        node("partnertabView", 30, 20, 1440, 495)], visible=False)
    history_head = [label(f"rhead{i}", t, x, 545, 30, GOLDTXT) for i, (t, x) in enumerate((("时间", 430), ("奖励", 1030)))]
    history = node("myrecord", 60, 40, 1500, 585, [well(1500, 585)] + history_head + [
        node("recordtabview", 30, 20, 1440, 495)], visible=False)
    promoter = node("promoterNode", 0, 0, 1920, 920, [
        button("promoteButton", "我的推广", 200, 862, 260, 76, "onPressPromote", 34, "tab"),
        # The binding sub-tab, and the buttons that bring the own-code and partner panels up.
        button("bindingButton", "绑定推广码", 480, 862, 260, 76, "onPressBinding", 34, "tab", out=False),
        button("ownCodeButton", "推广码", 820, 862, 220, 70, "onPressProm", 30, out=False),
        button("partnerButton", "我的伙伴", 1060, 862, 220, 70, "onPressPartner", 30, out=False),
        dict(sprite("tuiguangSlider", "images/DuiHuan/tab_slider.png", 200, 814, out=True), scale=[0.8, 0.6]),
        own, partners, history,
    ])
    award = node("myOwnInfoNode", 1858, 240, 240, 420, [
        well(240, 420, image="images/DuiHuan/card.png"),
        label("labelAwardTitle", "待领奖励", 120, 370, 32, INK),
        label("awardLabel", "0", 120, 290, 44, ORANGE, out=True),
        label("labelAwardUnit", "金币", 120, 230, 28, INK),
        button("getAwardBut", "领 取", 120, 90, 190, 84, "onPressGotoAward", 34),
    ], anchor=(1, 0), visible=False)
    common = node("tuiGuangCommonNode", 0, 0, 1920, 920, [
        button("tuiGuangRecord", "历史记录>>>", 1410, 862, 300, 76, "onPressRecord", 32),
        award,
    ])
    common["children"][0]["visible"] = False  # shown once the own code is there
    binding = node("bindingNode", 360, 200, 1200, 600, [
        well(1200, 600, image="images/DuiHuan/card.png"),
        label("labelBindTitle", "绑定好友的推广码", 600, 520, 44, INK),
        label("labelBindHint", "输入邀请您的好友的推广码，绑定后一起游戏领奖励", 600, 440, 28, INK),
        node("inputBox", 600, 320, 640, 96, anchor=(0.5, 0.5)),
        button("btnToSet", "绑 定", 600, 150, 280, 96, "onPressCdkGet", 40),
    ], visible=False)
    begin = node("gameBeginNode", 360, 200, 1200, 600, [
        well(1200, 600, image="images/DuiHuan/card.png"),
        label("textLable", "", 600, 380, 40, INK, dims=(1000, 220), out=True),
        button("btnBeginGame", "开始游戏", 600, 150, 320, 100, "onPressBeginGame", 42),
    ], visible=False)
    tuiguang = node("tuiGuangNode", 0, 0, 1920, 920, [promoter, common, binding, begin], visible=False)

    write("interfaces/AwardExchangeScene.ccbi.json", "AwardExchangeSceneController",
          frame("AwardExchangeScene", "兑换中心", tabs, [duihuan, tuiguang]))


def goods_cell():
    write("interfaces/DuiHuanDaoJu.ccbi.json", "DuiHuanDaoJu", {"type": "Node", "name": "DuiHuanDaoJu", "size": [568, 400], "children": [
        {"type": "Scale9Sprite", "name": "card", "file": "images/DuiHuan/card.png", "insets": [40, 40, 40, 40],
         "preferredSize": [540, 380], "anchor": [0, 0], "position": [14, 10]},
        label("typeDescriptionText0", "", 284, 358, 34, INK, out=True),
        node("iconReference0", 284, 250, 140, 140, [dict(sprite("goodsDefault", "images/DuiHuan/goods_default.png", 70, 70),
                                                         scale=[0.7, 0.7])], anchor=(0.5, 0.5)),
        label("requirementText0", "", 284, 145, 32, ORANGE, out=True),
        label("numberText0", "", 284, 108, 26, INK, out=True),
        button("exchangeButton0", "兑 换", 284, 52, 220, 72, "onPressExchangeButton0", 32),
    ]})


def record_row():
    write("interfaces/ExchangeRecordItem.ccbi.json", "ExchangeRecordItem", {"type": "Node", "name": "ExchangeRecordItem", "size": [1022, 104], "children": [
        {"type": "Scale9Sprite", "name": "rowBg", "file": "images/DuiHuan/row.png", "insets": [30, 30, 30, 30],
         "preferredSize": [1022, 96], "anchor": [0, 0], "position": [0, 4]},
        label("timeText", "", 130, 52, 24, INK, dims=(230, 90), out=True),
        label("typeText", "", 360, 52, 26, INK, dims=(220, 90), out=True),
        label("contentText", "", 640, 52, 24, INK, dims=(320, 96), out=True),
        label("statusText", "", 910, 52, 26, ORANGE, dims=(200, 90), out=True),
    ]})


def promotion_rows(width=1440):
    write("interfaces/tuiguanghuobanLieBiao.ccbi.json", "tuiguanghuobanLieBiao", {"type": "Node", "name": "tuiguanghuobanLieBiao", "size": [width, 113], "children": [
        {"type": "Scale9Sprite", "name": "rowBg", "file": "images/DuiHuan/row.png", "insets": [30, 30, 30, 30],
         "preferredSize": [width, 105], "anchor": [0, 0], "position": [0, 4]},
        node("headImage", 70, 56, 90, 90, [sprite("faceDefault", "images/DuiHuan/face_default.png", 45, 45)], anchor=(0.5, 0.5)),
        label("level", "", 240, 56, 30, INK, out=True),
        label("nickname", "", 510, 56, 30, INK, dims=(300, 90), out=True),
        label("winnum", "", 850, 56, 30, ORANGE, out=True),
        label("awardtime", "", 1190, 56, 26, INK, dims=(360, 90), out=True),
    ]})
    write("interfaces/tuiguangjiluLiebiao.ccbi.json", "tuiguangjiluLiebiao", {"type": "Node", "name": "tuiguangjiluLiebiao", "size": [width, 113], "children": [
        {"type": "Scale9Sprite", "name": "rowBg", "file": "images/DuiHuan/row.png", "insets": [30, 30, 30, 30],
         "preferredSize": [width, 105], "anchor": [0, 0], "position": [0, 4]},
        label("recordtime", "", 400, 56, 28, INK, out=True),
        label("recordcontent", "", 1000, 56, 30, ORANGE, out=True),
    ]})


def jihuoma():
    write("interfaces/JiHuoMa.ccbi.json", "activityCodeControll", frame("JiHuoMa", "激活码", [], [
        node("panel", 460, 160, 1000, 700, [
            well(1000, 700, image="images/DuiHuan/card.png"),
            label("labelStringTitle", "温馨提示", 500, 620, 40, INK, out=True),
            label("labelStringMsg", "  激活码可在官方活动中获得，每个激活码只能使用一次。  ", 500, 520, 30, INK, dims=(860, 120),
                  out=True),
            node("inputBox", 500, 360, 440, 84, anchor=(0.5, 0.5)),
            button("btnCdkGet", "领 取", 500, 160, 300, 100, "onPressCdkGet", 42, out=False),
        ], out=False),
    ]))


def tuiguang():
    tabs = [button("promoteButton", "我的推广", 760, 1005, 320, 96, "onPressPromote", 40, "tab"),
            button("bindingButton", "绑定伙伴", 1120, 1005, 320, 96, "onPressBinding", 40, "tab"),
            sprite("tuiguangSlider", "images/DuiHuan/tab_slider.png", 760, 944, out=True)]
    side = [button("promote", "推广码", 200, 760, 260, 90, "onPressProm", 34, "tab"),
            button("partner", "我的伙伴", 200, 620, 260, 90, "onPressPartner", 34, "tab"),
            button("record", "奖励记录", 200, 480, 260, 90, "onPressRecord", 34, "tab"),
            {"type": "Sprite", "name": "slider", "file": "images/DuiHuan/tab_slider.png", "anchor": [0.5, 0.5],
             "position": [60, 760], "rotation": 90, "scale": [0.3, 1], "outlet": {"name": "slider", "target": "owner"}}]
    own = node("gotoPromote", 380, 240, 1200, 620, [
        well(1200, 620, image="images/DuiHuan/card.png"),
        label("labelOwnCode", "我的推广码", 600, 520, 40, INK),
        label("promoteLable", "", 600, 400, 64, ORANGE, out=True),
        label("labelOwnHint", "把推广码告诉好友，好友绑定后您可领取推广奖励", 600, 280, 30, INK),
        button("btnGotoPromote", "邀请好友", 600, 130, 300, 96, "onPressGotoPromote", 38),
    ])
    partners = node("mypartner", 380, 240, 1200, 620, [well(1200, 620),
                                                      node("partnertabView", 30, 20, 1140, 580)], visible=False)
    history = node("myrecord", 380, 240, 1200, 620, [well(1200, 620), node("recordtabview", 30, 20, 1140, 580)],
                   visible=False)
    award = node("myOwnInfoNode", 380, 60, 1200, 150, [
        well(1200, 150, image="images/DuiHuan/card.png"),
        label("labelAwardTitle", "待领奖励：", 80, 75, 34, INK, h="left", anchor=(0, 0.5)),
        label("awardLabel", "0", 280, 75, 40, ORANGE, h="left", anchor=(0, 0.5), out=True),
        button("getAwardBut", "领 取", 1020, 75, 220, 84, "onPressGotoAward", 34),
    ], visible=False)
    promoter = node("promoterNode", 0, 0, 1920, 920, side + [own, partners, history, award])
    binding = node("bindingNode", 360, 200, 1200, 600, [
        well(1200, 600, image="images/DuiHuan/card.png"),
        label("labelBindTitle", "绑定好友的推广码", 600, 520, 44, INK),
        node("inputBox", 600, 340, 640, 96, anchor=(0.5, 0.5)),
        button("btnToSet", "绑 定", 600, 150, 280, 96, "onPressCdkGet", 40),
    ], visible=False)
    begin = node("gameBeginNode", 360, 200, 1200, 600, [
        well(1200, 600, image="images/DuiHuan/card.png"),
        label("textLable", "", 600, 380, 40, INK, dims=(1000, 220), out=True),
        button("btnBeginGame", "开始游戏", 600, 150, 320, 100, "onPressBeginGame", 42, out=False),
    ], visible=False)
    write("interfaces/Tuiguang.ccbi.json", "promoteControll", frame("Tuiguang", "推广有礼", tabs, [promoter, binding, begin]))


def duihuan():
    tabs = [button("proertyItem", "道具", 640, 1005, 280, 96, "onPressProerty", 40, "tab"),
            button("cardItem", "话费卡", 960, 1005, 280, 96, "onPressCard", 40, "tab"),
            button("recordItem", "兑换记录", 1280, 1005, 280, 96, "onPressRecord", 40, "tab"),
            sprite("exchangeSlider", "images/DuiHuan/tab_slider.png", 960, 944, out=True)]
    write("interfaces/DuiHuan.ccbi.json", "exChangeControll", frame("DuiHuan", "元宝兑换", tabs, [
        node("listWell", 372, 40, 1176, 860, [well(1176, 860)], out=False),
        node("tabViewLayer", 392, 60, 1136, 820),
    ]))
    write("interfaces/DuiHuanChongZhiKa.ccbi.json", "DuiHuanChongZhiKa", {"type": "Node", "name": "DuiHuanChongZhiKa", "size": [1136, 113], "children": [
        {"type": "Scale9Sprite", "name": "rowBg", "file": "images/DuiHuan/row.png", "insets": [30, 30, 30, 30],
         "preferredSize": [1136, 105], "anchor": [0, 0], "position": [0, 4]},
        node("spriteItemIcon", 70, 56, 90, 90, [dict(sprite("cardDefault", "images/DuiHuan/goods_default.png", 45, 45),
                                                      scale=[0.45, 0.45])], anchor=(0.5, 0.5)),
        label("labelItemName", "", 150, 72, 32, INK, h="left", anchor=(0, 0.5), out=True),
        label("labelItemDesc", "", 150, 32, 26, ORANGE, h="left", anchor=(0, 0.5), out=True),
        button("btnExchange", "兑 换", 1010, 56, 200, 80, "onPressExchange", 32),
    ]})
    write("interfaces/DuiHuanJiLu.ccbi.json", "DuiHuanJiLu", {"type": "Node", "name": "DuiHuanJiLu", "size": [1136, 113], "children": [
        {"type": "Scale9Sprite", "name": "rowBg", "file": "images/DuiHuan/row.png", "insets": [30, 30, 30, 30],
         "preferredSize": [1136, 105], "anchor": [0, 0], "position": [0, 4]},
        node("spriteItemIcon", 70, 56, 90, 90, [dict(sprite("recordIcon", "images/DuiHuan/icon_voucher.png", 45, 45))],
             anchor=(0.5, 0.5)),
        label("labelItemOrder", "", 150, 72, 28, INK, h="left", anchor=(0, 0.5), out=True),
        label("labelItemDate", "", 150, 32, 26, INK, h="left", anchor=(0, 0.5), out=True),
        label("labelItemDesc", "", 620, 56, 28, INK, out=True),
        label("labelItemSuc", "兑换成功", 1010, 56, 30, [40, 140, 60], out=True),
        label("labelItemErr", "兑换失败", 1010, 56, 30, [200, 40, 30], out=True),
    ]})


if __name__ == "__main__":
    jihuoma()
    tuiguang()
    duihuan()
    award_exchange_scene()
    goods_cell()
    record_row()
    promotion_rows()
