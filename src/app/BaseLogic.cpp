/*
 * Runs the life of the client's application controller, from building the lobby logic to tearing
 * down its socket. Setup comes in two stages: init builds the lobby logic and hooks the platform
 * notifications, then run creates the plug-in manager and chooses between an offline game, the
 * login scene and the online parameters. The lobby logic calls back through small adapter classes
 * that hold the controller weakly, so a late call finds nothing and returns a neutral answer.
 * Going to the background stamps a time that the return reads to decide whether the running table
 * is kept or left. The analytics methods share JSON records seeded by initLogCounter, and report
 * through the plug-in manager once it exists.
 */
#include "app/BaseLogic.h"

#include "app/AppShopScreens.h"
#include "app/AppTableHost.h"
#include "app/DownloadListeners.h"
#include "app/ClientLobbyWork.h"
#include "engine/Director.h"
#include "moduleLobby/core/LobbyHostAdapter.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/net/SocketWrapper.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Editions.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/UrlTable.h"

std::shared_ptr<BaseLogic> gBaseLogic;

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

// The framework's wait layer and dialogs for the lobby; the controller
// remembers the text of the last box, which the end of a start reports.
class ControllerLobbyPrompts : public FrameworkLobbyPrompts {
 public:
  // The reference is weak because the controller owns the lobby logic that is created with these
  // prompts; a shared one could keep both alive for good. The dialog is still shown when the
  // controller is gone, just its text is not remembered.
  explicit ControllerLobbyPrompts(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}
  void confirmBox(const LobbyConfirmBox& box) override {
    if (auto c = c_.lock()) c->lastLobbyDialog = box.msg;
    FrameworkLobbyPrompts::confirmBox(box);
  }
  void qapMessageBox(const std::string& text, const std::string& title) override {
    if (auto c = c_.lock()) c->lastLobbyDialog = text;
    FrameworkLobbyPrompts::qapMessageBox(text, title);
  }

 private:
  std::weak_ptr<BaseLogic> c_;
};

// The lobby logic's view of the controller: the login, analytics, the coin
// flows and the mini-game catalogue.
class ControllerLobbyApp : public FrameworkLobbyApp {
 public:
  // Weak for a firm reason: the controller keeps this object in lobbyApp_, so a shared pointer
  // back would be a cycle and neither would be destroyed.
  explicit ControllerLobbyApp(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}

