// The sign-in pop-up in the composed client against the local server: the
// first login of the day opens it on the server's record; the player signs
// today, makes up a missed day with a card and claims a streak box; the
// refusals, a missing reply and the first day of a month.
#include <cstdlib>
#include <ctime>

#include "RewardFixture.h"
#include "DeviceZone.h"
#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"
#include "moduleLobby/rewards/QianDaoLayerNew.h"
#include "qapFW/logic/ModuleRegistry.h"

namespace rewardtest {
namespace {

class SignInPopUpTest : public RewardTest {
 protected:
  std::shared_ptr<QianDaoLayerNew> view() { return popUpView<QianDaoLayerNew>("QianDaoLayerNew"); }
  std::shared_ptr<QianDaoLayerNewCtrller> ctrl() {
    auto v = view();
    return v ? std::dynamic_pointer_cast<QianDaoLayerNewCtrller>(v->ctrller) : nullptr;
  }
  // Opens the pop-up on tab 1 and waits for the record.
  void open() {
    ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
    ASSERT_TRUE(until([&] { return ctrl() && ctrl()->pageData().loaded && !view()->waiting(); }));
  }
  std::shared_ptr<engine::Node> dayMark(int day) { return view()->nodeRiLi->getChildByTag(day + 100); }
  int today() const { return signin::serviceDate(platform::epochSeconds()).day; }
  int64_t peerCards() {
    for (const auto& i : peer->account(guid())->items)
      if (getInt(i, "index_") == 57) return getInt64(i, "num_");
    return 0;
  }
};

TEST_F(SignInPopUpTest, TheFirstLoginOfTheDayOpensTheCalendarOnTheServersRecord) {
  ASSERT_NO_FATAL_FAILURE(startClient(true));
  ASSERT_TRUE(until([&] { return ctrl() && ctrl()->pageData().loaded; }));
  EXPECT_EQ(peer->requestCount("pt_cl_get_user_signin_days_req"), 1u);
  const auto& d = ctrl()->pageData();
  const int t = today();
  ASSERT_GE(t, 3) << "the local server's record has a missed day two days before today";
  EXPECT_EQ(d.totalDay, signin::monthDays(d.curyear, d.curmonth));
  EXPECT_EQ(d.today, 1);     // yesterday signed, the day before missed
  EXPECT_EQ(d.kebuqian, 1);
  EXPECT_EQ(d.buqianka, 1);
  EXPECT_EQ(d.awarddays, (std::vector<int>{5, 10, 15, d.totalDay}));
  auto v = view();
  // Every day has its label; the days before today a stamp or the make-up mark.
  for (int day = 1; day <= d.totalDay; ++day) EXPECT_TRUE(v->nodeRiLi->getChildByTag(day)) << day;
  for (int day = 1; day < t; ++day) ASSERT_TRUE(dayMark(day)) << day;
  EXPECT_FALSE(dayMark(t));
  EXPECT_FALSE(v->nodeRiLi->getChildByTag(t - 2)->isVisible());  // hidden under its make-up mark
  EXPECT_TRUE(v->nodeRiLi->getChildByTag(t - 1)->isVisible());
  // Today unsigned: the today panel with the daily coins of a player without VIP.
  EXPECT_EQ(v->shownPanel(), 1);
  EXPECT_EQ(v->labelJinRiNum->getString(), "1000");
  EXPECT_EQ(v->btnQianDao->getTitleForState(engine::ControlState::Normal), "签到");
  EXPECT_EQ(v->labelAward[0]->getString(), "连续5天");
  EXPECT_EQ(v->labelAward[3]->getString(), "满月");
  EXPECT_EQ(v->labelJinDu->getString(), "1/" + std::to_string(d.totalDay));
  // Boxes lie on the days the streak reaches 5, 10 and 15 when today is signed on.
  for (int threshold : {5, 10, 15}) {
    const int day = t - 1 + threshold - 1;
    if (day <= d.totalDay) {
      EXPECT_TRUE(v->nodeRiLi->getChildByTag(threshold + 1000)) << threshold;
    }
  }
  shot("signin_calendar.png");
}

TEST_F(SignInPopUpTest, SigningTodayStoresTheDateCreditsTheCoinsAndAsksForTheMonthCard) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_NE(dateKey(), todayText());
  const int64_t coins = lobby().coins();
  press(view()->btnJinRiQianDao);
  ASSERT_TRUE(until([&] { return ctrl()->todaySigned(); }));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), today());
  EXPECT_EQ(peer->requestCount("pt_cl_get_zzyk_award_req"), 1u);
  EXPECT_EQ(dateKey(), todayText());
  EXPECT_EQ(lobby().coins(), coins + 1000);
  EXPECT_EQ(ctrl()->pageData().today, 2);
  EXPECT_TRUE(dayMark(today()));
  // The record the lobby keeps follows: a later opening shows it without asking.
  EXPECT_EQ(getInt(field(lobby().user().field("signin_info"), "signin_award_"), "today_"), 2);
  // Signed today with a card and a missed day: the combined button makes up.
  EXPECT_EQ(view()->btnQianDao->getTitleForState(engine::ControlState::Normal), "补签");
  EXPECT_TRUE(view()->btnQianDao->isEnabled());
  EXPECT_EQ(view()->shownPanel(), 3);
  advance(1);
  shot("signin_signed.png");

  // A second sign-in of today is refused by the server.
  ctrl()->pt_cl_set_user_signin_days_req(today());
  ASSERT_TRUE(until([&] { return onScreen("已经签到了!"); }));
}

