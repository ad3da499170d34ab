/*
 * Shows a player who is short of coins one of two offers and carries out the choice. The presence
 * of a `level` in the start record selects the mode, and shortage() is asked again at each press,
 * so the record must keep that key while the pop-up is open. A relief request blocks the UI and
 * starts a timer; the answer or the timer, whichever comes first, unblocks it through
 * unWaitingAni. Answers from the server reach the view through the listeners that the controller
 * sets up in run().
 */
#include "moduleLobby/shop/YouXiBiBuZuLayer.h"

#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

namespace {
// The title is set for three states because each state holds its own; setting one alone would let
// the old text return when the button is pressed or disabled.
void setTitle(const std::shared_ptr<engine::ControlButton>& b, const std::string& title) {
  if (!b) return;
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    b->setTitleForState(title, s);
}
}  // namespace

YouXiBiBuZuLayer::YouXiBiBuZuLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("nodeBuZhu", nodeBuZhu);
  declareOutlet("nodePoChan", nodePoChan);
  declareOutlet("nodeZhouKa", nodeZhouKa);
  declareOutlet("nodeYueKa", nodeYueKa);
  declareOutlet("btnDiBeiChang", btnDiBeiChang);
  declareOutlet("btnBuZhuLingQu", btnBuZhuLingQu);
  declareOutlet("btnPoChanLingQu", btnPoChanLingQu);
  declareOutlet("btnMaShangLingQu", btnMaShangLingQu);
  declareCallback("onPressClose", [this] { onPressClose(); });
  declareCallback("onPressLingQu", [this] { onPressLingQu(); });
  declareCallback("onPressDiBeiChang", [this] { onPressDiBeiChang(); });
  declareCallback("onPressMaShangLingQu", [this] { onPressMaShangLingQu(); });
}

// A relief wait may still be running when the pop-up goes away, so its timer is cancelled here.
YouXiBiBuZuLayer::~YouXiBiBuZuLayer() {
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
}

// Only the key's presence counts, not its value: a record with level 0 is still the shortage mode.
bool YouXiBiBuZuLayer::shortage() const {
  return initParam.is_object() && initParam.contains("level");
}

// The guard makes a second call do nothing; without it another dark background would be inserted
// and the card offer could change while the pop-up is open.
void YouXiBiBuZuLayer::onInitView() {
  if (shown_) return;
  shown_ = true;
  if (rootNode) insertDeepenBg(rootNode);
  // The card offer.
  LobbyShop* shop = currentShop();
  cardOffer.clear();
  if (shop && !shopSwitch("checkapple") && !shopSwitch("noMonthCard")) {
    const int64_t status = getInt64(shop->lists().monthCardStatus, "currentStatus");
    // The week card wins over the month card and is offered on every platform; the month card
    // needs platformName() to be "android". Elsewhere, with no week card, cardOffer stays empty.
    if (status == -1 || status == -2) {
      if (shop->checkZhouKa()) cardOffer = "week";
      else if (shop->screens().platformName() == "android") cardOffer = "month";
    }
  }
  auto show = [](const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
  };
  if (cardOffer == "week") {
    setTitle(btnMaShangLingQu, "领取周卡");
    show(btnMaShangLingQu, true);
    show(nodeZhouKa, true);
    show(nodeYueKa, false);
  } else if (cardOffer == "month") {
    setTitle(btnMaShangLingQu, "领取月卡");
    show(btnMaShangLingQu, true);
    show(nodeYueKa, true);
    show(nodeZhouKa, false);
  } else {
    show(nodeZhouKa, false);
    show(nodeYueKa, false);
    show(btnMaShangLingQu, false);
    // With no card button shown, the remaining buttons are moved to positions of their own.
    if (btnDiBeiChang) btnDiBeiChang->setPositionY(-180);
    if (btnBuZhuLingQu) btnBuZhuLingQu->setPositionY(-180);
    if (btnPoChanLingQu) btnPoChanLingQu->setPositionY(0);
  }
  // The mode.
  const bool room = shortage();
  show(nodeBuZhu, room);
  show(nodePoChan, !room);
  // The other mode's buttons are disabled as well as its node being hidden.
  if (btnDiBeiChang) btnDiBeiChang->setEnabled(room);
  if (btnBuZhuLingQu) btnBuZhuLingQu->setEnabled(room);
  if (btnPoChanLingQu) btnPoChanLingQu->setEnabled(!room);
}