  void loginStep(LoginStep step, const std::string& text) override {
    auto c = c_.lock();
    if (!c) return;
    // Every step other than Waiting ends the login as far as the controller is concerned: the
    // onLogining flag is cleared and the text is ignored.
    if (step == LoginStep::Waiting) c->blockLoginWait(text);
    else c->setOnLogining(false);
  }
  void reqLogin() override {
    if (auto c = c_.lock()) c->reqLogin();
  }
  // Timed labels are the controller's; a begin or an end goes to the plug-in manager.
  void logEventLabel(LabelEvent kind, const std::string& event, const std::string& label, int64_t value) override {
    // Duration is the one kind that needs the controller's stored start times; its value is passed
    // on as the phase of logEventLabelDuration.
    if (kind != LabelEvent::Duration) return logLabelToPlugins(kind, event, label);
    if (auto c = c_.lock()) c->logEventLabelDuration(event, label, int(value));
  }
  void addLogCounter(const std::string& name, int step) override {
    if (auto c = c_.lock()) c->addLogCounter(name, step);
  }
  void coinAnimation(CoinAnimation kind, const Json& award) override {
    auto c = c_.lock();
    if (!c) return;
    switch (kind) {
      case CoinAnimation::Drop: return c->coin_drop();
      case CoinAnimation::Burst: return c->bomb_coin_drop();
      case CoinAnimation::MonthCard: return c->month_drop(award);
    }
  }
  // The mini-game catalogue of the run (qap.miniGameManager).
  std::optional<Json> getMiniGame(int gameId) override {
    auto m = miniGameManager();
    return m ? m->getMiniGame(gameId) : std::nullopt;
  }
  // The ticket login refreshes the catalogue from the static-content
  // service, then asks the lobby for the games' servers; nothing while the
  // distribution switch nominigame is on.
  void miniGameInit() override {
    auto c = c_.lock();
    auto m = miniGameManager();
    if (!c || !c->lobbyLogic || !m || dist("nominigame")) return;
    // The catalogue's answer may come after the lobby logic has been closed or replaced by another
    // init, so the callback holds it weakly and then does nothing.
    std::weak_ptr<LobbyLogic> lobby = c->lobbyLogic;
    m->init(c->lobbyLogic->user().guid(), [lobby] {
      if (auto l = lobby.lock()) l->reqMiniGameSend();
    });
  }
  void miniGameOnSockConfig(const Json& answer) override {
    if (auto m = miniGameManager()) m->onSockConfig(answer);
  }
  void initBigGameInfo(int gameId, const Json& entry) override {
    if (auto m = miniGameManager()) m->initBigGameInfo(Json(gameId), entry);
  }
  void onNeedMoney(const std::string& reason, int64_t minimum, std::optional<int> kind) override {
    auto c = c_.lock();
    if (!c) return;
    // A given kind selects the main-game entry, even when it is 0; an absent one goes to the
    // general entry with that method's default kind.
    if (kind) c->onNeedMoneyMainGame(reason, minimum, *kind);
    else c->onNeedMoney(reason, minimum);
  }
  void addLogDdefine(const std::string& event, const std::string& key, int gameId) override {
    if (auto c = c_.lock()) c->addLogDdefine(event, key, Json(gameId));
  }

 private:
  // Analytics, switches and texts come from the controller's plug-in manager, made by run().
  std::shared_ptr<MBPluginManager> pluginManager() override {
    // Null until run has called initPluginManager, so lobby calls made between init and run get no
    // manager.
    auto c = c_.lock();
    return c ? c->MBPluginManager : nullptr;
  }
  std::weak_ptr<BaseLogic> c_;
};

int64_t nowSeconds() { return platform::epochSeconds(); }

// The controller whose handlers the platform's notifications reach.
const BaseLogic* notified = nullptr;

}  // namespace

std::string BaseLogic::socketType() { return getString(socketConfig, "socketType"); }

std::string BaseLogic::DownloadPath() { return platform::writablePath() + "download/"; }

// Nothing else is set up here because weak_from_this and shared_from_this work only once a
// shared_ptr owns the object; init does the rest.
BaseLogic::BaseLogic() : sceneManager(std::make_shared<SceneManager>()) {}

BaseLogic::~BaseLogic() {
  if (lobbyLogic) lobbyLogic->closeSocket();
  // The director has one foreground handler. It is removed only if this controller was the last to
  // install it, so destroying an older controller leaves the handler of a newer one in place.
  if (notified == this) {
    engine::director().onForeground = nullptr;
    notified = nullptr;
  }
}

std::shared_ptr<BaseLogic> BaseLogic::getInstance() {
  if (!gBaseLogic) {
    // The global is set before init runs, so anything init calls that asks for the instance gets
    // this same object and does not start a second one.
    gBaseLogic = std::make_shared<BaseLogic>();
    gBaseLogic->init();
  }
  return gBaseLogic;
}

