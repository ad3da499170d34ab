/*
 * Carries a device start from process set-up to the hand-over to the client proper, mostly through
 * callbacks. updaterMain prepares the framework, stores the Updater and calls run, which either
 * starts the client at once or shows a first scene that leads to the loading page. From then on
 * the UpdateManager reports back through the listener methods, which pass tips and progress to the
 * page's view and turn offers and failures into dialogs. The dialog buttons drive the machine
 * again with runNextState, runSameState, runMain or continueWithInstalled. Delayed work and dialog
 * callbacks hold the updater weakly, so they do nothing once it has been released.
 */
#include "app/Updater.h"

#include <spawn.h>
#include <sys/wait.h>

#include "app/AppMain.h"
#include "app/BaseLogic.h"
#include "app/gap.h"
#include "app/plugin_gap.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/minigames/UpdaterSceneCode.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"
#include "qapFW/util/OutsideInput.h"
#include "thirdparty/brenno/YzAnimTool.h"

extern char** environ;

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

// The system's handler of web addresses, without a shell in between.
bool openWithSystem(const std::string& url) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  // The address is one argv entry, so characters such as & or ; in it are not interpreted by a
  // shell. The array must end in nullptr.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  // posix_spawnp returns an error number directly instead of setting errno, and zero means the
  // child was created. A true result of this function therefore says that the opener was started,
  // not that a page appeared.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    echoError("the upgrade address cannot be opened: no xdg-open");
    return false;
  }
  // Reaped on a later tick so that the frame loop never waits for it.
  platform::scheduler().scheduleOnce(5, [pid] { ::waitpid(pid, nullptr, WNOHANG); });
  return true;
}

const char* envName(int env) {
  // Any value other than ENV_TEST and ENV_MIRROR is shown as ENV_OFFICIAL.
  return env == ENV_TEST ? "ENV_TEST" : env == ENV_MIRROR ? "ENV_MIRROR" : "ENV_OFFICIAL";
}

// The start of the client proper on the device: the framework's reset and
// the device entry with the run's options.
class DeviceClientStart : public ClientStart {
 public:
  explicit DeviceClientStart(AppOptions o) : o_(std::move(o)) {}
  void cleanupAll() override {
    // The socket is reached through gBaseLogic, so it has to be closed before gBaseLogic is reset
    // below. Both pointers may still be null, in which case there is nothing to close.
    if (gBaseLogic && gBaseLogic->lobbyLogic) gBaseLogic->lobbyLogic->closeSocket();
    qap::reset();
    gBaseLogic.reset();
    URL = Json::object();
  }
  void iosMain(bool succ) override { ::iosMain(o_, succ); }

 private:
  // A copy, because the client can start long after the caller's options have gone out of scope.
  AppOptions o_;
};

}  // namespace

std::shared_ptr<Updater>& updater() {
  // Empty until updaterMain assigns it, which happens after Updater::create has returned. Code
  // that runs during create therefore still sees null here.
  static std::shared_ptr<Updater> the;
  return the;
}

void releaseUpdater() {
  if (auto& u = updater()) {
    u->loadingScene.reset();
    if (u->sceneManager) {
      u->sceneManager->popUps.clear();
      u->sceneManager->currentPop.reset();
      u->sceneManager->currentPage.reset();
      u->sceneManager->oldPage.reset();
    }
  }
  updater().reset();
}

bool Updater::isWebAddress(const std::string& url) { return qap::isCheckedWebAddress(url); }

// shared_from_this comes from the LogicBus base, hence the cast back down. It needs an owning
// shared_ptr, so self must not be called from the constructor or the destructor.
std::shared_ptr<Updater> Updater::self() { return std::static_pointer_cast<Updater>(LogicBus::shared_from_this()); }

Updater::~Updater() = default;

int64_t Updater::now() {
  auto proxy = pluginManager ? pluginManager->pluginProxy : nullptr;
  return proxy ? proxy->getMilliseconds() : int64_t(platform::scheduler().now() * 1000);
}

int64_t Updater::millisecondsSinceStart() { return now() - startTimer1; }

