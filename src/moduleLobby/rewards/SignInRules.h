#pragma once
// The rules behind the monthly sign-in calendar, as pure functions: the
// month's length and first weekday, the date taken as today, the streak and
// the missed days from the server's day states, the four streak thresholds,
// the bar fraction, the expected daily coins, the claimable award, the days
// on which the gift boxes are drawn, the calendar's row adjustment, and the
// date text that marks a confirmed sign-in. Dates are the service's
// (qapFW/util/ServiceDay.h), never the device's zone.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace signin {

inline constexpr int kMakeUpCardItem = 57;  // item index of the make-up card
inline constexpr int kUnsigned = 1;
inline constexpr int kSigned = 2;
// Bar fractions at the four thresholds.
inline constexpr double kBarFractions[4] = {0.14, 0.38, 0.66, 1.0};
// CASINO_VERSION_DEFAULT as configured: a buqianka_ below it is a card count, not a time.
inline constexpr int64_t kEarliestServerTime = 1453392000;

struct Date {
  int year = 1970, month = 1, day = 1;
};

bool isLeapYear(int year);
// Gregorian month length (28 to 31); 0 for a month outside 1..12.
int monthDays(int year, int month);
// Weekday of a date, 1 Sunday to 7 Saturday.
int weekday(int year, int month, int day);
// {days of the month, weekday of its first day} (getDayAndWeek).
std::pair<int, int> dayAndWeek(int year, int month);
// The service's calendar date of a Unix time (a time out of range, logged,
// gives 1970-01-01).
Date serviceDate(int64_t epochSeconds);
// Whether a days reply's buqianka_ carries the server's time: present, a
// number, not below CASINO_VERSION_DEFAULT and not after the year 9999 (a
// larger number is refused with a log line).
std::optional<int64_t> serverTimeOf(const Json& buqianka);

// Day states, index 0 = the first day of the month. Only days 1..today are read.
// The streak: consecutive signed days up to today; an unsigned today leaves
// the count as it was.
int streakCount(const std::vector<int>& states, int today);
// The days before today in state 1 (not signed), earliest first.
std::vector<int> missedDays(const std::vector<int>& states, int today);
// The latest missed day; 0 when there is none.
int reSigninDay(const std::vector<int>& states, int today);
// State of a day (1-based); 0 for a day the list does not hold.
int dayState(const std::vector<int>& states, int day);
// The day states for a month of totalDay days: a longer list is cut, a
// shorter one filled with unsigned days.
void fitToMonth(std::vector<int>& states, int totalDay);
// The day states of a reply's list: every entry a whole number; none
// (logged) for a list that is not an array of numbers.
std::optional<std::vector<int>> readDayStates(const Json& list);

// The thresholds: the awards' days_, the last one replaced by the month's length.
std::vector<int> awardDays(const Json& awards, int totalDay);
// The bar's fraction for a streak count; 0 without thresholds.
double barFraction(int count, const std::vector<int>& thresholds);
// 1000 plus the VIP bonus (a level below 1 counts as 1; above 10 as 10).
int64_t dailyCoins(int vipLevel);
// days_ of the first award (list order) with days_ <= count and state_ 0; -1 when none.
int claimableAward(const Json& awards, int count);
// {threshold, day of the month} of each threshold above the count whose
// projected day lies within the month.
std::vector<std::pair<int, int>> giftBoxDays(int today, bool todaySigned, int count,
                                             const std::vector<int>& thresholds, int totalDay);
// The row step adjustment of the calendar (checkDayRow): 7 for six week rows,
// -10 for four, else 0.
int checkDayRow(int startWeek, int totalDay);

// The date text of the sign-in date key: "%m/%d/%y" of the service date,
// whatever the locale (what "%x" gives in the C locale).
std::string dateText(int64_t epochSeconds);
// The user-default name of the sign-in date key of a player.
std::string dateKeyName(const std::string& playerId);

}  // namespace signin
