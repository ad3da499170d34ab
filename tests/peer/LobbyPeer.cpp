/*
 * Plays the lobby server from accounts and room records held in memory. A correct ticket binds the
 * connection's id to the player's guid in loggedIn_; later requests find their account through
 * that binding, and pushes find their connections through it. Requests go to the installed
 * responders first and then down a chain of opcode tests, which change the account and return the
 * packets to send. Text commands build match and status notices and send them along the same push
 * path.
 */
#include "peer/LobbyPeer.h"

#include <sstream>

#include "peer/PeerPackets.h"
#include "peer/RewardLobby.h"
#include "peer/SafeBoxLobby.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace ddzpeer {

namespace {

Json room(int id, const std::string& name, int port, int64_t minMoney, int online, const std::string& ext, int baseBet) {
  return {{"server_id_", id},        {"game_id_", 10},
          {"server_name_", name},    {"server_addr_", "127.0.0.1"},
          {"server_port_", port},    {"min_money_", minMoney},
          {"online_player_num_", online}, {"ext_param_", ext},
          {"base_bet_", baseBet},    {"channel_id_", 0},
          {"server_key_", ""}};
}

Json item(int index, int64_t num, const std::string& name) {
  return {{"index_", index}, {"num_", num}, {"name_", name}, {"url_", ""}, {"game_id_", 0}, {"param_1_", 0}, {"param_2_", 0}};
}

}  // namespace

// Port zero selects PacketPeer's default constructor instead of being passed on as a number. The
// callbacks capture this object, so it must stay at one address while the peer can call them.
LobbyPeer::LobbyPeer(int port) : peer_(port ? std::make_unique<PacketPeer>(port) : std::make_unique<PacketPeer>()) {
  peer_->setConnectionResponder([this](PacketPeer::Connection& c, const Json& request) {
    log("<-", request);
    auto answers = answer(c, request);
    for (const auto& a : answers) log("->", a);
    return answers;
  });
  // The binding goes before onClose_ is told, so a handler that asks playerOn for this connection
  // already gets 0.
  peer_->setOnClose([this](PacketPeer::Connection& c) {
    loggedIn_.erase(c.id);
    if (onClose_) onClose_(c.id);
  });
  // server_id_ is the key by which pushServerStatus and matchNoticeOnRoom find a room. Match
  // notices look for 401, so a different id here would leave them on the fixed address in
  // matchNotice.
  rooms = Json::array({room(101, "新手场", 7301, 1000, 320, "level:1|tax:每局消耗100游戏币|max:100000", 100),
                       room(102, "初级场", 7302, 10000, 210, "level:2|tax:每局消耗300游戏币|max:1,000,000", 300),
                       room(201, "癞子场", 7303, 3000, 150, "laizi|level:1|tax:每局消耗200游戏币", 200),
                       room(301, "二人场", 7304, 2000, 90, "two|autochange|level:1|tax:每局消耗300游戏币|max_player_size:800", 300),
                       room(401, "比赛场", 7305, 0, 60, "match|level:1", 0)});
  miniGameRooms = Json::array({{{"game_id_", 106}, {"server_addr_", "127.0.0.1"}, {"server_port_", 7306},
                                {"min_money_", 1000}, {"base_bet_", 100}}});
  rewards_ = installRewardLobby(*this);
}

std::string LobbyPeer::defaultAccountsPath() { return std::string(DDZ_SOURCE_DIR) + "/res/settings/test_accounts.json"; }

// Builds the new list aside and swaps it in at the end, so a file that cannot be read leaves the
// present accounts alone. Entries whose pid does not convert to a number are skipped. A successful
// load invalidates pointers handed out by account.
bool LobbyPeer::loadAccounts(const std::string& path) {
  auto list = readAccounts(path);
  if (!list) return false;
  std::vector<Account> loaded;
  for (const auto& e : *list) {
    Account a;
    a.pid = getString(e, "pid");
    auto g = toInt64(field(e, "pid"));
    if (!g) continue;
    a.guid = *g;
    a.nickname = getString(e, "nickname");
    a.ticket = getString(e, "ticket");
    // Items 0 and 80 only mirror money and gift. The account fields are the real balances, and
    // userRecord and pushUserDataChange bring the mirrors up to date before sending.
    a.items = Json::array({item(0, a.money, "金币"), item(1, 5, "喇叭"), item(2, 3, "记牌器"), item(56, 20, "话费券"), item(57, 1, "补签卡"),
                          item(80, a.gift, "奖券")});
    a.mails = Json::array({{{"snd_ply_guid_", 1000}, {"time_", 1767139200}, {"message_", "欢迎来到斗地主！"}}});
    loaded.push_back(std::move(a));
  }
  accounts_ = std::move(loaded);
  return true;
}