std::shared_ptr<Updater> Updater::create(const AppOptions& o, std::shared_ptr<ClientStart> start) {
  // The constructor is private, so std::make_shared cannot reach it and the object is created with
  // new.
  std::shared_ptr<Updater> u(new Updater());
  u->openUrl = openWithSystem;
  u->sceneManager = std::make_shared<SceneManager>();
  // 1. The update machine reads the installed state and sets the search paths.
  u->updateManager = std::make_shared<UpdateManager>(std::move(start));
  // The updater owns the machine while the machine holds its listener weakly, so the two do not
  // keep each other alive.
  u->updateManager->setListener(std::static_pointer_cast<UpdateListener>(u));
  // This client is a desktop start: the network counts as reachable and the
  // page's opening overlay is short.
  u->updateManager->desktop = true;
  // 2. The plug-in manager and the host's versions.
  u->pluginManager = MBPluginManager::create();
  qap::services().pluginManager = u->pluginManager;
  qap::services().plugins = makePluginHooks(u->pluginManager);
  u->pluginManager->loadPluginsConfig();
  // Taken once the plug-in manager is in place, because now() prefers that manager's proxy.
  // millisecondsSinceStart subtracts this value.
  u->startTimer1 = u->now();
  u->fwVersion = u->pluginManager->getFrameworkVersion();
  echoInfo("INIT UPDATER! My framework version is %d", u->fwVersion);
  // 3. The platform and analytics plug-ins.
  u->state = "init";
  u->pluginManager->loadPlatformPlugins();
  u->pluginManager->loadAnalysePlugins();
  u->packageName = u->pluginManager->packetName;
  // 4. The environment: the developer command's choice, the test switch, and
  //    last the run's own --env.
  if (const int64_t chosen = defaults().getInteger("testUpgradeNew", 0); chosen > 0) PLUGIN_ENV = int(chosen - 1);
  if (u->pluginManager->dist("usetestenv")) {
    PLUGIN_ENV = ENV_TEST;
    defaults().setInteger("LAST_PLUGIN_ENV", ENV_TEST + 10);
  }
  // updaterMain has already applied this option, but the stored choice and the test switch above
  // may have overwritten it, so it is applied again.
  if (o.env) PLUGIN_ENV = *o.env;
  if (u->pluginManager->dist("skipupgrade")) SKIP_UPGRADE = true;
  if (u->pluginManager->dist("developminigame")) MINIGAME_IN_DEVELOP = true;
  // 5. The request templates of the environment.
  getURL();
  echoInfo("PLUGIN_ENV is %d as %s", int64_t(PLUGIN_ENV), envName(PLUGIN_ENV));
  // 6. The machine's host data.
  u->updateManager->init(u->packageName, u->pluginManager->getVersionInfo(), u->fwVersion);
  return u;
}

// Runs fn on a later tick if the updater still exists then. The closure keeps a weak pointer, so a
// pending delay does not prolong the updater's life.
void Updater::after(double seconds, std::function<void(Updater&)> fn) {
  std::weak_ptr<Updater> weak = self();
  platform::scheduler().scheduleOnce(seconds, [weak, fn] {
    if (auto u = weak.lock()) fn(*u);
  });
}

void Updater::run() {
  // Cleared so that a failure in this run can show its dialog; while the flag is set, onUpdateFail
  // returns early.
  onDealFail = false;
  engine::textureCache().removeUnusedTextures();
  if (SKIP_UPGRADE) return updateManager->runMain("pre");
  if (pluginManager->dist("brennodonghua")) return showPartnerSplash();
  showStartupImage();
}

namespace {

// A scene with a white layer whose back key ends the application.
engine::ScenePtr startupSceneNamed(const std::string& name, std::weak_ptr<Updater> weak) {
  auto scene = engine::Scene::create();
  scene->setName(name);
  const engine::Size size = engine::director().getVisibleSize();
  auto white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
  scene->addChild(white, 0);
  scene->setKeypadEnabled(true);
  scene->setKeyHandler([weak](engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    if (auto u = weak.lock()) u->exit();
  });
  // runWithScene is for the first scene of the director; when one is already running it has to be
  // replaced instead.
  if (engine::director().getRunningScene()) engine::director().replaceScene(scene);
  else engine::director().runWithScene(scene);
  return scene;
}

}  // namespace

void Updater::showStartupImage() {
  auto scene = startupSceneNamed("startupScene", self());
  const engine::Size size = engine::director().getVisibleSize();
  const bool own = !platform::fullPathForFilename("thirdparty/startup.png").empty();
  auto image = engine::Sprite::create(own ? "thirdparty/startup.png" : "images/DengLu/calderwyn.png");
  image->setPosition({size.width / 2, size.height / 2});
  scene->addChild(image, 1);
  if (!platform::fullPathForFilename("thirdparty/startupLogo2.png").empty()) {
    // Held weakly because the loading page may have replaced the scene before the half second is
    // over. The picture change is then skipped.
    std::weak_ptr<engine::Node> weakImage = image;
    platform::scheduler().scheduleOnce(0.5, [weakImage] {
      if (auto s = std::dynamic_pointer_cast<engine::Sprite>(weakImage.lock())) s->setTexture("thirdparty/startupLogo2.png");
    });
  }
  // With this switch the page waits 1.0 s, so a second logo, swapped in after 0.5 s, stays visible
  // for about half a second. Without it the page opens immediately.
  if (pluginManager->dist("startUpScene")) after(1.0, [](Updater& u) { u.showLoadingPage(); });
  else showLoadingPage();
}

