// The calendar rules of the sign-in pop-up as tables: month lengths and
// first weekdays, the streak, the missed days, the thresholds and the bar,
// the daily coins by VIP level, the claimable award, the gift-box days, the
// row adjustment and the date text of the sign-in date key.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "DeviceZone.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/ServiceDay.h"

namespace {
using rewardtest::DeviceZone;

using namespace signin;

TEST(SignInRules, MonthLengthsFollowTheGregorianCalendar) {
  struct Case { int year, month, days; };
  for (auto c : {Case{1900, 2, 28}, Case{2000, 2, 29}, Case{2024, 2, 29}, Case{2023, 2, 28}, Case{2026, 12, 31},
                 Case{2026, 4, 30}, Case{2026, 11, 30}, Case{2026, 7, 31}, Case{2026, 8, 31}, Case{2026, 13, 0}})
    EXPECT_EQ(monthDays(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(SignInRules, FirstWeekdayCountsSundayAsOne) {
  struct Case { int year, month, week; };
  // 2027-01-01 is a Friday, 2026-08-01 a Saturday, 2026-02-01 a Sunday, 2000-01-01 a Saturday.
  for (auto c : {Case{2027, 1, 6}, Case{2026, 8, 7}, Case{2026, 2, 1}, Case{2000, 1, 7}, Case{2026, 12, 3},
                 Case{1900, 1, 2}})
    EXPECT_EQ(dayAndWeek(c.year, c.month).second, c.week) << c.year << "-" << c.month;
  EXPECT_EQ(dayAndWeek(2026, 2), std::make_pair(28, 1));
}

TEST(SignInRules, RowStepShrinksForSixRowsAndGrowsForFour) {
  struct Case { int startWeek, days, adjust; };
  for (auto c : {Case{6, 31, 7}, Case{7, 30, 7}, Case{7, 31, 7}, Case{1, 28, -10}, Case{6, 30, 0}, Case{7, 29, 0},
                 Case{1, 29, 0}, Case{2, 28, 0}})
    EXPECT_EQ(checkDayRow(c.startWeek, c.days), c.adjust) << c.startWeek << "/" << c.days;
}

TEST(SignInRules, StreakAndMissedDays) {
  struct Case { std::vector<int> states; int today, streak, missed, reSignin; };
  for (const auto& c : {Case{{2, 2, 1, 2, 2, 1}, 6, 2, 1, 3},   // an unsigned today keeps yesterday's run
                        Case{{2, 2, 1, 2, 2, 2}, 6, 3, 1, 3},
                        Case{{1, 1, 1}, 3, 0, 2, 2},
                        Case{{2, 3, 2, 1}, 4, 1, 0, 0},        // state 3 breaks the run but is no missed day
                        Case{{2, 2}, 5, 0, 0, 0},              // days the list lacks are neither signed nor missed
                        Case{{}, 1, 0, 0, 0}}) {
    EXPECT_EQ(streakCount(c.states, c.today), c.streak);
    EXPECT_EQ(int(missedDays(c.states, c.today).size()), c.missed);
    EXPECT_EQ(reSigninDay(c.states, c.today), c.reSignin);
  }
}

TEST(SignInRules, DayStatesMustBeNumbers) {
  EXPECT_EQ(readDayStates(Json::array({1, 2, 2})), (std::vector<int>{1, 2, 2}));
  EXPECT_FALSE(readDayStates(Json::array({1, "2"})));
  EXPECT_FALSE(readDayStates(Json::object()));
  EXPECT_FALSE(readDayStates(Json()));
}

Json awards(std::initializer_list<std::pair<int, int>> daysAndStates) {
  Json out = Json::array();
  for (auto [d, s] : daysAndStates) out.push_back({{"days_", d}, {"state_", s}});
  return out;
}

TEST(SignInRules, TheLastThresholdIsTheMonthLength) {
  for (int len : {28, 29, 30, 31})
    EXPECT_EQ(awardDays(awards({{5, 0}, {10, 0}, {15, 0}, {31, 0}}), len), (std::vector<int>{5, 10, 15, len}));
  EXPECT_TRUE(awardDays(Json(), 31).empty());
}

TEST(SignInRules, BarFractionRunsLinearlyBetweenThresholds) {
  const std::vector<int> t = {5, 10, 15, 31};
  struct Case { int count; double fraction; };
  for (auto c : {Case{0, 0}, Case{3, 0.084}, Case{5, 0.14}, Case{7, 0.236}, Case{12, 0.492}, Case{20, 0.7662},
                 Case{31, 1.0}})
    EXPECT_NEAR(barFraction(c.count, t), c.fraction, 5e-5) << c.count;
  EXPECT_EQ(barFraction(4, {}), 0);
  // Equal thresholds do not divide by zero.
  EXPECT_DOUBLE_EQ(barFraction(5, {5, 5, 15, 31}), 0.14);
}

TEST(SignInRules, DailyCoinsByVipLevel) {
  struct Case { int level; int64_t coins; };
  for (auto c : {Case{-3, 1000}, Case{0, 1000}, Case{1, 1000}, Case{3, 1000}, Case{4, 2000}, Case{5, 3000},
                 Case{6, 4000}, Case{7, 6000}, Case{8, 9000}, Case{9, 9000}, Case{10, 11000}, Case{15, 11000}})
    EXPECT_EQ(dailyCoins(c.level), c.coins) << c.level;
}

TEST(SignInRules, ClaimableAwardIsTheFirstReachedAndUnclaimed) {
  const Json list = awards({{5, 1}, {10, 0}, {15, 0}, {31, 0}});
  EXPECT_EQ(claimableAward(list, 4), -1);
  EXPECT_EQ(claimableAward(list, 9), -1);  // the 5-day box is taken
  EXPECT_EQ(claimableAward(list, 12), 10);
  EXPECT_EQ(claimableAward(awards({{5, 1}, {10, 1}, {15, 1}, {31, 1}}), 31), -1);
  EXPECT_EQ(claimableAward(Json(), 31), -1);
}

TEST(SignInRules, GiftBoxesLandOnTheDaysTheStreakReachesThem) {
  const std::vector<int> t = {5, 10, 15, 31};
  using Days = std::vector<std::pair<int, int>>;
  EXPECT_EQ(giftBoxDays(10, false, 3, t, 31), (Days{{5, 11}, {10, 16}, {15, 21}}));
  EXPECT_EQ(giftBoxDays(10, true, 4, t, 31), (Days{{5, 11}, {10, 16}, {15, 21}}));
  EXPECT_EQ(giftBoxDays(1, false, 0, t, 31), (Days{{5, 5}, {10, 10}, {15, 15}, {31, 31}}));
  EXPECT_EQ(giftBoxDays(20, true, 15, t, 31), (Days{}));  // 31 would land on day 36
  EXPECT_EQ(giftBoxDays(20, true, 20, t, 31), (Days{{31, 31}}));
}

TEST(SignInRules, ServerTimeOnlyFromLargeValuesUpToTheYear9999) {
  EXPECT_FALSE(serverTimeOf(Json(3)));
  EXPECT_FALSE(serverTimeOf(Json(-5)));
  EXPECT_FALSE(serverTimeOf(Json()));
  EXPECT_FALSE(serverTimeOf(Json("1767139200")));
  EXPECT_FALSE(serverTimeOf(Json(1767139200.0)));
  EXPECT_FALSE(serverTimeOf(Json(kEarliestServerTime - 1)));
  EXPECT_EQ(serverTimeOf(Json(kEarliestServerTime)), kEarliestServerTime);
  EXPECT_EQ(serverTimeOf(Json(int64_t(1767139200))), 1767139200);
  EXPECT_EQ(serverTimeOf(Json(serviceday::kLatestTime)), serviceday::kLatestTime);
  EXPECT_FALSE(serverTimeOf(Json(serviceday::kLatestTime + 1)));
  EXPECT_FALSE(serverTimeOf(Json(int64_t(100000000000000000))));  // 1e17
  EXPECT_FALSE(serverTimeOf(Json(uint64_t(18446744073709551615u))));
}

// Dates are the service's (UTC+8 by default) whatever the device's zone: at a
// month's end the device may already, or still, be on another day.
TEST(SignInRules, DatesAreTheServicesWhateverTheDevicesZone) {
  struct Case { int64_t t; serviceday::Date date; const char* text; };
  const Case cases[] = {
      {1798675200, {2026, 12, 31}, "12/31/26"},  // 2026-12-31 00:00 UTC = 08:00 in the service's zone
      {1798735800, {2027, 1, 1}, "01/01/27"},    // 31 Dec 16:50 UTC = 1 Jan 00:50 service time
      {1798731000, {2026, 12, 31}, "12/31/26"},  // 31 Dec 15:30 UTC = 23:30 service time
      {1709164800, {2024, 2, 29}, "02/29/24"},   // 2024-02-29 00:00 UTC, a leap day
      {951782400, {2000, 2, 29}, "02/29/00"},    // 2000-02-29 00:00 UTC
  };
  for (const char* tz : {"UTC0", "EST5", "XYZ-14", "CST-8"}) {
    DeviceZone zone(tz);
    for (const Case& c : cases) {
      const Date d = serviceDate(c.t);
      EXPECT_EQ(serviceday::Date({d.year, d.month, d.day}), c.date) << tz << " " << c.t;
      EXPECT_EQ(dateText(c.t), c.text) << tz << " " << c.t;
    }
  }
  // Another offset of the setting moves the day; the range's ends are kept.
  EXPECT_EQ(serviceday::dateAt(1798735800, 0), (serviceday::Date{2026, 12, 31}));
  EXPECT_EQ(serviceday::dateAt(1798675200, -300), (serviceday::Date{2026, 12, 30}));
  EXPECT_EQ(serviceday::dateAt(0, -60), (serviceday::Date{1969, 12, 31}));
  EXPECT_EQ(serviceday::dateAt(serviceday::kLatestTime, 0), (serviceday::Date{9999, 12, 31}));
  EXPECT_FALSE(serviceday::dateAt(serviceday::kLatestTime + 1, 0));
  EXPECT_FALSE(serviceday::dateAt(-1, 0));
  // A setting out of ±14 h, or missing, falls back to UTC+8.
  EXPECT_EQ(serviceday::offsetOf(Json{{"utcOffsetMinutes", -300}}), -300);
  EXPECT_EQ(serviceday::offsetOf(Json{{"utcOffsetMinutes", 841}}), 480);
  EXPECT_EQ(serviceday::offsetOf(Json{{"utcOffsetMinutes", "480"}}), 480);
  EXPECT_EQ(serviceday::offsetOf(Json::object()), 480);
}

// The date key reads the same whatever the locale: "%x" would give
// "31.12.26" or "31/12/26" elsewhere, so the key is written with fixed fields.
TEST(SignInRules, DateTextIsTheSameUnderEveryLocale) {
  const int64_t t = 1798675200;  // 2026-12-31 08:00 service time
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  int tried = 0;
  for (const char* name : {"C", "C.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8", "zh_CN.UTF-8"}) {
    if (!std::setlocale(LC_ALL, name)) continue;
    ++tried;
    EXPECT_EQ(dateText(t), "12/31/26") << name;
  }
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_GE(tried, 2);
  EXPECT_EQ(dateKeyName("10001"), "10001QianDaoTime");
}

// A list shorter than the month is filled with unsigned days, so today has
// its state and the missed days are counted; a longer one is cut.
TEST(SignInRules, ADayListIsFittedToTheMonth) {
  std::vector<int> states = {2, 2, 1};
  fitToMonth(states, 31);
  ASSERT_EQ(states.size(), 31u);
  EXPECT_EQ(dayState(states, 4), kUnsigned);
  EXPECT_EQ(dayState(states, 31), kUnsigned);
  EXPECT_EQ(missedDays(states, 10), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
  std::vector<int> longer(33, 2);
  fitToMonth(longer, 28);
  EXPECT_EQ(longer.size(), 28u);
}

}  // namespace
