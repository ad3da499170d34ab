/*
 * Draws three lobby pop-ups and turns their buttons into lobby calls. Each view binds its outlets
 * and callbacks in the constructor, centres its root once it is in the scene and closes by
 * removing itself from the scene manager by page name. The login reward is drawn once from the
 * player's record, while the relief page is redrawn on month-card status replies. The must-do page
 * needs no data and only leads on to game lists or a game. The lobby is fetched anew for each
 * action and may be absent, so its uses are guarded.
 */
#include "moduleLobby/rewards/RewardPopUps.h"

#include "engine/Director.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {

void click() { baseAudio().playSound("audio_menu"); }

void removePopUp(const std::string& name) {
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(name);
}

// A pop-up of these pages sits at the screen's centre.
void centre(const std::shared_ptr<engine::Node>& root) {
  if (!root) return;
  const auto& m = engine::director().metrics();
  root->setPosition(m.cx, m.cy);
}

// A label that was not bound is null; its text is skipped, so the rest of the page still gets
// drawn.
void setText(const std::shared_ptr<engine::Label>& l, const std::string& text) {
  if (l) l->setString(text);
}

// Text colours of the day slots: bright for days already reached, grey for days still to come.
constexpr engine::Color3B kBright{120, 50, 10};
constexpr engine::Color3B kGrey{140, 135, 128};

}  // namespace

// ---- Consecutive-login reward --------------------------------------------------------------------

DengLuJiangLiLayer::DengLuJiangLiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelVipMoney", labelVipMoney);
  declareOutlet("labelVipMoneyKa", labelVipMoneyKa);
  declareOutlet("labelLoginTotalDays", labelLoginTotalDays);
  declareOutlet("labelLoginMoney", labelLoginMoney);
  declareOutlet("labelNextLoginMoney", labelNextLoginMoney);
  declareOutlet("btnVipTu", btnVipTu);
  declareOutlet("btnVip", btnVip);
  declareOutlet("btnConfirm", btnConfirm);
  declareOutlet("nodeDays", nodeDays);
  // The claim is sent before the pop-up is removed, and the page closes without waiting for the
  // reply. With no lobby nothing is sent, but the page still closes.
  declareCallback("onPressConfirm", [this] {
    click();
    if (auto l = lobbyLogic()) l->onSocketLoginAwardReq();
    onPressBack();
  });
  declareCallback("onPressClose", [this] { onPressBack(); });
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressOpenVip", [] {
    click();
    if (auto l = lobbyLogic()) l->show("gotoVipShop", {{"type", 1}});
  });
}

void DengLuJiangLiLayer::onAddToScene() { centre(rootNode); }

bool DengLuJiangLiLayer::onPressBack() {
  click();
  removePopUp("DengLuJiangLiLayer");
  return true;
}

// A slot is tagged with its day number, which is how a later draw finds it again. Worked example:
// day 3 sits at x = 190 + 2 * 240 = 670, y = 390, and day 6 at x = 310 + 1 * 240 = 550, y = 130.
void DengLuJiangLiLayer::createdaynode(int day, int today, int64_t coins) {
  if (!nodeDays) return;
  // Days 1 to 4 in the upper row, 5 to 7 in the lower one.
  const float x = day <= 4 ? 190.0f + float(day - 1) * 240.0f : 310.0f + float(day - 5) * 240.0f;
  const float y = day <= 4 ? 390.0f : 130.0f;
  // Removing the old slot first lets the method run again for the same day without stacking
  // sprites and labels.
  nodeDays->removeChildByTag(day);
  auto slot = engine::Node::create();
  slot->setPosition(x, y);
  nodeDays->addChild(slot, 0, day);
  const bool reached = day <= today;
  slot->addChild(engine::Sprite::create(reached ? "images/TanChu/popup_btn_pai1.png" : "images/TanChu/popup_btn_pai3.png"));
  auto title = engine::Label::createWithSystemFont("第" + std::to_string(day) + "天", 34);
  title->setTextColor(reached ? kBright : kGrey);
  title->setPosition(0, 80);
  slot->addChild(title);
  auto amount = engine::Label::createWithSystemFont("+" + std::to_string(coins), 34);
  amount->setTextColor(reached ? engine::Color3B{220, 90, 20} : kGrey);
  amount->setPosition(0, -60);
  slot->addChild(amount);
  auto coin = engine::Sprite::create("images/TanChu/icon_coin.png");
  coin->setPosition(0, 5);
  slot->addChild(coin);
  // Only earlier days carry the stamp: with today = 3, days 1 and 2 are stamped, day 3 is bright
  // but unstamped, and day 4 onwards is grey.
  if (day < today) {
    auto stamp = engine::Sprite::create("images/TanChu/popup_pic_yilingqu.png");
    stamp->setName("taken");
    stamp->setPosition(30, 10);
    slot->addChild(stamp, 2);
  }
}

