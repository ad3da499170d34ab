// The assembled client on the headless stage (controller, plug-in manager and
// the desktop substitutes, lobby logic, lobby pages) as a player uses it:
// against the local lobby and game servers a room tile of the real lobby page
// starts a game session that joins a table; without a lobby server the
// offline game is offered and accepting it starts the offline session.
#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "moduleLobby/home/GameList.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleTable/logics/GameLogic.h"
#include "peer/GamePeer.h"
#include "qapFW/logic/ModuleRegistry.h"

namespace lobbyuitest {
namespace {

class ClientRunTest : public ctrltest::CtrlTest {
 protected:
  void TearDown() override {
    game.reset();
    ctrltest::CtrlTest::TearDown();
  }
  // One frame; both servers answer what they got.
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    for (double t = 0; t < maxSeconds; t += 0.05) {
      if (done()) return true;
      frame();
      if (game) game->pump(1);
    }
    return done();
  }
  void tapAt(engine::Vec2 p) {
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
    frame();
  }
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tapAt(n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}));
  }
  // The first visible label under a node that shows exactly that text.
  static std::shared_ptr<engine::Node> labelWithText(const std::shared_ptr<engine::Node>& node, const std::string& text) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString() == text) return node;
    for (const auto& c : node->getChildren())
      if (auto found = labelWithText(c, text)) return found;
    return nullptr;
  }
  std::shared_ptr<GameLogic> session() const { return std::dynamic_pointer_cast<GameLogic>(qap::modules().gameLogic); }

  std::unique_ptr<ddzpeer::GamePeer> game;
};

TEST_F(ClientRunTest, ARoomTileOfTheLobbyStartsAGameThatJoinsATableOnTheLocalServer) {
  auto& c = makeController();
  startPeer();
  // The classic beginners' room (level 1) is served by a local game server.
  ddzpeer::GamePeer::Options o;
  o.minMoney = 1000;
  game = std::make_unique<ddzpeer::GamePeer>(0, o);
  ASSERT_TRUE(game->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
  ASSERT_EQ(getInt(peer->rooms[0], "server_id_"), 101);
  peer->rooms[0]["server_port_"] = game->port();
  c.run();
  ASSERT_TRUE(runUntil([&] { return c.lobbyLogic->userHasLogined() && !c.lobbyLogic->rooms().empty(); }));
  ASSERT_EQ(currentPageName(), "LobbyScene");
  auto* sm = SceneManager::current();
  auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(sm->currentPage->view);
  ASSERT_TRUE(lobbyView);
  advance(0.5);

  // The classic tile opens the room list over the lobby, which marks its kind.
  tapNode(lobbyView->rootNode->findDescendantByName("tile1"));
  ASSERT_TRUE(runUntil([&] { return sm->hasPopUp(kGameList); }, 2));
  EXPECT_EQ(c.lobbyLogic->state().inGamelist(), 0);
  auto list = std::dynamic_pointer_cast<GameList>(sm->popUp(kGameList)->view);
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->ErJiButtons.empty());
  EXPECT_EQ(list->ErJiButtons[0]->getName(), "room1");
  EXPECT_FALSE(qap::modules().gameLogic);

  // Its first room tile starts the game of that room: the session is made
  // through the module registry with the room's record, and 0.3 s later it
  // connects, logs in and is seated at a table of the local game server.
  tapNode(list->ErJiButtons[0]);
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2));
  EXPECT_EQ(c.lobbyLogic->state().currentState(), stateInRealGame);
  EXPECT_EQ(qap::modules().currentGame, "moduleDdz");
  const Json& record = session()->curSocketConfigList;
  EXPECT_EQ(record["SocketConfig"]["socketPort"], game->port());
  EXPECT_EQ(record["isLaiZi"], 0);
  EXPECT_EQ(record["level"], 1);
  ASSERT_TRUE(runUntil([&] { return session()->playInTable == 1; }, 10));
  const int64_t guid = std::stoll(gapAccount().pid);
  EXPECT_EQ(getInt(game->lastSent(guid, "pt_bc_join_table_ack"), "ret_", -1), 0);
  const auto* table = game->tableOf(guid);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->seats[0].guid, guid);
  // The table page replaces the lobby, and with two server-side players
  // ready the hand is dealt at once.
  ASSERT_TRUE(runUntil([&] { return currentPageName() == "GameScene"; }, 5));
  EXPECT_TRUE(runUntil([&] { return game->tableOf(guid)->phase != ddzpeer::GamePeer::Phase::Waiting; }, 10));
}

