/*
 * Shows one tip out of a fixed table and, on confirm, starts what that tip advertises. The start
 * record's num is reduced to 1 to 8 once, in the constructor; onAssignVars then reads the table
 * for the texts and onPressConfirm reads it again for the target. Closing only removes the pop-up,
 * while confirming removes it first and then routes through the lobby logic or, for the phone
 * binding, the home routes.
 */
#include "moduleLobby/popups/XinShouTiShiLayer.h"

#include "engine/Director.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {
// The position is the tip's number less one, so reordering entries changes what callers get for a
// number. miniGameId is read only for MiniGame targets and is 0 elsewhere.
const NewbieTip kTips[8] = {
    {"赚元宝换手机话费", "打牌每满十局可抽奖，赚话费券", nullptr, NewbieTip::TwoPlayerRoom, 0},
    {"最新二人斗地主", "最新推出【二人斗地主】，你不试一下吗？", nullptr, NewbieTip::TwoPlayerRoom, 0},
    {"拉霸机", "速去拉霸机，豹子特等奖别错过哦", nullptr, NewbieTip::MiniGame, 100},
    {"百人牛牛", "百人牛牛，玩家抱团宰庄家，go！go！go！", nullptr, NewbieTip::MiniGame, 106},
    {"绑定手机", "账号绑定手机，再也不怕币丢了！", "去绑定", NewbieTip::PhoneBinding, 0},
    {"摇摇乐", "摇摇乐，算概率赚大奖，聪明人的选择！", nullptr, NewbieTip::MiniGame, 101},
    {"高倍场和癞子场刺激", "高倍场和癞子玩法，体验蹦极的感觉", nullptr, NewbieTip::WildCardRoom, 0},
    {"森林舞会", "森林舞会，人气最旺的游戏！凑个热闹去", nullptr, NewbieTip::MiniGame, 108},
};
}  // namespace

int XinShouTiShiLayer::tipNumber(const Json& num) {
  // Only integers and strings go on to the conversion; a fraction such as 3.0, a bool or a missing
  // num gives tip 1.
  if (!num.is_number_integer() && !num.is_string()) return 1;
  auto n = toInt64(num);
  return n && *n >= 1 && *n <= 8 ? int(*n) : 1;
}

// Checks the range again because any int may be passed in: 8 reads kTips[7], while 0 and 9 both
// read kTips[0].
const NewbieTip& XinShouTiShiLayer::tip(int number) { return kTips[(number >= 1 && number <= 8 ? number : 1) - 1]; }

XinShouTiShiLayer::XinShouTiShiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  typNum = tipNumber(field(this->initParam, "num"));
  declareOutlet("rootNode", box);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("labelDesc", labelDesc);
  declareOutlet("btnConfirm", btnConfirm);
  declareCallback("onPressConfirm", &XinShouTiShiLayer::onPressConfirm);
  declareCallback("onPressClose", &XinShouTiShiLayer::onPressClose);
}

void XinShouTiShiLayer::onAssignVars() {
  const NewbieTip& t = tip(typNum);
  if (labelTitle) labelTitle->setString(t.title);
  if (labelDesc) labelDesc->setString(t.text);
  // Without a caption of its own the tip keeps the layout's; of the eight, only number 5 sets one.
  if (btnConfirm && t.caption)
    for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
      btnConfirm->setTitleForState(t.caption, s);
}

void XinShouTiShiLayer::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

void XinShouTiShiLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kXinShouTiShiLayer);
}

void XinShouTiShiLayer::onPressConfirm() {
  baseAudio().playSound("audio_menu");
  // The removal below may release the page's hold on this view, and typNum is still read after it.
  auto keep = shared_from_this();
  // Removed first, so a target that opens a pop-up of its own is shown alone.
  if (auto sm = SceneManager::current()) sm->removePopUp(kXinShouTiShiLayer);
  const NewbieTip& t = tip(typNum);
  auto lobby = lobbyLogic();
  // The room and mini-game cases use lobby unchecked, so this test must come before the switch.
  // The phone binding goes through lobbyHomeRoutes and works without it.
  if (!lobby && t.target != NewbieTip::PhoneBinding) {
    echoInfo("XinShouTiShiLayer tip %d: no lobby logic to start it", typNum);
    return;
  }
  switch (t.target) {
    case NewbieTip::TwoPlayerRoom:
      lobby->startGame(rooms::gameModuleOf(rooms::kTwoPlayer), rooms::kTwoPlayer);
      break;
    case NewbieTip::WildCardRoom:
      lobby->startGame(rooms::gameModuleOf(rooms::kWildCard), rooms::kWildCard);
      break;
    case NewbieTip::MiniGame:
      lobby->startMiniGame(t.miniGameId);
      break;
    case NewbieTip::PhoneBinding:
      lobbyHomeRoutes().showPage("showBangDingLayer", {{"from", 1}});
      break;
  }
}

XinShouTiShiLayerCtrller::XinShouTiShiLayerCtrller(std::string pageName, std::string moduleName, Json initParam)
    : TypedCtrller(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // Uses the view's own rule, so both hold the same number for the same start record.
  num = XinShouTiShiLayer::tipNumber(field(this->initParam, "num"));
}
