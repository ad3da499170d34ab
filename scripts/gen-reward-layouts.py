#!/usr/bin/env python3
"""Writes the layouts of the reward pages under res/interfaces/: the sign-in
pop-ups (HuoDongTanChu, QianDao, the notice row GongGaoItem and the make-up
card pay box QianDaoKa), the task scene (RenWu and its three cells), the
consecutive-login reward (DengLuJiangLi), the relief pop-up (JiuJi) and the
daily must-do pop-up (MeiRiBiZuo). Edit this script, not the JSON files, and
run it from anywhere: scripts/gen-reward-layouts.py"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import genlib
from genlib import FONT, INK_RGB as BROWN, WHITE_RGB as WHITE

DEEP, CREAM, ORANGE, GOLD = [90, 40, 10], [255, 248, 232], [232, 105, 44], [250, 200, 60]
GREY = [150, 140, 130]


def outlet(name):
    return {"outlet": {"name": name, "target": "owner"}}


def cb(name):
    return {"callback": genlib.callback(name)}


def node(name, pos=(0, 0), size=None, children=(), out=None, **kw):
    n = {"type": "Node", "name": name, "position": list(pos), "children": list(children)}
    if size:
        n["size"] = list(size)
    if out:
        n.update(outlet(out))
    n.update(kw)
    return n


def label(name, text, pos, size=30, color=BROWN, anchor=(0.5, 0.5), out=None, dims=None, align="center", **kw):
    n = {"type": "Label", "name": name, "text": text, "font": FONT, "fontSize": size, "color": list(color),
         "anchor": list(anchor), "position": list(pos), "hAlign": align, "vAlign": "center"}
    if dims:
        n["dimensions"] = list(dims)
    if out:
        n.update(outlet(out))
    n.update(kw)
    return n


def sprite(name, file, pos, anchor=(0.5, 0.5), out=None, **kw):
    n = {"type": "Sprite", "name": name, "file": file, "anchor": list(anchor), "position": list(pos)}
    if out:
        n.update(outlet(out))
    n.update(kw)
    return n


def panel(name, file, pos, size, insets=(40, 40, 40, 40), anchor=(0, 0), out=None, **kw):
    n = {"type": "Scale9Sprite", "name": name, "file": file, "insets": list(insets), "preferredSize": list(size),
         "size": list(size), "anchor": list(anchor), "position": list(pos)}
    if out:
        n.update(outlet(out))
    n.update(kw)
    return n


def button(name, title, pos, size=(240, 90), call=None, out=None, bg="images/TanChu/btn_orange.png",
           pressed="images/TanChu/btn_orange_pressed.png", disabled="images/TanChu/btn_grey.png", font=34,
           color=WHITE, insets=(24, 24, 24, 24), **kw):
    n = {"type": "ControlButton", "name": name, "title": title, "font": FONT, "fontSize": font,
         "titleColor": list(color), "background": {"normal": bg, "highlighted": pressed, "disabled": disabled},
         "insets": list(insets), "preferredSize": list(size), "size": list(size), "anchor": [0.5, 0.5],
         "position": list(pos)}
    if call:
        n.update(cb(call))
    if out:
        n.update(outlet(out))
    n.update(kw)
    return n


def close_button(pos, call="onPressClose"):
    return button("btnClose", "", pos, (90, 90), call, bg="images/TanChu/popup_btn_guanbi1.png",
                  pressed="images/TanChu/popup_btn_guanbi2.png", disabled="images/TanChu/popup_btn_guanbi1.png",
                  insets=(0, 0, 0, 0))


def layout(file, controller, root):
    genlib.write_layout(f"interfaces/{file}.ccbi.json", controller, root)


# ---- The sign-in pop-up ---------------------------------------------------------------------

W, H = 1500, 900
BAR_X, BAR_Y, BAR_W = 110, 118, 1080
FRACTIONS = (0.14, 0.38, 0.66, 1.0)
WEEK = "日一二三四五六"


def calendar_part(sign_call="onPressSignButton"):
    """The calendar, the streak row and the award bubble (tab 1 of both sign-in pages)."""
    kids = [
        panel("calendarWell", "images/TanChu/list_bg.png", (60, 200), (830, 600), (20, 20, 20, 20)),
        label("monthNumber", "12", (150, 752), 64, ORANGE, out="labelMonth"),
        label("monthWord", "月签到", (240, 748), 34, DEEP, anchor=(0, 0.5)),
        label("missedCaption", "可补签", (560, 752), 26, BROWN, anchor=(1, 0.5)),
        label("missedCount", "0", (585, 752), 28, ORANGE, out="labelKeBuQian"),
        label("missedUnit", "天  补签卡", (610, 752), 26, BROWN, anchor=(0, 0.5)),
        label("cardCount", "0", (760, 752), 28, ORANGE, out="labelBuQianKa"),
        label("cardUnit", "张", (790, 752), 26, BROWN, anchor=(0, 0.5)),
    ]
    for i, w in enumerate(WEEK):
        kids.append(label("week%d" % i, w, (130 + i * 115, 690), 28, DEEP))
    kids.append(node("calendar", (0, 0), (W, H), [
        node("firstCell", (130, 630), out="nodeRiLiDay"),
        node("nextColumn", (245, 630), out="nodeRiLiDay2"),
        node("nextRow", (130, 545), out="nodeRiLiDay3"),
    ], out="nodeRiLi"))
    # The streak row: bar, four boxes and their captions.
    kids += [
        label("streakCaption", "已连续签到", (BAR_X, 178), 26, BROWN, anchor=(0, 0.5)),
        label("streakDays", "0", (BAR_X + 150, 178), 30, ORANGE, out="labelDay"),
        label("streakUnit", "天", (BAR_X + 180, 178), 26, BROWN, anchor=(0, 0.5)),
        label("streakProgress", "0/31", (BAR_X + BAR_W, 178), 26, BROWN, anchor=(1, 0.5), out="labelJinDu"),
        panel("barTrack", "images/TanChu/signin_bar_bg.png", (BAR_X, BAR_Y - 14), (BAR_W, 28), (12, 12, 12, 12)),
        sprite("barFill", "images/TanChu/signin_bar.png", (BAR_X, BAR_Y), (0, 0.5), out="spriteJinDu", scale=[0, 1]),
    ]
    calls = ("onPressLianXuFive", "onPressLianXuTen", "onPressLianXuFifteen", "onPressLianXuMonth")
    captions = ("连续5天", "连续10天", "连续15天", "满月")
    for k, f in enumerate(FRACTIONS):
        x = BAR_X + BAR_W * f - (30 if k == 3 else 0)
        kids += [
            button("box%d" % (k + 1), "", (x, BAR_Y + 6), (96, 96), calls[k], "btnAward%d" % (k + 1),
                   bg="images/TanChu/signin_box.png", pressed="images/TanChu/signin_box.png",
                   disabled="images/TanChu/signin_box.png", insets=(0, 0, 0, 0), enabled=False),
            sprite("boxOpen%d" % (k + 1), "images/TanChu/signin_box_open.png", (x, BAR_Y + 6),
                   out="spriteBaoXiang%d" % (k + 1), visible=False),
            sprite("boxTaken%d" % (k + 1), "images/TanChu/popup_pic_yilingqu.png", (x, BAR_Y + 6),
                   out="spriteYiLingQu%d" % (k + 1), visible=False),
            label("boxCaption%d" % (k + 1), captions[k], (x, 50), 24, BROWN, out="labelAward%d" % (k + 1)),
        ]
    kids.append(button("signButton", "签到", (1330, BAR_Y), (200, 84), sign_call, "btnQianDao", enabled=False))
    # The award bubble, over the streak row.
    kids.append(node("awardBubble", (BAR_X + BAR_W * 0.14, 250), (300, 150), [
        panel("bubbleBg", "images/TanChu/signin_bubble.png", (-150, -60), (300, 150), (24, 24, 24, 24)),
        label("bubbleCoins", "金币", (-120, 50), 24, BROWN, anchor=(0, 0.5)),
        label("bubbleCoinNum", "0", (120, 50), 26, ORANGE, anchor=(1, 0.5), out="labelMoney"),
        label("bubbleCountWord", "数量", (-120, 15), 24, BROWN, anchor=(0, 0.5)),
        label("bubbleCount", "0", (120, 15), 26, ORANGE, anchor=(1, 0.5), out="labelCount"),
        label("bubbleGiftWord", "元宝", (-120, -20), 24, BROWN, anchor=(0, 0.5), out="labelGift1"),
        label("bubbleGift", "0", (120, -20), 26, ORANGE, anchor=(1, 0.5), out="labelGift"),
        label("bubbleIndex", "0", (0, -48), 20, GREY, out="labelDou"),
    ], out="ccbJiangLiInfo", z=20, visible=False))
    return kids


def huodong_tanchu():
    tabs = []
    for t, (x, title) in enumerate(((260, "每日签到"), (560, "精彩活动"), (860, "公告"))):
        parts = [
            button("tab%d" % (t + 1), "", (x, 840), (280, 84), "onPressTab", bg="images/TanChu/signin_tab.png",
                   pressed="images/TanChu/signin_tab.png", disabled="images/TanChu/signin_tab.png",
                   insets=(20, 20, 20, 20), tag=t + 1),
            label("tabTitle%d" % (t + 1), title, (x, 840), 34, WHITE, out="labelTab%d" % (t + 1), z=2),
        ]
        if t == 1:
            tabs.append(node("tab2Title", (0, 0), out="nodeTitle2", children=parts))
        else:
            tabs += parts
    tabs.append(sprite("noticeDot", "images/TanChu/popup_pic_hongdian.png", (985, 870), out="newGonggao", z=3))

    right = [
        panel("panelWell", "images/TanChu/list_bg.png", (920, 410), (530, 390), (20, 20, 20, 20)),
        node("todayPanel", (0, 0), children=[
            label("todayCaption", "今日签到可领", (1185, 740), 32, DEEP),
            label("todayCoins", "1000", (1160, 650), 56, ORANGE, out="labelJinRiNum"),
            label("todayUnit", "金币", (1290, 650), 30, BROWN, anchor=(0, 0.5)),
        ], out="nodeJinRi"),
        button("todaySign", "签  到", (1185, 490), (300, 100), "onPressQianDao", "btnJinRiQianDao", font=40),
        node("bigGiftPanel", (0, 0), children=[
            sprite("bigGiftBox", "images/TanChu/popup_pic_qiandaolihe.png", (1185, 680), scale=1.4),
            label("bigGiftTip", "点击领取满月大礼包", (1185, 580), 32, DEEP, out="labelDaLiBaoTip"),
        ], out="nodeDaLiBao"),
        button("bigGiftTake", "领  取", (1185, 490), (300, 100), "onPressDaLiBaoLingQu", "btnDaLiBaoLingQu", font=40),
        node("tomorrowPanel", (0, 0), children=[
            label("tomorrowTip", "明天领取10000金币", (950, 740), 30, DEEP, anchor=(0, 0.5), out="labelMingRiTip"),
            label("tomorrowDays", "", (1064, 740), 32, ORANGE, out="labelMingRiNum"),
            node("tomorrowCoins", (1060, 640), out="nodeJiangLiPos"),
            button("goGame", "去玩牌", (1185, 490), (300, 100), "onPressGoGame", font=40),
        ], out="nodeMingRi"),
        label("panelCards", "补签卡", (950, 370), 28, BROWN, anchor=(0, 0.5)),
        label("panelCardCount", "0", (1060, 370), 30, ORANGE, out="labelBuQianKa1"),
        label("panelStreak", "连续签到", (1160, 370), 28, BROWN, anchor=(0, 0.5)),
        label("panelStreakCount", "0", (1300, 370), 30, ORANGE, out="labelDay1"),
        label("panelStreakUnit", "天", (1330, 370), 28, BROWN, anchor=(0, 0.5)),
        button("makeUp", "补签", (1060, 285), (240, 84), "onPressBuQian", "btnBuQian", enabled=False),
        button("buyCards", "买补签卡", (1320, 285), (240, 84), "onPressKaPay", font=30),
        label("vipLine", "普通用户签到获得1千金币VIP最多额外获得1万", (1185, 432), 22, BROWN, out="labelVipMoney"),
        button("vipPay", "开通VIP", (1330, 840), (150, 64), "onPressVipPay", font=26),
    ]
    tab1 = node("tab1", (0, 0), (W, H), calendar_part() + right, out="nodeTab1")
    tab2 = node("tab2", (0, 0), (W, H), [
        button("picture1", "", (410, 470), (640, 620), "onPressConfirmAward1", bg="images/TanChu/list_bg.png",
               pressed="images/TanChu/list_bg.png", disabled="images/TanChu/list_bg.png", insets=(20, 20, 20, 20),
               zoomOnTouchDown=False),
        sprite("picture1Image", "images/TanChu/signin_activity1.png", (410, 470), out="spriteImg1"),
        button("picture2", "", (1090, 470), (640, 620), "onPressConfirmAward2", bg="images/TanChu/list_bg.png",
               pressed="images/TanChu/list_bg.png", disabled="images/TanChu/list_bg.png", insets=(20, 20, 20, 20),
               zoomOnTouchDown=False),
        sprite("picture2Image", "images/TanChu/signin_activity2.png", (1090, 470), out="spriteImg2"),
    ], out="nodeTab2", visible=False)
    tab3 = node("tab3", (0, 0), (W, H), [
        panel("noticeWell", "images/TanChu/list_bg.png", (60, 60), (1380, 720), (20, 20, 20, 20)),
        node("noticeList", (70, 70), (1360, 700), out="tabViewLayer"),
    ], out="nodeTab3", visible=False)
    root = node("HuoDongTanChu", (0, 0), (W, H), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (W, H)),
        *tabs, tab1, tab2, tab3, close_button((W - 40, H - 40)),
    ], anchor=[0.5, 0.5])
    layout("HuoDongTanChu", "QianDao", root)


def gonggao_item():
    root = node("GongGaoItem", (0, 0), (1340, 180), [
        panel("rowBg", "images/TanChu/task_row_bg.png", (0, 0), (1340, 180), (24, 24, 24, 24)),
        label("title", "", (40, 140), 34, DEEP, anchor=(0, 0.5), out="labelTitle"),
        label("date", "", (1300, 140), 24, GREY, anchor=(1, 0.5), out="labelZeit"),
        label("content", "", (40, 65), 26, BROWN, anchor=(0, 0.5), dims=(1000, 90), align="left", out="labelContent"),
        button("go", "", (1190, 60), (200, 76), "onPressTo", "btnTo"),
        label("goTitle", "", (1190, 60), 30, WHITE, out="btntitle", z=2),
    ], anchor=[0.5, 0.5])
    layout("GongGaoItem", "", root)


def old_qiandao():
    """The older two-tab page: calendar and announcement."""
    tab1 = node("tab1", (0, 0), (W, H), calendar_part("onPressQianDao") + [
        label("vipLine", "普通用户签到获得1千金币VIP最多额外获得1万", (1180, 700), 26, BROWN, out="labelVipMoney",
              dims=(500, 120)),
        button("vipPay", "开通VIP", (1180, 560), (260, 90), "onPressVipPay"),
        button("buyCards", "买补签卡", (1180, 440), (260, 90), "onPressKaPay", "btnBuyItem"),
    ], out="nodeTab1")
    tab2 = node("tab2", (0, 0), (W, H), [
        panel("noticeWell", "images/TanChu/list_bg.png", (60, 60), (1380, 720), (20, 20, 20, 20)),
        label("title", "温馨提示", (750, 720), 40, DEEP, out="labelTitle"),
        label("date", "", (1400, 640), 26, GREY, anchor=(1, 0.5), out="labelDate"),
        label("content", "暂无活动内容", (110, 400), 30, BROWN, anchor=(0, 0.5), dims=(1280, 420), align="left",
              out="labelContent"),
    ], out="nodeTab2", visible=False)
    tabs = []
    for t, (x, title, call) in enumerate(((300, "每日签到", "onPressQianDaoTab"), (620, "活动公告", "onPressHuoDongTab"))):
        tabs += [button("tab%d" % (t + 1), "", (x, 840), (300, 84), call, "btnTab%d" % (t + 1),
                        bg="images/TanChu/signin_tab.png", pressed="images/TanChu/signin_tab.png",
                        disabled="images/TanChu/signin_tab.png", insets=(20, 20, 20, 20)),
                 label("tabTitle%d" % (t + 1), title, (x, 840), 34, WHITE, out="labelTab%d" % (t + 1), z=2)]
    root = node("QianDao", (0, 0), (W, H), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (W, H)), *tabs, tab1, tab2,
        close_button((W - 40, H - 40)),
    ], anchor=[0.5, 0.5])
    layout("QianDao", "QianDao", root)


def qiandao_ka():
    root = node("QianDaoKa", (0, 0), (640, 460), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (640, 460)),
        label("title", "购买补签卡", (320, 405), 36, DEEP),
        sprite("card", "images/TanChu/signin_card.png", (320, 290), out="spriteBuQianKa"),
        label("count", "补签卡（1张）", (320, 190), 30, BROWN, out="labelCount"),
        label("money", "¥1.00", (320, 145), 34, ORANGE, out="labelMoney"),
        button("confirm", "确定购买", (320, 70), (260, 84), "onPressConfirm"),
        close_button((600, 420)),
    ], anchor=[0.5, 0.5])
    layout("QianDaoKa", "", root)


def main():
    huodong_tanchu()
    gonggao_item()
    old_qiandao()
    qiandao_ka()
    for extra in EXTRA:
        extra()


# ---- The task scene --------------------------------------------------------------------------

def renwu():
    tabs = []
    for x, title, call, out in ((560, "每日任务", "onPressEverydayTask", "everydayTaskItem"),
                                (960, "新手任务", "onPressNewTask", "newTaskItem"),
                                (1360, "成就", "onPressAchieve", "achieveItem")):
        tabs.append(button(out, title, (x, 900), (340, 100), call, out, bg="images/TanChu/signin_tab.png",
                           pressed="images/TanChu/signin_tab.png", disabled="images/TanChu/signin_tab.png",
                           insets=(20, 20, 20, 20), font=40))
    root = node("RenWu", (0, 0), (1920, 1080), [
        sprite("background", "images/Renwu/renwu_bg.png", (960, 540), out="spriteBg"),
        sprite("titlePlate", "images/TanChu/panel_title.png", (960, 1020)),
        label("title", "任务", (960, 1022), 44, WHITE),
        button("back", "返回", (120, 1010), (180, 84), "onPressBack", font=34),
        *tabs,
        sprite("slider", "images/Renwu/renwu_slider.png", (560, 842), out="taskSlider"),
        panel("listWell", "images/TanChu/list_bg.png", (100, 40), (1720, 780), (20, 20, 20, 20)),
        node("list", (120, 50), (1680, 760), out="tabViewLayer"),
    ])
    layout("RenWu", "taskControll", root)


def task_cell(name, kind):
    kids = [
        panel("cardBg", "images/TanChu/task_row_bg.png", (0, 0), (820, 230), (24, 24, 24, 24)),
        sprite("icon", "images/Renwu/tubiao1.png", (95, 115), out="spriteItemIcon"),
        # A newbie name may run to two lines (its bracketed part below): left-aligned, a little lower.
        label("name", "", (180, 178) if kind == "new" else (180, 185), 34, DEEP, anchor=(0, 0.5),
              align="left" if kind == "new" else "center", out="labelItemName"),
        sprite("glow", "images/Renwu/renwu_glow.png", (690, 115), out="nodeGuang"),
        button("claim", "领取", (690, 115), (190, 86), "onPressGetAward", "btnGetAward"),
        sprite("claimable", "images/Renwu/renwu_kelingqu.png", (775, 185), out="spriteCanReceive", z=3),
        sprite("taken", "images/TanChu/popup_pic_yilingqu.png", (690, 115), out="spriteHavaReceived", z=3),
        label("notDone", "未完成", (690, 38), 26, GREY, out="labelNotCompleted"),
    ]
    if kind == "new":
        kids += [
            label("desc", "", (180, 100), 26, BROWN, anchor=(0, 0.5), dims=(400, 80), align="left", out="labelItemDesc"),
            button("doTask", "去完成", (520, 38), (150, 56), "onPressDoTask", "btnDoTask", font=24),
        ]
    else:
        kids += [
            label("desc", "", (180, 140), 24, GREY, anchor=(0, 0.5), out="labelItemDesc"),
            sprite("coin", "images/TanChu/icon_coin.png", (200, 95), out="spriteGold", scale=0.6),
            label("award1", "", (180, 95), 26, BROWN, anchor=(0, 0.5), out="labelItemDesc1"),
            label("award1Num", "", (230, 95), 28, ORANGE, anchor=(0, 0.5), out="labelItemNum1"),
            label("award2", "", (360, 95), 26, BROWN, anchor=(0, 0.5), out="labelItemDesc2"),
            label("award2Num", "", (450, 95), 28, ORANGE, anchor=(0, 0.5), out="labelItemNum2"),
            node("progress", (180, 40), out="NodeRate", children=[
                panel("rateTrack", "images/TanChu/signin_bar_bg.png", (0, -12), (380, 24), (12, 12, 12, 12)),
                sprite("rate", "images/Renwu/renwu_rate.png", (0, 0), (0, 0.5), out="SpriteRate"),
            ]),
            label("process", "0/0", (370, 40), 22, DEEP, out="labelItemProcess", z=2),
        ]
        if kind == "achieve":
            kids.append(label("condition", "", (180, 140), 24, GREY, anchor=(0, 0.5), out="labelTaskCondition"))
    layout(name, "", node(name, (0, 0), (820, 230), kids, anchor=[0.5, 0.5]))


def task_cells():
    task_cell("RenWuRiChang", "daily")
    task_cell("RenWuXinShou", "new")
    task_cell("RenWuChengJiu", "achieve")


# ---- Login reward, relief and must-do pop-ups -----------------------------------------------------

def denglu_jiangli():
    root = node("DengLuJiangLi", (0, 0), (1100, 860), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (1100, 860)),
        sprite("titlePlate", "images/TanChu/panel_title.png", (550, 840)),
        label("titleWord", "连续登录奖励", (550, 842), 38, WHITE),
        label("title", "已连续登录 1 天，今日领 0 金币！", (550, 760), 36, DEEP, out="labelTitle"),
        node("days", (0, 140), (1100, 520), out="nodeDays"),
        label("totalDays", "", (150, 110), 26, BROWN, out="labelLoginTotalDays", visible=False),
        label("loginMoney", "", (150, 110), 26, BROWN, out="labelLoginMoney", visible=False),
        label("nextMoney", "", (150, 110), 26, BROWN, out="labelNextLoginMoney", visible=False),
        button("vipPicture", "VIP", (110, 80), (120, 90), "onPressOpenVip", "btnVipTu", font=34),
        label("vipCaption", "VIP每日额外", (190, 100), 26, BROWN, anchor=(0, 0.5)),
        label("vipCoins", "0", (190, 60), 30, ORANGE, anchor=(0, 0.5), out="labelVipMoney"),
        label("vipCard", "0", (420, 60), 26, GREY, anchor=(0, 0.5), out="labelVipMoneyKa"),
        button("openVip", "开通VIP", (600, 80), (220, 84), "onPressOpenVip", "btnVip"),
        button("confirm", "领  取", (900, 80), (240, 90), "onPressConfirm", "btnConfirm", font=38),
        close_button((1060, 820)),
    ], anchor=[0.5, 0.5])
    layout("DengLuJiangLi", "loginReward", root)


def jiuji():
    # The root is the screen's centre, so that the darkening layer behind the
    # page (centred on the root) covers the whole screen.
    box = node("panel", (-450, -280), (900, 560), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (900, 560)),
        sprite("titlePlate", "images/TanChu/panel_title.png", (450, 540)),
        label("titleWord", "破产救济", (450, 542), 38, WHITE),
        label("tip", "金币不足了？开通至尊月卡，每天都能领取游戏币！", (450, 400), 32, DEEP, dims=(760, 120)),
        sprite("cardBg", "images/TanChu/jiuji_bg.png", (450, 170), out="spriteLingQuBg"),
        button("monthCard", "马上领取", (450, 170), (300, 96), "onPressMaShangLingQu", "btnMaShangLingQu", font=38),
        close_button((860, 520)),
    ])
    layout("JiuJi", "", node("JiuJi", (0, 0), None, [box]))


def meiri():
    root = node("MeiRiBiZuo", (0, 0), (1000, 620), [
        panel("frame", "images/TanChu/panel_bg.png", (0, 0), (1000, 620)),
        sprite("titlePlate", "images/TanChu/popup_bg_biaoqian.png", (500, 600)),
        sprite("titleArt", "images/WenZi/meiribizuo.png", (500, 604)),
        sprite("cardsIcon", "images/TanChu/popup_pic_renwu1.png", (200, 380)),
        button("goDdz", "去斗地主", (200, 200), (260, 96), "onPressGoDDZ"),
        sprite("miniIcon", "images/TanChu/xinshoutishi_labaji.png", (500, 380)),
        button("goYuLe", "去娱乐场", (500, 200), (260, 96), "onPressGoYuLe"),
        sprite("quickIcon", "images/TanChu/popup_pic_rili.png", (800, 380)),
        button("goGame", "快速开始", (800, 200), (260, 96), "onPressGoGame"),
        close_button((960, 580)),
    ], anchor=[0.5, 0.5])
    layout("MeiRiBiZuo", "MeiRi", root)


EXTRA = [renwu, task_cells, denglu_jiangli, jiuji, meiri]

if __name__ == "__main__":
    main()
