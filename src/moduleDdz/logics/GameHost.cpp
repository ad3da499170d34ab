/*
 * Answers a session's calls by forwarding them to the lobby, the framework services or the scene
 * manager. The lobby is looked up on each call, so a session can run without one: queries then
 * return a default, and commands do nothing beyond perhaps a log line. Table pages and pop-ups are
 * created with the session as their logic and handed back as handles that hold the page weakly.
 * The installed factory is shared by the process and must be set before a session asks for its
 * default host.
 */
#include "moduleDdz/logics/GameHost.h"

#include <stdexcept>

#include "engine/Director.h"
#include "moduleDdz/logics/GameLogic.h"
#include "moduleLobby/GameLobby.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {
std::shared_ptr<GameLobby> lobbyOrNull() { return gameLobby(); }

// What the session keeps of a pop-up it opened: the page's logic is the
// session, so a strong hold would keep both alive for ever. Removing it
// removes the pop-up while it is still shown.
class PopUpHandle : public LogicPage {
 public:
  PopUpHandle(std::weak_ptr<BasePage> page, std::string name) : page_(std::move(page)), name_(std::move(name)) {}
  void removePage() override {
    SceneManager* scenes = SceneManager::current();
    auto page = page_.lock();
    // Another page may by now be shown under the same name. Comparing the pages keeps an old
    // handle from closing a pop-up it did not open.
    if (scenes && page && scenes->popUp(name_) == page) scenes->removePopUp(name_);
  }

 private:
  std::weak_ptr<BasePage> page_;
  std::string name_;
};

// The session's handle of its table page. The page keeps its session (as
// its logic) and the scene manager keeps the page, so the session holds the
// page only weakly: a session dropped without leaving its table is freed.
class TablePageHandle : public LogicPage {
 public:
  explicit TablePageHandle(std::weak_ptr<BasePage> page) : page_(std::move(page)) {}
  void removePage() override {
    if (auto p = page_.lock()) p->removePage();
  }

 private:
  std::weak_ptr<BasePage> page_;
};
}  // namespace

namespace {
// The factory is built on first use, so it can be installed during static initialisation, whatever
// the order of the source files.
GameHostFactory& installedFactory() {
  static GameHostFactory factory;
  return factory;
}
}  // namespace

void setGameHostFactory(GameHostFactory factory) { installedFactory() = std::move(factory); }

std::shared_ptr<GameHost> makeInstalledGameHost() {
  auto& f = installedFactory();
  auto host = f ? f() : nullptr;
  // An empty factory and a factory that returns null end alike, so the caller never receives a
  // null host.
  if (!host) throw std::logic_error("a game session needs a game host: none given and none installed");
  return host;
}

double GameHost::designWidth() { return engine::director().metrics().size.width; }
double GameHost::designHeight() { return engine::director().metrics().size.height; }

int GameHost::isRobot() {
  auto l = lobbyOrNull();
  return l ? l->robotGame() : 0;
}

int GameHost::currentState() {
  auto l = lobbyOrNull();
  // Without a lobby the session counts as being in a real game, which agrees with isRobot()
  // returning 0 then.
  return l ? l->appState() : stateInRealGame;
}

std::string GameHost::socketType() {
  auto l = lobbyOrNull();
  return l ? l->socketType() : "PacketSocket";
}

void GameHost::blockUI(const std::string& text, bool autoUnblock) {
  if (auto l = lobbyOrNull()) l->blockUI(text, autoUnblock);
}

// This goes straight to the screens and not through the lobby as blockUI() does, so a wait layer
// can be taken down even after the lobby is gone.
void GameHost::unblockUI() { qap::screens().unblockUI(); }

void GameHost::messageBox(const std::string& text, const std::string& title) { qap::screens().qapMessageBox(text, title); }

void GameHost::confirmBox(const LobbyConfirmBox& box) {
  if (auto l = lobbyOrNull()) l->confirmBox(box);
}

void GameHost::logEventLabelDuration(const std::string& event, const std::string& label, int64_t flag) {
  if (auto l = lobbyOrNull()) l->logDuration(event, label, flag);
}

void GameHost::addLogCounter(const std::string& name, int step) {
  if (auto l = lobbyOrNull()) l->addLogCounter(name, step);
}

bool GameHost::distribution(const std::string& name) { return qap::plugins().distribution(name); }

void GameHost::onNeedMoneyMainGame(const std::string& kind, int64_t minMoney, int status) {
  if (auto l = lobbyOrNull()) l->needMoney(kind, minMoney);
}

