/*
 * Routes the requests of the lobby home and login screens to the lobby logic, or handles them here
 * when none is running. The class keeps no state: its methods look up the lobby logic, the scene
 * manager and the services at the moment of the call, so the same request can take another path
 * later. Without a lobby logic, the login choice, phone login and game list pages are built
 * directly on the current page's logic, while showPage only logs the request.
 */
#include "moduleLobby/core/LobbyHomeRoutes.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"
#include "qapFW/logic/Services.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Tables.h"

namespace {
// The getter and the setter must share this key, or an installed replacement would not be the one
// the screens get.
constexpr const char* kRoutesName = "LobbyHomeRoutes";
}  // namespace

LobbyHomeRoutes& lobbyHomeRoutes() { return qap::moduleService<LobbyHomeRoutes>(kRoutesName); }
void setLobbyHomeRoutes(std::shared_ptr<LobbyHomeRoutes> routes) {
  qap::setModuleService<LobbyHomeRoutes>(kRoutesName, std::move(routes));
}

// Opens a lobby pop-up page over the current page; nothing while one of that name is open.
void openLobbyPopUp(const std::string& pageName, const std::string& layout) {
  auto sm = SceneManager::current();
  if (!sm || sm->hasPopUp(pageName)) return;
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = layout;
  std::shared_ptr<LogicBus> bus = lobbyLogic();
  if (!bus && sm->currentPage) bus = sm->currentPage->logic;
  auto page = BasePage::create(bus, pageName, kLobbyModule, o);
  if (page) page->addToScene(PopUpOptions{});
}

void LobbyHomeRoutes::showLoginTypeLayer() {
  if (auto lobby = lobbyLogic()) {
    lobby->work().showLoginTypeLayer();
    return;
  }
  // No lobby logic (the screens alone): the same rule as the router's.
  if (qap::plugins().distribution("checkapple")) {
    // The callback captures nothing and looks the routes up again when it fires, so routes
    // installed during the 0.2 seconds receive the login and no object has to outlive the wait.
    platform::scheduler().scheduleOnce(0.2, [] { lobbyHomeRoutes().sessionLogin("SessionKorvalund"); });
    return;
  }
  openLobbyPopUp(kDengLuXuanZeLayer, "interfaces/DengLuXuanZe1.ccbi");
}

void LobbyHomeRoutes::showDengLuShouJiLayer() {
  if (auto lobby = lobbyLogic()) lobby->show("showDengLuShouJiLayer");
  else openLobbyPopUp(kDengLuShouJiLayer, "interfaces/ZhangHaoDengLu.ccbi");
}

void LobbyHomeRoutes::showPage(const std::string& show, const Json& param) {
  auto lobby = lobbyLogic();
  if (!lobby) {
    echoInfo("%s: no lobby logic to open it %s", show, dumpForLog(param));
    return;
  }
  if (show == "startMatchGames") {
    lobby->startMatchGames(param);
    return;
  }
  if (show == "showShopSceneAfterLogin") {
    // The shop opens once the login that was just started has finished.
    if (auto manager = qap::services().pluginManager) manager->showShopSceneAfterLogin = true;
    return;
  }
  lobby->show(show, param);
}

namespace {
// The games of the mini-game catalogue, in its order.
std::vector<qap::MiniGames::Entry> catalogue() {
  auto games = qap::services().miniGames;
  return games ? games->catalogue() : std::vector<qap::MiniGames::Entry>{};
}
}  // namespace

// Either source is enough, so a game only the lobby's application knows counts here, although
// miniGameCfg walks the catalogue alone and would give it no entry.
bool LobbyHomeRoutes::hasMiniGame(int gameId) {
  auto lobby = lobbyLogic();
  if (lobby && lobby->app().getMiniGame(gameId).has_value()) return true;
  auto games = qap::services().miniGames;
  return games && games->hasMiniGame(gameId);
}

std::optional<int> LobbyHomeRoutes::getRandomMiniGame() {
  const auto games = catalogue();
  if (games.empty()) return std::nullopt;
  // The draw counts from one and the index from zero: with three games, a draw of 3 picks index 2.
  // The empty check above keeps the range from becoming 1 to 0.
  return games[size_t(qap::randomInt(1, int64_t(games.size())) - 1)].gameId;
}

Json LobbyHomeRoutes::miniGameCfg() {
  Json cfg = Json::object();
  auto lobby = lobbyLogic();
  int order = 0;
  for (const auto& game : catalogue()) {
    // Counts each catalogue position, even when the game's record brings its own order: if the
    // first game says 9, the second without one still gets 2.
    ++order;
    Json entry = Json::object();
    if (lobby)
      if (auto known = lobby->app().getMiniGame(game.gameId); known && known->is_object()) entry = *known;
    if (!entry.contains("order")) entry["order"] = order;
    if (!entry.contains("defaultTitle")) entry["defaultTitle"] = game.gameName;
    // A repeated game id overwrites the earlier entry, so the last one in the catalogue stays.
    cfg[std::to_string(game.gameId)] = entry;
  }
  return cfg;
}

void LobbyHomeRoutes::showGameListLayer(int kind) {
  if (auto lobby = lobbyLogic()) lobby->showGameListLayer(kind);
  else showGameListPage(kind);
}

// Must not go back through showGameListLayer, whose route through the lobby logic ends here. A
// request for another kind is ignored while the list is open.
void LobbyHomeRoutes::showGameListPage(int kind) {
  auto sm = SceneManager::current();
  if (!sm || sm->hasPopUp(kGameList)) return;
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = "interfaces/GameList.ccbi";
  o.initParam = {{"typeId", kind}};
  std::shared_ptr<LogicBus> bus = lobbyLogic();
  if (!bus && sm->currentPage) bus = sm->currentPage->logic;
  if (auto page = BasePage::create(bus, kGameList, kLobbyModule, o)) page->addToScene(PopUpOptions{});
}

// Without the application's login flow (remembered type, guest) the player
// chooses how to log in.
void LobbyHomeRoutes::checkLogin() { showLoginTypeLayer(); }

// Without a plug-in manager the request ends in the log, and the caller is not told.
void LobbyHomeRoutes::sessionLogin(const std::string& sessionType) {
  if (auto manager = qap::services().pluginManager) manager->sessionLogin(sessionType);
  else echoInfo("sessionLogin %s: no plug-in manager", sessionType);
}

void LobbyHomeRoutes::userItemsLogin(const Json& record) {
  // The record carries the typed password: only its type and flag are logged.
  if (auto manager = qap::services().pluginManager) manager->userItemsLogin(record);
  else echoInfo("userItemsLogin %s: no plug-in manager", record.value("flag", ""));
}
