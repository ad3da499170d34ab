// Quick pay before a login asks for one, with the offline game's own prompt
// while that game runs.
#include "ShopFixture.h"

using namespace shoptest;

namespace {

using RobotApp = lobbytest::RecordingApp;

// Swaps the fixture's lobby for one built on a RecordingApp, so the prompt that quick pay raises
// without a login can be read back. Each case sets the robot state, calls one of the two quick-pay
// entries and compares the recorded prompt.
class QuickPayLoginTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // The fixture's shop belongs to the lobby replaced next, so it is released first and a new one
    // installed on the new lobby.
    shop.reset();
    lobby = LobbyLogic::create(robotApp, robotApp, robotApp);
    shop = installLobbyShop(lobby, manager, screens);
  }
  std::shared_ptr<RobotApp> robotApp = std::make_shared<RobotApp>();
};

TEST_F(QuickPayLoginTest, TheLoginPromptTypeFollowsTheOfflineGame) {
  struct Case {
    int robot;
    bool byMoney;
    int type;
  };
  for (const Case& c : {Case{0, false, 1000}, Case{0, true, 1000}, Case{1, false, 1005}, Case{1, true, 1005}}) {
    SCOPED_TRACE(::testing::Message() << "robot " << c.robot << (c.byMoney ? " by money" : " quick pay"));
    lobby->state().setRobot(c.robot != 0);
    if (c.byMoney) shop->quickPayByMoney(50000, 3);
    else shop->quickPay(0, 3);
    const auto* shown = robotApp->last("showYouXiTanChu");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->args, (Json{{"type", c.type}, {"msg", "请先登录！"}}));
    // Without this, last() could return the previous case's prompt.
    robotApp->calls.clear();
  }
}

}  // namespace
