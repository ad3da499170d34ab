/*
 * Carries the requests of the home and login screens to the lobby logic, the plug-in manager or a
 * new pop-up page. Callers reach the object through lobbyHomeRoutes(), and setLobbyHomeRoutes
 * replaces it, so overridden methods take effect for all who ask through that function. Calls that
 * need the lobby logic do nothing while there is none. Pop-ups can be opened before it exists,
 * because they fall back to the current page's logic.
 */
#include "moduleLobby/views/LobbyHomeRoutes.h"

#include "moduleLobby/logics/LobbyLogic.h"
#include "moduleLobby/views/DengLuShouJiLayer.h"
#include "moduleLobby/views/DengLuXuanZeLayerNew.h"
#include "moduleLobby/views/GameList.h"
#include "moduleLobby/views/LobbyViews.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"
#include "qapFW/logic/Services.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/plugin/MBPluginManager.h"

namespace {
// The getter and the setter below must use the same name, or an installed object would not be the
// one returned.
constexpr const char* kRoutesName = "LobbyHomeRoutes";
}

LobbyHomeRoutes& lobbyHomeRoutes() { return qap::moduleService<LobbyHomeRoutes>(kRoutesName); }
void setLobbyHomeRoutes(std::shared_ptr<LobbyHomeRoutes> routes) {
  qap::setModuleService<LobbyHomeRoutes>(kRoutesName, std::move(routes));
}

// This one can be overridden, while showGameListPage cannot and always opens the page itself. Code
// that already stands behind an override calls the page version, which avoids coming back here.
void LobbyHomeRoutes::showGameListLayer(int kind) { showGameListPage(kind); }

// Opens a lobby pop-up page over the current page; nothing while one of that name is open.
void openLobbyPopUp(const std::string& pageName, const std::string& layout) {
  // The name check keeps a double press from stacking two copies of the same page.
  auto sm = SceneManager::current();
  if (!sm || sm->hasPopUp(pageName)) return;
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = layout;
  std::shared_ptr<LogicBus> bus = lobbyLogic();
  // On the login screens there may be no lobby logic yet, so the page then shares the bus of the
  // page beneath it.
  if (!bus && sm->currentPage) bus = sm->currentPage->logic;
  auto page = BasePage::create(bus, pageName, kLobbyModule, o);
  if (page) page->addToScene(PopUpOptions{});
}

void LobbyHomeRoutes::showLoginTypeLayer() {
  // In review mode the service's own account logs in instead of the choice.
  if (qap::plugins().distribution("checkapple")) {
    // The routes object is looked up when the timer fires, not now, so the login goes to whichever
    // object is installed at that moment.
    platform::scheduler().scheduleOnce(0.2, [] { lobbyHomeRoutes().sessionLogin("SessionKorvalund"); });
    return;
  }
  openLobbyPopUp(kDengLuXuanZeLayer, "interfaces/DengLuXuanZe1.ccbi");
}

void LobbyHomeRoutes::showDengLuShouJiLayer() { openLobbyPopUp(kDengLuShouJiLayer, "interfaces/ZhangHaoDengLu.ccbi"); }

void LobbyHomeRoutes::showPage(const std::string& show, const Json& param) {
  echoInfo("%s: that page is not built yet %s", show, dumpForLog(param));
}

void LobbyHomeRoutes::showYouXiTanChu(const Json& param) {
  if (auto lobby = lobbyLogic()) lobby->work().showYouXiTanChu(param, nullptr);
}

void LobbyHomeRoutes::onNoNet(int kind, const std::string& message) {
  if (auto lobby = lobbyLogic()) lobby->onNoNet(kind, message);
}

void LobbyHomeRoutes::startGame(const std::string& moduleName, int kind) {
  echoInfo("startGame %s kind %d: the game start is not built yet", moduleName, kind);
}

void LobbyHomeRoutes::startGameByTypLevel(int type, int level) {
  echoInfo("startGameByTypLevel %d %d: the game start is not built yet", type, level);
}

void LobbyHomeRoutes::startMiniGame(int gameId) {
  if (auto lobby = lobbyLogic()) lobby->startMiniGame(gameId);
}

void LobbyHomeRoutes::startRobotGame() {
  if (auto lobby = lobbyLogic()) lobby->work().startRobotGame();
}

// Without the lobby logic the answer is false, the same as for a game the catalogue lacks.
bool LobbyHomeRoutes::hasMiniGame(int gameId) {
  auto lobby = lobbyLogic();
  return lobby && lobby->app().getMiniGame(gameId).has_value();
}

// Follows the same steps as openLobbyPopUp but builds the options itself, because this page needs
// a start record and that helper takes none. A change to the bus fallback or the name check
// belongs in both.
void LobbyHomeRoutes::showGameListPage(int kind) {
  auto sm = SceneManager::current();
  if (!sm || sm->hasPopUp(kGameList)) return;
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = "interfaces/GameList.ccbi";
  // The kind travels to the page under the key typeId.
  o.initParam = {{"typeId", kind}};
  std::shared_ptr<LogicBus> bus = lobbyLogic();
  if (!bus && sm->currentPage) bus = sm->currentPage->logic;
  if (auto page = BasePage::create(bus, kGameList, kLobbyModule, o)) page->addToScene(PopUpOptions{});
}

void LobbyHomeRoutes::checkLogin() { echoInfo("checkLogin: no login flow installed"); }

// The manager is looked up on each call, so one installed later is used from then on. Without one
// the request is logged and dropped, and the caller is not told.
void LobbyHomeRoutes::sessionLogin(const std::string& sessionType) {
  if (auto manager = qap::services().pluginManager) manager->sessionLogin(sessionType);
  else echoInfo("sessionLogin %s: no plug-in manager", sessionType);
}

// The record goes to the manager unchanged. Any log line added here must not print it whole.
void LobbyHomeRoutes::userItemsLogin(const Json& record) {
  // The record carries the typed password: only its type and flag are logged.
  if (auto manager = qap::services().pluginManager) manager->userItemsLogin(record);
  else echoInfo("userItemsLogin %s: no plug-in manager", record.value("flag", ""));
}

void LobbyHomeRoutes::getMoblieBindCode(const std::string& phone, const std::string& flag,
                                        std::function<void(const Json&)> callback) {
  echoInfo("getMoblieBindCode %s: the code request is not built yet", flag);
}
