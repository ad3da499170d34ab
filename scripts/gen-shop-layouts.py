#!/usr/bin/env python3
"""Writes the shop's layouts under res/interfaces/: the shop page ShangDianNew with its
pack cell ShangDianDaoJu, charge-record cell ShangDianJiLu, pay-method pad DaoJuZhiFu, VIP
level tab VipTab and privilege cell VipGongNeng, and the two pay-method choosers
ZhiFuXuanZe and DaoJuZhiFuXuanZe. Edit this script, not the files; run it after a change
and commit the layouts with it:  scripts/gen-shop-layouts.py"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import INK_RGB as INK, WHITE_RGB as WHITE

CREAM, GOLD = [255, 244, 214], [255, 214, 110]
GREEN, RED, GREY = [40, 150, 60], [200, 40, 40], [150, 130, 110]
ORANGE_BG = genlib.orange_background()


def node(kind="Node", name=None, pos=(0, 0), outlet=None, children=None, **keys):
    n = {"type": kind}
    if name:
        n["name"] = name
    n["position"] = list(pos)
    n.update(keys)
    if outlet:
        n["outlet"] = {"name": outlet, "target": "owner"}
        n.setdefault("name", outlet)
    if children:
        n["children"] = children
    return n


def label(text, size, pos, color=INK, anchor=(0.5, 0.5), outlet=None, h="center", **keys):
    return node("Label", pos=pos, outlet=outlet, text=text, font="Helvetica", fontSize=size, color=color,
                anchor=list(anchor), hAlign=h, vAlign="center", **keys)


def sprite(file, pos, outlet=None, anchor=(0.5, 0.5), **keys):
    return node("Sprite", pos=pos, outlet=outlet, file=file, anchor=list(anchor), **keys)


def panel(file, size, pos, insets=40, outlet=None, anchor=(0.5, 0.5), **keys):
    return node("Scale9Sprite", pos=pos, outlet=outlet, file=file, insets=[insets] * 4, preferredSize=list(size),
                anchor=list(anchor), **keys)


def button(callback, pos, size, title="", background=None, font_size=34, outlet=None, insets=24, zoom=True, **keys):
    b = node("ControlButton", pos=pos, outlet=outlet, title=title, font="Helvetica", fontSize=font_size,
             titleColor=WHITE, background=background or ORANGE_BG, insets=[insets] * 4, preferredSize=list(size),
             anchor=[0.5, 0.5], zoomOnTouchDown=zoom, **keys)
    b["callback"] = genlib.callback(callback)
    b.setdefault("name", callback)
    return b


def write(name, root):
    genlib.write_layout(f"interfaces/{name}.ccbi.json", None, root)


SHOP = "images/ShangCheng/"


def shop_page():
    tabs = []
    for i, (cb, outlet, title) in enumerate([("onPressCoin", "coinItem", "金币"), ("onPressProerty", "proertyItem", "道具"),
                                             ("onPressVip", "vipItem", "VIP特权"),
                                             ("onPressChargeRecord", "chargeRecordItem", "充值记录")]):
        y = 800 - 140 * i
        tabs.append(sprite(SHOP + "shop_tab.png", (170, y), z=0))
        tabs.append(button(cb, (170, y), (240, 110), title, {"normal": "images/null.png"}, 38, outlet, insets=2,
                           zoom=False, z=2))
    list_area = node("Node", pos=(330, 60), outlet="liBiaoNode", children=[
        node("Layer", pos=(0, 120), outlet="tabViewLayer", size=[1540, 740]),
        node("Layer", pos=(0, 120), outlet="tabViewLayer2", size=[1540, 740], visible=False),
        node("Node", pos=(0, 0), outlet="layerZhiFu", size=[1540, 110], children=[
            panel(SHOP + "shop_bar.png", (1540, 100), (770, 55), 30),
            label("当前支付方式：", 32, (40, 55), anchor=(0, 0.5), h="left"),
            sprite("images/ZhiFu/IAPAlipay.png", (380, 55), "spriteItem", scale=0.9),
            node("Node", outlet="nodeSelectZhiFu", children=[
                button("onPressSelectPayType", (680, 55), (280, 76), "更换支付方式", font_size=30,
                       outlet="buttonSelt")]),
            label("", 28, (1500, 55), INK, (1, 0.5), "labelText", h="right"),
        ]),
        label("", 30, (770, 55), INK, outlet="labelText2"),
    ])
    tab_bar = [button("onPressLeft", (70, 505), (80, 120), "", {"normal": SHOP + "vip_arrow_left.png"}, insets=2),
               button("onPressRight", (1470, 505), (80, 120), "", {"normal": SHOP + "vip_arrow_right.png"}, insets=2),
               # The level strip's window shows seven whole tabs (170 wide, 180 apart) of either
               # half: its edges fall in the gaps, so no sliver of a neighbour tab shows.
               node("ClippingNode", pos=(160, 440), size=[1260, 130], children=[
                   node("Node", pos=(-30, 0), outlet="viptabBode", size=[1280, 130])])]
    vip_area = node("Node", pos=(330, 60), outlet="vipNode", visible=False, children=[
        panel(SHOP + "shop_bar.png", (1540, 170), (770, 680), 30, outlet="spriteVipDi"),
        label("VIP进度", 34, (60, 710), anchor=(0, 0.5), h="left"),
        sprite(SHOP + "vip_bar_bg.png", (460, 710)),
        sprite(SHOP + "vip_bar.png", (460 - 211.5, 710), "vipSpriteRate", anchor=(0, 0.5)),
        label("0%", 24, (460, 710), WHITE, outlet="vipRate"),
        label("VIP", 34, (720, 710), anchor=(0, 0.5), h="left"),
        label("1", 34, (790, 710), INK, (0, 0.5), "vip2", h="left"),
        label("", 30, (60, 640), INK, (0, 0.5), "labelVipMoneyDesc", h="left"),
        button("onPressBuyVip", (1380, 680), (260, 90), "充值升级", font_size=34),
        *tab_bar,
        label("VIP1 特权", 40, (640, 385), INK, outlet="vip1"),
        label("（当前等级）", 28, (880, 385), GREY, (0, 0.5), "labelVipTip", h="left"),
        node("Node", pos=(0, 265), outlet="nodePosion1"),
        node("Node", pos=(0, 95), outlet="nodePosion2"),
        node("Node", pos=(130, 0), outlet="vipmiaoshuNode"),
        node("Node", pos=(1420, 260), outlet="nodeLiBao"),
    ])
    root = node("Layer", "ShangDianNew", size=[1920, 1080], children=[
        sprite(SHOP + "shop_bg.png", (960, 540), "spriteBg"),
        panel(SHOP + "shop_panel.png", (1880, 900), (960, 475), 40, outlet="spriteBg2"),
        sprite(SHOP + "shop_top.png", (960, 1010)),
        label("商城", 60, (960, 1010), WHITE),
        button("onPressBack", (90, 1010), (110, 90), "", {"normal": SHOP + "shop_btn_back.png"}, insets=2),
        panel(SHOP + "shop_coin_di.png", (440, 72), (1460, 1010), 30, outlet="coinDi"),
        sprite("images/TanChu/icon_coin.png", (1280, 1010), "spriteGold"),
        node("Node", pos=(1330, 1010), outlet="nodeMoneyNumber"),
        button("onPressKeFu", (1810, 1010), (110, 90), "", {"normal": SHOP + "shop_btn_kefu.png"}, insets=2,
               outlet="kefuItem"),
        sprite(SHOP + "shop_tab_on.png", (170, 800), "shopSlider", z=1),
        *tabs,
        list_area,
        vip_area,
    ])
    write("ShangDianNew", root)


def pack_cell():
    root = node("Node", "ShangDianDaoJu", size=[470, 370], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_cell.png", (470, 370), (235, 185), 40, outlet="btnBuy"),
        label("", 34, (235, 340), INK, outlet="labelItemName"),
        sprite(SHOP + "pack_default.png", (235, 250), "spriteItem"),
        label("", 24, (235, 140), INK, outlet="labelItemDesc", dimensions=[440, 84]),
        button("onPressBuy", (235, 62), (240, 66), "", outlet="btnBuy1"),
        label("", 32, (235, 62), WHITE, outlet="labelItemPrice", z=3),
        label("", 18, (235, 16), GREY, outlet="labelPhone"),
        node("Node", pos=(62, 312), outlet="nodeshuangbei", z=4),
    ])
    write("ShangDianDaoJu", root)


def record_cell():
    root = node("Node", "ShangDianJiLu", size=[1500, 120], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_bar.png", (1500, 112), (750, 60), 30),
        sprite(SHOP + "pack_default.png", (70, 60), "spriteimg", scale=0.6),
        label("", 24, (150, 82), GREY, (0, 0.5), "labelorder", h="left"),
        label("", 30, (150, 38), INK, (0, 0.5), "labeldesc", h="left"),
        label("", 26, (1000, 60), INK, (0, 0.5), "labelday", h="left"),
        label("成功", 32, (1400, 60), GREEN, outlet="labelsuc"),
        label("失败", 32, (1400, 60), RED, outlet="labelerr", visible=False),
    ])
    write("ShangDianJiLu", root)


def pay_pad():
    root = node("Node", "DaoJuZhiFu", size=[720, 210], children=[
        panel(SHOP + "shop_panel.png", (720, 210), (360, 105), 40, outlet="spritePaypad"),
    ])
    write("DaoJuZhiFu", root)


def vip_tab():
    root = node("Node", "VipTab", size=[170, 120], anchor=[0.5, 0.5], children=[
        sprite(SHOP + "vip_tab_on.png", (85, 60), "selectedNode", visible=False, z=3),
        button("onPressvipSelect", (85, 60), (160, 100), "VIP", {"normal": SHOP + "vip_tab.png"}, 34, "btnvipcheck",
               insets=2, zoom=False),
        label("VIP", 30, (85, 60), WHITE, outlet="labelVip", visible=False),
    ])
    write("VipTab", root)


def vip_privilege():
    root = node("Node", "VipGongNeng", size=[200, 170], anchor=[0.5, 0.5], children=[
        sprite("images/VIP/vipicon1.png", (100, 100), "spriteVipicon"),
        label("", 26, (100, 18), INK, outlet="labelVIpDesc"),
    ])
    write("VipGongNeng", root)


def chooser(name, with_icon):
    children = [
        panel("images/TanChu/panel_bg.png", (900, 780), (0, 0), 40),
        label("选择支付方式", 44, (0, 340), INK),
        button("onPressClose", (405, 345), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        node("Node", pos=(0, 130 if with_icon else 190), outlet="nodeItems"),
    ]
    if with_icon:
        children += [label("当前选择：", 30, (-40, 255), INK, (1, 0.5), h="right"),
                     sprite("images/ZhiFu/zhifufangshi_shoujiduanxin.png", (80, 255), "spriteItem")]
        children.append(button("onPressSelectPayType", (0, -320), (260, 84), "确定"))
    write(name, node("Node", name, children=children))


def shortage():
    def card(outlet, image, text):
        return node("Node", pos=(0, -10), outlet=outlet, visible=False, children=[
            sprite(image, (0, 0)), label(text, 26, (0, -75), INK)])
    children = [
        panel("images/TanChu/panel_bg.png", (900, 640), (0, 0), 40),
        button("onPressClose", (405, 275), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        node("Node", outlet="nodeBuZhu", children=[
            label("金币不足", 44, (0, 250), INK),
            sprite("images/TanChu/icon_coin.png", (0, 172)),
            label("您的金币不足以进入该场次，去低倍场继续游戏，或充值金币", 28, (0, 100), INK, dimensions=[760, 80]),
            button("onPressDiBeiChang", (-200, -250), (300, 90), "去低倍场", outlet="btnDiBeiChang", font_size=32),
            button("onPressLingQu", (200, -250), (300, 90), "去充值", outlet="btnBuZhuLingQu", font_size=32)]),
        node("Node", outlet="nodePoChan", children=[
            label("破产补助", 44, (0, 250), INK),
            sprite("images/TanChu/icon_coin.png", (0, 172)),
            label("您的金币已经不多了，领取今天的救济金继续游戏吧", 28, (0, 100), INK, dimensions=[760, 80]),
            button("onPressLingQu", (0, -250), (300, 90), "领取救济金", outlet="btnPoChanLingQu", font_size=32)]),
        card("nodeZhouKa", "images/VIP/vip_zhouka.png", "周卡每日领金币，超值"),
        card("nodeYueKa", "images/VIP/vip_yueka.png", "月卡每日领金币，超值"),
        button("onPressMaShangLingQu", (0, -160), (300, 84), "领取周卡", outlet="btnMaShangLingQu", font_size=32),
    ]
    write("YouXiBiBuZhu", node("Node", "YouXiBiBuZhu", children=children))


def saled():
    buy = lambda cb, outlet=None: button(cb, (0, -235), (320, 96), "立即购买", outlet=outlet, font_size=38)
    children = [
        panel("images/TanChu/panel_bg.png", (900, 660), (0, 0), 40),
        button("onPressClose", (405, 285), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        node("Node", outlet="node1", children=[
            label("快捷充值", 44, (0, 262), INK, outlet="labeltitle"),
            sprite(SHOP + "pack_default.png", (-250, 130), "sprite1"),
            label("", 40, (-140, 150), [200, 70, 20], (0, 0.5), "labelmoney1", h="left"),
            label("", 26, (-140, 95), INK, (0, 0.5), "labelmsg1", h="left", visible=False),
            label("(每日限购一次)", 26, (-140, 95), GREY, (0, 0.5), "nodetishi", h="left", visible=False),
            node("Node", pos=(0, -45), outlet="nodedaoju"),
            buy("onPress1", "btnHuoQuLiBao"),
            node("Node", outlet="nodeShenHe", visible=False, children=[buy("onPressConfirm")]),
        ]),
        node("Node", outlet="node2", visible=False, children=[
            label("快速充值", 44, (0, 262), INK, outlet="spriteTitle"),
            sprite(SHOP + "pack_default.png", (-220, 60), "sprite2"),
            label("", 32, (-110, 95), INK, (0, 0.5), "labeldec2", h="left"),
            label("", 44, (-110, 30), [200, 70, 20], (0, 0.5), "labelprice2", h="left"),
            buy("onPress2"),
        ]),
        label("", 20, (0, -305), GREY, outlet="labelphone"),
    ]
    write("ShouChong", node("Node", "ShouChong", children=children))
    # The cards stand 150 points apart at 1.3 scale: each, with its text, stays within 115.
    write("DaoJuKa", node("Node", "DaoJuKa", size=[110, 130], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_cell.png", (96, 96), (55, 78), 30),
        sprite("images/DaoJu/daoju0.png", (55, 78), "spriteimg"),
        label("", 14, (55, 12), INK, outlet="labelitem"),
    ]))


def recharge_reward():
    children = [
        panel("images/TanChu/panel_bg.png", (900, 600), (0, 0), 40),
        button("onPressClose", (405, 255), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        label("", 40, (0, 240), INK, outlet="labelTitle"),
        label("", 28, (-380, 160), INK, (0, 0.5), "labelAwardDesc", h="left"),
        node("Node", pos=(0, 40), outlet="nodeDaoju"),
        label("", 28, (0, -100), [200, 70, 20], outlet="labelContent"),
        label("", 26, (0, -150), INK, outlet="labelTishi", dimensions=[800, 40]),
        button("onPressAward", (0, -230), (300, 90), "领取奖励", outlet="btnConfirm", font_size=34),
        node("Node", pos=(0, -230), outlet="nodeBtn", visible=False),
        sprite("images/DaTing/zhifufangshi_xuanzhong.png", (330, 230), "gouBackSprite", visible=False, scale=1.4),
        sprite("images/DaTing/zhifufangshi_xuanzhong.png", (330, 230), "gouSprite", visible=False),
    ]
    write("ChongZhiJiangLi", node("Node", "ChongZhiJiangLi", children=children))
    write("ChongZhiJiangLiNode", node("Node", "ChongZhiJiangLiNode", size=[140, 170], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_cell.png", (130, 130), (70, 100), 30),
        sprite("images/DaoJu/daoju0.png", (70, 105), "daoJuSprite"),
        label("", 16, (70, 52), INK, outlet="labelDaoJu"),
        label("", 20, (70, 14), [200, 70, 20], outlet="labelNum"),
    ]))


def goods_list():
    children = [
        panel("images/TanChu/panel_bg.png", (1100, 760), (0, 0), 40),
        button("onPressClose", (505, 335), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        label("充值商品", 44, (0, 325), INK),
        label("", 30, (0, 262), [200, 70, 20], outlet="lableTishi"),
        node("Layer", pos=(-500, -350), outlet="tabViewLayer", size=[1000, 570]),
    ]
    write("ChongZhiShangPin", node("Node", "ChongZhiShangPin", children=children))
    write("ChongZhiShangPinNode", node("Node", "ChongZhiShangPinNode", size=[980, 120], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_bar.png", (980, 112), (490, 60), 30),
        sprite(SHOP + "pack_default.png", (70, 60), "spriteImg", scale=0.7),
        label("", 32, (150, 80), INK, (0, 0.5), "labelName", h="left"),
        label("", 24, (150, 36), GREY, (0, 0.5), "labelDesc", h="left"),
        button("onPressChongZhi", (860, 60), (200, 76), "充值", outlet="btnBuy", font_size=32),
    ]))


def mini_game_money():
    children = [
        panel("images/TanChu/panel_bg.png", (1080, 520), (0, 0), 40),
        button("onPressClose", (495, 215), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        label("游戏币充值", 44, (0, 205), INK),
        node("ScrollView", pos=(-500, -220), outlet="scrollShopItem", viewSize=[1000, 360], size=[1000, 310],
             direction="horizontal", bounces=False, container={"type": "Node", "outlet": {"name": "fuzuView",
                                                                                         "target": "owner"},
                                                                "name": "fuzuView", "size": [1000, 310]}),
    ]
    write("ChongZhiYouxibi", node("Node", "ChongZhiYouxibi", children=children))
    write("ChongZhiYouxibi1", node("Node", "ChongZhiYouxibi1", size=[220, 300], anchor=[0.5, 0.5], children=[
        panel(SHOP + "shop_cell.png", (220, 300), (110, 150), 40),
        label("", 28, (110, 268), INK, outlet="labeItemTitle"),
        sprite(SHOP + "pack_default.png", (110, 185)),
        label("", 24, (110, 112), [200, 70, 20], outlet="labelItemDesc"),
        panel(SHOP + "shop_coin_di.png", (200, 44), (110, 74), 20, outlet="spriteGiftBg"),
        sprite("images/ErJi/ShangCheng/shangcheng_zeng.png", (22, 74), "spriteGiftIcon", scale=0.45),
        node("Node", pos=(110, 66), outlet="nodeGiftDesc"),
        button("onPressConfirm", (110, 28), (170, 52), "", outlet="btnConfirm", font_size=28),
    ]))


def standing_offers():
    close = lambda x, y: button("onPressClose", (x, y), (40, 40), "", {"normal": "images/Common/popup_btn_guanbi.png"},
                                insets=2)
    L = "images/ShouChongLiBao/"
    write("ShouChongLiBao", node("Node", "ShouChongLiBao", children=[
        panel("images/TanChu/panel_bg.png", (580, 410), (0, 0), 40),
        label("超值礼包", 26, (0, 180), INK),
        close(262, 178),
        sprite(L + "libao_bg_shouchong1.png", (-140, 5), "spriteShouChongBg"),
        sprite(L + "libao_bg_yueka20.png", (140, 5), "spriteYueKaBg"),
        sprite(L + "libao_yueka.png", (140, 140), "spriteTitleCard", z=2),
        button("onPressBuyShouChong", (-140, -150), (170, 46), "立即购买", font_size=20, outlet="btnBuyShouChong",
               insets=16),
        button("onPressBuyYueKa", (140, -150), (170, 46), "立即购买", font_size=20, outlet="btnBuyYueKa", insets=16),
    ]))
    write("OnceLiBao", node("Node", "OnceLiBao", children=[
        panel("images/TanChu/panel_bg.png", (360, 380), (0, 0), 40),
        close(152, 162),
        sprite(L + "shouchong_2_bg.png", (0, 10), "spriteShouChongBg"),
        button("onPressBuyShouChong", (0, -150), (170, 46), "立即购买", font_size=20, outlet="btnBuyShouChong",
               insets=16),
    ]))
    write("YueKa", node("Node", "YueKa", children=[
        panel("images/TanChu/panel_bg.png", (820, 620), (0, 0), 40),
        close(375, 275),
        sprite("images/TanChu/cm_light.png", (0, 40), "spriteLight1"),
        sprite("images/TanChu/cm_light.png", (0, 40), "spriteLight2"),
        sprite("images/TanChu/cm_yueka20.png", (0, 40), "spriteBg"),
        button("onPressBuy", (0, -225), (300, 90), "立即购买", outlet="btnBuy", font_size=38),
    ]))


def coin_pack_list():
    children = [
        panel("images/TanChu/panel_bg.png", (1040, 620), (0, 0), 40),
        button("onPressClose", (475, 265), (64, 64), "", {"normal": "images/Common/popup_btn_guanbi.png"}, insets=2),
        label("金币商城", 44, (0, 258), INK, outlet="sprite_shangcheng"),
        label("金币不足", 44, (0, 258), INK, outlet="new_sprite_shangcheng", visible=False),
        label("多买多送，超值优惠", 28, (0, 205), GREY, outlet="sprite_nomoney_tip"),
        label("您的金币不足，充值后继续游戏", 28, (0, 205), [200, 70, 20], outlet="new_sprite_nomoney_tip", visible=False),
        node("Node", outlet="node1", children=[
            node("ScrollView", pos=(-460, -250), outlet="awardList", viewSize=[920, 340], size=[920, 340],
                 direction="horizontal"),
        ]),
        node("Node", outlet="node2", visible=False, children=[
            label("首充特惠", 40, (0, 140), [200, 70, 20]),
            label("", 44, (-150, 80), [200, 70, 20], (1, 0.5), "labelPrice", h="right"),
            label("元", 30, (-140, 80), INK, (0, 0.5), h="left"),
            label("", 44, (160, 80), [200, 70, 20], (1, 0.5), "labelMultiple", h="right"),
            label("倍金币", 30, (170, 80), INK, (0, 0.5), h="left"),
            node("Node", pos=(-230, -60), outlet="awardIcon1", size=[100, 100], anchor=[0.5, 0.5]),
            node("Node", pos=(130, -60), outlet="awardIcon2", size=[100, 100], anchor=[0.5, 0.5]),
            label("", 28, (-110, -60), INK, (0, 0.5), "labelAward1", h="left"),
            label("", 28, (250, -60), INK, (0, 0.5), "labelAward2", h="left"),
            button("onPress2", (0, -200), (300, 90), "立即购买", font_size=36),
        ]),
        label("", 20, (0, -285), GREY, outlet="labelphone1"),
    ]
    write("ShouChongMoney", node("Node", "ShouChongMoney", children=children))
    write("ShouChongItem", node("Node", "ShouChongItem", size=[200, 300], children=[
        panel(SHOP + "shop_cell.png", (200, 300), (100, 150), 40),
        sprite(SHOP + "pack_default.png", (100, 200), "item_icon"),
        node("Node", outlet="node_shuangbei", visible=False, children=[
            sprite("images/ErJi/ShangCheng/shangcheng_zeng.png", (36, 262), scale=0.6),
            label("", 22, (100, 118), GREY, outlet="txt_youxibi"),
            label("", 36, (100, 86), [200, 70, 20], outlet="txt_shuangbei")]),
        node("Node", outlet="node_jiben", children=[label("", 36, (100, 100), [200, 70, 20], outlet="txt_jibenyouxi")]),
        node("ControlButton", pos=(100, 36), outlet="btn_price", title="", font="Helvetica", fontSize=28,
             titleColor=WHITE, background=ORANGE_BG, insets=[24] * 4, preferredSize=[160, 54], anchor=[0.5, 0.5],
             zoomOnTouchDown=False),
    ]))


if __name__ == "__main__":
    coin_pack_list()
    standing_offers()
    mini_game_money()
    recharge_reward()
    goods_list()
    saled()
    shortage()
    shop_page()
    pack_cell()
    record_cell()
    pay_pad()
    vip_tab()
    vip_privilege()
    chooser("ZhiFuXuanZe", True)
    chooser("DaoJuZhiFuXuanZe", False)
    print("wrote the shop layouts under res/interfaces")