TEST_F(SignInPopUpTest, AMakeUpMarkSpendsACardAndTheStreakOpensABox) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  const int missed = today() - 2;
  platform::UserDefaults::instance().setString(signin::dateKeyName(std::to_string(guid())), "");
  tapNode(dayMark(missed));
  frame();
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), missed);
  ASSERT_TRUE(until([&] { return ctrl()->getQianDaoState(missed) == 2; }));
  const auto& d = ctrl()->pageData();
  EXPECT_EQ(d.buqianka, 0);
  EXPECT_EQ(d.kebuqian, 0);
  EXPECT_EQ(d.today, today() - 1);
  EXPECT_EQ(dateKey(), "");  // a make-up does not mark today
  EXPECT_EQ(lobby().itemCount(57), 0);
  EXPECT_EQ(peerCards(), 0);
  EXPECT_EQ(view()->labelBuQianKa->getString(), "0");
  EXPECT_FALSE(view()->btnBuQian->isEnabled());

  // The first box is reached: pressing it claims its award.
  ASSERT_GE(d.today, 5) << "the fixed clock's 29 December gives a streak of 28";
  {
    testutil::EventLog events(lobby(), {"MSG_change_freecoinNewhint_btn"});
    const int64_t coins = peer->account(guid())->money;
    press(view()->btnAward[0]);
    ASSERT_TRUE(until([&] { return ctrl()->getAwardState(5) == 1; }));
    EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_user_signin_award_req"), "day"), 5);
    EXPECT_TRUE(view()->spriteYiLingQu[0]->isVisible());
    EXPECT_EQ(events.count("MSG_change_freecoinNewhint_btn"), 1u);
    EXPECT_EQ(peer->account(guid())->money, coins + 2000);
    ASSERT_TRUE(until([&] { return lobby().coins() == coins + 2000; }));
  }

  // Without cards the server refuses the next make-up; the page then counts none.
  ctrl()->pt_cl_set_user_signin_days_req(1);  // already signed: -1
  ASSERT_TRUE(until([&] { return onScreen("已经签到了!"); }));
}

TEST_F(SignInPopUpTest, WithoutCardsTheServerRefusesAndTheCardCountDropsToZero) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The server's card is gone, but the client still counts one.
  for (auto& i : peer->account(guid())->items)
    if (getInt(i, "index_") == 57) i["num_"] = 0;
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(ctrl()->pageData().buqianka, 1);
  tapNode(dayMark(today() - 2));
  frame();
  ASSERT_TRUE(until([&] { return onScreen("补签卡不足!"); }));
  EXPECT_EQ(ctrl()->pageData().buqianka, 0);
  EXPECT_EQ(ctrl()->getQianDaoState(today() - 2), 1);
}

