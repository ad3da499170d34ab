/*
 * Sets the waiting text from the match record when the pop-up opens and starts the one-shot wait
 * on the root node. Later counts arrive through setRemain, called by HalfTimeLayerCtrller on each
 * status notice that carries one.
 */
#include "moduleLobby/home/HalfTimeLayer.h"

#include <cstdio>

#include "engine/Action.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

HalfTimeLayer::HalfTimeLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("labelRemain", labelRemain);
  declareOutlet("labelTips", labelTips);
  declareCallback("onPressClose", [this] { onPressClose(); });
}

// An unknown count and a count of zero differ: the first gives the general text, the second says
// that the match is about to start.
std::string HalfTimeLayer::remainText(std::optional<int64_t> n) {
  if (!n) return "还有选手没有结束比赛，请耐心等待......";
  if (*n <= 0) return "比赛即将开始，请耐心等待......";
  char text[160];
  std::snprintf(text, sizeof text, "还有%lld桌没有完成比赛，请休息一下，等待下局比赛", static_cast<long long>(*n));
  return text;
}

void HalfTimeLayer::onInitView() {
  std::optional<int64_t> count;
  if (auto lobby = lobbyLogic()) {
    const Json& n = field(lobby->matchState().record(), "unfinished_number_");
    // A missing field leaves the count empty; turned into 0 it would announce the start.
    if (!n.is_null()) count = toInt64(n);
  }
  setRemain(count);
  setTips("Tips:为保证赛事公平,比赛牌局不允许聊天");
  if (!rootNode) return;
  // The one-shot wait: a pop-up still open then returns the player to the lobby.
  const std::string name = pageName;
  // The action keeps the page's name instead of the view and looks the pop-up up again when the
  // time is over, so one already closed sends nobody to the lobby.
  rootNode->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kMaxWait), engine::CallFunc::create([name] {
         SceneManager* scenes = SceneManager::current();
         if (!scenes || !scenes->hasPopUp(name)) return;
         scenes->removePopUp(name);
         if (auto lobby = lobbyLogic()) lobby->work().goBackToMain();
       })}));
}

void HalfTimeLayer::setRemain(std::optional<int64_t> n) {
  if (labelRemain) labelRemain->setString(remainText(n));
}

void HalfTimeLayer::setTips(const std::string& text) {
  if (labelTips) labelTips->setString(text);
}

void HalfTimeLayer::onPressClose() { baseAudio().playSound("audio_menu"); }

bool HalfTimeLayer::onPressBack() {
  baseAudio().playSound("audio_menu");
  return true;  // the pop-up stays until the next round
}