// Needs an object already owned by a shared_ptr. It may be called again: the former lobby logic's
// socket is closed before its replacement is created, and the session fields start afresh.
BaseLogic& BaseLogic::init(std::shared_ptr<LobbyWork> router) {
  router_ = router ? std::move(router) : makeClientLobbyWork(weak_from_this());
  auto app = std::make_shared<ControllerLobbyApp>(weak_from_this());
  lobbyApp_ = app;
  if (lobbyLogic) lobbyLogic->closeSocket();
  lobbyLogic = LobbyLogic::create(lobbyApp_, router_, std::make_shared<ControllerLobbyPrompts>(weak_from_this()));
  setLobbyLogic(lobbyLogic);

  inPayBox_ = 0;
  onLogining = false;
  isForceUpgrade_ = false;
  isInCancelLogin = false;
  onbackGroundtime = 0;
  inGround1 = inGround2 = 0;
  initLogCounter();
  hasPopupBangDing = false;
  defaults().setString("currGameInfo", "0");
  defaults().setString("chargeCancel", "0");

  // The platform's background and foreground notifications.
  std::weak_ptr<BaseLogic> weak = weak_from_this();
  engine::director().onForeground = [weak](bool foreground) {
    if (auto self = weak.lock()) foreground ? self->onEnterForeground() : self->onEnterBackground();
  };
  notified = this;
  // Must come after the lobby logic is created, since the lobby hooks are made from it.
  installServices();
  // Lazy packages report to the lobby logic.
  if (auto rm = qap::services().resourceManager) {
    std::weak_ptr<LobbyLogic> weakLobby = lobbyLogic;
    rm->onLazyDownloadFinish = [weakLobby](int code, const Json& record) {
      if (auto l = weakLobby.lock()) l->onLazyDownloadFinish(code, record);
    };
  }
  return *this;
}

void BaseLogic::installServices() {
  auto self = shared_from_this();
  UiAppController::install(self);
  qap::services().session = self;
  installLobbyHooks(makeLobbyHooks(lobbyLogic));
  // The provider outlives this call, so it holds the controller weakly and answers an empty name
  // once the controller is gone.
  setPackageNameProvider([weak = std::weak_ptr<BaseLogic>(self)] {
    auto s = weak.lock();
    return s ? s->packageName_ : std::string();
  });
}

// ---- run -------------------------------------------------------------------------------

void BaseLogic::run(std::optional<bool> succ) {
  updaterSuccOrFail = succ.value_or(true);
  // The manager has to exist before any branch below, as both the login path and the texts read
  // from it use it without a null check.
  initPluginManager();
  MBPluginManager->loadPlugins();
  MBPluginManager->refreshConfig();
  MBPluginManager->createToolbar();

  // A failed update goes straight to the offline game: no login scene, no parameters fetched and
  // no lazy downloads.
  if (!updaterSuccOrFail) {
    lobbyLogic->state().setRobot(true);
    lobbyLogic->work().startRobotGame();
    return;
  }

  // Without network the no-network dialog is the one thing shown: the lobby
  // page under it starts no login of its own.
  auto rm = qap::services().resourceManager;
  // Without a resource manager the network counts as present, so start-up takes the online path.
  const bool net = !rm || rm->getNetState();
  // Unset and 0 both take this branch, but 0 asks for the parameters even without network. Mode 1
  // opens the login scene directly and mode 2 the offline game; any other value opens nothing
  // here.
  if (!IS_TEST_MODE || *IS_TEST_MODE == 0) {
    // The online parameters, then the lobby page. Without network nothing is
    // fetched and the page comes without its first-run login: the
    // no-network dialog below is the one question.
    if (IS_TEST_MODE.has_value() || net) lobbyLogic->getFunctionStatus();
    else afterOnlineParams(false);
  } else if (*IS_TEST_MODE == 1) {
    lobbyLogic->showLoginScene(Json::object());
  } else if (*IS_TEST_MODE == 2) {
    lobbyLogic->state().setRobot(true);
    lobbyLogic->work().startRobotGame();
  }
  // Any set mode ends the start-up here, 0 included, so the steps below run only when the mode is
  // unset.
  if (IS_TEST_MODE) {
    platform::scheduler().scheduleOnce(0.5, [] {
      if (start_test_function) start_test_function();
    });
    return;
  }
  if (!net) {
    lobbyLogic->onNoNet();
    return;
  }

  // The distribution's contact texts replace the built-in ones only when they are not empty. Each
  // is written twice, to the global and to the lobby logic, and both must be kept in step.
  const std::string qq = MBPluginManager->distText("HELP_QQ");
  if (!qq.empty()) {
    HELP_QQ = qq;
    lobbyLogic->setHelpDesk(qq);
  }
  const std::string phone = MBPluginManager->distText("CONFIG_PHONE");
  if (!phone.empty()) {
    CONFIG_PHONE = phone;
    lobbyLogic->setServicePhone(phone);
  }

  // Lazy packages start 15 seconds later and only on Wi-Fi, judged once at this moment; a later
  // change of network is not looked at here.
  if (rm && rm->getWifiState()) {
    std::weak_ptr<ResourceManager> weakRm = rm;
    platform::scheduler().scheduleOnce(15, [weakRm] {
      if (auto r = weakRm.lock()) r->startLazyDownload();
    });
  }

  // A native rename reaches the lobby's record and every open screen that
  // shows the nickname.
  LobbyLogic* lobby = lobbyLogic.get();
  lobbyLogic->addLogicEvent(
      "MSG_userName_rst_send", [lobby](const LogicEvent& e) { lobby->onUserNameUpdate(e.message); }, *lobbyLogic);

  // The stored mark counts only for the script version that wrote it, so a new version treats the
  // pictures as not downloaded.
  if (defaults().getString("hasDownloadBiaoqing", "") == SCRIPT_VERSION) lobbyLogic->state().setHasDownloadBiaoqing(true);
  getStartData();
}