TEST_F(SignInPopUpTest, AMissingReplyFreesTheScreenAfterFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  rewards().silentSignIn = true;
  lobby().user().erase("signin_info");
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  frame();
  EXPECT_TRUE(scenes()->inBlockUI);
  EXPECT_TRUE(view()->waiting());
  advance(4.8);
  EXPECT_TRUE(scenes()->inBlockUI);
  advance(0.4);
  EXPECT_FALSE(scenes()->inBlockUI);
  EXPECT_FALSE(view()->waiting());
  EXPECT_FALSE(ctrl()->pageData().loaded);
  EXPECT_FALSE(view()->btnAward[0]->isEnabled());
  EXPECT_EQ(view()->shownPanel(), 3);
  EXPECT_EQ(view()->labelMingRiTip->getString(), "明天领取10000金币");
}

TEST_F(SignInPopUpTest, ACachedRecordIsShownWithoutAskingExceptOnTheFirstOfAMonth) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  const size_t asked = peer->requestCount("pt_cl_get_user_signin_days_req");
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  frame();
  EXPECT_EQ(peer->requestCount("pt_cl_get_user_signin_days_req"), asked);
  EXPECT_TRUE(ctrl()->pageData().loaded);
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  // Three days on it is the first of January: the month is asked for again.
  wallOffset += 3 * 86400;
  ASSERT_EQ(signin::serviceDate(platform::epochSeconds()).day, 1);
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  ASSERT_TRUE(until([&] { return peer->requestCount("pt_cl_get_user_signin_days_req") == asked + 1; }));
}

// The panel and the box row from crafted records of the server: the big-gift
// text by streak and the box presses.
TEST_F(SignInPopUpTest, ThePanelAndTheBoxesFollowTheStreak) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  auto c = ctrl();
  const auto& d = c->pageData();
  Json awards = Json::array();
  for (int days : {5, 10, 15, 31})
    awards.push_back({{"days_", days}, {"state_", 0}, {"money_", days * 100}, {"count_", 1},
                      {"gift_", days == 15 ? 2 : 0}, {"index_", 9}});
  // A streak of that many days up to a signed today.
  auto record = [&](int streak) {
    std::vector<int> days(size_t(d.totalDay), 1);
    for (int day = d.curday - streak + 1; day <= d.curday; ++day) days[size_t(day - 1)] = 2;
    return Json{{"signin_days_", days}, {"signin_award_", {{"signin_award_", awards}, {"today_", 0}}}, {"buqianka_", 0}};
  };
  ASSERT_GE(d.curday, 12);
  ASSERT_TRUE(c->resetData(record(7)));
  view()->initBaseInfo();
  EXPECT_EQ(view()->shownPanel(), 2);
  EXPECT_EQ(view()->labelDaLiBaoTip->getString(), "点击领取 5 天大礼包");
  ASSERT_TRUE(c->resetData(record(12)));
  view()->initBaseInfo();
  EXPECT_EQ(view()->labelDaLiBaoTip->getString(), "点击领取5天大礼包");

  // Box 2 is not reached: its press shows the bubble, a second press hides
  // it, box 3 moves it; box 1 (reached) claims.
  ASSERT_TRUE(c->resetData(record(7)));
  view()->initBaseInfo();
  view()->enableAllButton();
  press(view()->btnAward[1]);
  EXPECT_TRUE(view()->ccbJiangLiInfo->isVisible());
  EXPECT_EQ(view()->ccbState, 2);
  EXPECT_EQ(view()->labelMoney->getString(), "1000");
  EXPECT_FALSE(view()->labelGift->isVisible());
  press(view()->btnAward[1]);
  EXPECT_FALSE(view()->ccbJiangLiInfo->isVisible());
  press(view()->btnAward[2]);
  EXPECT_EQ(view()->ccbState, 3);
  EXPECT_TRUE(view()->labelGift->isVisible());
  EXPECT_FLOAT_EQ(view()->ccbJiangLiInfo->getPosition().x, view()->spriteYiLingQu[2]->getPosition().x);
  // The full-month box is claimed from the row only with a streak of the
  // whole month: a streak of 7 just shows its bubble.
  const size_t claims = peer->requestCount("pt_cl_get_user_signin_award_req");
  press(view()->btnAward[3]);
  EXPECT_EQ(view()->ccbState, 4);
  press(view()->btnAward[0]);
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_user_signin_award_req"), "day"), 5);
  EXPECT_EQ(peer->requestCount("pt_cl_get_user_signin_award_req"), claims + 1);
  EXPECT_FALSE(view()->ccbJiangLiInfo->isVisible());
}