void Updater::showPartnerSplash() {
  auto scene = startupSceneNamed("thirdDonghuaScene", self());
  std::weak_ptr<Updater> weak = self();
  YzAnimTool::PlayStartSplash(scene, [weak] {
    // The page replaces the splash scene on the next tick, outside its action.
    platform::scheduler().scheduleOnce(0, [weak] {
      if (auto u = weak.lock()) u->showLoadingPage();
    });
  });
}

void Updater::showLoadingPage() {
  PageOptions options;
  options.isCodeScene = true;
  options.slideIn = "no";
  options.pageType = PAGE_TYP_CODE;
  options.initParam = Json::object();
  options.isPortrait = pluginManager->distText("lobbytype") == "minigame";
  loadingScene = BasePage::create(self(), "UpdaterSceneCode", "moduleLobby", options);
  // If the page could not be created, view() returns null and the calls for tips, progress and bar
  // have no effect.
  if (loadingScene) loadingScene->enterScene(false);
}

// Null before the loading page exists, and also when the page's view is of another type. Callers
// must test the result, since the machine can report before there is a page.
std::shared_ptr<UpdaterSceneCode> Updater::view() const {
  return loadingScene ? std::dynamic_pointer_cast<UpdaterSceneCode>(loadingScene->view) : nullptr;
}

std::string Updater::tipOf(const std::string& s) {
  if (s == "CheckTotal") return "游戏初始化";
  if (s == "CheckSDK") return "插件初始化";
  if (s == "CheckScript") return "载入游戏";
  if (s == "SilenceDownload") return "正在载入游戏资源";
  if (s == "Finish") return "正在进入游戏";
  return "正在载入资源";
}

void Updater::onNextState(const std::string& s) {
  state = s;
  setTips(tipOf(s));
}

void Updater::setTips(const std::string& text) {
  if (auto v = view()) v->setTips(text);
}

void Updater::showLoadingPercent(double n, double total) {
  if (auto v = view()) v->showLoadingPercent(n, total);
}

void Updater::setPageState(const std::string& s) {
  if (auto v = view()) v->state = s;
}

void Updater::showHideLoadingBar(const std::string& how) {
  if (auto v = view()) v->showHideLoadingBar(how);
}

void Updater::loadSessionPlugins() { pluginManager->loadSessionPlugins(); }

void Updater::onAnalyseTimerBegin(const std::string& group, const std::string& step) {
  startTimers[group][step] = now();
}

// Stores the step's duration in StartUpdater: a begin of 1000 and an end of 1850 give 850. A step
// that was never begun gets 0, because end then stands in for the missing begin.
void Updater::onAnalyseTimerEnd(const std::string& group, const std::string& step) {
  const int64_t end = now();
  endTimers[group][step] = end;
  const Json& begin = field(field(startTimers, group), step);
  // Created on first use, and also when the global holds something other than an object. Existing
  // durations are kept otherwise.
  if (!StartUpdater.is_object()) StartUpdater = {{"LOGIN_STEP_DURA", Json::object()}, {"DOWNLOADING", Json::object()}};
  StartUpdater[group][step] = end - (begin.is_number() ? begin.get<int64_t>() : end);
}

void Updater::dispatchEvent(const std::string& name, const Json& message) { dispatchLogicEvent(name, message); }

void Updater::exit() {
  echoInfo("will exit game!!!");
  engine::director().end();
}

void Updater::onCheckUIState(const Json& record) {
  // Records of other states are dropped without a dialog.
  if (getString(record, "state") != "CheckTotal") return;
  // Kept in the member because the confirm callback reads the download address from it after this
  // call has returned.
  updateInfo = field(record, "info");
  const bool forced = getBool(updateInfo, "force_update");
  setTips(getString(updateInfo, "msg"));
  ConfirmBoxOptions box;
  box.title = "发现新版本";
  // A forced upgrade whose page could not be opened shows the dialog again
  // with the reason above the offer.
  const std::string note = getString(record, "note");
  // The note is separate from updateInfo, so repeated failures replace the reason above the offer
  // instead of piling up.
  box.msg = note.empty() ? getString(updateInfo, "msg") : note + "\n" + getString(updateInfo, "msg");
  box.btnConfirmTitle = Json("现在更新");
  box.btnCancelTitle = Json(forced ? "关闭游戏" : "暂不升级");
  std::weak_ptr<Updater> weak = self();
  box.callbackConfirm = [weak, forced] {
    auto u = weak.lock();
    if (!u) return;
    const std::string url = getString(u->updateInfo, "download_url");
    // Only a web address from the server is handed to the system.
    std::string failure;
    if (!isWebAddress(url)) {
      echoError("upgrade: the address from the server is no web address; not opened");
      failure = "更新地址无效，无法打开更新页面。";
    } else if (!u->openUrl || !u->openUrl(url)) {
      echoError("upgrade: the update page could not be opened");
      failure = "无法打开更新页面：本机没有可以打开网页的程序。";
    }
    // The new version is installed outside the client: a forced upgrade ends
    // this one once its page is open, an optional one goes on with the start.
    if (!forced) return u->after(0.1, [](Updater& x) { x.updateManager->runNextState(); });
    // Reached only by a forced upgrade. An optional one has already gone on above, even if its
    // page failed to open; that failure is only logged.
    if (failure.empty()) return u->exit();
    u->onCheckUIState({{"state", "CheckTotal"}, {"canContinue", false}, {"info", u->updateInfo}, {"note", failure}});
  };
  box.callbackCancel = [weak, forced] {
    auto u = weak.lock();
    if (!u) return;
    if (forced) u->exit();
    else u->after(0.1, [](Updater& x) { x.updateManager->runNextState(); });
  };
  confirmBox(box);
}