// The pointer leads into accounts_, so it must not be kept across anything that replaces or grows
// that list. Null means no account has this guid.
LobbyPeer::Account* LobbyPeer::account(int64_t guid) {
  syncAccounts();
  for (auto& a : accounts_)
    if (a.guid == guid) return &a;
  return nullptr;
}

// Zero stands for a link that has not logged in, which callers use as a plain truth test.
int64_t LobbyPeer::playerOn(int connectionId) const {
  auto it = loggedIn_.find(connectionId);
  return it == loggedIn_.end() ? 0 : it->second;
}

Json LobbyPeer::lastRequest(const std::string& opcode) const { return lastOf(requests(), opcode); }

size_t LobbyPeer::requestCount(const std::string& opcode) const { return countOf(requests(), opcode); }

void LobbyPeer::log(const std::string& dir, const Json& packet) {
  if (log_) log_(packetLogLine(dir, packet));
}

Json LobbyPeer::lobbyData(const Account& a) const {
  return {{"ply_guid_", a.guid}, {"nickname_", a.nickname}, {"sex_", a.sex},     {"money_", a.money},
          {"gift_", a.gift},     {"won_", 12},              {"lost_", 8},         {"score_", 0},
          {"money_rank_", 0},    {"won_rank_", 0},          {"param_1_", 0},      {"param_2_", a.level}};
}

// Builds the full answer to a successful login. It adjusts a copy of the items, so the stored ones
// stay as they were.
Json LobbyPeer::userRecord(const Account& a) const {
  // The coin and voucher items say what the record says.
  Json items = a.items;
  for (auto& i : items) {
    if (getInt(i, "index_") == 0) i["num_"] = a.money;
    if (getInt(i, "index_") == 80) i["num_"] = a.gift;
  }
  return with("pt_lc_verity_ticket_ack",
              {{"ret_", 0},
               {"ply_lobby_data_", lobbyData(a)},
               {"ply_status_", {{"ply_status_", a.plyStatus}, {"game_id_", a.gameId}, {"game_server_id_", a.gameServerId}}},
               {"ply_items_", items},
               {"ply_login_award2_",
                {{"today_", 1}, {"login_award_", Json::array({{{"login_days_", 1}, {"money_", 500}}, {{"login_days_", 2}, {"money_", 800}}})}}},
               {"ply_vip_", a.vip}});
}