// The total in the title includes the VIP bonus only while the VIP status is 1: with 300 coins for
// today and a bonus of 500 it reads 800 when active and 300 otherwise. The bonus labels show 500
// in both cases.
void DengLuJiangLiLayer::initBaseInfo(const Json& award, const Json& vip) {
  const int today = getInt(award, "today_");
  todayCoins = 0;
  const Json& list = field(award, "login_award_");
  if (list.is_array())
    for (const Json& e : list) {
      const int day = getInt(e, "login_days_");
      const int64_t coins = getInt64(e, "money_");
      // The last listed entry not beyond today wins, so this relies on the list being in ascending
      // day order. If the count is 9 and the list ends at day 7, day 7's coins are used.
      if (day <= today) todayCoins = coins;
      if (day < 1 || day > 7) {
        // The calendar has seven slots: a later day still counts for today's coins.
        echoInfo("loginReward: the award of day %d has no slot", day);
        continue;
      }
      createdaynode(day, today, coins);
    }
  const int64_t vipCoins = getInt64(vip, "login_award_");
  const bool active = getInt(vip, "status_") == 1;
  // Exactly one of the two VIP buttons is enabled at a time, chosen by the same status that
  // decides the total.
  if (btnVipTu) btnVipTu->setEnabled(active);
  if (btnVip) btnVip->setEnabled(!active);
  setText(labelVipMoney, std::to_string(vipCoins));
  setText(labelTitle, "已连续登录 " + std::to_string(today) + " 天，今日领 " +
                          std::to_string(active ? todayCoins + vipCoins : todayCoins) + " 金币！");
  setText(labelVipMoneyKa, std::to_string(vipCoins));
}

// Without a lobby both records stay null and the page is still drawn, with no day slots. The draw
// comes before the base class's run.
void DengLuJiangLiLayerCtrller::run() {
  auto l = lobbyLogic();
  if (l) {
    ply_login_award2_ = l->user().field("ply_login_award2_");
    ply_vip_ = l->user().field("ply_vip_");
  }
  if (auto v = getView()) v->initBaseInfo(ply_login_award2_, ply_vip_);
  BaseCtrller::run();
}

// ---- Relief ---------------------------------------------------------------------------------------

JiuJiLayer::JiuJiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("btnMaShangLingQu", btnMaShangLingQu);
  declareOutlet("spriteLingQuBg", spriteLingQuBg);
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressBack", [this] { onPressClose(); });
  declareCallback("onPressMaShangLingQu", [this] { onPressMaShangLingQu(); });
}

void JiuJiLayer::onInitView() { initBaseInfo(); }

void JiuJiLayer::onAddToScene() { centre(rootNode); }

bool JiuJiLayer::onPressBack() {
  onPressClose();
  return true;
}

void JiuJiLayer::onPressClose() {
  click();
  removePopUp("JiuJiLayer");
}

// Runs when the view is initialised and again on each month-card status reply, so everything here
// must bear repeating. The flag is set only once a root exists, which lets a later call add the
// layer if the first came too early.
void JiuJiLayer::initBaseInfo() {
  // One darkening layer, however often the month card's status is redrawn.
  if (!deepened_ && rootNode) {
    insertDeepenBg(rootNode);
    deepened_ = true;
  }
  auto l = lobbyLogic();
  const bool review = l && l->app().dist("checkapple");
  // The claim button and its background are shown or hidden together by the lobby's "checkapple"
  // switch; without a lobby they stay visible.
  if (btnMaShangLingQu) btnMaShangLingQu->setVisible(!review);
  if (spriteLingQuBg) spriteLingQuBg->setVisible(!review);
}

