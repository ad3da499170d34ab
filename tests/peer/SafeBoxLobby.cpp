/*
 * Answers the safe-box requests of one account by changing that account in place. answerSafeBox
 * maps the request name to its answer name, lets the silent and forced settings step in first, and
 * otherwise passes the fields to one helper per operation. Each helper checks everything before it
 * changes anything and returns the code that goes out as ret_. Store and remove move money between
 * the purse and the box and then log the move in the account's history.
 */
#include "peer/SafeBoxLobby.h"

#include <ctime>

#include "peer/PeerPackets.h"

namespace ddzpeer {

namespace {

// Amounts move in whole multiples of this: 20000 passes, 25000 is refused with -2.
constexpr int64_t kUnit = 10000;

bool digits(const std::string& s, size_t n) { return s.size() == n && s.find_first_not_of("0123456789") == std::string::npos; }

bool inGame(const LobbyPeer::Account& a) { return a.plyStatus == 2 || a.plyStatus == 3 || a.plyStatus == 5; }

// Call this after safeAmount has changed, since the entry records the sum that remains.
void note(LobbyPeer::Account& a, int type, int64_t amount) {
  a.safeHistory.push_back({{"op_time_", int64_t(std::time(nullptr))},
                           {"type_", type},
                           {"amount_", amount},
                           {"remaining_sum_", a.safeAmount}});
}

// The first failing check picks the code, so a seated player without VIP gets -4, not -3.
int store(LobbyPeer::Account& a, int64_t amount) {
  if (inGame(a)) return -4;
  if (getInt(a.vip, "level_") <= 0) return -3;
  if (amount <= 0 || amount % kUnit != 0 || amount > a.money) return -2;
  a.money -= amount;
  a.safeAmount += amount;
  note(a, 0, amount);
  return 0;
}

int remove(LobbyPeer::Account& a, int64_t amount, const std::string& password) {
  if (inGame(a)) return -1;
  // An account without a password can't take anything out, even when the request's password is
  // empty too.
  if (a.safePassword.empty() || password != a.safePassword) return -3;
  if (amount <= 0 || amount % kUnit != 0 || amount > a.safeAmount) return -2;
  a.safeAmount -= amount;
  a.money += amount;
  note(a, 1, amount);
  return 0;
}

int modify(LobbyPeer::Account& a, const std::string& oldPassword, const std::string& newPassword) {
  if (a.safePassword.empty() || !digits(newPassword, 6)) return -1;
  if (oldPassword != a.safePassword) return -2;
  a.safePassword = newPassword;
  return 0;
}

int setPassword(LobbyPeer::Account& a, const std::string& password, const std::string& mobile) {
  // The format is checked before the existing password, so a malformed request gets -2 even on a
  // box that has one.
  if (!digits(password, 6) || !digits(mobile, 11)) return -2;
  if (!a.safePassword.empty()) return -1;
  a.safePassword = password;
  a.safePhone = mobile;
  return 0;
}

}  // namespace

std::optional<std::vector<Json>> answerSafeBox(LobbyPeer::Account& a, const Json& r,
                                               const std::map<std::string, int>& forced,
                                               const std::set<std::string>& silent) {
  static const std::map<std::string, std::string> answers = {
      {"pt_cl_get_safe_data_req", "pt_lc_get_safe_data_ack"},
      {"pt_cl_store_safe_amount_req", "pt_lc_store_safe_amount_ack"},
      {"pt_cl_remove_safe_amount_req", "pt_lc_remove_safe_amount_ack"},
      {"pt_cl_modify_password_safe_req", "pt_lc_modify_password_safe_ack"},
      {"pt_cl_set_password_safe_req", "pt_lc_set_password_safe_ack"},
      {"pt_cl_get_safe_history_req", "pt_lc_get_safe_history_ack"}};
  const std::string op = getString(r, "opcode");
  auto it = answers.find(op);
  if (it == answers.end()) return std::nullopt;
  // An empty list means the request is ours but stays unanswered, while nullopt leaves it to
  // others. The box isn't touched.
  if (silent.count(op)) return std::vector<Json>{};
  const char* ack = it->second.c_str();
  // Answered before the forced codes are looked up, so forcing a code has no effect on this
  // request.
  if (op == "pt_cl_get_safe_data_req")
    return std::vector<Json>{with(ack, {{"amount_", a.safeAmount}, {"money_", a.money},
                                        {"isBindMobile_", a.safePhone.empty() ? 0 : 1}})};
  // A forced code replaces the operation: no money moves and no history entry is written.
  if (auto f = forced.find(op); f != forced.end()) {
    Json body = {{"ret_", f->second}};
    if (op == "pt_cl_get_safe_history_req") body["history_"] = Json::array();
    return std::vector<Json>{with(ack, body)};
  }
  int ret = 0;
  if (op == "pt_cl_store_safe_amount_req") ret = store(a, getInt64(r, "amount_"));
  else if (op == "pt_cl_remove_safe_amount_req") ret = remove(a, getInt64(r, "amount_"), getString(r, "password_"));
  else if (op == "pt_cl_modify_password_safe_req")
    ret = modify(a, getString(r, "old_password_"), getString(r, "new_password_"));
  else if (op == "pt_cl_set_password_safe_req") ret = setPassword(a, getString(r, "password_"), getString(r, "mobile_"));
  else return std::vector<Json>{with(ack, {{"ret_", 0}, {"history_", a.safeHistory}})};
  return std::vector<Json>{with(ack, {{"ret_", ret}})};
}

}  // namespace ddzpeer