// Returns the packets for the asking connection, in sending order; an empty list means silence.
// Only packets for other links are sent from inside, as with the trumpet.
std::vector<Json> LobbyPeer::answer(PacketPeer::Connection& c, const Json& r) {
  syncAccounts();
  const std::string op = getString(r, "opcode");
  if (op == "pt_cl_verify_ticket_req") {
    Account* a = account(getInt64(r, "ply_guid_"));
    // An account without a ticket can never log in; otherwise an empty ticket in the request would
    // match it.
    if (!a || a->ticket.empty() || getString(r, "ply_ticket_") != a->ticket) {
      // A failed login also ends an earlier login on the same link, which then gets no answers
      // until a correct ticket arrives.
      loggedIn_.erase(c.id);
      return {with("pt_lc_verity_ticket_ack", {{"ret_", -1}})};
    }
    // Nothing stops several connections from being bound to one guid. sendToPlayer then reaches
    // each of them.
    loggedIn_[c.id] = a->guid;
    std::vector<Json> out = {userRecord(*a), with("pt_lc_item_config_not", {{"item_list_", {0, 1, 2, 5, 57, 58, 80}}}),
                             with("pt_lc_server_data_not", {{"server_datas_", rooms}})};
    if (!wildCardRooms2.empty()) out.push_back(with("pt_lc_server_data_not2", {{"server_datas_", wildCardRooms2}}));
    return out;
  }
  Account* a = account(playerOn(c.id));
  if (!a) {
    // Everything but the login needs a logged-in link.
    return {};
  }
  // A responder that returns nothing passes the request on. One that returns an empty list has
  // handled it, and the client hears no answer. Being asked first, responders can replace the
  // built-in answers below.
  for (const auto& serve : responders_)
    if (auto answers = serve(*a, r)) return *answers;
  if (op == "pt_cl_reload_user_data_req")
    return {with("pt_lc_reload_user_data_ack", {{"money_", a->money}, {"gift_", a->gift}, {"level_", a->level}})};
  if (op == "pt_cl_server_data_req") return {with("pt_lc_server_data_not", {{"server_datas_", rooms}})};
  // The `mentry` command sets this result.
  if (op == "pt_cl_match_require_status_req") return {with("pt_lc_match_require_status_ack", {{"ret_", matchEntry}})};
  if (op == "pt_cl_get_match_sign_count_req")
    return {with("pt_lc_get_match_sign_count_ack", {{"match_id_", getInt64(r, "match_id_")}, {"count_", matchSignCount}})};
  if (op == "pt_cl_get_server_status_req") return {with("pt_lc_get_server_status_ack", {{"ret_", 0}, {"server_status_", rooms}})};
  if (op == "pt_cl_get_ply_status_req") {
    Json players = Json::array();
    // Each guid asked for gets a row, with zeros for an unknown player, so the answer matches the
    // request in length and order.
    for (const auto& g : field(r, "players_")) {
      Account* p = account(asInt64(g));
      players.push_back({{"ply_guid_", asInt64(g)},
                         {"ply_status_", p ? p->plyStatus : 0},
                         {"game_id_", p ? p->gameId : 0},
                         {"game_server_id_", p ? p->gameServerId : 0}});
    }
    return {with("pt_lc_get_ply_status_ack", {{"players_", players}})};
  }
  if (op == "pt_cl_get_unread_msg_req") return {with("pt_lc_send_friend_msg_not", {{"content_", a->mails}})};
  if (op == "pt_cl_get_relief_times_req") return {with("pt_lc_get_relief_times_ack", {{"times_", a->reliefTimes}})};
  if (op == "pt_cl_get_relief_req") {
    // Checked before anything changes, so a silent relief costs no turn and pays no coins.
    if (a->reliefSilent) return {};
    // -2: none left today; -1: not yet (the player still holds 1000 coins or more).
    if (a->reliefTimes <= 0) return {with("pt_lc_get_relief_ack", {{"ret_", -2}})};
    // The turns are tested before the coins, so a rich player with none left gets -2. With 600
    // coins and two turns, the first request leaves 2600 coins and one turn, and an immediate
    // second one gets -1.
    if (a->money >= 1000) return {with("pt_lc_get_relief_ack", {{"ret_", -1}})};
    --a->reliefTimes;
    a->money += 2000;
    return {with("pt_lc_get_relief_ack", {{"ret_", 0}})};
  }
  if (op == "pt_cl_get_continuous_game_award_req") {
    a->money += 500;
    return {with("pt_lc_get_continuous_game_award_ack", {{"ret_", 0}, {"money_", a->money}})};
  }
  if (op == "pt_cl_get_miniGame_req") return {with("pt_lc_get_miniGame_ack", {{"server_datas_", miniGameRooms}})};
  if (op == "pt_cl_get_win_round_score_req")
    return {with("pt_lc_get_win_round_score_ack", {{"ret_", 0}, {"ply_guid_", getInt64(r, "ply_guid_")}, {"score_", 120},
                                                   {"num_", 2}, {"max_score_", 300}, {"max_num_", 5}})};
  if (op == "pt_cl_trumpet_req") {
    // Points into the account's own items, so the deduction below lasts beyond this request.
    Json* horns = nullptr;
    for (auto& i : a->items)
      if (getInt(i, "index_") == 1) horns = &i;
    // -2: no trumpet left (the client offers the shop).
    if (!horns || getInt64(*horns, "num_") <= 0) return {with("pt_lc_trumpet_ack", {{"ret_", -2}, {"num_", 0}})};
    (*horns)["num_"] = getInt64(*horns, "num_") - 1;
    const Json notice = with("pt_lc_trumpet_not", {{"message_", getString(r, "message_")}, {"ply_guid_", a->guid},
                                                   {"game_id_", getInt(r, "game_id_")}, {"ply_nickname_", a->nickname}});
    // The sender is left out here because its copy follows the acknowledgement in the returned
    // list; including it would show the message twice. Links without a login get nothing.
    for (auto* other : peer_->openConnectionList())
      if (other != &c && playerOn(other->id)) peer_->sendPacketTo(*other, notice);
    return {with("pt_lc_trumpet_ack", {{"ret_", 0}, {"num_", getInt64(*horns, "num_")}}), notice};
  }
  // Opcodes that the safe box does not answer fall through to the tests below.
  if (auto safe = answerSafeBox(*a, r, safeForced, safeSilent)) return *safe;
  if (op == "pt_cl_get_rank_list_req")
    return {with("pt_lc_get_rank_list_ack", {{"ret_", 0}, {"type_", getInt(r, "type_")}, {"items_", Json::array()}})};
  if (op == "pt_cl_get_player_level_req") return {with("pt_lc_get_player_level_ack", {{"ret_", 0}, {"level_", a->level}})};
  if (op == "pt_cl_get_zzyk_status_req" || op == "pt_cl_get_zzyk_award_req") return monthCardAnswer(*a, op);
  if (op == "pt_cl_get_ply_current_rank_req") return {with("pt_lc_get_ply_current_rank_ack", {{"ret_", 0}, {"rank_", 1}})};
  if (op == "pt_cl_get_user_good_card_req") return {with("pt_lc_get_user_good_card_ack", {{"ret", -1}, {"num_", 0}})};
  return {};
}

