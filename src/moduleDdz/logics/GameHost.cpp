#include "moduleDdz/logics/GameHost.h"

#include "moduleDdz/logics/GameLogic.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/util/Log.h"

namespace {
std::shared_ptr<LobbyLogic> lobbyOrNull() { return lobbyLogic(); }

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

int GameHost::currentState() {
  auto l = lobbyOrNull();
  return l ? l->app().currentState() : stateInRealGame;
}

std::string GameHost::socketType() {
  auto l = lobbyOrNull();
  return l ? l->app().socketType() : "PacketSocket";
}

void GameHost::blockUI(const std::string& text, bool autoUnblock) {
  if (auto l = lobbyOrNull()) l->app().blockUI(text, autoUnblock);
}

void GameHost::unblockUI() { qap::screens().unblockUI(); }

void GameHost::messageBox(const std::string& text, const std::string& title) { qap::screens().qapMessageBox(text, title); }

void GameHost::confirmBox(const LobbyApp::ConfirmBox& box) {
  if (auto l = lobbyOrNull()) l->app().confirmBox(box);
}

void GameHost::logEventLabelDuration(const std::string& event, const std::string& label, int64_t flag) {
  if (auto l = lobbyOrNull()) l->app().logEventLabelDuration(event, label, flag);
}

bool GameHost::distribution(const std::string& name) { return qap::plugins().distribution(name); }

void GameHost::onNeedMoneyMainGame(const std::string& kind, int64_t minMoney, int status) {
  if (auto l = lobbyOrNull()) l->app().onNeedMoney(kind, minMoney);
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
  auto page = BasePage::create(std::static_pointer_cast<LogicBus>(session.shared_from_this()), "GameScene", package, o);
  if (!page) return nullptr;
  page->enterScene(false);
  return std::make_shared<TablePageHandle>(page);
}

std::shared_ptr<LogicPage> GameHost::showPopUp(GameLogic&, const TablePopUp& popUp) {
  echoInfo("showPopUp: no page %s of %s registered", popUp.page, popUp.package);
  return nullptr;
}

void GameHost::goBackToMain() {
  auto l = lobbyOrNull();
  if (!l) return;
  l->app().endGameSession();
  l->gametoback = 1;
  l->EnterLobby();
}

void GameHost::reEnterGame(int gameId, int serverId) {
  if (auto l = lobbyOrNull()) l->work().reEnterGame(gameId, serverId);
}

void GameHost::reEnterMatchGame(int gameId, int serverId) {
  if (auto l = lobbyOrNull()) l->work().reEnterGame(gameId, serverId);
}

void GameHost::reShowLoginScene(bool reload) {
  if (auto l = lobbyOrNull()) l->reShowLoginScene(reload);
}

void GameHost::showLoginScene() {
  if (auto l = lobbyOrNull()) l->showLoginScene();
}

void GameHost::onKickNet(const std::string& text) {
  if (auto l = lobbyOrNull()) l->onKickNet(text);
}

void GameHost::realStartGame(const Json& room) { echoInfo("realStartGame: no game start wired for %s", dumpForLog(room)); }

bool GameHost::hasMiniGame(int gameId) { return qap::miniGames().hasMiniGame(gameId); }

void GameHost::startMiniGame(int gameId) {
  if (auto l = lobbyOrNull()) l->startMiniGame(gameId);
}
