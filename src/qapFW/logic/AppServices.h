#pragma once
// What the page framework, the dialogs and the table-logic base call in the
// application controller (gBaseLogic), the lobby logic, the plug-in manager
// and the mini-game manager. Those objects are built above this layer; the
// application installs its implementations at start-up (setAppServices).
// Every hook has a harmless default so that a missing service logs instead of
// crashing, and tests install recording fakes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"

class LogicBus;
class BaseGameLogic;

// gBaseLogic as the framework sees it.
class AppControllerHooks {
 public:
  virtual ~AppControllerHooks() = default;

  // Fields of the controller.
  virtual bool isMiniGameForScreen() { return false; }
  virtual bool isForceUpgrade() { return false; }
  virtual int inGamelist() { return -1; }  // -1: no game list open
  virtual std::string packageName() { return ""; }
  // The running table logic (gBaseLogic.gameLogic), null when none.
  virtual std::shared_ptr<BaseGameLogic> gameLogic() { return nullptr; }

  // Services that live in the page layer; the page layer's UiAppController
  // forwards them (the logic layer calls them through here).
  virtual void showTopTips(const std::string& text);
  virtual void unblockUI();
  virtual void qapMessageBox(const std::string& text, const std::string& title);

  // Ends the application's main loop.
  virtual void endApplication();
};

// The lobby logic.
class LobbyHooks {
 public:
  virtual ~LobbyHooks() = default;
  virtual std::shared_ptr<LogicBus> lobbyLogic() { return nullptr; }
  virtual int lobbyErr() { return 0; }
  virtual bool userHasLogined() { return false; }
  virtual int defaultminigameid() { return 106; }
  virtual void showLoginScene(bool showMsg);
  virtual void EnterLobby();
  virtual void showFreeCoinLayer();
  virtual void startMiniGame(int gameId);
  virtual void startGameByTypLevel2(int gameType, int level);
  virtual void showDebugLayer();
};

// The plug-in manager and the host's native proxy.
class PluginHooks {
 public:
  struct PluginInfo {
    std::string name;
    std::string sdkVersion;
    std::string pluginVersion;
  };
  virtual ~PluginHooks() = default;
  virtual void logEventBegin(const std::string& key) {}
  virtual void logEventEnd(const std::string& key) {}
  virtual int64_t frameworkVersion() { return 0; }
  // A distribution switch (nominigame, novip, thirdplatformexitpage, ...).
  virtual bool distribution(const std::string& name) { return false; }
  // The channel's own exit page.
  virtual void confirmExit() {}
  // Loaded plug-ins in the configuration's order, with their versions.
  virtual std::vector<PluginInfo> plugins() { return {}; }
};

// The mini-game catalogue (qap.miniGameManager).
class MiniGameHooks {
 public:
  struct Entry {
    int gameId = 0;
    std::string gameName;
    std::string version;
  };
  virtual ~MiniGameHooks() = default;
  virtual bool hasMiniGame(int gameId) { return false; }
  virtual std::vector<Entry> catalogue() { return {}; }
};

struct AppServices {
  std::shared_ptr<AppControllerHooks> app;
  std::shared_ptr<LobbyHooks> lobby;
  std::shared_ptr<PluginHooks> plugins;
  std::shared_ptr<MiniGameHooks> miniGames;
};

// The installed services; any left unset are the defaults.
AppServices& appServices();
// Installs services; null members are replaced by defaults.
void setAppServices(AppServices services);
void resetAppServices();

inline AppControllerHooks& appController() { return *appServices().app; }
inline LobbyHooks& lobbyHooks() { return *appServices().lobby; }
inline PluginHooks& pluginHooks() { return *appServices().plugins; }
inline MiniGameHooks& miniGameHooks() { return *appServices().miniGames; }