// Sends to every open link bound to this guid and returns true when at least one send succeeded.
bool LobbyPeer::sendToPlayer(int64_t guid, const Json& packet) {
  bool sent = false;
  for (auto* c : peer_->openConnectionList()) {
    if (playerOn(c->id) != guid) continue;
    log("->", packet);
    // The send stands left of the `||` so that it still runs after an earlier success; the other
    // way round, a second link would be skipped.
    sent = peer_->sendPacketTo(*c, packet) || sent;
  }
  return sent;
}

bool LobbyPeer::push(int64_t guid, const Json& packet) { return sendToPlayer(guid, packet); }

// The message must go out first, because sendToPlayer finds the links through the bindings erased
// below. The connections stay open, but their requests go unanswered until they log in again.
bool LobbyPeer::kick(int64_t guid) {
  const bool sent = serverMessage(guid, 1, "您的帐号已在其他地方登录");
  for (auto* c : peer_->openConnectionList()) {
    if (playerOn(c->id) != guid) continue;
    loggedIn_.erase(c->id);
  }
  return sent;
}

bool LobbyPeer::serverMessage(int64_t guid, int type, const std::string& text) {
  return sendToPlayer(guid, with("pt_bc_message_not", {{"type_", type}, {"message_", text}}));
}

// Reaches every logged-in link, the sender's own included, and takes no trumpet item from anyone,
// unlike the client's request.
bool LobbyPeer::pushHorn(const std::string& text, int64_t senderGuid, const std::string& nickname, int gameId) {
  const Json notice = with("pt_lc_trumpet_not",
                           {{"message_", text}, {"ply_guid_", senderGuid}, {"game_id_", gameId}, {"ply_nickname_", nickname}});
  bool sent = false;
  for (auto* c : peer_->openConnectionList()) {
    if (!playerOn(c->id)) continue;
    log("->", notice);
    sent = peer_->sendPacketTo(*c, notice) || sent;
  }
  return sent;
}

// Works on a copy and sets the opcode itself, so matchNotice can return the bare fields.
bool LobbyPeer::pushMatchNotice(int64_t guid, const Json& notice) {
  Json n = notice;
  n["opcode"] = "pt_lc_match_perpare_notf";
  return sendToPlayer(guid, n);
}

// The order id is derived from the match id, so match 7 gets order 701. The commands below use the
// same formula, which keeps their notices on the same order.
Json LobbyPeer::matchNotice(int64_t matchId, int matchType, int roundIndex, int totalRounds) {
  return {{"match_id_", matchId},
          {"match_order_id_", matchId * 100 + 1},
          {"match_type_", matchType},
          {"current_score_", 1000},
          {"round_index_", roundIndex},
          {"totoal_round_", totalRounds},
          {"data_",
           {{"server_id_", 401}, {"game_id_", 10}, {"server_name_", "比赛场"}, {"server_addr_", "127.0.0.1"},
            {"server_port_", 7305}, {"min_money_", 0}, {"base_bet_", 0}}}};
}

