/*
 * Answers sign-in, daily task, achievement and forced relief requests from records made per
 * account on first use. answer() picks the branch by opcode, changes the record and the account's
 * money, gifts or items in place, and returns the reply packets. Sign-in days come from now() and
 * the UTC offset through dateOf(), so setting serverTime moves both the day and the month record.
 * installRewardLobby() hooks answer() into the lobby's responders.
 */
#include "peer/RewardLobby.h"

#include "peer/PeerPackets.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "qapFW/util/ServiceDay.h"

namespace ddzpeer {

namespace {

// Days in a Gregorian month, counted from 1: February has 29 in 2024 and 2000 but 28 in 1900.
int monthLength(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
  return month == 2 && leap ? 29 : days[(month - 1) % 12];
}


Json award(int days, int64_t money, int count, int gift, int index) {
  return {{"days_", days}, {"state_", 0}, {"money_", money}, {"count_", count}, {"gift_", gift}, {"index_", index}};
}

Json task(int index, const char* name, int value, int max, int64_t money, int gift, int p1, int p2, int p3) {
  return {{"index_", index},        {"name_", name},           {"value_", value},     {"max_", max},
          {"status_", 0},           {"money_award_", money},   {"gift_award_", gift}, {"prop_1_award_", p1},
          {"prop_2_award_", p2},    {"prop_3_award_", p3}};
}

Json achievement(int index, const char* name, const char* desc, int value, int max, int64_t money, int gift) {
  return {{"index_", index}, {"value_", value}, {"max_", max},   {"status_", 0},
          {"money_award_", money}, {"gift_award_", gift}, {"name_", name}, {"desc_", desc}};
}

// The daily coins of a sign-in by VIP level (1000 and the level's bonus).
int64_t dailyCoins(int vip) {
  static const int64_t bonus[11] = {0, 0, 0, 0, 1000, 2000, 3000, 5000, 8000, 8000, 10000};
  // Levels outside the table take its nearest end: level 4 gives 2000, level 12 gives 11000 as
  // level 10 does.
  return 1000 + bonus[vip < 0 ? 0 : vip > 10 ? 10 : vip];
}

Json* itemOf(LobbyPeer::Account& a, int index) {
  for (auto& i : a.items)
    if (getInt(i, "index_") == index) return &i;
  return nullptr;
}

void addItem(LobbyPeer::Account& a, int index, int64_t n, const char* name) {
  if (n <= 0) return;
  if (Json* i = itemOf(a, index)) (*i)["num_"] = getInt64(*i, "num_") + n;
  else a.items.push_back({{"index_", index}, {"num_", n}, {"name_", name}, {"url_", ""}, {"game_id_", 0},
                          {"param_1_", 0}, {"param_2_", 0}});
}

}  // namespace

int serviceOffsetOfSettings() {
  std::string path = platform::fullPathForFilename("settings/config.json");
  if (path.empty()) path = std::string(DDZ_SOURCE_DIR) + "/res/settings/config.json";
  auto text = platform::readAll(path);
  auto config = text ? parseJson(*text) : std::nullopt;
  if (!config) return serviceday::kDefaultUtcOffsetMinutes;
  const Json& section = field(*config, "serviceTimeZone");
  return section.is_null() ? serviceday::kDefaultUtcOffsetMinutes : serviceday::offsetOf(section);
}

int64_t RewardLobby::now() const { return serverTime ? *serverTime : platform::epochSeconds(); }

serviceday::Date RewardLobby::dateOf(int64_t epoch) const {
  return serviceday::dateAt(epoch, utcOffsetMinutes).value_or(serviceday::Date{});
}

std::pair<int, int> RewardLobby::monthOf(int64_t epoch) const {
  const serviceday::Date d = dateOf(epoch);
  return {d.year, d.month};
}

// The key holds the month, such as 202403 for March 2024, so a new month starts with unclaimed
// awards. The reference stays valid as other records are added, since a std::map does not move its
// elements.
RewardLobby::SignIn& RewardLobby::signIn(int64_t guid) {
  const auto [year, month] = monthOf(now());
  auto key = std::make_pair(guid, year * 100 + month);
  auto it = signIns_.find(key);
  if (it != signIns_.end()) return it->second;
  SignIn s;
  const int today = dateOf(now()).day;
  s.days.assign(size_t(monthLength(year, month)), 1);
  // On the 10th, days 1 to 7 and 9 are signed and 8 is missed; today and later days stay 1. On the
  // 1st nothing is signed, and on the 2nd day 1 is signed with none missed.
  for (int d = 1; d < today; ++d) s.days[size_t(d - 1)] = d == today - 2 ? 1 : 2;
  s.awards = Json::array({award(5, 2000, 1, 0, 1), award(10, 5000, 2, 0, 2), award(15, 10000, 3, 2, 3),
                          award(28, 30000, 5, 5, 4)});
  return signIns_.emplace(key, std::move(s)).first->second;
}

// The run of signed days that reaches today. An unsigned day resets it, except today, which can
// still be signed: with day 8 missed, the 10th starts at 1, and making up day 8 gives 9.
int RewardLobby::streak(const SignIn& s, int today) const {
  int count = 0;
  for (int d = 1; d <= today && d <= int(s.days.size()); ++d) {
    if (s.days[size_t(d - 1)] == 2) ++count;
    else if (d != today) count = 0;
  }
  return count;
}

// today_ holds the streak, not the day of the month.
Json RewardLobby::signInInfo(const SignIn& s, int today) const {
  return {{"signin_days_", s.days},
          {"signin_award_", {{"signin_award_", s.awards}, {"today_", streak(s, today)}}},
          {"buqianka_", now()}};
}

// Kept per account without a date, so claims last as long as this object. Task 1 can be claimed at
// 3 of 3, tasks 2 and 3 fall short, and task 4 is complete but already claimed.
Json& RewardLobby::dailyTasks(int64_t guid) {
  auto it = daily_.find(guid);
  if (it != daily_.end()) return it->second;
  Json list = Json::array({task(1, "完成3局游戏", 3, 3, 500, 0, 0, 0, 1), task(2, "赢得2局游戏", 1, 2, 800, 2, 1, 0, 0),
                           task(3, "使用1次记牌器", 0, 1, 0, 0, 0, 5, 0), task(4, "累计在线30分钟", 30, 30, 300, 0, 0, 0, 0)});
  list[3]["status_"] = 1;
  return daily_.emplace(guid, std::move(list)).first->second;
}

Json& RewardLobby::achievements(int64_t guid) {
  auto it = achieve_.find(guid);
  if (it != achieve_.end()) return it->second;
  Json list = Json::array({achievement(100, "初出茅庐", "累计赢得10局", 10, 10, 2000, 0),
                           achievement(101, "小试牛刀", "累计赢得50局", 12, 50, 5000, 2),
                           achievement(120, "百战百胜", "累计赢得100局", 0, 100, 0, 10)});
  return achieve_.emplace(guid, std::move(list)).first->second;
}

// An empty list means the request was taken but gets no reply, unlike no value, which means it is
// not handled here.
std::optional<std::vector<Json>> RewardLobby::answer(LobbyPeer::Account& a, const Json& r) {
  const std::string op = getString(r, "opcode");
  const int today = dateOf(now()).day;
  if (op == "pt_cl_get_user_signin_days_req") {
    if (silentSignIn) return std::vector<Json>{};
    // A copy, so cutting the list below leaves the stored month whole.
    Json info = signInInfo(signIn(a.guid), today);
    if (dayListLength && info["signin_days_"].size() > *dayListLength)
      info["signin_days_"].erase(info["signin_days_"].begin() + std::ptrdiff_t(*dayListLength), info["signin_days_"].end());
    return std::vector<Json>{with("pt_lc_get_user_signin_days_ack", {{"ret", 0}, {"signin_info_", info}})};
  }
  if (op == "pt_cl_set_user_signin_days_req") {
    if (silentSignIn) return std::vector<Json>{};
    SignIn& s = signIn(a.guid);
    const int day = getInt(r, "day");
    // Counts the streak when called, so a successful reply includes the day just signed.
    auto reply = [&](int ret, int64_t money) {
      return std::vector<Json>{with("pt_lc_set_user_signin_days_ack",
                                    {{"ret", ret}, {"day", day}, {"totalday", streak(s, today)}, {"money_", money}})};
    };
    if (day < 1 || day > today || day > int(s.days.size())) return reply(-3, 0);
    if (s.days[size_t(day - 1)] == 2) return reply(-1, 0);
    // A past day costs one item 57, and lacking it is refused with -2 before anything has changed;
    // today is free.
    if (day < today) {
      Json* card = itemOf(a, 57);
      if (!card || getInt64(*card, "num_") <= 0) return reply(-2, 0);
      (*card)["num_"] = getInt64(*card, "num_") - 1;
    }
    s.days[size_t(day - 1)] = 2;
    const int64_t coins = dailyCoins(getInt(a.vip, "level_"));
    a.money += coins;
    return reply(0, coins);
  }
  if (op == "pt_cl_get_user_signin_award_req") {
    SignIn& s = signIn(a.guid);
    const int day = getInt(r, "day");
    int ret = -1;
    for (size_t i = 0; i < s.awards.size(); ++i) {
      Json& aw = s.awards[i];
      if (getInt(aw, "days_") != day) continue;
      // The last award asks for the whole month: its 28 needs a streak of 31 in March. The others
      // need just their own number of days.
      const int need = i + 1 == s.awards.size() ? int(s.days.size()) : day;
      if (getInt(aw, "state_") != 0) ret = -2;
      else if (streak(s, today) < need) ret = -3;
      else {
        aw["state_"] = 1;
        a.money += getInt64(aw, "money_");
        a.gift += getInt64(aw, "gift_");
        ret = 0;
      }
    }
    // Comes after the payout, so it changes the reported code and whether the push below is sent,
    // not what was credited.
    if (claimCode) ret = *claimCode;
    if (ret == 0) lobby_.pushUserDataChange(a.guid);
    return std::vector<Json>{with("pt_lc_get_user_signin_award_ack", {{"ret", ret}, {"day", day}})};
  }
  if (op == "pt_cl_get_relief_req" && reliefCode)
    return std::vector<Json>{with("pt_lc_get_relief_ack", {{"ret_", *reliefCode}})};
  if (op == "pt_cl_get_daily_task_list_req")
    return std::vector<Json>{with("pt_lc_get_daily_task_list_ack", {{"items_", dailyTasks(a.guid)}})};
  if (op == "pt_cl_get_achieve_list_req")
    return std::vector<Json>{with("pt_lc_get_achieve_list_ack", {{"items_", achievements(a.guid)}})};
  if (op == "pt_cl_get_daily_task_award_req" || op == "pt_cl_get_achieve_award_req") {
    const bool daily = op == "pt_cl_get_daily_task_award_req";
    Json& list = daily ? dailyTasks(a.guid) : achievements(a.guid);
    Json* t = nullptr;
    for (auto& e : list)
      if (getInt(e, "index_") == getInt(r, "index_")) t = &e;
    // -1 is an unknown index, -3 already claimed, -2 unfinished; the sign-in awards use -2 and -3
    // the other way round.
    int ret = -1;
    if (t && getInt(*t, "status_") != 0) ret = -3;
    else if (t && getInt(*t, "value_") < getInt(*t, "max_")) ret = -2;
    else if (t) ret = 0;
    // Comes before the payout, so a forced 0 pays even an unfinished task and another code pays
    // nothing.
    if (claimCode) ret = *claimCode;
    Json fields = {{"ret_", ret}, {"money_", 0}, {"gift_", 0}};
    if (daily) fields.update({{"prop_1_", 0}, {"prop_2_", 0}, {"prop_3_", 0}});
    // A forced 0 can meet an unknown index, so t is checked as well.
    if (ret == 0 && t) {
      (*t)["status_"] = 1;
      fields["money_"] = getInt64(*t, "money_award_");
      fields["gift_"] = getInt64(*t, "gift_award_");
      a.money += getInt64(*t, "money_award_");
      a.gift += getInt64(*t, "gift_award_");
      if (daily) {
        fields["prop_1_"] = getInt(*t, "prop_1_award_");
        fields["prop_2_"] = getInt(*t, "prop_2_award_");
        fields["prop_3_"] = getInt(*t, "prop_3_award_");
        // Prop numbers are not item indexes: prop 1 goes to item 2 and prop 2 to item 1. Claiming
        // task 2 thus adds one of item 2.
        addItem(a, 2, getInt(*t, "prop_1_award_"), "记牌器");
        addItem(a, 1, getInt(*t, "prop_2_award_"), "喇叭");
        addItem(a, 3, getInt(*t, "prop_3_award_"), "参赛券");
      }
    }
    return std::vector<Json>{with(daily ? "pt_lc_get_daily_task_award_ack" : "pt_lc_get_achieve_award_ack", fields)};
  }
  return std::nullopt;
}

std::shared_ptr<RewardLobby> installRewardLobby(LobbyPeer& lobby) {
  auto rewards = std::make_shared<RewardLobby>(lobby);
  std::weak_ptr<RewardLobby> weak = rewards;
  // The weak pointer keeps this responder from holding the rewards alive: someone must keep the
  // returned pointer, or requests get no value here. The rewards refer to the lobby, so it must
  // exist as long as they are used.
  lobby.addResponder([weak](LobbyPeer::Account& a, const Json& r) -> std::optional<std::vector<Json>> {
    auto s = weak.lock();
    return s ? s->answer(a, r) : std::nullopt;
  });
  return rewards;
}

}  // namespace ddzpeer
