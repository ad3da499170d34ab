#pragma once
// The one place where the lobby logic meets the framework's hooks: the
// framework's lobby interface with the lobby's dialog actions, and the
// plug-in manager's half of LobbyApp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/core/LobbyApp.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyServices.h"
#include "moduleLobby/core/LobbyDialogs.h"

class MBPluginManager;

// The framework's lobby interface (qap::Lobby through LobbyServices) and the
// lobby's dialog actions, answered by a lobby logic (held weakly: nothing
// is done once it is gone; made without one, the hooks follow the installed
// lobby logic). Install with installLobbyHooks.
class LobbyFrameworkHooks : public LobbyServices, public LobbyActions {
 public:
  explicit LobbyFrameworkHooks(std::weak_ptr<LobbyLogic> logic)
      : logic_(std::move(logic)), followsInstalled_(logic_.expired()) {}
  std::shared_ptr<LogicBus> lobbyLogic() override;
  int lobbyErr() override;
  bool userHasLogined() override;
  int defaultminigameid() override;
  void showLoginScene(bool showMsg) override;
  void EnterLobby() override;
  void showDebugLayer() override;
  void showFreeCoinLayer() override;
  void startMiniGame(int gameId) override;
  void startGameByTypLevel2(int gameType, int level) override;
  bool isMiniGameForScreen() override;

 private:
  std::shared_ptr<LobbyLogic> logic() const;
  std::weak_ptr<LobbyLogic> logic_;
  bool followsInstalled_;
};
std::shared_ptr<LobbyFrameworkHooks> makeLobbyHooks(std::weak_ptr<LobbyLogic> logic);
// Puts the hooks into the framework's services (qap::services().lobby and the lobby's actions).
void installLobbyHooks(const std::shared_ptr<LobbyFrameworkHooks>& hooks);

// The framework's half of LobbyApp: the plug-in manager's analytics,
// switches and texts. The application controller derives from it and
// answers the rest (its timed labels with it: logEventLabel's Begin and End
// go to logLabelToPlugins).
class FrameworkLobbyApp : public LobbyApp {
 public:
  explicit FrameworkLobbyApp(std::weak_ptr<MBPluginManager> plugins = {}) : plugins_(std::move(plugins)) {}

  void logEventEnd(const std::string& event) override;
  bool dist(const std::string& key) override;
  std::vector<std::string> trumpetFilterWords() override;
  std::string replaceText(const std::string& text) override;

 protected:
  // An event's Begin or End with its label to the plug-in manager (its
  // logEventLabelMyBegin / MyEnd); a Duration is not the framework's: logged, dropped.
  void logLabelToPlugins(LabelEvent kind, const std::string& event, const std::string& label);
  // The plug-in manager the analytics, switches and texts come from (null: none).
  virtual std::shared_ptr<MBPluginManager> pluginManager() { return plugins_.lock(); }

 private:
  std::weak_ptr<MBPluginManager> plugins_;
};
