#include "qapFW/logic/AppServices.h"

#include "qapFW/util/Log.h"

void AppControllerHooks::showTopTips(const std::string& text) { echoInfo("showTopTips (no page layer): %s", text); }
void AppControllerHooks::unblockUI() { echoInfo("unblockUI (no page layer)"); }
void AppControllerHooks::qapMessageBox(const std::string& text, const std::string& title) {
  echoInfo("qapMessageBox (no page layer): %s", text);
}
void AppControllerHooks::endApplication() { echoInfo("endApplication (no application controller)"); }

void LobbyHooks::showLoginScene(bool showMsg) { echoError("showLoginScene: no lobby logic"); }
void LobbyHooks::EnterLobby() { echoError("EnterLobby: no lobby logic"); }
void LobbyHooks::showFreeCoinLayer() { echoError("showFreeCoinLayer: no lobby logic"); }
void LobbyHooks::startMiniGame(int gameId) { echoError("startMiniGame %d: no lobby logic", gameId); }
void LobbyHooks::startGameByTypLevel2(int gameType, int level) {
  echoError("startGameByTypLevel2 %d %d: no lobby logic", gameType, level);
}
void LobbyHooks::showDebugLayer() { echoError("showDebugLayer: no lobby logic"); }

namespace {
AppServices& storage() {
  static AppServices s;
  return s;
}
void fillDefaults(AppServices& s) {
  if (!s.app) s.app = std::make_shared<AppControllerHooks>();
  if (!s.lobby) s.lobby = std::make_shared<LobbyHooks>();
  if (!s.plugins) s.plugins = std::make_shared<PluginHooks>();
  if (!s.miniGames) s.miniGames = std::make_shared<MiniGameHooks>();
}
}  // namespace

AppServices& appServices() {
  AppServices& s = storage();
  // Run on each access, so a member reset to null through the returned reference is filled again
  // at the next call.
  fillDefaults(s);
  return s;
}

void setAppServices(AppServices services) {
  // Filled before the move, so the stored set does not pass through a state with null members.
  // References obtained from the previous services may dangle afterwards.
  fillDefaults(services);
  storage() = std::move(services);
}

void resetAppServices() { setAppServices(AppServices{}); }
