/*
 * Keeps one set of service slots for the whole program and hands the services out by reference.
 * Each accessor looks at its slot again on every call, so an object installed later is picked up
 * by the next call. An empty interface slot yields a fallback object that mostly logs the call and
 * returns a neutral value, while the module registry is created in its slot on first use. reset()
 * empties the slots and clears the related state held outside them, so references taken earlier
 * must not be used after it.
 */
#include "qapFW/logic/Services.h"

#include "platform/FileUtils.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/PluginProxy.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Editions.h"
#include "qapFW/util/Log.h"

namespace qap {

// The strings are joined as they are, so writablePath() has to end in a slash. The result ends in
// one too, and a file name can be appended directly.
std::string AppController::downloadPath() { return platform::writablePath() + "download/"; }

namespace {

// The hooks while nothing answers them: each call is a wiring error,
// reported with what was dropped.
// The reads answer as if nothing were open or running.
class UnwiredApp : public AppController {
 public:
  bool isForceUpgrade() override {
    echoError("isForceUpgrade: no application controller");
    return false;
  }
  std::string packageName() override {
    echoError("packageName: no application controller");
    return "";
  }
  std::string socketType() override {
    echoError("socketType: no application controller");
    return "";
  }
  int inPayBox() override {
    echoError("inPayBox: no application controller");
    return 0;
  }
  // Nothing is remembered: after setInPayBox(1), inPayBox() still answers 0.
  void setInPayBox(int value) override { echoError("setInPayBox(%d): no application controller; dropped", value); }
  void endApplication() override { echoError("endApplication: no application controller"); }
};

// getlogoPath is the one hook here that still does work; the others only log, without printing the
// Json they were given.
class UnwiredSession : public SessionHost {
 public:
  void onSessionResult(const Json&) override { echoError("onSessionResult: no application controller; result dropped"); }
  void onPayResult(const Json&) override { echoError("onPayResult: no application controller; result dropped"); }
  void onHeadImageResult(const Json&) override { echoError("onHeadImageResult: no application controller; dropped"); }
  void setSocketConfig(const Json&) override { echoError("setSocketConfig: no application controller"); }
  // Without a controller the framework's own look-up judges the package.
  void getlogoPath(const std::string& name) override { editionLogoTag(name); }
  void prepareRelogin() override { echoError("prepareRelogin: no application controller"); }
  void setOnLogining(bool) override { echoError("setOnLogining: no application controller"); }
};

class UnwiredScreens : public Screens {
 public:
  void showTopTips(const std::string& text) override { echoError("showTopTips: no page layer; not shown: %s", text); }
  void unblockUI() override { echoError("unblockUI: no page layer"); }
  // Only the text reaches the log; the title is dropped.
  void qapMessageBox(const std::string& text, const std::string&) override {
    echoError("qapMessageBox: no page layer; not shown: %s", text);
  }
};

class UnwiredLobby : public Lobby {
 public:
  // Null is a regular answer of this hook, so nothing is logged and callers have to test for it.
  std::shared_ptr<LogicBus> lobbyLogic() override { return nullptr; }
  void returnFromTable() override { echoError("returnFromTable: no lobby installed"); }
  void showDebugLayer() override { echoError("showDebugLayer: no lobby installed"); }
  // Without a lobby no mini-game was started: pages keep their own size.
  bool isMiniGameForScreen() override { return false; }
};

class UnwiredPlugins : public Plugins {
 public:
  void logEventBegin(const std::string& key) override { echoError("logEventBegin: no plug-in manager; dropped: %s", key); }
  void logEventEnd(const std::string& key) override { echoError("logEventEnd: no plug-in manager; dropped: %s", key); }
  int64_t frameworkVersion() override {
    echoError("frameworkVersion: no plug-in manager");
    return 0;
  }
  bool distribution(const std::string& name) override {
    echoError("distribution: no plug-in manager; %s reads as off", name);
    return false;
  }
  void confirmExit() override { echoError("confirmExit: no plug-in manager"); }
  std::vector<PluginInfo> plugins() override {
    echoError("plugins: no plug-in manager");
    return {};
  }
};

class UnwiredMiniGames : public MiniGames {
 public:
  bool hasMiniGame(int gameId) override {
    echoError("hasMiniGame(%d): no mini-game manager", gameId);
    return false;
  }
  std::vector<Entry> catalogue() override {
    echoError("catalogue: no mini-game manager");
    return {};
  }
};

// Unlike orDefault, this leaves the slot empty, so a test of the slot itself still shows that
// nothing is installed.
template <class T, class Unwired>
T& orUnwired(const std::shared_ptr<T>& slot) {
  // One object per pair of T and Unwired, without state of its own, so every caller can share it.
  static Unwired unwired;
  return slot ? *slot : unwired;
}

}  // namespace

Services& services() {
  static Services s;
  return s;
}

void reset() {
  // Taken out before the assignment below, which would otherwise empty the list; a living scene
  // manager adds itself only when made and would not come back.
  auto scenes = std::move(services().sceneStates);
  // Drops this owner of each service; an object survives only if someone else still holds a
  // shared_ptr to it.
  services() = Services{};
  services().sceneStates = std::move(scenes);
  // The proxy, its skip factory and the distribution table live outside Services, so the
  // assignment above does not touch them.
  PluginProxy::setInstance(nullptr);
  PluginProxy::setSkipPluginFactory(nullptr);
  resetDistributionTable();
}

namespace {
template <class T>
T& orDefault(std::shared_ptr<T>& slot) {
  // The new object is stored in the slot, so later calls return the same one until reset() empties
  // it.
  if (!slot) slot = std::make_shared<T>();
  return *slot;
}
}  // namespace

AppController& app() { return orUnwired<AppController, UnwiredApp>(services().app); }
SessionHost& session() { return orUnwired<SessionHost, UnwiredSession>(services().session); }
Screens& screens() { return orUnwired<Screens, UnwiredScreens>(services().screens); }
Lobby& lobby() { return orUnwired<Lobby, UnwiredLobby>(services().lobby); }
Plugins& plugins() { return orUnwired<Plugins, UnwiredPlugins>(services().plugins); }
MiniGames& miniGames() { return orUnwired<MiniGames, UnwiredMiniGames>(services().miniGames); }
ModuleRegistry& modules() { return orDefault(services().modules); }

std::string appPackageName() {
  // The slot is tested directly because app() would fall back to UnwiredApp and log an error.
  std::string name = services().app ? services().app->packageName() : "";
  return name.empty() ? DEFAULT_PACKAGE_NAME : name;
}
// With no controller this gives "PacketSocket", where app().socketType() would log and give an
// empty string.
std::string appSocketType() {
  std::string kind = services().app ? services().app->socketType() : "";
  return kind.empty() ? "PacketSocket" : kind;
}

}  // namespace qap
