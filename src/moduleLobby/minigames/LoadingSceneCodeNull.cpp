/*
 * Runs the waiting overlay between picking a mini-game and starting it. The controller looks up
 * the game's record, starts an installed game at once or has its packages downloaded, and takes
 * the result from the lobby bus. The view polls twice a second while its state is "downloading"
 * and turns the bytes fetched into a percentage, using the total the controller measured. The
 * controller writes that state as it goes, and the view's closeLodingScene tells it in return that
 * the player has left. A failure stays readable for a moment before the lobby comes back.
 */
#include "moduleLobby/minigames/LoadingSceneCodeNull.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/minigames/MiniGamePackages.h"
#include "moduleLobby/core/LobbyMedia.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/CodePackage.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

// Goes with result -12, when no registered module can run the game; the text below goes with -8,
// when the code package fails to load.
const char* kMsgNoModule = "该游戏需要更新到新版客户端后才能进入";
const char* kMsgNoLoad = "游戏数据无法载入，请稍后重试";

}  // namespace

// ---- View ---------------------------------------------------------------------------------------

LoadingSceneCodeNull::~LoadingSceneCodeNull() {
  if (loadingSchedule) platform::scheduler().cancel(loadingSchedule);
}

// A name outside the table gives "其他资源". With "images" the hint built in onUpdate reads
// "正在下载最新美术资源".
std::string LoadingSceneCodeNull::packageKind(const std::string& name) {
  static const std::map<std::string, std::string> kinds = {
      {"images", "美术资源"},    {"imagesGame", "游戏美术资源"}, {"interfaces", "主界面"}, {"interfacesGame", "游戏界面"},
      {"script", "游戏逻辑"},    {"sounds", "音效"},             {"soundsGame", "游戏音效"}};
  auto it = kinds.find(name);
  return it == kinds.end() ? "其他资源" : it->second;
}

int LoadingSceneCodeNull::percentOf(int64_t now, int64_t total) {
  // 50 of 200 gives 25, and 300 of 200 is clamped to 100. The replacement for a zero total avoids
  // a division by zero, whose result could not be cast to int; 25,000,000 bytes then show as 2.
  const double t = total == 0 ? 1e9 : double(total);
  const double p = std::floor(double(now) / t * 100.0);
  return int(std::clamp(p, 0.0, 100.0));
}

void LoadingSceneCodeNull::onAssignVars() {
  // Without a root node the spinner and the hint stay null, which is why the methods below test
  // them before use.
  if (!rootNode) return;
  loadLobbyPicConfig();
  const engine::Size size = engine::director().getVisibleSize();
  // The scene manager's mask dims the page beneath; a tap on it is the back key.
  spinner = engine::Sprite::create();
  spinner->setPosition({size.width / 2, size.height / 2});
  spinner->setScale(2);
  if (auto ani = getAnimation("blockUI")) spinner->runAction(engine::RepeatForever::create(engine::Animate::create(ani)));
  rootNode->addChild(spinner, 1);
  labelHint = engine::Label::createWithSystemFont(qap::getTipString(1), 50);
  labelHint->setPosition({size.width / 2, 80});
  rootNode->addChild(labelHint, 1);
}

void LoadingSceneCodeNull::onInitView() {
  // The timer holds the view weakly, so a running schedule does not keep a closed overlay alive.
  std::weak_ptr<BaseView> weak = shared_from_this();
  loadingSchedule = platform::scheduler().scheduleRepeat(0.5, [weak](double) {
    if (auto v = std::static_pointer_cast<LoadingSceneCodeNull>(weak.lock())) v->onUpdate();
  });
}

void LoadingSceneCodeNull::onRemovePage() {
  if (loadingSchedule) platform::scheduler().cancel(loadingSchedule);
  // Zeroed so that the destructor does not cancel the same timer again.
  loadingSchedule = 0;
  // Read by the controller's left(): delayed work and download results that arrive later do
  // nothing.
  closeLodingScene = 1;
}

void LoadingSceneCodeNull::showLabelHint(const std::string& text) {
  if (!labelHint) return;
  labelHint->setString(text);
  labelHint->setVisible(false);
}