void BaseLogic::afterOnlineParams(bool firstRun) {
  // Uses the manager without a check, so this may run only after initPluginManager.
  MBPluginManager->LoadpayList();
  lobbyLogic->showLoginScene(Json{{"isFirstRun", firstRun}});
}

void BaseLogic::initPluginManager() {
  // The leading :: is needed because the member of the same name hides the class inside BaseLogic.
  MBPluginManager = ::MBPluginManager::create();
  qap::services().pluginManager = MBPluginManager;
  qap::services().plugins = makePluginHooks(MBPluginManager);
  // The lobby's shop, web and task work over the router's screens; the shop
  // installs the follow-up of the manager's pay results.
  installLobbyShop(lobbyLogic, MBPluginManager, makeAppShopScreens(weak_from_this()));
  // The table's questions to the controller (pictures, background time, coin burst).
  installAppTableHost(weak_from_this());
  MBPluginManager->loadPluginsConfig();
  setPackage(MBPluginManager->packetName);
  deviceInfo = MBPluginManager->getDeviceInfo();
  // The updater sets the resource manager's framework version; without one
  // the plug-in manager's applies.
  if (auto rm = qap::services().resourceManager; rm && rm->frameworkVersion == 0)
    rm->setFrameworkVersion(MBPluginManager->frameworkVersion);
}

void BaseLogic::setPackage(const std::string& name) {
  packageName_ = name;
  echoInfo("-----SET PACKAGE NAME:" + name + "-----");
}

void BaseLogic::setSocketConfig(const Json& config) { socketConfig = config; }

void BaseLogic::getStartData() {
  if (!MBPluginManager || !MBPluginManager->dist("startdata")) return;
  auto text = hostBridge().getStartData();
  if (!text) return;
  auto data = parseJson(*text);
  if (!data) return;
  // Only a boolean true turns sound on; a missing field or another value sets effects and music to
  // 0. When the switch is off or the text is absent or unparsable, the volumes stay untouched.
  const double v = field(*data, "music") == Json(true) ? 1.0 : 0.0;
  baseAudio().SetEffectValue(v);
  baseAudio().SetAudioValue(v);
}

// ---- Background and foreground ---------------------------------------------------------

void BaseLogic::onEnterBackground() {
  isInBackground = true;
  onbackGroundtime = 0;
  // onEnterForeground subtracts this stamp to get the time away.
  inGround1 = nowSeconds();
  lobbyLogic->dispatchLogicEvent("msgEnterBack", Json::object());
  // Reconnecting is switched off for the lobby and for a running table's socket while in the
  // background; onEnterForeground switches both on again.
  lobbyLogic->setLobbyReconnect(false);
  if (auto table = qap::modules().runningTable(); table && table->gameSocket) table->gameSocket->setNeedReConn(false);
}

