// The free-coin hub in the composed client against the local server: the
// rows by switch and binding, the relief row by coins, claims left and VIP,
// the sign-in row's mark, a touch that scrolls, relief claims and the rows
// that open the sign-in pop-up and the task scene.
#include "RewardFixture.h"
#include "moduleLobby/rewards/FreeCoinLayer.h"
#include "moduleLobby/rewards/QianDaoLayerNew.h"
#include "moduleLobby/rewards/TaskScene.h"
#include "qapFW/plugin/MBPluginManager.h"

namespace rewardtest {
namespace {

class FreeCoinTest : public RewardTest {
 protected:
  std::shared_ptr<FreeCoinLayer> hub() { return popUpView<FreeCoinLayer>("FreeCoinLayer"); }
  std::shared_ptr<FreeCoinLayerCtrller> ctrl() {
    auto v = hub();
    return v ? std::dynamic_pointer_cast<FreeCoinLayerCtrller>(v->ctrller) : nullptr;
  }
  std::vector<int> rowIds() {
    std::vector<int> out;
    for (const auto& r : ctrl()->pageData().cont) out.push_back(r.id);
    return out;
  }
  // The lobby's free-coin button; the hub waits for the relief count.
  void open() {
    callback(lobbyView(), "onPressLingJinBiHot");
    ASSERT_TRUE(hub());
    ASSERT_TRUE(until([&] { return peer->requestCount("pt_cl_get_relief_times_req") > 0 && hub()->rowButton(1); }));
    until([] { return false; }, 10);
  }
  void setSwitch(const char* name, bool on) { qap::services().pluginManager->distributions[name] = on; }
  std::string title(const std::shared_ptr<engine::ControlButton>& b) {
    return b ? b->getTitleForState(engine::ControlState::Normal) : "<none>";
  }
  void touch(const std::shared_ptr<engine::Node>& n, engine::Vec2 move) {
    const auto p = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p + move);
    frame();
    frame();
  }
};

TEST_F(FreeCoinTest, RowsFollowTheSwitchesAndTheBinding) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // With a bound phone there is no binding row.
  lobby().playerFacts().setPhoneBound(true);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  // Every row lies inside the list area: the fifth is not cut at 1280 x 720.
  auto area = hub()->listArea;
  const auto a0 = area->convertToWorldSpace({0, 0});
  const auto a1 = area->convertToWorldSpace({area->getContentSize().width, area->getContentSize().height});
  for (int id : rowIds()) {
    auto b = hub()->rowButton(id);
    ASSERT_TRUE(b && b->getParent()) << id;
    auto row = b->getParent();
    const auto r0 = row->convertToWorldSpace({0, 0});
    const auto r1 = row->convertToWorldSpace({row->getContentSize().width, row->getContentSize().height});
    EXPECT_GE(r0.y, a0.y - 0.5f) << id;
    EXPECT_LE(r1.y, a1.y + 0.5f) << id;
  }
  shot("freecoin_hub.png");
  scenes()->removePopUp("FreeCoinLayer");
  frame();
  // Review mode, phone bound, mini-games on: relief, room tasks, achievements, mini-games.
  setSwitch("checkapple", true);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 3, 4, 5}));
  scenes()->removePopUp("FreeCoinLayer");
  frame();

  setSwitch("checkapple", true);
  setSwitch("nominigame", true);
  lobby().playerFacts().setPhoneBound(false);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(rowIds(), (std::vector<int>{1, 6, 3, 4}));
  // The binding row names the reward the service gave (8000 on the local server).
  EXPECT_EQ(ctrl()->pageData().cont[1].desc, "账号绑定手机后将可以领取8000游戏币！");
  EXPECT_TRUE(hub()->rowButton(6)->getChildByName("newMark"));
}

