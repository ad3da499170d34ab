// The controller's background and foreground rules under the virtual clock,
// its analytics counters, module start, coin animations and shortage
// routes, and the environment switch against the local lobby server.
#include "ctrl/CtrlFixture.h"
#include "engine/Sprite.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"

namespace ctrltest {
namespace {

// A running session with a table, as the module registry keeps it.
struct Table : BaseGameLogic, qap::GameLogic {
  void setGameConfig(const Json&) override {}
  void run() override {}
  void onGameExit() override { BaseGameLogic::onGameExit(); }
  std::vector<int> leaves;
  bool LeaveGameScene(int code) override {
    leaves.push_back(code);
    return true;
  }
};

class ControllerTest : public RoutedCtrlTest {
 protected:
  // Analytics events the desktop substitute was asked to report.
  std::vector<std::string> reported(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : logLines)
      if (l.rfind("[INFO] PluginProxy:logEvent", 0) == 0 && l.find(prefix) != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(ControllerTest, BackgroundAndForegroundFollowThe180SecondRule) {
  EventLog events(*c().lobbyLogic, {"msgEnterBack", "msgEnterForeground", "msgEnterFore"});
  auto table = std::make_shared<Table>();
  table->inGamepage = 1;
  qap::modules().setRunning(table, "moduleDdz");

  struct Case {
    double away;
    std::vector<std::string> events;
    size_t leaves;
  };
  const std::vector<Case> cases = {
      {179, {"msgEnterBack", "msgEnterForeground", "msgEnterFore"}, 0},
      {180, {"msgEnterBack", "msgEnterFore"}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.away);
    events.events.clear();
    table->leaves.clear();
    engine::director().onForeground(false);
    EXPECT_TRUE(c().isInBackground);
    platform::scheduler().advance(k.away);
    engine::director().onForeground(true);
    EXPECT_EQ(events.names(), k.events);
    EXPECT_EQ(table->leaves.size(), k.leaves);
    EXPECT_EQ(c().onbackGroundtime, int64_t(k.away));
    EXPECT_EQ(c().inGround1, 0);
    if (k.away < 180) {
      EXPECT_EQ(events.events[1].message, (Json{{"restime", 179}}));
    }
  }
  EXPECT_EQ(table->leaves, std::vector<int>{-1});

  // In the lobby after 180 s: only "msgEnterFore"; the background music stops.
  qap::modules().setRunning(nullptr, "");
  events.events.clear();
  c().onEnterBackground();
  platform::scheduler().advance(200);
  c().onEnterForeground();
  EXPECT_EQ(events.names(), (std::vector<std::string>{"msgEnterBack", "msgEnterFore"}));

  // A foreground notice without a background one: "msgEnterFore" only.
  events.events.clear();
  c().onEnterForeground();
  EXPECT_EQ(events.names(), std::vector<std::string>{"msgEnterFore"});
}

// The session the lobby starts (the module registry's) is the controller's
// table: the background rule reaches it, and ending it exits it once.
TEST_F(ControllerTest, TheLobbysGameSessionIsTheTableTheControllerWatchesAndEnds) {
  struct Session : Table {
    int exits = 0;
    bool stillRunningAtExit = false;
    void onGameExit() override {
      ++exits;
      stillRunningAtExit = qap::modules().gameLogic != nullptr || !qap::modules().currentGame.empty();
    }
  };
  auto session = std::make_shared<Session>();
  session->inGamepage = 1;
  auto& modules = qap::modules();
  modules.setRunning(session, "moduleDdz");
  EXPECT_EQ(modules.runningTable(), session);
  EXPECT_EQ(modules.currentGame, "moduleDdz");
  EXPECT_TRUE(modules.gameLogic);

  c().onEnterBackground();
  platform::scheduler().advance(180);
  c().onEnterForeground();
  EXPECT_EQ(session->leaves, std::vector<int>{-1});

  modules.endRunning();
  EXPECT_EQ(session->exits, 1);
  EXPECT_FALSE(session->stillRunningAtExit);  // an exit that asks finds no session
  EXPECT_EQ(modules.runningTable(), nullptr);
  EXPECT_EQ(modules.gameLogic, nullptr);
  EXPECT_EQ(modules.currentGame, "");
  modules.endRunning();  // none left: nothing more
  EXPECT_EQ(session->exits, 1);
}

// Showing and taking down the wait layer is routine: info lines, no error
// and no stack trace.
TEST_F(ControllerTest, RoutineWaitLayerLogsNoError) {
  logLines.clear();
  c().sceneManager->blockUI();
  c().sceneManager->unblockUI();
  EXPECT_TRUE(logged("[INFO] SceneManager:blockUI"));
  EXPECT_TRUE(logged("[INFO] SceneManager:unblockUI"));
  EXPECT_FALSE(logged("[ERR]")) << ::testing::PrintToString(logLines);
  EXPECT_FALSE(logged("stack traceback"));
}

TEST_F(ControllerTest, RatingReportGoesAtEveryReturn) {
  startPeer();
  c().setSocketConfig(peerConfig());
  c().lobbyLogic->user().replace({{"ply_guid_", "1"}});
  c().lobbyLogic->startLobbySocket(field(peerConfig(), "lobbySocketConfig"));
  c().ratingOrder = "A1";
  c().onEnterBackground();
  c().onEnterForeground();
  EXPECT_EQ(c().ratingOrder, "A1");
  EXPECT_EQ(platform::httpClient().activeCount(), 1u);  // the one report
  c().onEnterBackground();
  c().onEnterForeground();
  EXPECT_EQ(platform::httpClient().activeCount(), 2u);  // and again
  platform::httpClient().cancelAll();
}

TEST_F(ControllerTest, MatchCounterReportsAtItsMilestonesOnly) {
  for (int i = 0; i < 11; ++i) c().addLogCounter("matchCounter", 1);
  std::vector<std::string> got;
  for (const auto& l : reported("matchCounter")) got.push_back(l.substr(l.find("matchCounter")));
  EXPECT_EQ(got, (std::vector<std::string>{"matchCounter1", "matchCounter2", "matchCounter3", "matchCounter5",
                                           "matchCounter10"}));
  c().addLogCounter("noSuchCounter", 1);  // logged, nothing reported
  EXPECT_TRUE(reported("noSuchCounter").empty());
}

TEST_F(ControllerTest, LabelledDurationsMeasureFromPhaseZeroToPhaseOne) {
  c().logEventLabelDuration("gameTime", "login", 0);
  platform::scheduler().advance(7);
  c().logEventLabelDuration("gameTime", "login", 1);
  EXPECT_EQ(c().loglabelDuration["gameTime"]["login"], 7);
  c().logEventLabelDuration("gameTime", "nolabel", 0);
  EXPECT_FALSE(c().loglabelDuration["gameTime"].contains("nolabel"));

  c().logDurationStart("startDuration");
  c().logDurationSetPlus("startDuration", 3);
  platform::scheduler().advance(2);
  c().logDurationEnd("startDuration");
  EXPECT_EQ(getInt64(c().logDuration["startDuration"], "stop") - getInt64(c().logDuration["startDuration"], "start"), 2);
  EXPECT_EQ(getInt64(c().logDuration["startDuration"], "duration_plus"), 3);
}

TEST_F(ControllerTest, RunModuleReusesARunningSessionOfTheSameModule) {
  struct Game : qap::GameLogic {
    std::vector<Json> configs;
    void setGameConfig(const Json& config) override { configs.push_back(config); }
    void run() override {}
    void onGameExit() override {}
  };
  int made = 0;
  std::shared_ptr<Game> last;
  qap::modules().add({.name = "miniGame1", .gameLogic = [&] {
                        ++made;
                        last = std::make_shared<Game>();
                        return last;
                      }});
  c().runModule("miniGame1", {{"gameId", 1}});
  c().runModule("miniGame1", {{"gameId", 2}});
  EXPECT_EQ(made, 1);
  EXPECT_EQ(qap::modules().currentGame, "miniGame1");
  EXPECT_EQ(last->configs, (std::vector<Json>{{{"gameId", 1}}, {{"gameId", 2}}}));
}

TEST_F(ControllerTest, CoinRainAndBurstEndOnTimeAndCallOnce) {
  auto scene = engine::director().getRunningScene();
  ASSERT_TRUE(scene);
  int rained = 0;
  c().coin_drop([&] { ++rained; });
  ASSERT_TRUE(c().nodeAni);
  EXPECT_EQ(c().nodeAni->getChildrenCount(), 13u);
  // Each coin turns through the sheet's frames ("ani_coin_drop", 0.1 s each).
  auto coin = std::dynamic_pointer_cast<engine::Sprite>(c().nodeAni->getChildren().front());
  ASSERT_TRUE(coin);
  const float firstX = coin->getTextureRect().origin.x;
  advance(0.25, 0.05);
  EXPECT_NE(coin->getTextureRect().origin.x, firstX);
  advance(1.1, 0.05);
  EXPECT_EQ(rained, 0);
  advance(0.1, 0.05);
  EXPECT_EQ(rained, 1);
  EXPECT_FALSE(c().nodeAni);
  advance(1);
  EXPECT_EQ(rained, 1);

  const size_t before = scene->getChildrenCount();
  int burst = 0;
  BaseLogic::BombOptions ten;
  ten.num = 10;
  ten.callback = [&] { ++burst; };
  c().bomb_coin_drop(ten);
  ASSERT_EQ(scene->getChildrenCount(), before + 1);
  EXPECT_EQ(scene->getChildren().back()->getChildrenCount(), 11u);
  advance(1.75, 0.05);
  EXPECT_EQ(burst, 0);
  advance(0.1, 0.05);
  EXPECT_EQ(burst, 1);
  EXPECT_EQ(scene->getChildrenCount(), before);

  BaseLogic::BombOptions none;
  none.num = 0;
  none.callback = [&] { ++burst; };
  c().bomb_coin_drop(none);
  EXPECT_EQ(scene->getChildrenCount(), before);
  c().bomb_coin_drop();
  EXPECT_EQ(scene->getChildren().back()->getChildrenCount(), 201u);
}

TEST_F(ControllerTest, MonthAwardImageAndButtonFeedback) {
  auto scene = engine::director().getRunningScene();
  c().month_drop({{"money_", 15000}});
  auto image = std::dynamic_pointer_cast<engine::Sprite>(scene->getChildren().back());
  ASSERT_TRUE(image);
  EXPECT_NE(image->getTexture(), nullptr);
  advance(1.3);

  auto button = engine::Node::create();
  scene->addChild(button);
  int done = 0;
  c().showButtonCommonAction(button, [&] { ++done; }, 1);
  advance(0.1);
  EXPECT_FLOAT_EQ(button->getScaleX(), 0.9f);
  EXPECT_EQ(done, 1);
  c().showButtonCommonAction(button, nullptr, 2);
  advance(0.1);
  EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(ControllerTest, CoinShortageRoutes) {
  // The prompt goes to the lobby's work, which the recording router takes
  // over; the quick pay to the lobby's shop, which opens its pack pop-up
  // with the coins needed and the source kind.
  c().lobbyLogic->setWork(router);
  testutil::TestShop shop(c().lobbyLogic);
  // Not logged in: "请先登录！" (1005 in the offline game), no pay prompt.
  c().onNeedMoneyMainGame("gameenter", 10000, 1);
  ASSERT_EQ(router->count("showYouXiTanChu"), 1u);
  EXPECT_EQ(router->last("showYouXiTanChu")->args, (Json{{"msg", "请先登录！"}, {"type", 1000}}));
  c().lobbyLogic->state().setRobot(true);
  c().onNeedMoneyMainGame("gameenter", 10000, 1);
  EXPECT_EQ(field(router->last("showYouXiTanChu")->args, "type"), 1005);
  EXPECT_TRUE(shop.quickPays().empty());
  EXPECT_EQ(reported("showPayTip").size(), 2u);

  // 4000 coins, 10000 needed, kind 3: quick pay of 6000 without analytics.
  c().lobbyLogic->user().replace({{"ply_lobby_data_", {{"money_", 4000}}}});
  c().onNeedMoneyMainGame("gameenter", 10000, 3);
  ASSERT_EQ(shop.quickPays().size(), 1u);
  EXPECT_EQ(shop.quickPays().back(), (Json{6000, 3}));
  EXPECT_EQ(reported("showPayTip").size(), 2u);
  c().onNeedMoney("x", 5, 9);
  EXPECT_EQ(shop.quickPays().back(), (Json{0, 3}));
  // The lobby's own shortage call (a room it cannot afford) takes the same route.
  c().lobbyLogic->app().onNeedMoney("gameenter", 5000, 3);
  EXPECT_EQ(shop.quickPays().back(), (Json{1000, 3}));
  EXPECT_EQ(shop.quickPays().size(), 3u);
}

// The switch closes the old lobby link before the user record goes, stores
// its choice and points the next login at the new environment.
TEST_F(ControllerTest, SwitchEnvClosesTheOldLinkAndStartsOverInTheNewEnvironment) {
  startPeer();
  c().setSocketConfig(peerConfig());
  const auto& a = peer->accounts().front();
  c().lobbyLogic->user().replace({{"ply_guid_", a.pid}, {"ply_nickname_", a.nickname}, {"ply_ticket_", a.ticket},
                              {"ply_sex", 1}});
  c().reqLogin();
  ASSERT_TRUE(frameUntil([&] { return c().lobbyLogic->userHasLogined(); }));
  ASSERT_EQ(peer->net().openConnectionList().size(), 1u);

  c().switchEnv(ENV_MIRROR);
  EXPECT_EQ(PLUGIN_ENV, ENV_MIRROR);
  EXPECT_EQ(platform::UserDefaults::instance().getInteger("LAST_PLUGIN_ENV"), ENV_MIRROR + 10);
  EXPECT_EQ(c().socketConfig, socketConfigOf(ENV_MIRROR));
  EXPECT_EQ(c().lobbyLogic->lobbyLink(), nullptr);
  EXPECT_TRUE(c().lobbyLogic->user().record().empty());
  EXPECT_FALSE(c().lobbyLogic->userHasLogined());
  EXPECT_EQ(router->count("EnterLobby"), 1u);  // the login page again
  // The server sees the old link go; nothing of it reaches the new session.
  ASSERT_TRUE(frameUntil([&] { return peer->net().openConnectionList().empty(); }, 2));
  advance(1);
  EXPECT_TRUE(c().lobbyLogic->user().record().empty());

  c().switchEnv(ENV_TEST);
  EXPECT_EQ(platform::UserDefaults::instance().getInteger("LAST_PLUGIN_ENV"), 11);
}

TEST_F(ControllerTest, HeadImageResultReachesTheLobbyBus) {
  EventLog events(*c().lobbyLogic, {"MSG_headImage_rst_send"});
  const Json r = {{"PlatformResultCode", 0}, {"msg", "成功"}, {"url", "/x.png"}};
  c().onHeadImageResult(r);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].message, r);
}

}  // namespace
}  // namespace ctrltest