// Counts given here are written into `rooms` and therefore also show in later room lists. Rooms
// missing from `online` keep their count but are still listed, and ids that match no room are
// ignored.
bool LobbyPeer::pushServerStatus(int64_t guid, const std::map<int, int>& online) {
  Json list = Json::array();
  for (auto& r : rooms) {
    auto it = online.find(getInt(r, "server_id_"));
    if (it != online.end()) r["online_player_num_"] = it->second;
    list.push_back({{"server_id_", r["server_id_"]}, {"online_num_", r["online_player_num_"]}});
  }
  return sendToPlayer(guid, with("pt_lc_server_status_not", {{"server_status_", list}}));
}

// Refreshes the mirrored coin and voucher items in the account itself, then sends the record.
// False means an unknown account or no link that took the packet; in the latter case the refreshed
// items remain.
bool LobbyPeer::pushUserDataChange(int64_t guid) {
  syncAccounts();
  Account* a = account(guid);
  if (!a) return false;
  for (auto& i : a->items) {
    if (getInt(i, "index_") == 0) i["num_"] = a->money;
    if (getInt(i, "index_") == 80) i["num_"] = a->gift;
  }
  return sendToPlayer(guid, with("pt_lc_send_user_data_change_not",
                                 {{"ply_lobby_data_", lobbyData(*a)}, {"ply_items_", a->items}, {"ply_vip_", a->vip}}));
}

bool LobbyPeer::pushGameFinished(int64_t guid, const std::string& text) {
  return sendToPlayer(guid, with("pt_lc_user_data_broadcast_msg_not", {{"ply_guid_", guid}, {"message_", text}}));
}

// ---- Commands of the match and status notices ------------------------------------------

const char* LobbyPeer::commandHelp() {
  return "  mnotice PID MATCH [TYPE [ROUND [ROUNDS]]]  a match-prepare notice on the match room\n"
         "  mresult PID MATCH RANK [AWARD]  the match result\n"
         "  mstatus PID SCORE RANK LEFT     the match status (tables still playing)\n"
         "  mround PID MATCH ROUND SCORE RANK  a round of the match ended\n"
         "  mavoid PID MATCH ROUND          the player sits out a round\n"
         "  mout PID RESULT PERROUND RANK   the player is out (RESULT 0 lost, 1 won)\n"
         "  mlost PID MATCH RANK            the player lost the match\n"
         "  munfinished PID MATCH [TYPE [STARTTYPE]]  an unfinished match on login\n"
         "  mentry 0|1                      the answer to the match status request\n"
         "  status PID [SERVER=COUNT ...]   a server-status notice (counts changed as given)\n";
}

// Starts from the fixed notice and overlays the current record of room 401, so a changed address
// or port reaches the client. Without such a room the fixed values remain.
Json LobbyPeer::matchNoticeOnRoom(int64_t matchId, int matchType, int roundIndex, int totalRounds) const {
  Json n = matchNotice(matchId, matchType, roundIndex, totalRounds);
  for (const auto& r : rooms) {
    if (getInt(r, "server_id_") != 401) continue;
    for (const char* key : {"server_id_", "game_id_", "server_name_", "server_addr_", "server_port_", "min_money_", "base_bet_"})
      if (r.contains(key)) n["data_"][key] = r[key];
  }
  return n;
}