// The pop-up goes away only when the shop reports that the payment was started; if it returns
// false, or there is no shop, the page stays open and the player can press again.
void JiuJiLayer::onPressMaShangLingQu() {
  auto l = lobbyLogic();
  LobbyShop* shop = l ? lobbyShopOf(*l) : nullptr;
  if (shop && shop->monthCardPay()) removePopUp("JiuJiLayer");
}

// Only code 0 uses the amount. Codes outside 0 to -3 share the general failure text, including the
// -99 that stands in for a reply without a code.
std::string JiuJiLayerCtrller::awardText(int ret, int64_t money) {
  switch (ret) {
    case 0: return "恭喜您成功领取" + std::to_string(money) + "游戏币!";
    case -1: return "对不起,您还未购买至尊月卡,赶快购买吧!惊喜多多哦!";
    case -2: return "对不起,您购买的至尊月卡已过期,希望您继续关注其他活动!";
    case -3: return "对不起,您已领取今天的奖励,明天继续吧!";
    default: return "领取失败,请稍后再试!";
  }
}

void JiuJiLayerCtrller::run() {
  auto l = lobbyLogic();
  if (!l) return;
  // The handlers hold only a weak reference, so a listener does not keep the controller alive, and
  // a reply arriving after its end is dropped before any member is touched.
  std::weak_ptr<BaseCtrller> guard = weak_from_this();
  listen(l, "MSG_Socket_pt_lc_get_zzyk_status_ack", [this, guard](const LogicEvent&) {
    if (!guard.lock()) return;
    if (auto v = getView()) v->initBaseInfo();
  });
  listen(l, "MSG_Socket_pt_lc_get_zzyk_award_ack", [this, guard](const LogicEvent& e) {
    if (guard.lock()) pt_lc_get_zzyk_award_ack(e.message);
  });
}

// After telling the result, whatever it was, it asks the shop for the month card's status again;
// the status listener set up in run then redraws the page.
void JiuJiLayerCtrller::pt_lc_get_zzyk_award_ack(const Json& p) {
  auto l = lobbyLogic();
  if (!l) return;
  l->prompts().qapMessageBox(awardText(getInt(p, "ret_", -99), getInt64(p, "money_")), "提示");
  if (LobbyShop* shop = lobbyShopOf(*l)) shop->pt_cl_get_zzyk_status_req();
}

// ---- Daily must-do ------------------------------------------------------------------------------

MeiRiLayer::MeiRiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // The sound is played here because close() itself is silent; the list and game handlers play
  // their own before calling it.
  declareCallback("onPressClose", [this] { click(), close(); });
  declareCallback("onPressBack", [this] { click(), close(); });
  declareCallback("onPressGoDDZ", [this] { onPressGoList(0); });
  declareCallback("onPressGoYuLe", [this] { onPressGoList(2); });
  declareCallback("onPressGoGame", [this] { onPressGoGame(); });
}

void MeiRiLayer::onAddToScene() { centre(rootNode); }

bool MeiRiLayer::onPressBack() {
  close();
  return true;
}

void MeiRiLayer::close() { removePopUp("MeiRiLayer"); }

// A logged-in player goes straight to the list of the given type, 0 or 2 from the two buttons.
// Anyone else is asked to log in first, and the chosen type is not remembered for afterwards. The
// pop-up closes in either case.
void MeiRiLayer::onPressGoList(int type) {
  click();
  auto l = lobbyLogic();
  if (l && l->userHasLogined()) {
    l->showGameListLayer(type);
  } else if (l) {
    LobbyConfirmBox box;
    box.msg = "使用该功能需要登录，你现在登录吗？";
    box.cancelTitle = "暂时不";
    box.confirmTitle = "登录";
    // This runs when the player answers, by which time the pop-up has been removed. It therefore
    // captures nothing and looks the lobby up again.
    box.onConfirm = [] {
      if (auto lobby = lobbyLogic()) lobby->show("showLoginTypeLayer");
    };
    l->prompts().confirmBox(box);
  }
  close();
}

// Closes the pop-up before starting the game, and uses nothing of the page afterwards.
void MeiRiLayer::onPressGoGame() {
  click();
  close();
  if (auto l = lobbyLogic()) l->startGame("moduleDdz", -1);
}