void BaseLogic::onEnterForeground() {
  isInBackground = false;
  // While a rating order is held, every return reports it (once per return).
  LobbyShop* shop = lobbyShopOf(*lobbyLogic);
  // A new order replaces the held one, while a null answer leaves it as it was. Reporting also
  // waits until the user record has a guid.
  if (Json o = shop ? shop->takeRatingOrder() : Json(); !o.is_null()) ratingOrder = asString(o);
  if (ratingOrder && lobbyLogic->user().has("ply_guid_")) {
    Json values = {{"pid", asString(lobbyLogic->user().guid())}, {"order", *ratingOrder}};
    HTTPGetdataRequest(supplantUrl(urlTemplate("EVARETURN"), {"pid", "order"}, values), 0, nullptr);
  }
  inGround2 = nowSeconds();
  lobbyLogic->setLobbyReconnect(true);
  auto table = qap::modules().runningTable();
  if (table && table->gameSocket)
    table->gameSocket->setNeedReConn(true);
  else
    baseAudio().stopMusic();
  onbackGroundtime = inGround2 - inGround1;
  // Zero means no background stamp was taken, so there is no real time away to judge. With a stamp
  // of 1000, a return at 1179 gives 179 and sends msgEnterForeground with that restime; a return
  // at 1180 gives 180, sends no such event and leaves the table if its inGamepage is 1.
  if (inGround1 != 0) {
    if (onbackGroundtime < kLeaveTableAfter) {
      lobbyLogic->dispatchLogicEvent("msgEnterForeground", {{"restime", onbackGroundtime}});
    } else if (table && table->inGamepage == 1) {
      table->LeaveGameScene(-1);
    }
  }
  lobbyLogic->dispatchLogicEvent("msgEnterFore", Json::object());
  // Clearing the stamps keeps a second foreground notification, without a background one between,
  // from judging the same absence again.
  inGround1 = inGround2 = 0;
  if (MBPluginManager) MBPluginManager->refreshConfig();
}

bool BaseLogic::runModule(const std::string& moduleName, const Json& config) {
  if (!qap::modules().has(moduleName)) {
    echoError("runModule: no module %s", moduleName);
    return false;
  }
  // Kept before the session runs: a game may read it as it starts.
  if (const Json& id = field(config, "game_id"); id.is_number_integer())
    setSingleLocalData("lastMineGameid", id.get<int64_t>());
  else if (id.is_string())
    setSingleLocalData("lastMineGameid", id.get<std::string>());
  // When the registry refuses to start the module, the id stored above remains and only the label
  // is skipped.
  if (!qap::modules().runModule(moduleName, config)) return false;
  // Phase 1 closes the login label, which reports the seconds since its phase 0.
  logEventLabelDuration("gameTime", "login", 1);
  return true;
}

// ---- Analytics ---------------------------------------------------------------------------

void BaseLogic::initLogCounter() {
  // These seeds also decide which names are accepted: addLogCounter and logEventLabelDuration
  // ignore names not present here, whereas the logDuration methods add new records as needed.
  logCounter = {{"matchCounter", 0}};
  logDuration = {{"startDuration", {{"duration_plus", 0}, {"start", 0}, {"stop", 0}}}};
  loglabelDuration = {{"gameTime", {{"login", 0}, {"ready", 0}}}};
}