// Runs one line of text. An empty string means success, other text is the complaint to show, and
// no value means the command is not known here, so the caller can try it elsewhere.
std::optional<std::string> LobbyPeer::command(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  // The whole numbers after the command; false when fewer than `need` are there.
  std::vector<long long> n;
  // Reading stops at the first word that is not a number, and surplus numbers are ignored. It
  // consumes the stream, so commands that take text or pairs read their arguments themselves.
  auto numbers = [&](size_t need) {
    for (long long v; in >> v;) n.push_back(v);
    return n.size() >= need;
  };
  // Gives the default for an optional argument left off the line. Required ones are indexed
  // directly, which is valid only after `numbers` has confirmed the count.
  auto arg = [&](size_t i, long long def) { return i < n.size() ? n[i] : def; };
  auto sent = [](bool ok) { return ok ? std::string() : std::string("nobody to send to"); };
  const std::string usage = "usage: see help";
  if (cmd == "mnotice") {
    if (!numbers(2)) return usage;
    // With only a player and a match given, this is a type 1 notice for round 0 of 3.
    return sent(pushMatchNotice(n[0], matchNoticeOnRoom(n[1], int(arg(2, 1)), int(arg(3, 0)), int(arg(4, 3)))));
  }
  if (cmd == "mresult") {
    long long pid = 0, match = 0, rank = 0;
    if (!(in >> pid >> match >> rank)) return usage;
    std::string award;
    // The award is the rest of the line, so it may contain spaces. Extraction stops right after
    // the rank, which leaves one separating space to remove.
    std::getline(in, award);
    if (!award.empty() && award[0] == ' ') award.erase(0, 1);
    return sent(push(pid, with("pt_lc_match_result_notf", {{"match_id_", match}, {"match_order_id_", match * 100 + 1},
                                                           {"match_type_", 1}, {"rank_", rank}, {"award_", award}})));
  }
  if (cmd == "mstatus") {
    if (!numbers(4)) return usage;
    return sent(push(n[0], with("pt_lc_match_status_notf",
                                {{"current_score_", n[1]}, {"current_rank_", n[2]}, {"unfinished_number_", n[3]}})));
  }
  if (cmd == "mround") {
    if (!numbers(5)) return usage;
    return sent(push(n[0], with("pt_lc_match_round_end_notf", {{"match_id_", n[1]}, {"match_order_id_", n[1] * 100 + 1},
                                                               {"round_index_", n[2]}, {"current_score_", n[3]},
                                                               {"current_rank_", n[4]}})));
  }
  if (cmd == "mavoid") {
    if (!numbers(3)) return usage;
    return sent(push(n[0], with("pt_lc_match_round_avoid_notf",
                                {{"match_id_", n[1]}, {"match_order_id_", n[1] * 100 + 1}, {"round_index_", n[2]}})));
  }
  if (cmd == "mout") {
    if (!numbers(4)) return usage;
    return sent(push(n[0], with("pt_lc_player_lost_per_match_notf",
                                {{"fail_or_success_", n[1]}, {"is_per_round_", n[2]}, {"rank_", n[3]}})));
  }
  if (cmd == "mlost") {
    if (!numbers(3)) return usage;
    return sent(push(n[0], with("pt_lc_match_lost_notf",
                                {{"match_id_", n[1]}, {"match_order_id_", n[1] * 100 + 1}, {"rank_", n[2]}})));
  }
  if (cmd == "munfinished") {
    if (!numbers(2)) return usage;
    // Only the room part of a complete notice is wanted here, so the round arguments stay at their
    // defaults.
    Json info = {{"match_id_", n[1]}, {"match_order_id_", n[1] * 100 + 1}, {"match_type_", arg(2, 1)},
                 {"match_start_type_", arg(3, 1)}, {"data", matchNoticeOnRoom(n[1])["data_"]}};
    return sent(push(n[0], with("pt_lc_match_unfinished_notf", {{"match_info_", info}})));
  }
  // Changes the answer to later status requests and sends nothing now.
  if (cmd == "mentry") {
    if (!numbers(1)) return usage;
    matchEntry = int(n[0]);
    return std::string();
  }
  if (cmd == "status") {
    long long pid = 0;
    if (!(in >> pid)) return usage;
    std::map<int, int> online;
    // A pair such as `101=50` sets room 101 to 50 players. All pairs are parsed before
    // pushServerStatus runs, so one bad pair refuses the command with no count changed.
    for (std::string pair; in >> pair;) {
      const auto eq = pair.find('=');
      if (eq == std::string::npos) return usage;
      try {
        // std::stoi throws on text without a leading number and on values out of range; both end
        // in the usage text.
        online[std::stoi(pair.substr(0, eq))] = std::stoi(pair.substr(eq + 1));
      } catch (const std::exception&) {
        return usage;
      }
    }
    return sent(pushServerStatus(pid, online));
  }
  return std::nullopt;
}

}  // namespace ddzpeer
