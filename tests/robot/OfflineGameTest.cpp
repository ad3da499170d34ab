// The offline game's coin check, coin results and good-card deal as the
// table controller will use them, with a host that records what it is asked
// to show, the user defaults in a temporary folder and the virtual clock.
#include <gtest/gtest.h>

#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleDdz/robot/OfflineGame.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"

namespace {

// Checks OfflineGame by feeding it stored balances and result words and reading back what reached
// a recording host. A case stores a coin balance first; initRobotInfo then either opens a pop-up
// and leaves robotai() null or creates the engine, and onRobotMonery supplies the outcome of that
// pop-up. The engine's events reach the host while the scheduler runs, so a case calls runDue
// before it counts handlers. Balances and item counts outlive a game object, which is why the
// fixture resets the shared stores around each case.
struct Host : OfflineHost {
  std::vector<std::pair<int, int64_t>> popups;  // type, need
  std::vector<std::string> handlers;
  int readyChange = 0, hidden = 0, left = 0;
  // -1 stands for never shown, so that a shown 0, as after the refused good card, can be told from
  // no call at all.
  int64_t seatCoins = -1, goodCount = -1;
  void showMessagePopup(int type, const std::string&, int64_t need) override { popups.push_back({type, need}); }
  void onRobotEvent(const char* handler, const Json& event) override {
    ASSERT_TRUE(event.contains("message"));
    handlers.push_back(handler);
  }
  void showReadyChange() override { ++readyChange; }
  void hideActionButtons() override { ++hidden; }
  void showSeatCoins(int64_t c) override { seatCoins = c; }
  void showGoodCardCount(int64_t c) override { goodCount = c; }
  void leaveOfflineTable() override { ++left; }
  int count(const std::string& h) const { return int(std::count(handlers.begin(), handlers.end(), h)); }
};

class OfflineGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    platform::userDefaults().loadFrom(dir.file("UserDefault.json"));
    platform::userDefaults().setString("ply_guid_", "42");
    // A fixed time keeps both coin checks of the gift case on one calendar day.
    platform::setWallClock([] { return 1798675200.0; });
  }
  void TearDown() override {
    platform::scheduler().reset();
    platform::userDefaults().reset();
    platform::setWallClock(nullptr);
  }
  testutil::TempDir dir;
  Host host;
};

TEST_F(OfflineGameTest, NoCoinsGiftOnceADayThenRecharge) {
  offline::setCoins(0);
  {
    OfflineGame game(host, false);
    game.initRobotInfo(0);
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.popups[0].first, 1004);
    EXPECT_EQ(game.robotai(), nullptr);
    // Takes the offered gift: the balance goes from 0 to 1000, and the engine, null until here, is
    // created.
    game.onRobotMonery("START");
    EXPECT_EQ(offline::coins(), 1000);
    ASSERT_NE(game.robotai(), nullptr);
    platform::scheduler().runDue();
    EXPECT_EQ(host.count("onMsgOtherJoinTable"), 3);
  }
  // Broke again on the same day: the gift is used up, so a new game object gets the recharge
  // pop-up, type 2 with a need of 10000.
  offline::setCoins(0);
  OfflineGame again(host, false);
  again.initRobotInfo(1);
  ASSERT_EQ(host.popups.size(), 2u);
  EXPECT_EQ(host.popups[1], std::make_pair(2, int64_t(10000)));
  again.onRobotMonery("ERROR");
  EXPECT_EQ(host.popups.back().first, 1005);
  again.onRobotMonery("COLSE");
  EXPECT_EQ(host.left, 1);
}

TEST_F(OfflineGameTest, TestEnvironmentPlaysWithoutAPopup) {
  offline::setCoins(0);
  OfflineGame game(host, true);
  game.initRobotInfo(0);
  EXPECT_TRUE(host.popups.empty());
  EXPECT_NE(game.robotai(), nullptr);
}

TEST_F(OfflineGameTest, GoodCardDealStartsAtOnceWhenNotLoggedIn) {
  offline::setCoins(500);
  offline::setGoodCards("42", 2);
  OfflineGame game(host, false);
  game.initRobotInfo(0);
  ASSERT_NE(game.robotai(), nullptr);
  platform::scheduler().runDue();
  // One item is taken at once (2 becomes 1) and the buttons are hidden, but the deal's events wait
  // for the next runDue.
  ASSERT_TRUE(game.useGoodCardOffline());
  EXPECT_EQ(offline::goodCards("42"), 1);
  EXPECT_EQ(host.hidden, 1);
  platform::scheduler().runDue();
  EXPECT_EQ(host.count("onMsgGameStart"), 1);
  EXPECT_EQ(host.count("onMsgRefreshCard"), 3);
  // A refused use through the lobby server leaves no item.
  game.goodCardAnswer(-1, 0);
  EXPECT_EQ(offline::goodCards("42"), 0);
  EXPECT_EQ(host.goodCount, 0);
  EXPECT_FALSE(game.useGoodCardOffline());
}

TEST_F(OfflineGameTest, PurchaseResultsReachTheEngineAndTheSeat) {
  offline::setCoins(0);
  OfflineGame game(host, false);
  game.initRobotInfo(0);  // the gift pop-up, no engine yet
  // The new balance is stored before the result is reported, because the seat is then shown the
  // stored 3000.
  offline::setCoins(3000);
  game.onRobotMonery("OK");
  EXPECT_EQ(host.seatCoins, 3000);
  ASSERT_NE(game.robotai(), nullptr);
  game.changChongzhiBtn(0);  // a success is no error
  EXPECT_EQ(host.popups.size(), 1u);
  game.destoryRobot();
  EXPECT_EQ(game.robotai(), nullptr);
  EXPECT_EQ(game.is_laizi(), 0);
  EXPECT_EQ(robotEventHandler(EVENT_ID.UPDATE_EVENT_CHAT), nullptr);
  EXPECT_STREQ(robotEventHandler(EVENT_ID.UPDATE_EVENT_LAIZI), "onLaiziNot");
}

}  // namespace