void BaseLogic::addLogCounter(const std::string& name, int step) {
  if (!logCounter.contains(name)) {
    echoError("addLogCounter: no counter %s", name);
    return;
  }
  // The count is stored before the manager is checked, so matches are counted even while nothing
  // can be reported.
  const int64_t count = getInt64(logCounter, name) + step;
  logCounter[name] = count;
  if (!MBPluginManager) return;
  if (name == "matchCounter") {
    // Match counts are reported only at these values: the third match logs matchCounter3 and the
    // fourth logs nothing. A step that jumps over a value, such as 3 to 6, logs nothing either.
    // Other counters log their plain name on each call.
    if (count == 1 || count == 2 || count == 3 || count == 5 || count == 10)
      MBPluginManager->logEvent("matchCounter" + std::to_string(count));
  } else {
    MBPluginManager->logEvent(name);
  }
}

void BaseLogic::logDurationStart(const std::string& name) {
  // Restarting a known record moves only its start; seconds already added to duration_plus are
  // kept.
  if (logDuration.contains(name))
    logDuration[name]["start"] = nowSeconds();
  else
    logDuration[name] = {{"start", nowSeconds()}, {"stop", 0}, {"duration_plus", 0}};
}

void BaseLogic::logDurationSetPlus(const std::string& name, int64_t seconds) {
  // Adds to the extra seconds, despite the Set in the name. An unknown record is created as
  // started now.
  if (logDuration.contains(name))
    logDuration[name]["duration_plus"] = getInt64(logDuration[name], "duration_plus") + seconds;
  else
    logDuration[name] = {{"start", nowSeconds()}, {"stop", 0}, {"duration_plus", seconds}};
}

void BaseLogic::logDurationEnd(const std::string& name) {
  if (!logDuration.contains(name)) return;
  Json& r = logDuration[name];
  r["stop"] = nowSeconds();
  // Stamps are in seconds and the report is in milliseconds: start 100, stop 160 and 30 extra
  // seconds give 90 * 1000 = 90000. The record is not reset, so a later end counts from the same
  // start unless logDurationStart moves it.
  const int64_t ms = (getInt64(r, "stop") - getInt64(r, "start") + getInt64(r, "duration_plus")) * 1000;
  if (MBPluginManager) MBPluginManager->logEventDuration(name, ms);
}

// One slot holds first the start time and then the result. Phase 0 writes the current time, say
// 1000, and reports nothing; phase 1 at 1045 overwrites it with 45 and reports that; any other
// phase reports the slot as it stands. A phase 1 therefore needs a phase 0 before it.
void BaseLogic::logEventLabelDuration(const std::string& name, const std::string& label, int phase) {
  if (!loglabelDuration.contains(name) || !loglabelDuration[name].contains(label)) return;
  Json& entry = loglabelDuration[name][label];
  if (phase == 0) {
    entry = nowSeconds();
    return;
  }
  if (phase == 1) entry = nowSeconds() - getInt64(loglabelDuration[name], label);
  if (MBPluginManager) MBPluginManager->logEventLabelDuration(name, label, getInt64(loglabelDuration[name], label));
}

void BaseLogic::addLogDdefine(const std::string& event, const std::string& key, const Json& value) {
  Json pair = Json::object();
  // For gameType the value becomes text prefixed with its key, so key "room" with value 5 is sent
  // as "room5"; other events send the value unchanged.
  pair[key] = event == "gameType" ? Json(key + asString(value)) : value;
  if (MBPluginManager) MBPluginManager->logEventKV(event, pair);
}

// ---- Native results ------------------------------------------------------------------------

void BaseLogic::onPayResult(const Json& result) {
  if (!MBPluginManager) {
    echoError("onPayResult: no plug-in manager yet; result dropped");
    return;
  }
  MBPluginManager->onPayResult(result);
}

void BaseLogic::onHeadImageResult(const Json& result) {
  // The result is passed on untouched as a logic event, so whoever listens for it must handle a
  // failed one.
  lobbyLogic->dispatchLogicEvent("MSG_headImage_rst_send", result);
}

// The plug-in list names the package before setPackage runs: the edition
// switches are judged on that name.
void BaseLogic::getlogoPath(const std::string& name) {
  packageName_ = name;
  editionLogoTag(name);
}
