#pragma once
// The framework's one home for its services (the framework namespace qap):
// the narrow interfaces the framework calls in the objects built above it,
// the plug-in manager, the host bridge, the module registry and the page
// layer's singletons. The application installs its implementations at
// start-up. The hooks an application or module must answer are pure; until
// one is installed its accessor reports each call as an error of the wiring
// and does nothing. Tests call qap::reset() between cases.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Json.h"

class AudioManager;
class BaseGameLogic;
class HostBridge;
class LogicBus;
class MBPluginManager;
class PageRegistry;
class ResourceManager;
class SceneState;

namespace qap {

class ModuleRegistry;

// The application controller (gBaseLogic) as the framework sees it.
class AppController {
 public:
  virtual ~AppController() = default;
  virtual bool isForceUpgrade() = 0;
  virtual std::string packageName() = 0;
  // The kind of the lobby socket the session configuration names (its
  // socketType); "PacketSocket" when it names none.
  virtual std::string socketType() = 0;
  // The writable folder's "download/" folder.
  virtual std::string downloadPath();
  virtual int inPayBox() = 0;
  virtual void setInPayBox(int value) = 0;
  // Ends the application's main loop.
  virtual void endApplication() = 0;
};

// What the native layer's results and the login flow reach in the
// application controller (its handlers and the session set-up).
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  virtual void onSessionResult(const Json& result) = 0;
  virtual void onPayResult(const Json& result) = 0;
  virtual void onHeadImageResult(const Json& result) = 0;
  virtual void setSocketConfig(const Json& config) = 0;
  // The global logo lookup, run with the package name once the plug-in list
  // is read; it also judges the edition switches of the package.
  virtual void getlogoPath(const std::string& packageName) = 0;
  // Login flow: clears the lobby session and shows the login wait layer.
  virtual void prepareRelogin() = 0;
  virtual void setOnLogining(bool value) = 0;
};

// What the player reads where a control calls a phone number and the host
// has no phone calls (this desktop).
inline constexpr const char* kNoPhoneCallTip = "电脑版无法拨打电话，请用手机拨打客服电话";

// The screens as the logic layer sees them; the page layer implements it.
class Screens {
 public:
  virtual ~Screens() = default;
  virtual void showTopTips(const std::string& text) = 0;
  virtual void unblockUI() = 0;
  virtual void qapMessageBox(const std::string& text, const std::string& title) = 0;
};

// The lobby as the framework sees it: its event bus, the return of a table
// that lost its server and the developer panel. Everything else of the
// lobby is the lobby's.
class Lobby {
 public:
  virtual ~Lobby() = default;
  // The lobby logic's bus, null while there is none.
  virtual std::shared_ptr<LogicBus> lobbyLogic() = 0;
  // A table's socket closed and its page is gone: the lobby shows what
  // comes next (its own page, or the login page after a lobby error).
  virtual void returnFromTable() = 0;
  // The developer panel of the menu key (test mode only).
  virtual void showDebugLayer() = 0;
  // A mini-game holds the screen: pop-ups show smaller.
  virtual bool isMiniGameForScreen() = 0;
};

// The plug-in manager's services for the screens.
class Plugins {
 public:
  struct PluginInfo {
    std::string name;
    std::string sdkVersion;
    std::string pluginVersion;
  };
  virtual ~Plugins() = default;
  virtual void logEventBegin(const std::string& key) = 0;
  virtual void logEventEnd(const std::string& key) = 0;
  virtual int64_t frameworkVersion() = 0;
  // A distribution switch (nominigame, novip, thirdplatformexitpage, ...).
  virtual bool distribution(const std::string& name) = 0;
  // The channel's own exit page.
  virtual void confirmExit() = 0;
  // Loaded plug-ins in the configuration's order, with their versions.
  virtual std::vector<PluginInfo> plugins() = 0;
};

// The mini-game catalogue.
class MiniGames {
 public:
  struct Entry {
    int gameId = 0;
    std::string gameName;
    std::string version;
  };
  virtual ~MiniGames() = default;
  virtual bool hasMiniGame(int gameId) = 0;
  virtual std::vector<Entry> catalogue() = 0;
};

struct Services {
  // Narrow interfaces; a null hook reads as the unwired one that reports
  // each call.
  std::shared_ptr<AppController> app;
  std::shared_ptr<SessionHost> session;
  std::shared_ptr<Screens> screens;
  std::shared_ptr<Lobby> lobby;
  std::shared_ptr<Plugins> plugins;
  std::shared_ptr<MiniGames> miniGames;

  // The living scene managers (each adds itself when made and leaves when
  // destroyed; the last one is the current one). Kept across reset.
  std::vector<SceneState*> sceneStates;

  // Framework objects, made on first use.
  std::shared_ptr<MBPluginManager> pluginManager;  // set by the application
  // The resource manager (qap.resourceManager): made by an entry when none exists.
  std::shared_ptr<ResourceManager> resourceManager;
  std::shared_ptr<HostBridge> hostBridge;
  std::shared_ptr<ModuleRegistry> modules;
  // The page layer's singletons (made by their accessors in the page layer).
  std::shared_ptr<PageRegistry> pages;
  std::shared_ptr<AudioManager> audio;
  std::shared_ptr<void> dialogs;            // the shared dialogs' state
  std::shared_ptr<void> layoutControllers;  // the layouts' document controllers (`ccb`)

  // Services a module keeps for its own code (the lobby's dialog actions),
  // by a name the module chooses; reset with the rest.
  std::map<std::string, std::shared_ptr<void>> moduleServices;
};

Services& services();

// Every service back to its default: interfaces, plug-in manager, host
// bridge, module and page registries, layout controllers, audio manager,
// dialog state, module
// services, the distribution switches and the native proxy with its skip
// factory. Living scene managers stay registered.
void reset();

// A module's own service by name: the installed one, else a new T kept
// from then on (T has the harmless defaults). One interface type per name:
// the setter takes T named explicitly, so the stored pointer is always a T.
template <class T>
T& moduleService(const std::string& name);
template <class T>
void setModuleService(const std::string& name, std::shared_ptr<std::type_identity_t<T>> service) {
  services().moduleServices[name] = std::shared_ptr<T>(std::move(service));
}

AppController& app();
SessionHost& session();
Screens& screens();
Lobby& lobby();
Plugins& plugins();
MiniGames& miniGames();
ModuleRegistry& modules();

// The application's package name and lobby socket kind as the modules use
// them: the controller's, or where no controller is installed (a module run
// alone, as in its tests) or it names none, DEFAULT_PACKAGE_NAME and
// "PacketSocket". Neither is a wiring error, so neither is logged.
std::string appPackageName();
std::string appSocketType();

template <class T>
T& moduleService(const std::string& name) {
  auto& slot = services().moduleServices[name];
  if (!slot) slot = std::make_shared<T>();
  return *std::static_pointer_cast<T>(slot);
}

}  // namespace qap
