// Game start: the coin checks and room choice, the quick start, the game
// session made through the module registry, re-entry and the offline game.
#include "rooms/RoomsFixture.h"
#include "support/TestShop.h"

namespace roomstest {
namespace {

// What a start ended in, as one line: the call made and its main argument;
// the one-time offer is the pack pop-up that the shop's screens opened.
std::string outcome(const RoomsApp& app, const GameLog& games, const testutil::RecordingShopScreens* shop = nullptr) {
  if (!games.sessions.empty()) return "start " + std::to_string(getInt(games.sessions.back()->record, "min_money_"));
  if (auto* c = app.last("showYouXiBiBuZu"))
    return c->args.is_null() ? "shortage relief" : "shortage " + std::to_string(getInt(c->args, "min_money_"));
  if (shop && !shop->calls.empty() && shop->calls.back().first == "ShouChongLiBaoLayer") return "one-time offer";
  if (auto* c = app.last("onNeedMoneyMainGame")) return "quick pay " + std::to_string(c->args[1].get<int64_t>());
  if (auto* c = app.last("showYouXiTanChu")) return "rich " + std::to_string(getInt(c->args, "gameType"));
  if (auto* c = app.last("qapMessageBox")) return c->args[0].get<std::string>();
  return "nothing";
}

TEST_F(RoomsTest, CoinChecksOfAStart) {
  testutil::TestShop shop(lobby);
  // Classic rooms of level 1 (minimum 1000, ceiling 30000), 2 (10000) and 3
  // (20000, ceiling 50000); a wild-card room of level 1.
  const Json list = Json::array({room(1, 1000, 5, "level:1|max:30000"), room(2, 10000, 5, "level:2"),
                                 room(3, 20000, 5, "level:3|max:50000"), room(4, 3000, 5, "laizi|level:1")});
  struct Case {
    const char* what;
    int kind, level;
    int64_t coins, relief;
    bool noMonthCard, libao;
    std::string expected;
  };
  const Case cases[] = {
      {"exactly the minimum enters", 0, 2, 10000, 0, false, false, "start 10000"},
      {"one coin less offers the cheaper room", 0, 2, 9999, 0, false, false, "shortage 1000"},
      {"the cheaper room is the richest affordable", 0, 3, 15000, 0, false, false, "shortage 10000"},
      {"no cheaper room but relief left", 0, 1, 500, 2, false, false, "shortage relief"},
      {"no cheaper room, no relief: one-time offer", 0, 1, 500, 0, false, true, "one-time offer"},
      {"no cheaper room, no relief, no offer: quick pay", 0, 1, 500, 0, false, false, "quick pay 1000"},
      {"month cards off: quick pay at once", 0, 2, 5000, 3, true, true, "quick pay 10000"},
      {"coins at the ceiling enter", 0, 1, 30000, 0, false, false, "start 1000"},
      {"one coin over the ceiling is sent up", 0, 1, 30001, 0, false, false, "rich 0"},
      {"level 3 never refuses the rich", 0, 3, 90000, 0, false, false, "start 20000"},
      {"no ceiling never refuses the rich", 0, 2, 900000, 0, false, false, "start 10000"},
      {"no room of that level", 0, 7, 90000, 0, false, false, "服务器配置出错"},
      {"no room of that kind", 3, 1, 90000, 0, false, false, "服务器配置出错"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app->calls.clear();
    shop.screens->calls.clear();
    games.sessions.clear();
    qap::modules().setRunning(nullptr, "");
    setRooms(list);
    setCoins(c.coins);
    lobby->playerFacts().setReliefTimes(c.relief);
    app->switches["noMonthCard"] = c.noMonthCard;
    // The shop's one-time pack on offer makes its gift offer due.
    shop.shop->lists().paySaledOnceList = c.libao ? Json{{"7", {{"boxid", 7}}}} : Json();
    lobby->startGameByTypLevel2(c.kind, c.level);
    EXPECT_EQ(outcome(*rooms, games, shop.screens.get()), c.expected);
    if (c.expected.rfind("shortage", 0) == 0 || c.expected.rfind("quick", 0) == 0) {
      EXPECT_FALSE(lobby->nextRoomName().empty());
    }
  }
  // A wild-card start passes through the tips first, whatever the coins.
  setCoins(0);
  lobby->startGameByTypLevel(1, 1);
  EXPECT_EQ(app->count("showLaiZiTips", 1), 1u);
  // A game still running on the server: its prompt instead of a start.
  lobby->sessionMarks().leftRunningGame(0);
  lobby->startGameByTypLevel(0, 1);
  EXPECT_EQ(app->last("showYouXiTanChu")->args["msg"], "您上局游戏还没有结束，快回去虐他们！");
}

TEST_F(RoomsTest, TheFewestPlayersRoomOfTheLevelIsChosen) {
  setRooms(Json::array({room(1, 100, 40, "level:1"), room(2, 100, 12, "level:1"), room(3, 100, 1, "level:2")}));
  setCoins(5000);
  lobby->startGameByTypLevel2(0, 1);
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(games.sessions[0]->record["server_name"], "room2");
  EXPECT_EQ(app->last("addLogDdefine")->args, (Json{"gameType", "happy", 1}));
}

TEST_F(RoomsTest, QuickStartTakesTheRichestAffordableRoom) {
  setRooms(Json::array({room(1, 1000, 0, "level:1|max:2000"), room(2, 10000, 0, "level:2|max:12000"),
                        room(3, 20000, 0, "level:3"), room(4, 500, 0, "laizi|level:1")}));
  setCoins(15000);
  lobby->startGame("moduleDdz", -1);  // no ceiling on a quick start
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(games.sessions[0]->record["min_money_"], 10000);
  EXPECT_EQ(games.sessions[0]->record["isLaiZi"], 0);
  EXPECT_EQ(lobby->rooms()[0]["min_money_"], 20000);  // sorted richest first

  EXPECT_EQ(lobby->findSockconfig("moduleDdz", 1)["server_name"], "room4");
  setCoins(10);
  EXPECT_EQ(lobby->findSockconfig("moduleDdz", -1)["SocketConfig"], -1);
  // Nothing affordable: the lowest classic room with all its checks.
  games.sessions.clear();
  lobby->startGame("moduleDdz", -1);
  EXPECT_EQ(outcome(*rooms, games), "quick pay 1000");
}

TEST_F(RoomsTest, AStartFromTheServersListMakesTheGameAndConnectsOnce) {
  login(0);
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5; }));
  lobby->startGameByTypLevel2(3, 1);  // the two-player room
  ASSERT_EQ(games.sessions.size(), 1u);
  auto first = games.sessions[0];
  EXPECT_EQ(first->module, "moduleDdzTwo");
  EXPECT_EQ(first->record, (Json{{"gameModule", "moduleDdzTwo"},
                                 {"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", 7304}}},
                                 {"server_name", "二人场"},
                                 {"isLaiZi", 3},
                                 {"needMoney", 300},
                                 {"min_money_", 2000},
                                 {"max_money_", 0},
                                 {"level", 1}}));
  EXPECT_EQ(lobby->state().currentState(), stateInRealGame);
  EXPECT_EQ(app->last("addLogDdefine")->args, (Json{"gameType", "two", 1}));

  // A second start within 0.3 s ends the first session and connects once.
  platform::scheduler().advance(0.2);
  lobby->startGameByTypLevel2(0, 1);
  ASSERT_EQ(games.sessions.size(), 2u);
  EXPECT_EQ(first->exits, 1);
  platform::scheduler().advance(0.2);
  EXPECT_EQ(games.totalSockets(), 0);
  platform::scheduler().advance(0.11);
  EXPECT_EQ(games.sessions[1]->sockets, 1);
  EXPECT_EQ(games.totalSockets(), 1);
  platform::scheduler().advance(1);
  EXPECT_EQ(games.totalSockets(), 1);
}