// Signing the day a streak box lies on: the signed stamp is drawn over the box.
TEST_F(SignInPopUpTest, TheStampOfADaySignedIsDrawnOverTheGiftBoxOnIt) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  auto c = ctrl();
  const auto& d = c->pageData();
  ASSERT_GE(d.curday, 5);
  Json awards = Json::array();
  for (int days : {5, 10, 15, d.totalDay})
    awards.push_back({{"days_", days}, {"state_", 0}, {"money_", 100}, {"count_", 1}, {"gift_", 0}, {"index_", 9}});
  // Four days signed up to yesterday: signing today reaches the first box.
  std::vector<int> days(size_t(d.totalDay), 1);
  for (int day = d.curday - 4; day < d.curday; ++day) days[size_t(day - 1)] = 2;
  ASSERT_TRUE(c->resetData(
      Json{{"signin_days_", days}, {"signin_award_", {{"signin_award_", awards}, {"today_", 4}}}, {"buqianka_", 0}}));
  view()->initBaseInfo();
  auto box = view()->nodeRiLi->getChildByTag(5 + 1000);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getPosition(), view()->nodeRiLi->getChildByTag(d.curday)->getPosition());
  press(view()->btnJinRiQianDao);
  ASSERT_TRUE(until([&] { return c->todaySigned(); }));
  advance(4);  // the coin burst has fallen
  auto stamp = dayMark(d.curday);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->getPosition(), box->getPosition());
  EXPECT_GT(stamp->getLocalZOrder(), box->getLocalZOrder());
  shot("signin_stamp_over_box.png");
}

TEST_F(SignInPopUpTest, AFullMonthWithEveryBoxTakenPointsToTheFirstBoxAndSixRowsDrawCloser) {
  // 31 December: a whole month signed and every box taken.
  wallOffset = 2 * 86400;
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  auto c = ctrl();
  ASSERT_EQ(c->pageData().curday, 31);
  Json awards = Json::array();
  for (int days : {5, 10, 15, 31}) awards.push_back({{"days_", days}, {"state_", 1}});
  ASSERT_TRUE(c->resetData({{"signin_days_", std::vector<int>(31, 2)},
                            {"signin_award_", {{"signin_award_", awards}, {"today_", 31}}}}));
  view()->initBaseInfo();
  EXPECT_EQ(view()->shownPanel(), 3);
  EXPECT_EQ(view()->labelMingRiNum->getString(), "5");
  EXPECT_EQ(view()->labelMingRiTip->getString(), "再登录    天可领取 5 天大礼包");
  EXPECT_FLOAT_EQ(view()->spriteJinDu->getScaleX(), 1.0f);
  // December 2025 starts on a Monday: five rows at the layout's step.
  auto y = [&](int day) { return view()->nodeRiLi->getChildByTag(day)->getPosition().y; };
  const float step = view()->nodeRiLiDay->getPosition().y - view()->nodeRiLiDay3->getPosition().y;
  EXPECT_FLOAT_EQ(y(1) - y(8), step);
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  // January 2027 starts on a Friday with 31 days: six rows, 7 units closer.
  wallOffset += (365 + 15) * 86400.0;
  ASSERT_EQ(signin::serviceDate(platform::epochSeconds()).month, 1);
  ASSERT_TRUE(lobby().show("showQianDaoLayer", {{"type", 1}}));
  ASSERT_TRUE(until([&] { return ctrl() && ctrl()->pageData().curmonth == 1 && !view()->waiting(); }));
  EXPECT_EQ(ctrl()->pageData().startWeek, 6);
  EXPECT_FLOAT_EQ(y(1) - y(8), step - 7);
  // The kept December record was not shown for January: the month was asked for.
  EXPECT_EQ(ctrl()->getQianDaoState(13), 1);
  EXPECT_EQ(getInt(lobby().user().field("signin_info"), SignInCalendarCtrller::kRecordMonth), 202701);
  shot("signin_six_rows.png");
}