void LoadingSceneCodeNull::setLoadingPercentText(const std::string& text) {
  if (!rootNode) return;
  // The labels are made on the first call, so the title takes the game's name once; later calls
  // change only the percentage. They sit at z-order 2, above the spinner that shares the centre.
  if (!loadingPercentText) {
    const engine::Size size = engine::director().getVisibleSize();
    // Outlined, so that the lines read over the dimmed page.
    loadingPercentText = engine::Label::createWithSystemFont(text, 38);
    loadingPercentText->enableOutline(engine::Color3B(40, 20, 8), 3);
    loadingPercentText->setPosition({size.width / 2, size.height / 2});
    rootNode->addChild(loadingPercentText, 2);
    std::string name;
    auto c = getCtrller();
    if (auto packages = c ? miniGamePackages() : nullptr)
      if (auto r = packages->getMiniGame(c->gameId)) name = getString(*r, "gameName");
    lableTip = engine::Label::createWithSystemFont(name + "正在下载中...", 50);
    lableTip->enableOutline(engine::Color3B(40, 20, 8), 3);
    lableTip->setPosition({size.width / 2, size.height / 2 - 130});
    rootNode->addChild(lableTip, 2);
  }
  loadingPercentText->setString(text);
}

void LoadingSceneCodeNull::showLoadingPercent(int64_t now, int64_t total) {
  setLoadingPercentText(std::to_string(percentOf(now, total)) + "%");
}

// The label stays on screen and reads 100%.
void LoadingSceneCodeNull::removeLoadingPercentText() { setLoadingPercentText("100%"); }

void LoadingSceneCodeNull::showFailure(const std::string& text) {
  // Called for its side effect: it creates the title label when no percentage was ever shown, so
  // the failure text has somewhere to go even if no download began.
  setLoadingPercentText("");
  if (loadingPercentText) loadingPercentText->setVisible(false);
  if (spinner) spinner->setVisible(false);
  if (lableTip) lableTip->setString(text);
}

void LoadingSceneCodeNull::onUpdate() {
  auto c = getCtrller();
  auto packages = c ? miniGamePackages() : nullptr;
  if (!c || !packages || state != "downloading") return;
  auto r = packages->getMiniGame(c->gameId);
  // The record must confirm a running download too; between batches the last percentage stays as
  // it is.
  if (!r || !getBool(*r, "isDownloading")) return;
  auto rm = qap::services().resourceManager;
  auto status = rm ? rm->checkDlStatus(c->gameId) : std::nullopt;
  if (!status) return;
  showLoadingPercent(getInt64(*status, "downloadNow"), c->allDownloadSize);
  showLabelHint("正在下载最新" + packageKind(getString(*status, "downloadingFile")));
}

bool LoadingSceneCodeNull::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto lobby = lobbyLogic()) lobby->work().goBackToMain();
  return true;
}

// ---- Controller -----------------------------------------------------------------------------------

Json LoadingSceneCodeNullCtrller::record() const {
  auto packages = miniGamePackages();
  auto r = packages ? packages->getMiniGame(gameId) : std::nullopt;
  return r ? *r : Json();
}

bool LoadingSceneCodeNullCtrller::left() const {
  auto v = getView();
  return !v || v->closeLodingScene == 1;
}

void LoadingSceneCodeNullCtrller::run() {
  enterModule = getString(initParam, "moduleName");
  gameId = int(getInt(initParam, "gameId"));
  if (auto lobby = lobbyLogic())
    listen(lobby, "MSG_RES_MODULE_BATCH_DOWNLOAD", [this](const LogicEvent& e) { onResDownload(e.message); });
  auto v = getView();
  if (v) {
    v->showLabelHint("正在更新");
    v->state = "init";
  }
  engine::textureCache().removeUnusedTextures();
  // Any other module name gets only the hint and the listener: nothing is downloaded or started.
  if (enterModule != "miniGame") return;
  const Json r = record();
  // In this mode the registered module runs directly, with no download and no check of the code
  // package.
  if (MINIGAME_IN_DEVELOP) {
    auto packages = miniGamePackages();
    if (!packages || !packages->runGame(getString(r, "gameModule"), r)) onResDownloadFail(-12, kMsgNoModule);
    return;
  }
  // An installed game starts right here. The timer below reads the record again and does nothing
  // while versionReady still holds.
  if (getBool(r, "versionReady")) onResDownloadFinish();
  allDownloadSize = 0;
  std::weak_ptr<BaseCtrller> alive = shared_from_this();
  platform::scheduler().scheduleOnce(0.2, [this, alive] {
    // The order matters: alive is tested first because left() already uses this.
    if (alive.expired() || left()) return;
    const Json r = record();
    if (r.is_null() || getBool(r, "versionReady")) return;
    startDownload();
  });
}

