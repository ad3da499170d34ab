#include "app/AppMain.h"
#include "app/DownloadListeners.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/BaseLogic.h"
#include "app/Modules.h"
#include "app/Updater.h"
#include "app/debugData.h"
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
#include "qapFW/plugin/NativeCallbacks.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/Tables.h"
#include "qapFW/util/UrlTable.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR ""
#endif

namespace {

void step(const char* name) { startupTrace().emplace_back(name); }

// The writable folder and the user-defaults file are the player's alone.
void restrictWritableFolder() {
  ::chmod(platform::writablePath().c_str(), 0700);
  const std::string defaultsFile = platform::UserDefaults::instance().filePath();
  if (!defaultsFile.empty() && platform::fileExists(defaultsFile)) ::chmod(defaultsFile.c_str(), 0600);
}

// The framework's common first steps of both entries.
void loadConfigStep(const AppOptions& o) {
  // Test mode is fixed for the run: set before the configuration, which
  // defines start_test_function only while it is set.
  if (o.testMode) {
    IS_TEST_MODE = *o.testMode;
    registerTestMode();
  }
  loadConfig();
  if (o.verbose && DEBUG < 3) DEBUG = 3;
  if (o.env) PLUGIN_ENV = *o.env;
  step("config");
}

void frameworkStep() {
  qapFWInit();
  step("qapFW.init");
}

}  // namespace

std::vector<std::string>& startupTrace() {
  static std::vector<std::string> trace;
  return trace;
}

void reportUncaughtError(const std::string& message) {
  const std::string rule(40, '-');
  const std::string label = "UNCAUGHT ERROR: " + message;
  platform::print(rule);
  // The label with the stack; both go to the log file too while the device
  // start keeps one (the desktop entry never sets one).
  echoErrorText(label);
  platform::print(rule);
}

void installErrorHook(bool) {
  std::set_terminate([] {
    std::string message = "unknown error";
    if (auto e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        message = ex.what();
      } catch (...) {
      }
    }
    reportUncaughtError(message);
    std::abort();
  });
}

void qapFWInit() {
  installFrameworkLogging();
  qap::initRandomKey();
  loadLobbyPacketDefine();
  registerModules();
  // An updater's resource manager stays; the mini-game state starts afresh.
  if (!qap::services().resourceManager) qap::services().resourceManager = std::make_shared<ResourceManager>();
  auto games = std::make_shared<MiniGameManager>();
  qap::services().miniGames = games;
  setMiniGamePackages(games);
}

void desktopMain(const AppOptions& o) {
  installErrorHook(false);
  step("errorHook");
  loadConfigStep(o);
  step("version_control");
  step("framework");
  loadGap();
  installPluginGapFactory();
  step("gap");
  frameworkStep();
  getURL();
  step("URL");
  qap::modules().addResourceSearchPaths();
  step("searchPaths");
  if (gBaseLogic) gBaseLogic->lobbyLogic->closeSocket();
  gBaseLogic = std::make_shared<BaseLogic>();
  gBaseLogic->init();
  gBaseLogic->isDesktop = true;
  step("BaseLogic");
  gBaseLogic->setVersion(SHOW_VERSION);
  step("setVersion");
  gBaseLogic->setSocketConfig(socketConfigOf(PLUGIN_ENV));
  step("setSocketConfig");
  echoNotice("ddz %s (%s) starting, %s", SHOW_VERSION, SCRIPT_VERSION, envShowName(PLUGIN_ENV));
  echoVerb("writable folder %s", platform::writablePath());
  const Json lobby = field(gBaseLogic->socketConfig, "lobbySocketConfig");
  echoVerb("lobby endpoint %s:%s", getString(lobby, "socketIp"), getString(lobby, "socketPort"));
  step("run");
  gBaseLogic->run();
}

void iosMain(const AppOptions& o, std::optional<bool> updaterSuccOrFail) {
  installErrorHook(true);
  step("errorHook");
  step("unload");
  step("framework");
  loadConfigStep(o);
  // The desktop substitutes stand in for the phone's host and answer
  // through the native callbacks.
  loadGap();
  installPluginGapFactory();
  GapPluginProxy::setAnswerThroughCallbacks(true);
  frameworkStep();
  setupSuperLog();
  step("superLog");
  getURL();
  step("URL");
  qap::modules().addResourceSearchPaths();
  if (!gBaseLogic) gBaseLogic = std::make_shared<BaseLogic>();
  gBaseLogic->init();
  gBaseLogic->isDesktop = false;
  step("BaseLogic");
  gBaseLogic->setVersion(VERSION);
  step("setVersion");
  // The host's answers reach the controller through these three.
  qap::services().session = gBaseLogic;
  step("callbacks");
  echoNotice("ddz %s (%s) device start, %s", VERSION, SCRIPT_VERSION, envShowName(PLUGIN_ENV));
  step("run");
  gBaseLogic->run(updaterSuccOrFail);
}