TEST_F(ClientRunTest, WithoutALobbyServerTheOfflineGameIsOfferedAndStarts) {
  auto& c = makeController();
  ASSERT_NO_FATAL_FAILURE(runWithoutServer(c));
  EXPECT_EQ(currentPageName(), "LobbyScene");
  EXPECT_NE(c.lastLobbyDialog.find("网络"), std::string::npos) << c.lastLobbyDialog;
  advance(0.5);
  // The box offers the login again and the offline game.
  auto scene = engine::director().getRunningScene();
  ASSERT_TRUE(labelWithText(scene, "登录"));
  auto offline = labelWithText(scene, "单机游戏");
  ASSERT_TRUE(offline) << ::testing::PrintToString(screenTexts());
  EXPECT_FALSE(qap::modules().gameLogic);

  tapNode(offline);
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2));
  EXPECT_TRUE(c.lobbyLogic->state().isRobot());
  EXPECT_EQ(c.lobbyLogic->state().currentState(), stateInSingleGame);
  EXPECT_EQ(qap::modules().currentGame, "moduleDdz");
  EXPECT_EQ(session()->inGamepage, 1);  // the table was asked for
  // The offline table opens with its rule choice over it.
  ASSERT_TRUE(runUntil([&] { return currentPageName() == "GameScene"; }, 5));
  EXPECT_TRUE(runUntil([&] { return SceneManager::current()->hasPopUp("WanFaLayer"); }, 5));
  EXPECT_FALSE(labelWithText(engine::director().getRunningScene(), "单机游戏"));
}

TEST_F(ClientRunTest, TheLoginOfTheOfflineOfferOpensTheLoginChoice) {
  auto& c = makeController();
  ASSERT_NO_FATAL_FAILURE(runWithoutServer(c));
  advance(0.5);
  tapNode(labelWithText(engine::director().getRunningScene(), "登录"));
  advance(0.5);
  auto* sm = SceneManager::current();
  EXPECT_TRUE(sm->hasPopUp("DengLuXuanZeLayerNew"));
  EXPECT_FALSE(qap::modules().gameLogic);
}

// Quick start of a logged-in player: the classic room the coins allow, joined at once.
TEST_F(ClientRunTest, QuickStartJoinsATableOfTheRichestClassicRoomThePlayerAffords) {
  auto& c = makeController();
  startPeer();
  game = std::make_unique<ddzpeer::GamePeer>(0, ddzpeer::GamePeer::Options{});
  ASSERT_TRUE(game->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
  peer->rooms[1]["server_port_"] = game->port();  // 初级场, from 10000 coins
  c.run();
  ASSERT_TRUE(runUntil([&] { return c.lobbyLogic->userHasLogined() && !c.lobbyLogic->rooms().empty(); }));
  ASSERT_GE(gapAccount().money, 10000);
  auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
  ASSERT_TRUE(lobbyView);
  advance(0.5);
  LobbyScene::nQuickErRen = 0;  // never the two-player game
  tapNode(lobbyView->btnQuickBig);
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2));
  EXPECT_EQ(session()->curSocketConfigList["server_name"], "初级场");
  ASSERT_TRUE(runUntil([&] { return session()->playInTable == 1; }, 10));
  EXPECT_TRUE(game->tableOf(std::stoll(gapAccount().pid)));
}

}  // namespace
}  // namespace lobbyuitest