// The device and the service on different dates at a month's end: the
// calendar shows the service's day, and the sign-in lands on the day the
// server counts; the date key is the service's date.
class SignInZoneTest : public SignInPopUpTest {
 protected:
  void signInAt(const char* tz, int64_t utc, int month, int day, const char* key) {
    DeviceZone zone(tz);
    wallOffset = double(utc) - kEpoch;
    ASSERT_NO_FATAL_FAILURE(startClient(true));
    ASSERT_TRUE(until([&] { return ctrl() && ctrl()->pageData().loaded && !view()->waiting(); }));
    const auto& d = ctrl()->pageData();
    EXPECT_EQ(d.curmonth, month);
    EXPECT_EQ(d.curday, day);
    EXPECT_EQ(view()->labelMonth->getString(), std::to_string(month));
    EXPECT_EQ(ctrl()->getQianDaoState(day), signin::kUnsigned);
    press(view()->btnJinRiQianDao);
    ASSERT_TRUE(until([&] { return ctrl()->todaySigned(); }));
    EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), day);
    EXPECT_EQ(rewards().signIn(guid()).days[size_t(day - 1)], signin::kSigned);
    EXPECT_EQ(dateKey(), key);
    EXPECT_FALSE(onScreen("签到失败"));
  }
};

TEST_F(SignInZoneTest, ADeviceAlreadyInJanuarySignsTheServicesLastOfDecember) {
  // 31 Dec 2025 12:00 UTC: 1 Jan 02:00 on a device at UTC+14, 31 Dec 20:00 for the service.
  signInAt("XYZ-14", 1767182400, 12, 31, "12/31/25");
}

TEST_F(SignInZoneTest, ADeviceStillInDecemberSignsTheServicesFirstOfJanuary) {
  // 31 Dec 2025 17:00 UTC: 31 Dec 12:00 on a device at UTC-5, 1 Jan 01:00 for the service.
  signInAt("EST5", 1767200400, 1, 1, "01/01/26");
}

// A list shorter than the month: the missing days count as not signed, so
// today gets its panel and its sign-in.
TEST_F(SignInPopUpTest, AShortDayListLeavesTodaySignable) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  rewards().dayListLength = size_t(today() - 1);
  lobby().user().erase("signin_info");
  ASSERT_NO_FATAL_FAILURE(open());
  const auto& d = ctrl()->pageData();
  EXPECT_EQ(int(d.signin_days.size()), d.totalDay);
  EXPECT_EQ(ctrl()->getQianDaoState(today()), signin::kUnsigned);
  EXPECT_EQ(view()->shownPanel(), 1);
  EXPECT_EQ(view()->btnQianDao->getTitleForState(engine::ControlState::Normal), "签到");
  EXPECT_TRUE(view()->btnQianDao->isEnabled());
  press(view()->btnJinRiQianDao);
  ASSERT_TRUE(until([&] { return ctrl()->todaySigned(); }));
  EXPECT_EQ(rewards().signIn(guid()).days[size_t(today() - 1)], signin::kSigned);
}