int runClient(const AppOptions& o) {
  ::umask(077);
  // A player's run prints its start, login, warnings, errors and end; the
  // rest of the log needs --verbose.
  platform::setQuietConsole(!o.verbose);
  if (!o.dataDir.empty()) platform::setWritablePath(o.dataDir);
  restrictWritableFolder();
  if (platform::addDefaultResourcePath(DDZ_SOURCE_DIR).empty()) {
    echoError("resource folder res/ not found; the client cannot start");
    return 1;
  }
  engine::RunOptions r;
  r.headless = o.headless;
  r.frames = o.frames < 0 ? 0 : o.frames;
  r.screenshotPath = o.screenshot;
  // The client talks to servers: its frames follow the wall clock even
  // off-screen, so 600 frames give the login ten real seconds, not the
  // fraction of one a fast fixed step would.
  r.wallClock = true;
  if (o.width > 0 && o.height > 0) {
    r.width = o.width;
    r.height = o.height;
  }
  // An off-screen run that only wants its picture stops by itself.
  if (r.headless && o.frames < 0 && !o.screenshot.empty()) r.frames = 3;
  bool untilSettled = false;
  if (!r.headless) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      echoNotice("no display: the client starts off-screen and ends once its login is decided");
      r.headless = true;
      untilSettled = o.frames < 0;
    }
  }
  if (!engine::director().init(r)) return 1;
  // The device start runs the updater first; it starts iosMain.
  if (o.device)
    updaterMain(o);
  else
    desktopMain(o);
  platform::TimerId watch = 0;
  // A run whose only job is the login fails when the login does.
  auto loginFailed = std::make_shared<bool>(false);
  auto loggedIn = std::make_shared<bool>(false);
  // Each login is told in one line. Without a screen nobody can answer a
  // dialog: that start ends when the player is logged in or the lobby has
  // reported why not.
  watch = platform::scheduler().scheduleRepeat(0.1, [loginFailed, loggedIn, untilSettled](double) {
    if (!gBaseLogic) {
      // Nobody can answer the updater's failure dialog either.
      if (untilSettled && updater() && updater()->state == "fail") {
        echoWarnText(formatLine("start ended: %s", updater()->lastFailure));
        *loginFailed = true;
        engine::director().end();
      }
      return;
    }
    auto lobby = gBaseLogic->lobbyLogic;
    if (lobby->userHasLogined() != *loggedIn) {
      *loggedIn = lobby->userHasLogined();
      const Json& data = lobby->user().lobbyData();
      if (*loggedIn) echoNotice("logged in: %s with %d coins", getString(data, "nickname_"), getInt64(data, "money_"));
    }
    if (!untilSettled) return;
    if (lobby->userHasLogined()) {
      engine::director().end();
    } else if (!gBaseLogic->lastLobbyDialog.empty()) {
      echoWarnText(formatLine("start ended: %s", gBaseLogic->lastLobbyDialog));
      *loginFailed = true;
      engine::director().end();
    }
  });
  // An error that escapes a frame is reported and the client goes on with
  // its next frame.
  int rc = 0;
  for (;;) {
    try {
      rc = engine::director().runMainLoop(r);
      break;
    } catch (const std::exception& e) {
      reportUncaughtError(e.what());
    }
  }
  platform::scheduler().cancel(watch);
  if (rc == 0 && *loginFailed) rc = kExitLoginFailed;
  if (gBaseLogic && gBaseLogic->lobbyLogic) gBaseLogic->lobbyLogic->closeSocket();
  // An updater page still shown (the client proper never started) leaves
  // while the services it reports to are there.
  if (updater() && updater()->loadingScene && !gBaseLogic) engine::director().shutdown();
  // The services hold the controller too: both go before the statics do.
  qap::reset();
  gBaseLogic.reset();
  engine::director().shutdown();
  // The updater's page went with the director's scene.
  releaseUpdater();
  // Timers stop and the user defaults reach the disk, whatever ended the run.
  platform::scheduler().cancelAll();
  if (!platform::userDefaults().flush()) echoError("user defaults could not be written at the end");
  echoNotice("ddz ended (%d)", rc);
  return rc;
}