TEST_F(FreeCoinTest, TheReliefRowByCoinsClaimsLeftAndVip) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  peer->account(guid())->reliefTimes = 2;
  struct Case { int64_t coins; bool enabled; };
  for (auto c : {Case{999, true}, Case{1000, false}}) {
    peer->account(guid())->money = c.coins;
    lobby().user().setCoins(c.coins);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(hub()->rowButton(1)->isEnabled(), c.enabled) << c.coins;
    EXPECT_EQ(title(hub()->rowButton(1)), "领取");
    scenes()->removePopUp("FreeCoinLayer");
    frame();
  }
  // No claims left, with the switch novip: the row reads taken.
  peer->account(guid())->reliefTimes = 0;
  setSwitch("novip", true);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(title(hub()->rowButton(1)), "已领取");
  EXPECT_FALSE(hub()->rowButton(1)->isEnabled());
  scenes()->removePopUp("FreeCoinLayer");
  frame();
  // Without it a player without VIP is offered VIP2, which opens the VIP shop.
  setSwitch("novip", false);
  ASSERT_NO_FATAL_FAILURE(open());
  auto b = hub()->rowButton(1);
  EXPECT_EQ(title(b), "成为VIP2");
  EXPECT_EQ(b->getTag(), 101);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(onScreen("今天救助已领完，升到VIP2每天可多领一次哦！"));
  touch(b, {0, 0});
  EXPECT_FALSE(hub());  // closed, and the shop's VIP tab asked for
  EXPECT_TRUE(reached("ShopScene"));
}

TEST_F(FreeCoinTest, AReliefClaimLowersTheCountAndAsksForTheCoins) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  peer->account(guid())->money = 300;
  lobby().user().setCoins(300);
  ASSERT_NO_FATAL_FAILURE(open());
  const int64_t left = lobby().playerFacts().reliefTimes();
  ASSERT_EQ(left, 3);
  // A touch that ends 25 units away scrolled the list: nothing is claimed.
  touch(hub()->rowButton(1), {15, 10});
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_req"), 0u);
  const size_t reloads = peer->requestCount("pt_cl_reload_user_data_req");
  touch(hub()->rowButton(1), {12, 8});
  ASSERT_TRUE(until([&] { return lobby().playerFacts().reliefTimes() == left - 1; }));
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_req"), 1u);
  EXPECT_FALSE(scenes()->inBlockUI);
  ASSERT_TRUE(until([&] { return lobby().coins() == 2300; }));
  EXPECT_EQ(peer->requestCount("pt_cl_reload_user_data_req"), reloads + 1);
  EXPECT_TRUE(hub());

  // Refusals keep the count; the hub stays.
  struct Case { int code; const char* text; };
  for (auto c : {Case{-2, "领完了"}, Case{-1, "没有到时间"}, Case{-5, "未知"}}) {
    rewards().reliefCode = c.code;
    hub()->onPressBtn(1);
    ASSERT_TRUE(until([&] { return !hub()->waiting(); })) << c.code;
    EXPECT_EQ(gBaseLogic->lastLobbyDialog, c.text);
    EXPECT_EQ(lobby().playerFacts().reliefTimes(), left - 1);
    EXPECT_TRUE(hub());
  }
  // No reply: the wait layer goes after 5 s.
  rewards().reliefCode.reset();
  peer->account(guid())->money = 500;
  peer.reset();
  hub()->onPressBtn(1);
  EXPECT_TRUE(scenes()->inBlockUI);
  advance(5.1);
  EXPECT_FALSE(scenes()->inBlockUI);
}

TEST_F(FreeCoinTest, TheSignInRowAndTheTaskRowOpenTheirPages) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  auto signRow = hub()->rowButton(2);
  EXPECT_EQ(title(signRow), "去签到");
  EXPECT_TRUE(signRow->getChildByName("newMark"));
  touch(signRow, {0, 0});
  EXPECT_FALSE(hub());
  auto signIn = popUpView<QianDaoLayerNew>("QianDaoLayerNew");
  ASSERT_TRUE(signIn);
  EXPECT_EQ(signIn->initTab, 1);
  // Signing today turns the row into the make-up row.
  ASSERT_TRUE(until([&] { return signIn->btnJinRiQianDao->isVisible() && !signIn->waiting(); }));
  press(signIn->btnJinRiQianDao);
  ASSERT_TRUE(until([&] { return dateKey() == todayText(); }));
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(title(hub()->rowButton(2)), "去补签");
  EXPECT_FALSE(hub()->rowButton(2)->getChildByName("newMark"));

  touch(hub()->rowButton(4), {0, 0});
  ASSERT_TRUE(until([&] { return currentPageName() == "TaskScene"; }));
  EXPECT_FALSE(hub());
}

}  // namespace
}  // namespace rewardtest