std::shared_ptr<LogicPage> GameHost::openTablePage(GameLogic& session, const std::string& package) {
  if (!PageRegistry::instance().has(package, "GameScene")) {
    echoInfo("openTablePage: no table page registered for %s", package);
    return nullptr;
  }
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = "interfaces/YouXi.ccbi";
  o.ccbController = "gameControll";
  o.slideIn = "left";
  // shared_from_this() needs a session that a shared_ptr already owns; called from a constructor
  // or on a plain object it throws std::bad_weak_ptr.
  auto page = BasePage::create(std::static_pointer_cast<LogicBus>(session.shared_from_this()), "GameScene", package, o);
  if (!page) return nullptr;
  page->enterScene(false);
  return std::make_shared<TablePageHandle>(page);
}

std::shared_ptr<LogicPage> GameHost::showPopUp(GameLogic& session, const TablePopUp& popUp) {
  if (!PageRegistry::instance().has(popUp.package, popUp.page)) {
    echoInfo("showPopUp: no page %s of %s registered", popUp.page, popUp.package);
    return nullptr;
  }
  SceneManager* scenes = SceneManager::current();
  if (!scenes) {
    echoError("showPopUp %s: no scene manager", popUp.page);
    return nullptr;
  }
  // The look-up is by page name alone. A page already open keeps its place, scale and initParam,
  // the new request's values are ignored, and the caller gets a fresh handle to it.
  if (auto open = scenes->popUp(popUp.page)) return std::make_shared<PopUpHandle>(open, popUp.page);

  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = popUp.layout;
  // Callers may leave the ending out: "interfaces/SheZhi" becomes "interfaces/SheZhi.ccbi", while
  // a name that already contains it stays as it is.
  if (o.ccbFileName.find(".ccbi") == std::string::npos) o.ccbFileName += ".ccbi";
  o.ccbController = popUp.controllerName;
  // The page is handed an object in either case, so a request without parameters does not pass
  // null on.
  o.initParam = popUp.initParam.is_null() ? Json::object() : popUp.initParam;
  const auto& m = engine::director().metrics();
  o.targetX = float(popUp.centred ? m.cx : popUp.x);
  o.targetY = float(popUp.centred ? m.cy : popUp.y);
  auto bus = std::static_pointer_cast<LogicBus>(session.shared_from_this());
  auto page = BasePage::create(bus, popUp.page, popUp.package, o);
  if (!page) return nullptr;
  if (popUp.scale != 1 && page->view && page->view->rootNode) page->view->rootNode->setScale(float(popUp.scale));
  PopUpOptions pop;
  pop.isBlockTouch = popUp.dimmingMask;
  // Closing by touch needs the mask to be there. A request with dimmingMask false and
  // maskClosesOnTouch true, as showLotteryDraw() makes, therefore gives false.
  pop.clickMaskToClose = popUp.dimmingMask && popUp.maskClosesOnTouch;
  page->addToScene(pop);
  // Creating the page does not prove that it is shown, so the scene manager is asked again; a null
  // result tells the session that it has no pop-up to remove later.
  if (!scenes->hasPopUp(popUp.page)) return nullptr;
  return std::make_shared<PopUpHandle>(page, popUp.page);
}

// The stored mark is a script version, not a yes or no: a mark left by a different version counts
// as not downloaded.
bool GameHost::hasDownloadBiaoqing() {
  // The same mark the application controller reads at start-up.
  return platform::UserDefaults::instance().getString("hasDownloadBiaoqing", "") == SCRIPT_VERSION;
}

void GameHost::showSaledLayer(const Json& record) {
  if (auto l = lobbyOrNull()) l->showSpecialOfferPack(record);
  else echoInfo("showSaledLayer: no shop to open the pack");
}

void GameHost::showYouXiTanChu(const Json& param) {
  if (auto l = lobbyOrNull()) l->showPrompt(param, nullptr);
}

void GameHost::goBackToMain() {
  if (auto l = lobbyOrNull()) l->backToLobby();
}

void GameHost::reEnterGame(int gameId, int serverId) {
  if (auto l = lobbyOrNull()) l->reEnterRoom(gameId, serverId);
}

void GameHost::reEnterMatchGame(int gameId, int serverId) {
  if (auto l = lobbyOrNull()) l->reEnterMatch(gameId, serverId);
}

void GameHost::reShowLoginScene(bool reload) {
  if (auto l = lobbyOrNull()) l->reShowLogin(reload);
}

void GameHost::showLoginScene() {
  if (auto l = lobbyOrNull()) l->toLoginScene();
}

void GameHost::onKickNet(const std::string& text) {
  if (auto l = lobbyOrNull()) l->kickedOff(text);
}

bool GameHost::hasMiniGame(int gameId) { return qap::miniGames().hasMiniGame(gameId); }

void GameHost::startMiniGame(int gameId) {
  if (auto l = lobbyOrNull()) l->launchMiniGame(gameId);
}