void YouXiBiBuZuLayer::onPressLingQu() {
  baseAudio().playSound("audio_menu");
  auto lobby = lobbyLogic();
  if (!lobby) return;
  // In shortage mode this press leads to the shop and sends no relief request; the pop-up is not
  // closed here.
  if (shortage()) {
    lobby->show("showShopScene", Json::object());
    return;
  }
  lobby->prompts().blockUI();
  // A second press replaces the running timer, so an older one cannot end the newer wait early.
  if (waitTimer_) platform::scheduler().cancel(waitTimer_);
  std::weak_ptr<BaseView> weak = weak_from_this();
  waitTimer_ = platform::scheduler().scheduleOnce(kReliefWait, [weak, this] {
    // The weak pointer is tested before any member is touched, because `this` may be gone by then.
    // The id is cleared first, so unWaitingAni does not cancel a timer that has already fired.
    if (weak.expired()) return;
    waitTimer_ = 0;
    unWaitingAni();
  });
  // Sent last, so the block and its timer are already in place however soon the answer comes.
  lobby->sendReliefReq();
}

void YouXiBiBuZuLayer::unWaitingAni() {
  if (waitTimer_) {
    platform::scheduler().cancel(waitTimer_);
    waitTimer_ = 0;
  }
  if (auto lobby = lobbyLogic()) lobby->prompts().unblockUI();
}

// The wait is ended before anything else, even when the lobby logic is gone. An answer that
// arrives after the five seconds is still handled in full.
void YouXiBiBuZuLayer::onReliefAnswer(const Json& answer) {
  unWaitingAni();
  auto lobby = lobbyLogic();
  if (!lobby) return;
  const Json& ret = field(answer, "ret_");
  // A missing ret_ counts as 1, which ends in the "未知" message and not in a grant. Only code 0
  // closes the pop-up.
  const int64_t code = ret.is_null() ? 1 : asInt64(ret, 1);
  if (code == 0) {
    lobby->reliefGranted();
    lobby->sendReloadUserData();
    onPressClose();
  } else if (code == -1) {
    lobby->prompts().qapMessageBox("没有到时间", "提示");
  } else if (code == -2) {
    lobby->prompts().qapMessageBox("领完了", "提示");
  } else {
    lobby->prompts().qapMessageBox("未知", "提示");
  }
}

// Codes outside 0 to -3, and a missing ret_, which counts as 1, show no message. The card status
// is requested again whatever the code, but the offer on this pop-up is not redrawn.
void YouXiBiBuZuLayer::onCardAward(const Json& answer) {
  auto lobby = lobbyLogic();
  LobbyShop* shop = currentShop();
  if (!lobby) return;
  std::string text;
  switch (asInt64(field(answer, "ret_"), 1)) {
    case 0: text = "恭喜您成功领取" + asString(field(answer, "money_")) + "游戏币!"; break;
    case -1: text = "对不起,您还未购买至尊月卡,赶快购买吧!惊喜多多哦!"; break;
    case -2: text = "对不起,您购买的至尊月卡已过期,希望您继续关注其他活动!"; break;
    case -3: text = "对不起,您已领取今天的奖励,明天继续吧!"; break;
    default: break;
  }
  if (!text.empty()) {
    if (shop) shop->screens().alertbox(text, 0);
    else lobby->prompts().qapMessageBox(text, "");
  }
  if (shop) shop->pt_cl_get_zzyk_status_req();
}

void YouXiBiBuZuLayer::onPressDiBeiChang() {
  baseAudio().playSound("audio_menu");
  if (!shortage()) return;
  // The whole start record is handed on, not just its level.
  if (auto lobby = lobbyLogic()) lobby->realStartGame(initParam);
}

void YouXiBiBuZuLayer::onPressMaShangLingQu() {
  baseAudio().playSound("audio_menu");
  LobbyShop* shop = currentShop();
  // The pop-up closes only if the purchase started; otherwise it stays open for another try.
  if (shop && shop->monthCardPay()) onPressClose();
}

// Also reached from the back key, a granted relief and a started card purchase, so the sound plays
// on those paths too.
void YouXiBiBuZuLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

bool YouXiBiBuZuLayer::onPressBack() {
  onPressClose();
  return true;
}

YouXiBiBuZuLayerCtrller::YouXiBiBuZuLayerCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  if (auto lobby = lobbyLogic()) lobby->pt_cl_get_relief_times_req();
}

void YouXiBiBuZuLayerCtrller::run() {
  listen("MSG_SOCK_pt_lc_get_relief_ack", [this](const LogicEvent& e) {
    // The view is fetched for each message, and a message that finds none is dropped.
    if (auto v = getView()) v->onReliefAnswer(e.message);
  });
  listen("MSG_Socket_pt_lc_get_zzyk_award_ack", [this](const LogicEvent& e) {
    if (auto v = getView()) v->onCardAward(e.message);
  });
  auto lobby = lobbyLogic();
  // A balance of 999 triggers a fresh load of the user data, 1000 does not.
  if (lobby && lobby->user().coins() < 1000) lobby->sendReloadUserData();
}
