#pragma once
// The lobby server's reward services of the local server: a sign-in record
// per account and month (signed and missed days, the four streak awards and
// the server's time in buqianka_), the daily tasks and the achievements with
// their claims. Each account starts with a month whose days before today are
// signed except the day before yesterday (one day to make up), and with one
// finished daily task and one finished achievement to claim.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "peer/LobbyPeer.h"
#include "platform/Json.h"
#include "qapFW/util/ServiceDay.h"

namespace ddzpeer {

// The service's UTC offset of the settings file the client reads
// (config.json's serviceTimeZone), UTC+8 without one.
int serviceOffsetOfSettings();

class RewardLobby {
 public:
  explicit RewardLobby(LobbyPeer& lobby) : lobby_(lobby) {}

  // The answers to a reward request of a logged-in account; no value for
  // any other request.
  std::optional<std::vector<Json>> answer(LobbyPeer::Account& a, const Json& request);

  struct SignIn {
    std::vector<int> days;  // 1 not signed, 2 signed; day 1 first
    Json awards;            // SigninAward records
  };
  // The record of an account for the month of now (made when missing).
  SignIn& signIn(int64_t guid);
  // The account's daily tasks and achievements (made when missing).
  Json& dailyTasks(int64_t guid);
  Json& achievements(int64_t guid);
  // Tests: every claim answered with this code instead (none: the real rule).
  std::optional<int> claimCode;
  // Tests: relief claims answered with this code (none: the lobby's own rule).
  std::optional<int> reliefCode;
  // Tests: days requests are not answered while true.
  bool silentSignIn = false;
  // Tests: the time the server reports in buqianka_ (none: its clock).
  std::optional<int64_t> serverTime;
  // Tests: the days reply's list is cut to this many days (none: the whole month).
  std::optional<size_t> dayListLength;
  // The service's time zone, in which the months and days are counted.
  int utcOffsetMinutes = serviceOffsetOfSettings();

 private:
  int64_t now() const;
  serviceday::Date dateOf(int64_t epoch) const;
  std::pair<int, int> monthOf(int64_t epoch) const;
  Json signInInfo(const SignIn& s, int today) const;
  int streak(const SignIn& s, int today) const;

  LobbyPeer& lobby_;
  std::map<std::pair<int64_t, int>, SignIn> signIns_;  // (guid, year * 100 + month)
  std::map<int64_t, Json> daily_, achieve_;
};

// Adds the reward services to a lobby half (LobbyPeer's constructor calls it once).
std::shared_ptr<RewardLobby> installRewardLobby(LobbyPeer& lobby);

}  // namespace ddzpeer