// A server time out of range (1e17, as a record kept or handed on may carry
// it; the wire's 32-bit field cannot) is refused with a log line: the page
// keeps the device's date and shows the record.
TEST_F(SignInPopUpTest, AServerTimeOutOfRangeIsRefused) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  Json info = lobby().user().field("signin_info");
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  auto c = std::make_shared<QianDaoLayerNewCtrller>("QianDaoLayerNew", "moduleLobby", Json::object());
  const auto device = c->pageData();
  for (const Json& t : {Json(int64_t(100000000000000000)), Json(uint64_t(18446744073709551615u))}) {
    info["buqianka_"] = t;
    c->pt_lc_get_user_signin_days_ack({{"ret", 0}, {"signin_info_", info}});
    EXPECT_TRUE(c->pageData().loaded);
    EXPECT_EQ(c->pageData().curyear, device.curyear);
    EXPECT_EQ(c->pageData().curday, device.curday);
  }
  EXPECT_TRUE(logged("signin: the server time 100000000000000000 is out of range"));
}

// A sign-in the server refuses for another reason (-3: not its today) says so.
TEST_F(SignInPopUpTest, ASignInTheServerRefusesShowsItsReason) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  rewards().serverTime = platform::epochSeconds() - 86400;  // the server is still on yesterday
  press(view()->btnJinRiQianDao);
  ASSERT_TRUE(until([&] { return onScreen("签到失败，请稍后再试（-3）"); }));
  EXPECT_FALSE(ctrl()->todaySigned());
}

// The panel's buttons pressed in turn on the server's record (29 December:
// day 27 missed, one card): the combined button signs today and asks for the
// month card's coins, the make-up button makes up day 27 and asks again, and
// the big-gift button claims each reached box, its text naming that box
// while the full-month award (28 days here) is below the month's 31.
TEST_F(SignInPopUpTest, ThePanelsButtonsSignMakeUpAndClaimTheBoxTheyName) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(today(), 29);
  auto v = view();
  const size_t cards = peer->requestCount("pt_cl_get_zzyk_award_req");
  ASSERT_EQ(v->btnQianDao->getTitleForState(engine::ControlState::Normal), "签到");
  press(v->btnQianDao);
  ASSERT_TRUE(until([&] { return ctrl()->todaySigned(); }));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), 29);
  ASSERT_TRUE(until([&] { return peer->requestCount("pt_cl_get_zzyk_award_req") == cards + 1; }));

  EXPECT_EQ(v->btnBuQian->getTitleForState(engine::ControlState::Normal), "可补签1天");
  press(v->btnBuQian);
  ASSERT_TRUE(until([&] { return ctrl()->getQianDaoState(27) == 2; }));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_set_user_signin_days_req"), "day"), 27);
  ASSERT_TRUE(until([&] { return peer->requestCount("pt_cl_get_zzyk_award_req") == cards + 2; }));
  EXPECT_EQ(ctrl()->pageData().today, 29);

  for (int box : {5, 10, 15}) {
    ASSERT_EQ(v->shownPanel(), 2) << box;
    EXPECT_EQ(v->labelDaLiBaoTip->getString(), "点击领取" + std::to_string(box) + "天大礼包");
    press(v->btnDaLiBaoLingQu);
    ASSERT_TRUE(until([&] { return ctrl()->getAwardState(box) == 1; })) << box;
    EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_user_signin_award_req"), "day"), box);
  }
  // The last award is the full-month box: named so.
  EXPECT_EQ(v->labelDaLiBaoTip->getString(), "点击领取满月大礼包");
  advance(4);
  shot("signin_big_gift.png");
}

