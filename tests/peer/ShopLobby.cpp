// The shop's half of the lobby server: the VIP data notice, pushed on command.
#include <sstream>

#include "peer/LobbyPeer.h"
#include "peer/PeerPackets.h"

namespace ddzpeer {

namespace {
// Coins that one claim of a running month card pays.
constexpr int64_t kMonthCardCoins = 20000;
}  // namespace

// False when sendToPlayer reports failure, which shopCommand turns into "nobody to send to".
bool LobbyPeer::pushVipData(int64_t guid, int level, int rate, int need) {
  return sendToPlayer(guid, Json{{"opcode", "pt_lc_send_vip_data_change_not"},
                                 {"vipLevel", level},
                                 {"vipRate", rate},
                                 {"nextVipneedMoney", need},
                                 {"param_", 0}});
}

std::vector<Json> LobbyPeer::monthCardAnswer(Account& a, const std::string& op) {
  if (op == "pt_cl_get_zzyk_status_req")
    return {with("pt_lc_get_zzyk_status_ack", {{"ret_", a.monthCard}, {"remaining_days_", a.monthCard == -1 ? 0 : 20}})};
  // The day's coins of a running card, once a day.
  if (a.monthCard == 0) {
    // The status changes with the payment, so a second claim skips this branch and gets ret_ -3
    // with 0 coins. Only a status of 0 pays.
    a.monthCard = -3;
    a.money += kMonthCardCoins;
    return {with("pt_lc_get_zzyk_award_ack", {{"ret_", 0}, {"money_", kMonthCardCoins}})};
  }
  return {with("pt_lc_get_zzyk_award_ack", {{"ret_", a.monthCard}, {"money_", 0}})};
}

const char* LobbyPeer::shopCommandHelp() {
  return "  vip PID LEVEL RATE NEED         the player's VIP data (level 0-10, rate 0-100, yuan to the next)\n"
         "  card PID STATUS                 the month card: -1 never bought, -2 expired, 0 running, -3 claimed today\n";
}

// nullopt means the line is no shop command, an empty string means it was carried out, and other
// text is the message to show.
std::optional<std::string> LobbyPeer::shopCommand(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd == "card") {
    long long pid = 0, status = 0;
    // Reading fails on missing or non-numeric words. The status must lie in -3 to 0, the values
    // monthCardAnswer hands out as ret_.
    if (!(in >> pid >> status) || status > 0 || status < -3) return std::string("usage: card PID STATUS");
    Account* a = account(pid);
    if (!a) return std::string("nobody to send to");
    // Nothing is pushed here: the client learns the new status with its next month-card request.
    a->monthCard = int(status);
    return std::string();
  }
  if (cmd != "vip") return std::nullopt;
  long long pid = 0, level = 0, rate = 0, need = 0;
  // All four numbers are required; a line that stops after RATE gets the usage text.
  if (!(in >> pid >> level >> rate >> need)) return std::string("usage: vip PID LEVEL RATE NEED");
  return pushVipData(pid, int(level), int(rate), int(need)) ? std::string() : std::string("nobody to send to");
}

}  // namespace ddzpeer