void Updater::onUpdateFail(const Json& record) {
  state = "fail";
  // One failure dialog at a time: further failures change the state only, until a button clears
  // onDealFail.
  if (onDealFail) return;
  std::string msg = getString(record, "msg");
  if (msg.empty()) {
    if (MAIN_GAME_ID == 10) msg = "网络不太给力，建议您选择单机游戏或者重试。";
    else if (MAIN_GAME_ID == 11 || MAIN_GAME_ID == 17) msg = "亲，网络不给力哦！重新连接一下吧！";
    else msg = "检查版本更新失败，请检查网络";
  }
  onDealFail = true;
  lastFailure = msg;
  if (getString(record, "failReason") == "installFail") return offerInstalledBuild(msg);
  ConfirmBoxOptions box;
  box.title = "更新失败";
  box.msg = msg;
  box.btnConfirmTitle = Json("重试");
  box.btnCancelTitle = Json("进入单机");
  // Only game 10 gets the second button, which matches its default text offering single-player as
  // an alternative to retrying.
  box.buttonCount = MAIN_GAME_ID == 10 ? 2 : 1;
  std::weak_ptr<Updater> weak = self();
  box.callbackConfirm = [weak] {
    auto u = weak.lock();
    if (!u) return;
    // Cleared before the retry, or a second failure of the same state would show no dialog.
    u->onDealFail = false;
    u->after(0.1, [](Updater& x) { x.updateManager->runSameState(); });
  };
  box.callbackCancel = [weak] {
    auto u = weak.lock();
    if (!u) return;
    u->onDealFail = false;
    const std::string code = u->updateManager->mainGameCfg.code;
    // The downloaded package is used only if its path is set and the file exists; an empty path or
    // a deleted file gives "pre". The false marks the start as one after a failed update.
    u->updateManager->runMain(!code.empty() && platform::fileExists(code) ? "download" : "pre", false);
  };
  confirmBox(box);
}

// The update could not be installed: the one way on is the installed build.
void Updater::offerInstalledBuild(const std::string& msg) {
  ConfirmBoxOptions box;
  box.title = "更新失败";
  box.msg = msg;
  box.btnConfirmTitle = Json("继续游戏");
  box.buttonCount = 1;
  std::weak_ptr<Updater> weak = self();
  box.callbackConfirm = [weak] {
    auto u = weak.lock();
    if (!u) return;
    // onUpdateFail set the flag before it handed over to this dialog, so it is cleared here as in
    // the other callbacks.
    u->onDealFail = false;
    u->updateManager->continueWithInstalled();
  };
  confirmBox(box);
}

void updaterMain(const AppOptions& o) {
  installErrorHook(false);
  loadConfig();
  // Raises the level to at least 3 and never lowers it: 1 becomes 3, while 4 stays.
  if (o.verbose && DEBUG < 3) DEBUG = 3;
  if (o.env) PLUGIN_ENV = *o.env;
  loadGap();
  // Installed before Updater::create, which builds the plug-in manager and loads the platform and
  // analytics plug-ins.
  installPluginGapFactory();
  GapPluginProxy::setAnswerThroughCallbacks(true);
  qapFWInit();
  qap::modules().addResourceSearchPaths();
  ONLINE_PARAM = nullptr;
  updater() = Updater::create(o, std::make_shared<DeviceClientStart>(o));
  echoNotice("ddz %s (%s) device start: the updater, %s", VERSION, SCRIPT_VERSION, envShowName(PLUGIN_ENV));
  // Called after the global is set, because with SKIP_UPGRADE run goes straight to runMain.
  updater()->run();
}