// The make-up card purchase with a pack that holds cards offers it in the
// sale pop-up; the VIP line opens the shop's VIP tab and closes the pop-up;
// the panel's game button starts a game.
TEST_F(SignInPopUpTest, TheCardPackVipAndGameButtonsLeadOn) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  auto v = view();
  auto control = [&](const char* name) {
    return std::dynamic_pointer_cast<engine::ControlButton>(v->rootNode->findDescendantByName(name));
  };
  // A pack of the loaded list, payable by a loaded pay method, that also holds three cards.
  Json packs = lobby().paymentPacks();
  ASSERT_TRUE(packs.is_array() && !packs.empty());
  packs[0]["content"].push_back({{"idx", 57}, {"num", 3}});
  lobby().notePaymentPacks(packs);
  ASSERT_TRUE(control("buyCards"));
  press(control("buyCards"));
  EXPECT_TRUE(reached("SaledLayer"));
  EXPECT_NE(gBaseLogic->lastLobbyDialog, "暂时没有该商品！");
  if (scenes()->hasPopUp("SaledLayer")) scenes()->removePopUp("SaledLayer");
  frame();

  ASSERT_TRUE(control("vipPay"));
  press(control("vipPay"));
  EXPECT_TRUE(reached("ShopScene"));
  EXPECT_FALSE(scenes()->hasPopUp("QianDaoLayerNew"));
}

TEST_F(SignInPopUpTest, TheTomorrowPanelsGameButtonStartsAGame) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  // Today signed and every reached box taken: the tomorrow panel.
  const auto& d = ctrl()->pageData();
  Json awards = Json::array();
  for (int days : {5, 10, 15, 28}) awards.push_back({{"days_", days}, {"state_", days < 28 ? 1 : 0}});
  std::vector<int> days(size_t(d.totalDay), 1);
  for (int day = 1; day <= d.curday; ++day) days[size_t(day - 1)] = 2;
  days[0] = 1;  // a streak of 28 on the 29th
  ASSERT_TRUE(ctrl()->resetData({{"signin_days_", days}, {"signin_award_", {{"signin_award_", awards}, {"today_", 0}}}}));
  view()->initBaseInfo();
  ASSERT_EQ(view()->shownPanel(), 2);  // the 28-day box is reached
  EXPECT_EQ(view()->labelDaLiBaoTip->getString(), "点击领取满月大礼包");
  awards[3]["state_"] = 1;
  ASSERT_TRUE(ctrl()->resetData({{"signin_days_", days}, {"signin_award_", {{"signin_award_", awards}, {"today_", 0}}}}));
  view()->initBaseInfo();
  ASSERT_EQ(view()->shownPanel(), 3);
  auto go = std::dynamic_pointer_cast<engine::ControlButton>(view()->rootNode->findDescendantByName("goGame"));
  ASSERT_TRUE(go);
  press(go);
  // The three-player session starts for a room and dials its game server.
  EXPECT_TRUE(until([&] { return qap::modules().gameLogic && qap::modules().currentGame == "moduleDdz"; }));
}

// Without a pack that holds make-up cards the purchase says so.
TEST_F(SignInPopUpTest, BuyingCardsWithoutAPackSaysSo) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_NO_FATAL_FAILURE(open());
  gBaseLogic->lastLobbyDialog.clear();
  callback(view(), "onPressKaPay");
  EXPECT_EQ(gBaseLogic->lastLobbyDialog, "暂时没有该商品！");
}

// A days reply with a server time moves today to the server's date; a small
// buqianka_ (a card count) keeps the device's.
TEST_F(SignInPopUpTest, TheServerTimeOfTheRecordSetsToday) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  rewards().serverTime = int64_t(ctrltest::CtrlTest::kEpoch) - 10 * 86400;
  lobby().user().erase("signin_info");
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(ctrl()->pageData().curday, signin::serviceDate(int64_t(kEpoch) - 10 * 86400).day);
  scenes()->removePopUp("QianDaoLayerNew");
  frame();
  auto c = std::make_shared<QianDaoLayerNewCtrller>("QianDaoLayerNew", "moduleLobby", Json::object());
  const int device = c->pageData().curday;
  Json info = lobby().user().field("signin_info");
  info["buqianka_"] = 3;
  c->pt_lc_get_user_signin_days_ack({{"ret", 0}, {"signin_info_", info}});
  EXPECT_TRUE(c->pageData().loaded);
  EXPECT_EQ(c->pageData().curday, device);
}

}  // namespace
}  // namespace rewardtest