// A module whose session is no card table still starts from a room: the
// session takes the start record as its configuration, nothing asks it for
// a table's connect, and the lobby ends it.
TEST_F(RoomsTest, ASessionThatIsNoCardTableTakesTheRecordAsItsConfiguration) {
  struct PlainSession : qap::GameLogic {
    std::vector<Json> configs;
    int exits = 0;
    void setGameConfig(const Json& config) override { configs.push_back(config); }
    void run() override {}
    void onGameExit() override { ++exits; }
  };
  auto plain = std::make_shared<PlainSession>();
  qap::modules().add({.name = "moduleDdz", .gameLogic = [plain] { return plain; }, .roomKinds = {::rooms::kClassic}});
  login(0);
  ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5; }));
  lobby->startGameByTypLevel2(0, 1);
  ASSERT_EQ(plain->configs.size(), 1u);
  EXPECT_EQ(getString(plain->configs[0], "gameModule"), "moduleDdz");
  EXPECT_EQ(qap::modules().gameLogic, plain);
  platform::scheduler().advance(1);
  EXPECT_EQ(plain->configs.size(), 1u);
  qap::modules().endRunning();
  EXPECT_EQ(plain->exits, 1);
  EXPECT_FALSE(qap::modules().gameLogic);
}

TEST_F(RoomsTest, ReEntryIntoAnUnlistedRoomClearsThePendingReEntry) {
  setRooms(Json::array({room(7, 100, 0, "two|level:1")}));
  lobby->sessionMarks().markGameToReEnter();
  lobby->reEnterGame(10, 8);
  EXPECT_TRUE(games.sessions.empty());
  EXPECT_FALSE(lobby->sessionMarks().gameToReEnter());
  lobby->reEnterGame(10, 7);
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(games.sessions[0]->module, "moduleDdzTwo");
}

TEST_F(RoomsTest, TheOfflineGame) {
  lobby->startRobotGame();
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(games.sessions[0]->robot, 1);
  EXPECT_EQ(games.sessions[0]->scenes, 1);
  EXPECT_EQ(lobby->state().currentState(), stateInSingleGame);
  EXPECT_EQ(app->last("addLogDdefine")->args, (Json{"gameType", "robot", 1}));

  // Store-review edition before login: the login prompt, no game, and the
  // robot flag its caller set goes again.
  app->switches["checkapple"] = true;
  lobby->startRobotGame();
  EXPECT_EQ(games.sessions.size(), 1u);
  EXPECT_FALSE(qap::modules().gameLogic);
  EXPECT_EQ(app->last("confirmBox")->args, (Json{"使用该功能需要登录，你现在登录吗？", "登录", "暂时不"}));
  EXPECT_FALSE(lobby->state().isRobot());
  ASSERT_TRUE(app->lastConfirm);
  app->lastConfirm();
  EXPECT_EQ(app->count("showLoginTypeLayer"), 1u);
}

}  // namespace
}  // namespace roomstest
