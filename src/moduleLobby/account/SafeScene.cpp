/*
 * Hosts the shared safe panels as a scene. The view passes its VIP level and layout presses to the
 * panels, and the controller owns the safe data, which the panels read back through safeData. On
 * run, the controller wires the answers first and then asks the server for the data.
 */
#include "moduleLobby/account/SafeScene.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"

SafeScene::SafeScene(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  panels.declare(*this);
  declareCallback("onPressBack", [this] { onPressBack(); });
}

const Json& SafeScene::safeData() const {
  // Without a controller, the returned reference points at this static empty object, which
  // outlives the call.
  static const Json none = Json::object();
  auto c = getCtrller();
  return c ? c->data : none;
}

void SafeScene::onAssignVars() {
  if (auto l = getLogic()) vipLevel = l->vipLevel();
}

void SafeScene::onInitView() { panels.prepare(vipLevel); }

bool SafeScene::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto l = getLogic()) l->goBackToMain();
  return true;
}

void SafeScene::getbackPwd(const std::string& phone) {
  if (auto c = getCtrller()) c->getbackPwd(phone);
}

void SafeSceneCtrller::run() {
  auto lobby = getLogic();
  if (!lobby) return;
  // The panels are looked up for each answer, because the view may be gone by then.
  listenSafeAnswers(*this, lobby, data, [this]() -> SafePanels* {
    auto v = getView();
    return v ? &v->panels : nullptr;
  });
  lobby->onSocketSafeDataReq();
  showDevelopmentSwitches();
}

void SafeSceneCtrller::getbackPwd(const std::string& phone) {
  auto lobby = getLogic();
  if (!lobby) return;
  std::weak_ptr<SafeScene> weakView = getView();
  requestSafePassword(*lobby, phone, [weakView](int code) {
    if (auto v = weakView.lock()) v->showOperateProgress("getbackPwd", code);
  });
}
