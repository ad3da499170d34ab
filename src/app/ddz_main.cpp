// Desktop entry of the client: reads the configuration, sets up the
// framework, the desktop substitutes of the native layer and the plug-in
// manager, then shows the first scene.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/EngineDemo.h"
#include "app/PageDemo.h"
#include "app/gap.h"
#include "app/plugin_gap.h"
#include "engine/Director.h"
#include "platform/FileUtils.h"
#include "moduleLobby/logics/LobbyPacketPackage.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/Tables.h"
#include "qapFW/util/UrlTable.h"

namespace {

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
  if (o.env) PLUGIN_ENV = *o.env;
  initRandomKey();
  // The device start may keep a log file of its own (user default "superLog").
  if (o.device) setupSuperLog();
  getURL();
  for (const auto& pre : RES_LOAD_PRE_PATH) platform::addSearchPath(pre);
  loadLobbyPacketDefine();
  echoInfo("ddz %s (%s) starting, %s", SHOW_VERSION, SCRIPT_VERSION, envShowName(PLUGIN_ENV));
  echoInfo("writable folder %s", platform::writablePath());
  const Json lobby = field(socketConfigOf(PLUGIN_ENV), "lobbySocketConfig");
  echoInfo("lobby endpoint %s:%s", getString(lobby, "socketIp"), getString(lobby, "socketPort"));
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
  echoInfo("plug-ins loaded for package %s: %d login types", manager->packetName, manager->loginTypNum);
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseAppOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "ddz: %s\n%s\n", error.c_str(), appUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", appUsage().c_str());
    return 0;
  }
  if (!startFramework(*options)) return 1;
  auto plugins = startPlugins(*options);

  if (options->demo.empty() && !options->headless && options->screenshot.empty() && options->frames < 0) {
    // The lobby screens are not built yet: a window shows the page demo, and
    // without a display the start ends after the set-up above.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      echoInfo("no display; set-up done, nothing to show (try --headless --frames 3 --screenshot out.png)");
      return 0;
    }
  }
  engine::RunOptions run = runOptionsOf(*options);
  int rc = options->demo == "engine" ? runEngineDemo(run) : runPageDemo(run);
  echoInfo("ddz ended (%d)", rc);
  return rc;
}