void LoadingSceneCodeNullCtrller::startDownload() {
  const Json r = record();
  auto rm = qap::services().resourceManager;
  allDownloadSize = rm ? rm->getBatchDownloadSize(field(r, "versionFiles")) : 0;
  // Set before the test for a running download, so that a download started elsewhere also shows
  // its progress here.
  if (auto v = getView()) v->state = "downloading";
  // A Wi-Fi pre-download of the lobby already runs: its end is awaited.
  if (getBool(r, "isDownloading")) return;
  if (auto packages = miniGamePackages()) packages->startGameDownload(gameId);
}

void LoadingSceneCodeNullCtrller::onResDownload(const Json& result) {
  // Only the end of this game's batch: other games download on Wi-Fi too.
  // A left overlay starts nothing; the download goes on for the next start.
  if (getInt(result, "gameId", -1) != gameId || left()) return;
  // A result without a ret counts as failed.
  if (getInt(result, "ret", -1) == 0) return onResDownloadFinish();
  // The counter goes from 0 to 3, so with batch failures alone the fourth one ends in
  // onResDownloadFail.
  if (reDownloadCounter < kRetries) {
    ++reDownloadCounter;
    if (auto packages = miniGamePackages()) packages->startGameDownload(gameId);
    return;
  }
  onResDownloadFail(int(getInt(result, "ret")), getString(result, "msg"));
}

void LoadingSceneCodeNullCtrller::onResDownloadFinish() {
  auto v = getView();
  auto packages = miniGamePackages();
  if (!packages) return;
  if (v) v->state = "finished";
  // Set before the checks below; the delayed step of onResDownloadFail takes it back if the game
  // does not start.
  if (auto lobby = lobbyLogic()) lobby->state().setMiniGameForScreen(true);
  Json r = record();
  const std::string code = getString(r, "code");
  if (code.empty()) {
    packages->resetDownload(gameId);
    return;
  }
  // A preinstalled game has no package to verify or load and goes straight to the module registry.
  if (code != "preinstalled") {
    std::string v0;
    // The expected digest is the "v" of the versionFiles entry whose type is 0.
    const Json& files = field(r, "versionFiles");
    for (auto it = files.begin(); files.is_object() && it != files.end(); ++it)
      if (getInt(it.value(), "type") == 0) v0 = getString(it.value(), "v");
    if (!qap::codePackageMatches(code, v0)) {
      echoError("mini-game %d: the code package does not match its digest; fetched again", int64_t(gameId));
      packages->resetDownload(gameId);
      ++reDownloadCounter;
      if (v) v->state = "downloading";
      packages->startGameDownload(gameId);
      return;
    }
    // The game's resource directory joins the search path only after the digest has matched.
    if (const std::string res = getString(r, "resDir"); !res.empty()) platform::addSearchPath(res);
    if (!qap::loadCodePackage(code)) return onResDownloadFail(-8, kMsgNoLoad);
  }
  const std::string module = getString(r, "gameModule");
  // An unknown module and a runGame that refuses end the same way; runGame is not called for a
  // module the registry lacks.
  if (!qap::modules().has(module) || !packages->runGame(module, r)) {
    echoError("mini-game %d: module %s is not part of this client", int64_t(gameId), module);
    return onResDownloadFail(-12, kMsgNoModule);
  }
  if (v) {
    v->showLabelHint("更新完成");
    v->removeLoadingPercentText();
  }
}

void LoadingSceneCodeNullCtrller::onResDownloadFail(int ret, const std::string& msg) {
  echoError("mini-game %d failed (%d): %s", int64_t(gameId), int64_t(ret), msg);
  if (auto v = getView()) {
    v->state = "failed";
    v->showLabelHint(msg);
    v->showFailure(msg);
  }
  // A second failure refreshes the text but schedules no second return.
  if (willGoBack) return;
  willGoBack = true;
  const std::string name = pageName;
  std::weak_ptr<BaseCtrller> alive = shared_from_this();
  platform::scheduler().scheduleOnce(kBackDelay, [this, name, alive] {
    // The player went back to the lobby already.
    if (alive.expired() || left()) return;
    auto lobby = lobbyLogic();
    if (!lobby) return;
    // No mini-game runs: the lobby's pop-ups show at their own size again.
    lobby->state().setMiniGameForScreen(false);
    if (lobby->state().currentState() == stateInMiniGame) lobby->state().setCurrentState(stateInLobby);
    // EnterLobby does nothing when the lobby page is already current, as when this overlay lies on
    // top of it, so the pop-up is then removed by name below.
    lobby->work().EnterLobby(Json::object());
    SceneManager* scenes = SceneManager::current();
    if (scenes && scenes->currentPage && scenes->currentPage->pageName == "LobbyScene" && scenes->hasPopUp(name))
      scenes->removePopUp(name);
  });
}
