/*
 * Lets the player choose the rules of the offline game: one button starts it directly on the
 * current page's table controller, the other hands over to the lobby's wild-card tip. Both
 * handlers close this popup first and then work only through free functions, because the view may
 * already be destroyed.
 */
#include "moduleDdz/views/WanFaLayer.h"

#include "engine/Director.h"
#include "moduleDdz/views/TablePanels.h"
#include "moduleLobby/GameLobby.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {

constexpr const char* kPage = "WanFaLayer";

// The offline game starts on the current page's controller, the table controller.
void startOffline(int kind) {
  // The scene manager, page or controller may be missing, or initRobotInfo may refuse; each case
  // ends in the log line alone.
  SceneManager* scenes = SceneManager::current();
  auto page = scenes ? scenes->currentPage : nullptr;
  if (!page || !page->ctrller || !page->ctrller->initRobotInfo(kind))
    echoError("WanFaLayer: no offline table to start with rules %d", kind);
}

}  // namespace

WanFaLayer::WanFaLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareCallback("onPressCommon", [this] { onPressCommon(); });
  declareCallback("onPressLaizi", [this] { onPressLaizi(); });
}

void WanFaLayer::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

void WanFaLayer::onPressCommon() {
  panels::closePopUp(kPage);  // this view may be gone now
  startOffline(0);
}

void WanFaLayer::onPressLaizi() {
  panels::closePopUp(kPage);
  if (auto l = gameLobby()) l->showOfflineWildCardTips();
  else echoError("WanFaLayer: no lobby for the wild-card tip");
}
