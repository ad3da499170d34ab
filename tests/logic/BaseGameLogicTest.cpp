/*
 * Drives a table's logic object by hand with packets, pings and socket failures, and reads the
 * outcome from recording fakes. The fixture installs the fakes as the global services and resets
 * services and scheduler around each test. A packet goes either to a handler registered for its
 * opcode or out as a "MSG_SOCK_" event to listeners. Time moves only when a test advances the
 * scheduler, so the ping watchdog runs without real waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/SceneState.h"

namespace {

// Registers one handler in its constructor, as a member function pointer, so a test can tell an
// opcode with a handler from one without.
struct TableLogic : BaseGameLogic {
  std::vector<std::string> handled;
  TableLogic() { addPacketHandler("pt_bc_login_ack", &TableLogic::pt_bc_login_ack_handler); }
  void pt_bc_login_ack_handler(const Json& p) { handled.push_back(getString(p, "opcode")); }
};

struct FakePage : LogicPage {
  int removed = 0;
  void removePage() override { ++removed; }
};

struct Owner : EventOwner {};

struct TableFixture : ::testing::Test {
  std::shared_ptr<RecordingApp> app = std::make_shared<RecordingApp>();
  std::shared_ptr<RecordingLobby> lobby = std::make_shared<RecordingLobby>();
  std::shared_ptr<TableLogic> logic = std::make_shared<TableLogic>();
  // Never handed to the logic, yet setting `inTransition` on it holds the logic's events back.
  SceneState scene;
  Owner owner;

  void SetUp() override {
    platform::scheduler().reset();
    qap::reset();
    qap::services().screens = app;
    qap::services().lobby = lobby;
  }
  void TearDown() override {
    qap::reset();
    platform::scheduler().reset();
  }
  int tips() const {
    int n = 0;
    // The comparison adds 0 or 1, so this counts the calls with exactly this tip and ignores all
    // others.
    for (const auto& c : app->calls) n += c == "showTopTips:您的网络不太给力，请确认网络连接是否正常";
    return n;
  }
};

TEST_F(TableFixture, PacketsGoToTheirHandlerOrBecomePacketEvents) {
  std::vector<LogicEvent> events;
  logic->addLogicEvent("MSG_SOCK_pt_bc_login_ack", [&](const LogicEvent& e) { events.push_back(e); }, owner);
  logic->addLogicEvent("MSG_SOCK_pt_bc_ready_not", [&](const LogicEvent& e) { events.push_back(e); }, owner);

  logic->onSocketMessage(Json{{"opcode", "pt_bc_login_ack"}, {"ret_", 0}});
  EXPECT_EQ(logic->handled, std::vector<std::string>{"pt_bc_login_ack"});
  // A packet with a handler is not also sent out as an event, even though a listener waits for it.
  EXPECT_TRUE(events.empty());

  Json ready = {{"opcode", "pt_bc_ready_not"}, {"chair_", 2}};
  logic->onSocketMessage(ready);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "MSG_SOCK_pt_bc_ready_not");
  EXPECT_EQ(events[0].message, ready);
}

TEST_F(TableFixture, PacketEventsAreHeldDuringASceneChange) {
  int n = 0;
  logic->addLogicEvent("MSG_SOCK_pt_bc_ready_not", [&](const LogicEvent&) { ++n; }, owner);
  scene.inTransition = true;
  logic->onSocketMessage(Json{{"opcode", "pt_bc_ready_not"}});
  EXPECT_EQ(n, 0);
  logic->dispatchCachedEvent();
  EXPECT_EQ(n, 1);
}

TEST_F(TableFixture, WatchdogShowsTheTipOnlyWithoutPong) {
  int64_t t = 1700000000;
  logic->onSendPing(t);  // first ping: watched
  ASSERT_NE(logic->pingTimeoutScheduler, 0u);
  // The pong arrives 2.9 s after the ping, just before the 3 s limit; the next advance passes that
  // limit and must show nothing.
  platform::scheduler().advance(2.9);
  logic->onSocketMessage(Json{{"opcode", "pt_pong"}, {"now_", t + 2}});
  platform::scheduler().advance(1.0);
  EXPECT_EQ(tips(), 0);
  EXPECT_EQ(asInt64(logic->pong_now), t + 2);

  // Pings every 15 s: the next watched one is the first more than 125 s later.
  int64_t watched = 0;
  // `lastNotifyTime` changes only when a ping is watched. The eighth ping is at 120 s, still
  // within 125, and the ninth at 135 s, so the ninth starts the next watch.
  for (int i = 1; i <= 9; ++i) {
    logic->onSendPing(t + 15 * i);
    if (logic->lastNotifyTime != t && watched == 0) watched = t + 15 * i;
  }
  EXPECT_EQ(watched, t + 135);
  platform::scheduler().advance(3.0);
  EXPECT_EQ(tips(), 1);
  // The watchdog fires once per watched ping; ten more seconds add no second tip.
  platform::scheduler().advance(10.0);
  EXPECT_EQ(tips(), 1);
}

TEST_F(TableFixture, DroppedLogicShowsNoTip) {
  logic->onSendPing(1700000000);
  // The logic is freed while its watchdog is still pending, and the scheduler then runs past the
  // deadline.
  logic.reset();
  platform::scheduler().advance(5.0);
  EXPECT_EQ(tips(), 0);
}

TEST_F(TableFixture, ConnectFailureReleasesTheWaitLayerAndTellsThePlayer) {
  logic->onConnectFailure();
  EXPECT_EQ(app->calls, (std::vector<std::string>{"unblockUI", "qapMessageBox:服务器连接出错|连接失败"}));
}

TEST_F(TableFixture, SocketCloseReturnsToTheLobby) {
  struct Case {
    bool withPage;
    int lobbyErr;
    const char* expect;
  };
  // The lobby's error state picks the way out: 0 enters the lobby, 1 shows the login scene without
  // a message. An attached page makes no difference to that choice.
  for (Case c : {Case{false, 0, "EnterLobby"}, Case{true, 0, "EnterLobby"}, Case{true, 1, "showLoginScene:false"}}) {
    app->calls.clear();
    lobby->calls.clear();
    lobby->err = c.lobbyErr;
    auto page = std::make_shared<FakePage>();
    // Set to a value other than 0 so that the reset to 0 can be seen.
    logic->is_chang_table = 2;
    if (c.withPage) logic->gamePage = page;
    logic->onSocketClose();
    EXPECT_EQ(app->calls, std::vector<std::string>{"qapMessageBox:服务器连接出错|连接失败"});
    EXPECT_EQ(lobby->calls, std::vector<std::string>{c.expect});
    EXPECT_EQ(logic->is_chang_table, 0);
    // The test holds its own reference to the page, so the counter can still be read after the
    // logic has let the page go.
    EXPECT_EQ(page->removed, c.withPage ? 1 : 0);
    EXPECT_EQ(logic->gamePage, nullptr);
  }
}

}  // namespace
