/*
 * Pure calendar and reward arithmetic for the sign-in pages, with no state of its own. Server JSON
 * is first turned into a list of day states and award thresholds, then fitted to the month. From
 * that list come the streak, the missed days, the bar's fill and the gift-box days. Day numbers
 * start at 1 while the list starts at 0, and dayState bridges the two.
 */
#include "moduleLobby/rewards/SignInRules.h"

#include <algorithm>
#include <cstdio>

#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ServiceDay.h"

namespace signin {

bool isLeapYear(int year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int monthDays(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return isLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

// January and February count as months 13 and 14 of the previous year. Example: 1 March 2024 gives
// 1 + 10 + 24 + 6 + 5 + 100 = 146, and 146 % 7 = 6, a Friday.
int weekday(int year, int month, int day) {
  // Zeller's congruence on the Gregorian calendar: 0 Saturday, 1 Sunday, ...
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  const int k = ((year % 100) + 100) % 100;
  const int j = year >= 0 ? year / 100 : (year - 99) / 100;
  int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
  if (h < 0) h += 7;
  return h == 0 ? 7 : h;  // 1 Sunday .. 7 Saturday
}

std::pair<int, int> dayAndWeek(int year, int month) { return {monthDays(year, month), weekday(year, month, 1)}; }

Date serviceDate(int64_t epochSeconds) {
  const serviceday::Date d = serviceday::serviceDate(epochSeconds);
  return {d.year, d.month, d.day};
}

std::optional<int64_t> serverTimeOf(const Json& buqianka) {
  if (!buqianka.is_number_integer()) return std::nullopt;
  // An unsigned value beyond the signed range would turn negative when read as int64_t and pass
  // for a merely early time. Replacing it with one past the limit sends it to the logged range
  // check instead.
  const bool huge = buqianka.is_number_unsigned() && buqianka.get<uint64_t>() > uint64_t(serviceday::kLatestTime);
  const int64_t v = huge ? serviceday::kLatestTime + 1 : buqianka.get<int64_t>();
  // The version default is a time in 2016: no server clock is earlier.
  if (v < std::max<int64_t>(CASINO_VERSION_DEFAULT, kEarliestServerTime)) return std::nullopt;
  if (v > serviceday::kLatestTime) {
    echoError("signin: the server time %s is out of range; the date is not taken from it", buqianka.dump());
    return std::nullopt;
  }
  return v;
}

// A day outside the list yields 0, so callers need no bounds check of their own.
int dayState(const std::vector<int>& states, int day) {
  if (day < 1 || day > static_cast<int>(states.size())) return 0;
  return states[size_t(day - 1)];
}

// Counts the run of signed days ending today. An unsigned today does not break it, since the
// player can still sign: signed, unsigned, signed, signed, unsigned with today = 5 gives 2.
int streakCount(const std::vector<int>& states, int today) {
  int count = 0;
  for (int d = 1; d <= today; ++d) {
    if (dayState(states, d) == kSigned) ++count;
    else if (d != today) count = 0;
  }
  return count;
}

std::vector<int> missedDays(const std::vector<int>& states, int today) {
  std::vector<int> out;
  for (int d = 1; d < today; ++d)
    if (dayState(states, d) == kUnsigned) out.push_back(d);
  return out;
}

// The list ascends, so its last entry is the most recent missed day; 0 means there is none.
int reSigninDay(const std::vector<int>& states, int today) {
  auto missed = missedDays(states, today);
  return missed.empty() ? 0 : missed.back();
}

// Cuts surplus days and fills lacking ones as unsigned. The clamp keeps a negative length from
// becoming a huge size.
void fitToMonth(std::vector<int>& states, int totalDay) {
  states.resize(size_t(std::max(0, totalDay)), kUnsigned);
}

std::optional<std::vector<int>> readDayStates(const Json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<int> out;
  out.reserve(list.size());
  for (const Json& v : list) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) return std::nullopt;
    out.push_back(static_cast<int>(v.get<int64_t>()));
  }
  return out;
}

std::vector<int> awardDays(const Json& awards, int totalDay) {
  std::vector<int> out;
  if (!awards.is_array()) return out;
  for (const Json& a : awards) out.push_back(static_cast<int>(getInt64(a, "days_")));
  // The last threshold always means the whole month, whatever number the server sent.
  if (!out.empty()) out.back() = totalDay;
  return out;
}

double barFraction(int count, const std::vector<int>& thresholds) {
  if (thresholds.empty()) return 0;
  double prevT = 0, prevF = 0;
  const size_t n = std::min<size_t>(thresholds.size(), 4);
  for (size_t k = 0; k < n; ++k) {
    const double t = thresholds[k], f = kBarFractions[k];
    if (count <= t) {
      // A threshold not above the previous one would make the division below zero or negative, so
      // its fixed fraction is returned.
      if (t <= prevT) return f;
      return prevF + (count - prevT) * (f - prevF) / (t - prevT);
    }
    prevT = t;
    prevF = f;
  }
  return prevF;
}

int64_t dailyCoins(int vipLevel) {
  // Indexed by the clamped level, so entry 0 is not reached: level 5 gives 1000 + 2000 = 3000.
  static constexpr int64_t kBonus[11] = {0, 0, 0, 0, 1000, 2000, 3000, 5000, 8000, 8000, 10000};
  const int level = std::clamp(vipLevel, 1, 10);
  return 1000 + kBonus[level];
}

int claimableAward(const Json& awards, int count) {
  if (!awards.is_array()) return -1;
  for (const Json& a : awards) {
    const int days = static_cast<int>(getInt64(a, "days_"));
    if (days <= count && getInt64(a, "state_") == 0) return days;
  }
  return -1;
}

// Pairs each unreached threshold with the day it falls on if no day is missed. With today = 10, a
// count of 3 and a threshold of 7, that is day 14 if today is signed and day 13 if not. Days past
// the month's end are left out.
std::vector<std::pair<int, int>> giftBoxDays(int today, bool todaySigned, int count,
                                             const std::vector<int>& thresholds, int totalDay) {
  std::vector<std::pair<int, int>> out;
  for (int v : thresholds) {
    if (v <= count) continue;
    const int day = (todaySigned ? today : today - 1) + v - count;
    if (day >= 1 && day <= totalDay) out.emplace_back(v, day);
  }
  return out;
}

// The first case needs a sixth week row: a Friday start with 31 days fills 5 + 31 = 36 cells, over
// 35. The second fits exactly four rows.
int checkDayRow(int startWeek, int totalDay) {
  if ((startWeek == 6 && totalDay == 31) || (startWeek == 7 && totalDay >= 30)) return 7;
  if (startWeek == 1 && totalDay == 28) return -10;
  return 0;
}

std::string dateText(int64_t epochSeconds) { return serviceday::shortDateText(epochSeconds); }

std::string dateKeyName(const std::string& playerId) { return playerId + "QianDaoTime"; }

}  // namespace signin
