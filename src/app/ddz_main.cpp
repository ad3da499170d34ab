// Desktop entry of the client: reads the configuration, sets up the
// framework, the desktop substitutes of the native layer and the plug-in
// manager, then shows the first scene. SIGINT and SIGTERM end the run the
// way closing the window does: the frame loop stops, the screenshot asked
// for is saved, the user defaults are flushed and the "ended" line written.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/AppOptions.h"
#include "app/EngineDemo.h"
#include "app/Modules.h"
#include "app/PageDemo.h"
#include "app/gap.h"
#include "app/plugin_gap.h"
#include "engine/Director.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Tables.h"
#include "qapFW/util/UrlTable.h"

namespace {

// The first signal asks the frame loop to end; a second one, should the end
// not come, ends the process the ordinary way.
void onEndSignal(int sig) {
  if (engine::Director::endRequestedBySignal()) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  engine::Director::requestEndFromSignal();
}

// Installed first thing, so that a signal at any later moment ends the run
// cleanly; SDL keeps a handler that is already there.
void installEndSignals() {
  struct sigaction sa {};
  sa.sa_handler = onEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// The framework's start-up common to every run: configuration, request
// templates, search paths and packet tables.
bool startFramework(const AppOptions& o) {
  installFrameworkLogging();
  if (!o.dataDir.empty()) platform::setWritablePath(o.dataDir);
  if (platform::addDefaultResourcePath(DDZ_SOURCE_DIR).empty()) {
    echoError("resource folder res/ not found; the client cannot start");
    return false;
  }
  loadConfig();
  if (o.verbose && DEBUG < 3) DEBUG = 3;
  if (o.env) PLUGIN_ENV = *o.env;
  qap::initRandomKey();
  // The device start may keep a log file of its own (user default "superLog").
  if (o.device) setupSuperLog();
  getURL();
  loadLobbyPacketDefine();
  registerModules();
  qap::modules().addResourceSearchPaths();
  echoNotice("ddz %s (%s) starting, %s", SHOW_VERSION, SCRIPT_VERSION, envShowName(PLUGIN_ENV));
  echoVerb("writable folder %s", platform::writablePath());
  const Json lobby = field(socketConfigOf(PLUGIN_ENV), "lobbySocketConfig");
  echoVerb("lobby endpoint %s:%s", getString(lobby, "socketIp"), getString(lobby, "socketPort"));
  return true;
}

// The desktop substitutes stand in for the host; the plug-in manager reads
// config.plist and the environment's plug-in list through them.
std::shared_ptr<MBPluginManager> startPlugins(const AppOptions& o) {
  loadGap();
  installPluginGapFactory();
  if (o.device) GapPluginProxy::setAnswerThroughCallbacks(true);
  auto manager = MBPluginManager::create();
  manager->loadPluginsConfig();
  manager->loadPlugins();
  qap::services().pluginManager = manager;
  qap::services().plugins = makePluginHooks(manager);
  echoVerb("plug-ins loaded for package %s: %d login types", manager->packetName, manager->loginTypNum);
  return manager;
}

engine::RunOptions runOptionsOf(const AppOptions& o) {
  engine::RunOptions r;
  r.headless = o.headless;
  r.frames = o.frames < 0 ? 0 : o.frames;
  // An off-screen run that only wants its picture stops by itself.
  if (o.headless && o.frames < 0 && !o.screenshot.empty()) r.frames = 3;
  r.screenshotPath = o.screenshot;
  if (o.width > 0 && o.height > 0) {
    r.width = o.width;
    r.height = o.height;
  }
  return r;
}

int runEngineDemo(const engine::RunOptions& r) {
  if (!engine::director().init(r)) return 1;
  engine::director().runWithScene(createEngineDemoScene());
  int rc = engine::director().runMainLoop(r);
  engine::director().shutdown();
  return rc;
}

// The end of every run, by the loop, the window or a signal: timers stop,
// the user defaults reach the disk and the "ended" line is written.
int endRun(int rc) {
  platform::scheduler().cancelAll();
  if (!platform::userDefaults().flush()) echoError("user defaults could not be written at the end");
  echoNotice("ddz ended (%d)", rc);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  installEndSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseAppOptions(args, error);
  if (options && !options->help && !checkAppOptions(*options, error)) options.reset();
  if (!options) {
    std::fprintf(stderr, "ddz: %s\n%s\n", error.c_str(), appUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", appUsage().c_str());
    return 0;
  }
  // The client itself: its entries, controller and frame loop.
  if (options->demo.empty()) return runClient(*options);
  platform::setQuietConsole(!options->verbose);
  if (!startFramework(*options)) return 1;
  // The plug-ins read the package name from the application controller.
  installDemoController();
  auto plugins = startPlugins(*options);

  if (options->demo.empty() && !options->headless && options->screenshot.empty() && options->frames < 0) {
    // The lobby screens are not built yet: a window shows the page demo, and
    // without a display the start ends after the set-up above.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      echoInfo("no display; set-up done, nothing to show (try --headless --frames 3 --screenshot out.png)");
      return endRun(0);
    }
  }
  engine::RunOptions run = runOptionsOf(*options);
  int rc = options->demo == "engine" ? runEngineDemo(run) : runPageDemo(run);
  return endRun(rc);
}
