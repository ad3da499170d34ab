/*
 * Plays the server side of three-seat landlord tables, each with one real client and two seats
 * played by simple rules here. Requests enter through answer(), which handles login, seating and
 * rewards, then drives the hand from dealing through calling, robbing (wild tables) and playing to
 * the settlement. Server seats act at once inside the running call; the flow stops where the
 * client must answer and resumes on its packet or on the table's one timer. The table's phase,
 * turn and serial decide which answers count, so they must be set before the next question goes
 * out.
 */
#include "peer/GamePeer.h"

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

#include "moduleDdz/logics/PlayCard.h"
#include "peer/LobbyPeer.h"
#include "peer/PeerPackets.h"
#include "peer/TableTurns.h"
#include "peer/TwoPlayerPeer.h"

namespace ddzpeer {

const CCard kFaceDown{0, 0, 0};
// The score of a call: calling the landlord is a 3-point call.
constexpr int kCallScore = 3;

// Shows a hand's size without its cards: the client gets n blank entries for a seat that is not
// its own.
std::vector<CCard> faceDown(size_t n) { return std::vector<CCard>(n, kFaceDown); }

// The order is fixed, so the shuffle in startHand depends on the seed alone. startHand deals the
// first 51 cards and keeps the rest as the bottom.
std::vector<CCard> fullDeck() {
  std::vector<CCard> deck;
  for (int v = kValueThree; v <= kValueTwo; ++v)
    for (int c = 0; c < kNumSuits; ++c) deck.push_back({c, v, 0});
  deck.push_back({kColorSmallJoker, kValueJoker, 0});
  deck.push_back({kColorBigJoker, kValueJoker, 0});
  return deck;
}

// Takes the listed cards out of the hand (by value and colour); false and
// nothing taken when one is missing.
bool takeCards(std::vector<CCard>& hand, const std::vector<CCard>& cards) {
  // Each match is erased from the copy, so a card listed twice needs two copies in the hand. The
  // value given to a wild card is not compared, so a filled wild still matches its plain form.
  std::vector<CCard> rest = hand;
  for (const CCard& c : cards) {
    auto it = std::find_if(rest.begin(), rest.end(),
                           [&](const CCard& h) { return h.m_nValue == c.m_nValue && h.m_nColor == c.m_nColor; });
    if (it == rest.end()) return false;
    rest.erase(it);
  }
  hand = std::move(rest);
  return true;
}

// Classifies a play against the play to beat; empty `last` means a lead.
std::optional<CCardsType> judge(const std::vector<CCard>& hand, const std::vector<CCard>& cards, int wild,
                                const CCardsType& last, std::vector<CCard>* filled) {
  // Works on a fresh rules object loaded with the wild value and the hand, so judging changes
  // nothing at the table. CheckCards comes first, to refuse cards the hand does not hold.
  PlayCard rules;
  rules.SetBaoValue(wild);
  rules.m_cCards = hand;
  if (cards.empty() || !rules.CheckCards(cards)) return std::nullopt;
  // A lead may be any type, passed to CheckChoosing as 0. A follower is first tried as the type on
  // the table, and only if that fails as a bomb of any type.
  bool lead = last.m_nTypeNum == kTypeNone;
  if (!rules.CheckChoosing(lead ? 0 : last.m_nTypeNum)) {
    // A bomb may beat any other play.
    if (lead || !rules.CheckChoosing(0) || rules.m_cDiscardingType.m_nTypeBomb == kBombNone) return std::nullopt;
  }
  // Matching the type is not enough for a follower; the play must also beat the last one.
  if (!lead && !rules.CompareCards(last)) return std::nullopt;
  // Hands back the cards as the rules object chose them. onPlay takes these from the hand and
  // broadcasts them, not the cards as they were sent.
  if (filled) *filled = rules.m_choose_cCards;
  return rules.m_cDiscardingType;
}

Json typeJson(const CCardsType& t) {
  return {{"m_nTypeBomb", t.m_nTypeBomb}, {"m_nTypeNum", t.m_nTypeNum}, {"m_nTypeValue", t.m_nTypeValue}};
}

Json cardsJson(const std::vector<CCard>& cards) {
  Json out = Json::array();
  for (const CCard& c : cards)
    out.push_back({{"m_nColor", c.m_nColor}, {"m_nValue", c.m_nValue}, {"m_nCard_Baovalue", c.m_nCard_Baovalue}});
  return out;
}

// Anything but an array gives an empty list, which onPlay reads as a pass.
std::vector<CCard> cardsOf(const Json& list) {
  std::vector<CCard> out;
  if (!list.is_array()) return out;
  for (const auto& c : list) out.push_back({getInt(c, "m_nColor"), getInt(c, "m_nValue"), getInt(c, "m_nCard_Baovalue")});
  return out;
}

GamePeer::GamePeer(int port) : GamePeer(port, Options{}) {}

// A port of 0 leaves the choice to PacketPeer's default constructor. The same seed gives the same
// shuffles, first callers and wild values as long as the requests come in the same order.
GamePeer::GamePeer(int port, Options options)
    : peer_(port ? std::make_unique<PacketPeer>(port) : std::make_unique<PacketPeer>()),
      options_(options),
      rng_(options.seed) {
  // answer() sends its packets itself while it runs, and the list it returns here is empty on
  // every path.
  peer_->setConnectionResponder([this](PacketPeer::Connection& c, const Json& request) {
    log("<-", request);
    return answer(c, request);
  });
  peer_->setOnClose([this](PacketPeer::Connection& c) { onClosed(c); });
  if (options_.kind == kTwoPlayer) two_ = std::make_unique<TwoPlayerPeer>(*this);
}

// A closed link leaves its table (the hand waits for a reconnection) and its login.
void GamePeer::onClosed(PacketPeer::Connection& c) {
  // The pointer must go before the connection does: send() would otherwise write to a dead link.
  // With conn null it still records and logs the packets.
  for (auto& [guid, t] : tables_)
    if (t->conn == &c) t->conn = nullptr;
  if (two_) two_->onClosed(c);
  loggedIn_.erase(c.id);
}

// Points at the live balance, from the purse when one is set, else from the account. It may be
// null, so callers check before reading.
int64_t* GamePeer::coins(int64_t guid) {
  if (purse_) return purse_(guid);
  Account* a = account(guid);
  return a ? &a->money : nullptr;
}

void GamePeer::setHistoryLimit(size_t packets) {
  history_ = packets;
  peer_->setHistoryLimit(packets);
  // Lowering the limit trims the oldest packets at once; a limit of 0 empties the lists, and
  // keepSent then stores nothing more.
  for (auto& [guid, list] : sent_)
    while (list.size() > history_) list.pop_front();
}

void GamePeer::keepSent(int64_t guid, const Json& packet) {
  if (history_ == 0) return;
  auto& list = sent_[guid];
  // Room is made before the new packet goes in, so the list stays within the limit: with a limit
  // of 2, a and b followed by c leaves b and c.
  if (list.size() >= history_) list.pop_front();
  list.push_back(packet);
}

size_t GamePeer::keptPackets() const {
  size_t n = peer_->keptPackets();
  for (auto& [guid, list] : sent_) n += list.size();
  return n;
}

GamePeer::~GamePeer() {
  *alive_ = false;
  // The two-player part was built with a reference to this object, so it goes first, while the
  // tables and the link still exist.
  two_.reset();
  for (auto& [guid, t] : tables_)
    if (t->timer) platform::scheduler().cancel(t->timer);
}

bool GamePeer::loadAccounts(const std::string& path) {
  auto list = readAccounts(path);
  if (!list) return false;
  // Accounts are added to those already loaded, starting with 20000 coins. Entries without a
  // numeric pid are skipped. When a guid is listed twice, account() finds the earlier entry.
  for (const auto& e : *list) {
    auto g = toInt64(field(e, "pid"));
    if (!g) continue;
    accounts_.push_back({*g, getString(e, "nickname"), getString(e, "ticket"), 20000});
  }
  return true;
}

GamePeer::Account* GamePeer::account(int64_t guid) {
  for (auto& a : accounts_)
    if (a.guid == guid) return &a;
  return nullptr;
}

bool GamePeer::pump(int timeoutMs) { return peer_->pump(timeoutMs); }
bool GamePeer::pumpUntil(const std::function<bool()>& done, int timeoutMs) { return peer_->pumpUntil(done, timeoutMs); }

Json GamePeer::lastRequest(const std::string& opcode) const { return lastOf(requests(), opcode); }

size_t GamePeer::requestCount(const std::string& opcode) const { return countOf(requests(), opcode); }

std::vector<Json> GamePeer::sentTo(int64_t guid) const {
  auto it = sent_.find(guid);
  return it == sent_.end() ? std::vector<Json>{} : std::vector<Json>(it->second.begin(), it->second.end());
}

Json GamePeer::lastSent(int64_t guid, const std::string& opcode) const { return lastOf(sentTo(guid), opcode); }

size_t GamePeer::sentCount(int64_t guid, const std::string& opcode) const { return countOf(sentTo(guid), opcode); }

void GamePeer::log(const std::string& dir, const Json& packet) {
  if (log_) log_(packetLogLine(dir, packet));
}

const GamePeer::Table* GamePeer::tableOf(int64_t guid) const { return TableTurns::byGuid(tables_, guid); }
GamePeer::Table* GamePeer::tableOf(int64_t guid) { return TableTurns::byGuid(tables_, guid); }
GamePeer::Table* GamePeer::tableById(int id) { return TableTurns::byId(tables_, id); }

// For packets that belong to the table's own flow: they are kept and logged even while the client
// is away, so a hand can run on without a link.
void GamePeer::send(Table& t, const Json& packet) {
  keepSent(t.client, packet);
  log("->", packet);
  if (t.conn) peer_->sendPacketTo(*t.conn, packet);
}

bool GamePeer::push(int64_t guid, const Json& packet) {
  if (two_) return two_->push(guid, packet);
  Table* t = tableOf(guid);
  // Unlike send(), a push from outside fails when nobody is connected, and then nothing is
  // recorded.
  if (!t || !t->conn || t->conn->fd < 0) return false;
  send(*t, packet);
  return true;
}

bool GamePeer::chatFromSeat(int64_t guid, int chair, const std::string& message) {
  Table* t = tableOf(guid);
  if (!t || chair < 0 || chair > 2) return false;
  // Takes the sender's guid from plyData, so a server seat speaks under the same number the client
  // saw when it joined.
  return push(guid, with("pt_bc_chat_not", {{"ply_guid_", plyData(*t, chair)["ply_guid_"]}, {"message_", message}}));
}

bool GamePeer::propFromSeat(int64_t guid, int chair, int index, int amount) {
  Table* t = tableOf(guid);
  if (!t || chair < 0 || chair > 2) return false;
  return push(guid, with("pt_bc_send_prop_not",
                         {{"src_ply_guid_", plyData(*t, chair)["ply_guid_"]}, {"index_", index}, {"amount_", amount}}));
}

bool GamePeer::kick(int64_t guid) {
  // Only the notice is sent. The link, the login and the table stay as they are; use dropLink to
  // cut the connection as well.
  return push(guid, with("pt_bc_message_not", {{"type_", 1}, {"message_", "您的帐号已在其他地方登录"}}));
}

bool GamePeer::kickFromTable(int64_t guid, const std::string& byNickname) {
  if (two_) return two_->kickFromTable(guid, byNickname);
  Table* t = tableOf(guid);
  // The notice goes out first because push looks the table up. If it cannot be sent, the table
  // stays and the call reports false.
  if (!t || !push(guid, with("pt_bc_leave_table_ack", {{"ret_", -5}, {"ply_nickname_", byNickname}}))) return false;
  if (t->timer) platform::scheduler().cancel(t->timer);
  tables_.erase(guid);
  return true;
}

bool GamePeer::dropLink(int64_t guid) {
  if (two_) return two_->dropLink(guid);
  Table* t = tableOf(guid);
  if (!t || !t->conn || t->conn->fd < 0) return false;
  // An abortive close of that one connection; the table stays.
  peer_->close(*t->conn, true);
  // From here send() only records, until a rejoin sets the connection again in seatClient.
  t->conn = nullptr;
  return true;
}

// ---- Seats --------------------------------------------------------------------------------

Json GamePeer::plyData(const Table& t, int chair) const {
  const Seat& s = t.seats[chair];
  // A seat without an account gets a number made from table and chair, so it is the same each time
  // it is computed: table 7, chair 2 gives 900072.
  int64_t guid = s.guid ? s.guid : 900000 + t.id * 10 + chair;
  return {{"ply_guid_", guid},        {"nickname_", s.nickname}, {"money_", s.money},      {"gift_", 0},
          {"won_", 0},                {"lost_", 0},              {"param_2_", 1},          {"sex_", chair % 2},
          {"chair_id_", chair},       {"ready_", s.ready ? 1 : 0},
          {"ply_vip_", {{"level_", 0}, {"status_", 0}}}};
}

GamePeer::Table& GamePeer::seatClient(int64_t guid, PacketPeer::Connection& c) {
  // One table per player. A new entry starts null and is filled below; an existing one is reused
  // with its hand, so a rejoin in mid-hand changes nothing but the connection.
  auto& slot = tables_[guid];
  if (!slot) {
    slot = std::make_unique<Table>();
    slot->id = nextTableId_++;
    slot->client = guid;
    int me = options_.clientChair;
    for (int i = 0; i < 3; ++i) {
      Seat& s = slot->seats[i];
      if (i == me) {
        Account* a = account(guid);
        s.guid = guid;
        s.nickname = a ? a->nickname : "player";
        s.money = 20000;
      } else {
        // The names follow the client's chair: with the client in chair 0, chair 1 gets the first
        // name and chair 2 the second.
        s.nickname = i == (me + 1) % 3 ? "机器人甲" : "机器人乙";
        s.money = 50000;
        s.ready = true;
      }
    }
  }
  // Between hands the seat shows the account's one balance, whatever changed
  // it since (another room, the lobby).
  if (slot->phase == Phase::Waiting)
    if (const int64_t* held = coins(guid)) slot->seats[options_.clientChair].money = *held;
  // The table may have been without a link, or on an older one; packets go to the connection that
  // joined last.
  slot->conn = &c;
  return *slot;
}

// ---- Requests -------------------------------------------------------------------------------

std::vector<Json> GamePeer::answer(PacketPeer::Connection& c, const Json& request) {
  const std::string op = getString(request, "opcode");
  // For answers outside the table flow. It goes to the asking connection, and the packet is kept
  // under the guid that logged in there.
  auto reply = [&](Json p) {
    log("->", p);
    int64_t g = loggedIn_.count(c.id) ? loggedIn_[c.id] : 0;
    if (g) keepSent(g, p);
    peer_->sendPacketTo(c, p);
  };

  if (op == "pt_cb_login_req") {
    int64_t guid = asInt64(field(request, "ply_guid_"));
    Account* a = account(guid);
    // An unknown guid and a wrong ticket get the same answer, -3.
    int ret = a && a->ticket == getString(request, "ply_ticket_") ? 0 : -3;
    int gameId = 0, serverId = 0;
    // A prepared answer replaces the ticket check for one login and can name a running room; it is
    // cleared so that the next login is checked normally.
    if (loginAnswer_) {
      std::tie(ret, gameId, serverId) = *loginAnswer_;
      loginAnswer_.reset();
    }
    // Results 0, 1 and 2 count as logged in, and later requests on this connection are tied to the
    // guid. Any other result leaves the connection as it was.
    if (ret == 0 || ret == 1 || ret == 2) {
      loggedIn_[c.id] = guid;
      // The first login's time is kept, so a reconnect does not restart the countdown of the
      // online reward.
      if (!loginTime_.count(guid)) loginTime_[guid] = platform::scheduler().now();
    }
    const int64_t* held = a ? coins(guid) : nullptr;
    Json base = {{"ply_guid_", guid}, {"nickname_", a ? a->nickname : ""}, {"money_", held ? *held : 0},
                 {"gift_", 0}, {"won_", 0}, {"lost_", 0}, {"param_2_", 1}, {"sex_", 1}, {"chair_id_", -1},
                 {"ready_", 0}, {"ply_vip_", {{"level_", 0}, {"status_", 0}}}};
    Json ack = with("pt_bc_login_ack", {{"ret_", ret}, {"ply_base_data_", base},
                                         {"ply_status_", {{"game_id_", gameId}, {"game_server_id_", serverId}}}});
    log("->", ack);
    // A refused login is sent and logged but not kept, so it does not show up among that player's
    // packets.
    if (ret == 0 || ret == 1 || ret == 2) keepSent(guid, ack);
    peer_->sendPacketTo(c, ack);
    return {};
  }

  auto who = loggedIn_.find(c.id);
  if (who == loggedIn_.end()) return {};  // nothing before a login
  int64_t guid = who->second;
  // A two-player room's table answers what is its own.
  if (two_ && two_->answer(c, guid, request)) return {};

  if (op == "pt_cb_player_join_match_req") {
    reply(with("pt_bc_player_join_match_ack", {{"ret_", 0}}));
    return {};
  }
  if (op == "pt_cb_join_table_req" || op == "pt_cb_change_table_req") {
    const int64_t* held = coins(guid);
    int64_t money = held ? *held : 0;
    // A prepared answer goes before the balance checks and is used once. Otherwise a balance under
    // minMoney gives -3 and one over maxMoney gives -10; a maxMoney of 0 means no upper limit.
    int ret = 0;
    if (joinAnswer_) {
      ret = *joinAnswer_;
      joinAnswer_.reset();
    } else if (money < options_.minMoney) {
      ret = -3;
    } else if (options_.maxMoney && money > options_.maxMoney) {
      ret = -10;
    }
    // A refusal carries an empty player list and leaves any table the player already has
    // untouched.
    if (ret != 0) {
      reply(with("pt_bc_join_table_ack", {{"ret_", ret}, {"table_attrs_", {{"players_", Json::array()}}}}));
      return {};
    }
    Table* running = tableOf(guid);
    // Changing tables drops the old one only between hands. During a hand the request acts like a
    // rejoin: seatClient returns the same table and the snapshot follows.
    if (op == "pt_cb_change_table_req" && running && running->phase == Phase::Waiting) {
      // The timer is cancelled before the table that holds its handle is erased.
      if (running->timer) platform::scheduler().cancel(running->timer);
      tables_.erase(guid);
      running = nullptr;
    }
    Table& t = seatClient(guid, c);
    Json players = Json::array();
    for (int i = 0; i < 3; ++i) players.push_back(plyData(t, i));
    send(t, with("pt_bc_join_table_ack", {{"ret_", 0}, {"table_attrs_", {{"players_", players}}}}));
    if (options_.kind == kMatch) send(t, with("pt_bc_cur_table_round_notf", {{"cur_table_round_", t.hands}, {"totoal_table_round_", 3}}));
    // The join answer comes first in both cases, since it names the players. A running hand is
    // then restored by a snapshot; a waiting table reports which server seats are ready.
    if (t.phase != Phase::Waiting) {
      sendSnapshot(t);
    } else {
      for (int i = 0; i < 3; ++i)
        if (t.seats[i].ready && !t.seats[i].guid) send(t, with("pt_bc_ready_not", {{"ply_guid_", plyData(t, i)["ply_guid_"]}}));
    }
    return {};
  }

  // Null for a player who has not joined yet; the reward answers below then count zero hands and
  // wins.
  Table* tp = tableOf(guid);
  // Rewards need no table.
  if (op == "pt_cb_get_online_award_items_req") {
    reply(with("pt_bc_get_online_award_items_ack",
               {{"ret_", 0}, {"items_", Json::array({{{"award_time_", 10}, {"money_award_", 500}}, {{"award_time_", 5}, {"money_award_", 200}}})}}));
    return {};
  }
  if (op == "pt_cb_get_online_award_req" || op == "pt_cb_get_online_time_ramain_req") {
    double played = platform::scheduler().now() - loginTime_[guid];
    // Whole seconds left of 300, not below zero: 120.7 seconds played become 120 and leave 180.
    int remain = std::max(0, 300 - int(played));
    if (op == "pt_cb_get_online_time_ramain_req") {
      reply(with("pt_bc_get_online_time_ramain_ack", {{"remain_", remain}, {"total_", 300}}));
    } else if (getInt(request, "type_") == 1) {
      reply(with("pt_bc_get_online_award_ack", {{"ret_", remain == 0 ? 0 : -1}, {"money_", 200}, {"remain_", remain}}));
    } else {
      reply(with("pt_bc_get_online_award_ack", {{"ret_", 1}, {"money_", 200}, {"remain_", remain}}));
    }
    return {};
  }
  if (op == "pt_cb_get_task_system_req") {
    auto step = [](int idx, int rounds, int coins) {
      return Json{{"task_type_", 1}, {"task_index_", idx}, {"award_round_", rounds}, {"award_name_", std::to_string(rounds) + "局"},
                  {"items_", Json::array({{{"index_", 0}, {"number_", coins}}})}};
    };
    reply(with("pt_bc_get_task_system_ack", {{"ret_", 0}, {"round_items_", Json::array({step(2, 5, 800), step(1, 1, 300)})}}));
    return {};
  }
  if (op == "pt_cb_get_task_award_req") {
    int hands = tp ? tp->hands : 0;
    // A player who has claimed nothing starts at 0 here. The claimed step belongs to the player,
    // while the hand count belongs to the table and starts again at a new one.
    int claimed = claimedStep_[guid];
    if (getInt(request, "type_") == 1) {
      // Steps are claimed in order, the first after 1 hand and the second after 5. With step 1
      // claimed and 4 hands played, want is 2 and need is 5: refused, and the reported index stays
      // 1.
      int want = claimed + 1;
      int need = want == 1 ? 1 : 5;
      bool ok = want <= 2 && hands >= need;
      if (ok) claimedStep_[guid] = want;
      reply(with("pt_bc_get_task_award_ack", {{"ret_", ok ? 0 : -1}, {"cur_val_", hands}, {"last_task_index_", ok ? want : claimed},
                                               {"luck_draw_times_", 3}, {"config_round_", 3}}));
    } else {
      reply(with("pt_bc_get_task_award_ack", {{"ret_", 1}, {"cur_val_", hands}, {"last_task_index_", claimed},
                                               {"luck_draw_times_", 3}, {"config_round_", 3}}));
    }
    return {};
  }
  if (op == "pt_cb_get_streak_task_req") {
    reply(with("pt_bc_get_streak_task_ack", {{"ret_", 0}, {"index_", 1}, {"name_", "三连胜"}, {"desc_", "连续赢三局"},
                                              {"speed_", tp ? tp->wins : 0}, {"amount_", 3}}));
    return {};
  }
  if (op == "pt_cb_get_daily_task_award_req") {
    // Wins are the current streak, which a lost hand sets back to zero, not a total.
    bool done = tp && tp->wins >= 3;
    reply(with("pt_bc_get_daily_task_award_ack", {{"ret_", done ? 0 : -2}, {"money_", done ? 1000 : 0}, {"gift_", 0},
                                                   {"prop_1_", 0}, {"prop_2_", 0}, {"prop_3_", 0}}));
    return {};
  }
  if (op == "pt_cb_get_luck_data_list_req") {
    Json items = Json::array();
    for (auto [idx, num] : {std::pair{0, 500}, {0, 2000}, {1, 2}, {2, 1}}) items.push_back({{"index_", idx}, {"number_", num}});
    reply(with("pt_bc_get_luck_data_list_ack", {{"items_", items}}));
    return {};
  }
  if (op == "pt_cb_get_luck_draw_req") {
    bool enough = tp && tp->hands >= 3;
    Json items = Json::array({{{"index_", 0}, {"number_", 500}}, {{"index_", 1}, {"number_", 2}}, {{"index_", 2}, {"number_", 1}}, {{"index_", 0}, {"number_", 2000}}});
    reply(with("pt_bc_get_luck_draw_ack", {{"ret_", enough ? 0 : -2}, {"items_", enough ? items : Json::array()}}));
    return {};
  }
  if (op == "pt_cb_get_luck_draw_record_req") {
    reply(with("pt_bc_get_luck_draw_record_ack", {{"ret_", 0}, {"index_", 0}, {"num_", 500}}));
    return {};
  }

  // Everything from here on acts on a table; without one the request gets no answer.
  if (!tp) return {};
  Table& t = *tp;
  int me = clientChair(t);
  if (op == "pt_cb_ready_req") {
    const int64_t* held = coins(guid);
    // An unknown balance is let through; only a known one below the minimum is refused.
    if (held && *held < options_.minMoney) {
      send(t, with("pt_bc_ready_ack", {{"ret_", -2}}));
      return {};
    }
    send(t, with("pt_bc_ready_ack", {{"ret_", 0}}));
    // A player back at a running hand (the ready after a rejoin) is in the
    // hand already: nobody is marked ready until it is settled.
    if (t.phase != Phase::Waiting) return {};
    send(t, with("pt_bc_ready_not", {{"ply_guid_", guid}}));
    t.seats[me].ready = true;
    // The hand starts on the client's ready alone, and the whole deal is sent before this request
    // returns.
    startHand(t);
  } else if (op == "pt_cg_send_card_ok_ack") {
    // The serial ties the confirmation to this deal. One that comes late, after the timer has
    // moved the table on or from an earlier hand, is ignored.
    if (t.phase == Phase::Dealing && getInt(request, "nSerialID") == t.serial) startCalling(t);
  } else if (op == "pt_cg_call_score_ack") {
    // Phase, turn and serial must all fit. A repeated call, or one that crossed the timeout on its
    // way, therefore cannot be counted for a later question.
    if (t.phase == Phase::Calling && t.turn == me && getInt(request, "nSerialID") == t.serial) onCall(t, me, getInt(request, "nScore"));
  } else if (op == "pt_cg_rob_lord_ack") {
    if (t.phase == Phase::Robbing && t.turn == me && getInt(request, "nSerialID") == t.serial) onRob(t, me, getInt(request, "cRob") == 1);
  } else if (op == "pt_cg_play_card_ack") {
    if (t.phase != Phase::Playing || t.turn != me || getInt(request, "nSerialID") != t.serial) return {};
    // A refused play: the same turn is asked again under a new serial.
    onPlay(t, me, cardsOf(field(request, "vecCards")));
    // After an accepted play the turn has moved on, so this runs the server seats; after a refused
    // one it is still the client's turn. A play that ended the hand asks nothing more.
    if (t.phase == Phase::Playing) askPlay(t);
  } else if (op == "pt_cg_auto_req") {
    t.seats[me].trustee = getInt(request, "cAuto") == 1;
    send(t, with("pt_gc_auto_not", {{"cChairID", me}, {"cAuto", t.seats[me].trustee ? 1 : 0}}));
    // Switching it on during the client's own turn replaces the running deadline with the short
    // one. Otherwise the setting takes effect when askPlay next reaches this seat.
    if (t.seats[me].trustee && t.phase == Phase::Playing && t.turn == me) armTimer(t, options_.trusteeSeconds);
  } else if (op == "pt_cg_card_count_req") {
    // The cards played by all three seats since the deal, in the order they fell.
    send(t, with("pt_gc_card_count_ack", {{"m_vecPutCard", cardsJson(t.played)}}));
  } else if (op == "pt_cb_chat_req") {
    send(t, with("pt_bc_chat_not", {{"ply_guid_", guid}, {"message_", getString(request, "message_")}}));
  } else if (op == "pt_cb_send_prop_req") {
    send(t, with("pt_bc_send_prop_not", {{"src_ply_guid_", guid}, {"index_", getInt(request, "index_")}, {"amount_", getInt(request, "amount_")}}));
  }
  return {};
}

// ---- The hand -------------------------------------------------------------------------------

void GamePeer::startHand(Table& t) {
  Deal deal;
  // Scripted deals are used up front to back, one per deal, redeals included. They draw nothing
  // from the random generator.
  if (!scripted_.empty()) {
    deal = std::move(scripted_.front());
    scripted_.erase(scripted_.begin());
  } else {
    std::vector<CCard> deck = fullDeck();
    std::shuffle(deck.begin(), deck.end(), rng_);
    // Cards go round the table one by one, 17 to each seat; the cards after the 51st form the
    // bottom.
    for (int i = 0; i < 51; ++i) deal.hands[i % 3].push_back(deck[size_t(i)]);
    deal.bottom.assign(deck.begin() + 51, deck.end());
    deal.firstCaller = int(rng_() % 3);
    deal.wildValue = options_.kind == kWild ? kValueThree + int(rng_() % 13) : 0;
  }
  // Takes the balance over just before play, because settle() caps a loss at what the seat holds.
  if (const int64_t* held = coins(t.client)) t.seats[clientChair(t)].money = *held;
  for (int i = 0; i < 3; ++i) {
    t.seats[i].hand = deal.hands[i];
    t.seats[i].lastPut.clear();
    t.seats[i].plays = 0;
    // Sorted without a wild value: it is not announced until showLord, which sorts the landlord's
    // hand again with it.
    sortHandOrder(t.seats[i].hand, 0);
  }
  t.bottom = deal.bottom;
  t.bottomShown = false;
  // Brings any scripted number into 0 to 2, negative ones too: -1 gives (-1 + 3) % 3 = 2, and 4
  // gives 1.
  t.firstCaller = ((deal.firstCaller % 3) + 3) % 3;
  // A scripted wild value counts only on a wild table; 0 stands for no wild card.
  t.wild = options_.kind == kWild ? deal.wildValue : 0;
  t.callScore = 0;
  t.caller = -1;
  t.calls = 0;
  t.lord = -1;
  t.robs = 0;
  t.robbed = false;
  // The redeal counter is left out of this reset on purpose: decideLord counts through it across
  // deals nobody called.
  t.multiple = 1;
  t.bombs = 0;
  t.lastType = CCardsType{};
  t.lastChair = -1;
  t.played.clear();
  t.phase = Phase::Dealing;
  // The serial grows over the table's whole life and is not reset per hand, so an answer to an
  // earlier hand cannot match.
  ++t.serial;
  if (onHand_) onHand_(t.client, true, false);
  send(t, with("pt_gc_game_start_not", {{"nGameMoney", options_.baseBet}, {"nCardNum", 17}, {"nLordPos", -1},
                                         {"cLordCard", {{"m_nColor", 0}, {"m_nValue", 0}, {"m_nCard_Baovalue", 0}}},
                                         {"nSerialID", t.serial}}));
  for (int i = 0; i < 3; ++i) sendHand(t, i);
  // The task of every hand: play a bomb.
  t.taskDone = false;
  send(t, with("pt_gc_task_not", {{"task_item_", {{"task_id_", 1}, {"task_desc_", "打出一个炸弹"}, {"task_mission_", "炸弹"},
                                                  {"task_money_type_", 0}, {"task_money_", 300}, {"task_rate_", 1}}}}));
  // A client that never says the deal is laid out is not waited for.
  armTimer(t, options_.turnSeconds);
}

void GamePeer::sendHand(Table& t, int chair) {
  // Only the client's own cards are sent open; the other seats are sent as blanks, so it learns
  // how many they hold.
  bool own = chair == clientChair(t);
  send(t, with("pt_gc_refresh_card_not",
               {{"cChairID", chair}, {"vecCards", cardsJson(own ? t.seats[chair].hand : faceDown(t.seats[chair].hand.size()))}}));
}

// Reached from the client's confirmation or, if that does not come, from the timeout of the
// dealing phase.
void GamePeer::startCalling(Table& t) {
  t.phase = Phase::Calling;
  t.turn = t.firstCaller;
  askCall(t);
}

void GamePeer::armTimer(Table& t, double seconds) {
  // A table has at most one timer, so a new deadline replaces the old one.
  if (t.timer) platform::scheduler().cancel(t.timer);
  std::weak_ptr<bool> alive = alive_;
  // The callback keeps the table's number, not its address: the table may be erased before the
  // timer fires, and onTimeout then finds nothing and returns.
  int id = t.id;
  t.timer = platform::scheduler().scheduleOnce(seconds, [this, alive, id] {
    if (alive.lock()) onTimeout(id);
  });
}

void GamePeer::sendTurnTimer(Table& t) {
  // The period is in milliseconds, so 15 seconds go out as 15000. It shows the normal turn time
  // even when a trustee turn has a shorter deadline.
  send(t, with("pt_gc_clienttimer_not", {{"chairId", t.turn}, {"sPeriod", int(options_.turnSeconds * 1000)}}));
}

// True means the client was asked and the flow must stop until its answer or the timeout. False
// means a server seat has the turn, no timer was set, and the caller must act for it now.
bool GamePeer::askTurn(Table& t, const char* opcode, Json fields, double seconds) {
  sendTurnTimer(t);
  if (t.turn != clientChair(t)) return false;
  // The new number goes into the question and stays at the table, which makes answers to earlier
  // questions stale.
  fields["nSerialID"] = ++t.serial;
  send(t, with(opcode, std::move(fields)));
  armTimer(t, seconds);
  return true;
}

void GamePeer::askCall(Table& t) {
  if (askTurn(t, "pt_gc_call_score_req", {{"nScore", t.callScore}}, options_.turnSeconds)) return;
  // A server-side player calls the landlord with two or more of the high
  // cards (twos and jokers), else passes. A call is worth the table's one
  // score, as the client's call button sends it.
  int high = 0;
  for (const CCard& c : t.seats[t.turn].hand) high += c.m_nValue >= kValueTwo;
  // onCall passes the turn on and comes back to askCall, so server seats call one after another
  // until the client is asked or the calling ends.
  onCall(t, t.turn, high >= 2 ? kCallScore : 0);
}

void GamePeer::onCall(Table& t, int chair, int score) {
  // A call must top the standing one; anything else counts as a pass. With 2 standing, another 2
  // becomes 0.
  if (score <= t.callScore || score > 3) score = 0;
  if (score > 0) {
    t.callScore = score;
    t.caller = chair;
  }
  // The operation code is the score plus one, with 1 for a pass: a 3-point call is sent as 4.
  send(t, with("pt_gc_common_not", {{"nOp", score > 0 ? score + 1 : 1}, {"cChairID", chair}}));
  ++t.calls;
  // Three points cannot be topped, so they end the calling early; otherwise it ends when all three
  // seats have spoken.
  if (t.callScore == 3 || t.calls == 3) {
    decideLord(t);
    return;
  }
  t.turn = (chair + 1) % 3;
  askCall(t);
}

void GamePeer::decideLord(Table& t) {
  // The caller is still -1 only if all three passed. The first and second such deals are dealt
  // again; the third makes redeals 3 and falls through to the forced call.
  if (t.caller < 0) {
    // Nobody called: deal again, and after three such deals the first caller takes it.
    if (++t.redeals < 3) {
      t.phase = Phase::Waiting;
      startHand(t);
      return;
    }
    t.caller = t.firstCaller;
    t.callScore = kCallScore;
  }
  t.redeals = 0;
  t.lord = t.caller;
  // The called score is the hand's first multiple; the table shows it.
  t.multiple = std::max(1, t.callScore);
  // A multiple of 1 is not announced; the table is told when it is higher.
  if (t.multiple > 1) send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
  if (options_.kind == kWild) {
    t.phase = Phase::Robbing;
    t.robs = 0;
    // Robbing starts with the seat after the caller and asks the two other seats once each.
    t.turn = (t.lord + 1) % 3;
    askRob(t);
    return;
  }
  showLord(t);
}

void GamePeer::askRob(Table& t) {
  if (askTurn(t, "pt_gc_rob_lord_req", {{"cDefaultLord", t.lord}}, options_.turnSeconds)) return;
  onRob(t, t.turn, false);  // server-side players never rob
}

void GamePeer::onRob(Table& t, int chair, bool rob) {
  send(t, with("pt_gc_common_not", {{"nOp", rob ? 8 : 7}, {"cChairID", chair}}));
  if (rob) {
    // The robber replaces the landlord at once, so the last one to rob keeps the role. After a
    // 3-point call, two robs take the multiple from 3 to 6 to 12.
    t.lord = chair;
    t.robbed = true;
    t.multiple *= 2;
    send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
  }
  // Both other seats have been asked after two answers, robbed or not.
  if (++t.robs >= 2) {
    showLord(t);
    return;
  }
  t.turn = (chair + 1) % 3;
  if (t.turn == t.lord) t.turn = (t.turn + 1) % 3;
  askRob(t);
}

void GamePeer::showLord(Table& t) {
  Seat& lord = t.seats[t.lord];
  // The bottom joins the hand before the hand is sent again and before the lead is asked, so the
  // landlord may play those cards at once.
  lord.hand.insert(lord.hand.end(), t.bottom.begin(), t.bottom.end());
  sortHandOrder(lord.hand, t.wild);
  // From here a snapshot shows the bottom open and names the wild value; before this it shows
  // blanks.
  t.bottomShown = true;
  send(t, with("pt_gc_lord_card_not", {{"vecCards", cardsJson(t.bottom)}, {"cLord", t.lord}}));
  if (t.wild) send(t, with("pt_gc_laizi_not", {{"card_value", t.wild}}));
  sendHand(t, t.lord);
  t.phase = Phase::Playing;
  t.turn = t.lord;
  // An empty last type and no last chair make the landlord's first turn a lead.
  t.lastType = CCardsType{};
  t.lastChair = -1;
  askPlay(t);
}

void GamePeer::askPlay(Table& t) {
  // Only the client's seat can be in trustee mode here; its flag is told to the client and
  // shortens the deadline.
  const bool trustee = t.turn == clientChair(t) && t.seats[t.turn].trustee;
  const double seconds = trustee ? options_.trusteeSeconds : options_.turnSeconds;
  if (askTurn(t, "pt_gc_play_card_req", {{"cAuto", trustee ? 1 : 0}}, seconds)) return;
  // Ends with the client's turn or the end of the hand. It calls askPlay again at the client's
  // turn, where askTurn returns true, so the two do not nest further.
  runServerSeats(t);
}

void GamePeer::runServerSeats(Table& t) {
  // Server-side players play at once, up to the client's turn or the settlement.
  while (t.phase == Phase::Playing && t.turn != clientChair(t)) {
    int chair = t.turn;
    // If the rules refuse the chosen play, the seat tries a pass, which onPlay accepts unless the
    // seat leads.
    if (!onPlay(t, chair, choosePlay(t, chair)) && !onPlay(t, chair, {})) {
      // No play the rules take and no pass allowed: the hand cannot go on.
      if (log_) log_("!! no legal play for chair " + std::to_string(chair) + "; the hand is abandoned");
      t.phase = Phase::Waiting;
      return;
    }
    // The timer notice for the next server seat. The client's own comes from askTurn, so sending
    // it here as well would double it.
    if (t.phase == Phase::Playing && t.turn != clientChair(t)) sendTurnTimer(t);
  }
  if (t.phase == Phase::Playing) askPlay(t);
}

std::vector<CCard> GamePeer::choosePlay(Table& t, int chair) {
  // A simple legal strategy: lead the smallest group, follow with the first
  // hint (never over a partner's play), else pass.
  bool lead = t.lastChair < 0 || t.lastChair == chair;
  // Neither this seat nor the last player is the landlord, so both are on the same side and the
  // play is left standing.
  if (!lead && t.lord != chair && t.lastChair != t.lord) return {};
  // Yields an empty list when no hint fits, which the caller plays as a pass.
  return hintedPlay(t.seats[chair].hand, t.wild, lead, t.lastType);
}

std::vector<CCard> hintedPlay(const std::vector<CCard>& hand, int wild, bool lead, const CCardsType& last) {
  PlayCard rules;
  rules.SetBaoValue(wild);
  rules.m_cCards = hand;
  // A lead asks the rules for groups to open with; a follower asks for groups that answer the last
  // play.
  if (lead) rules.TipsCom();
  else rules.Tips(last);
  for (const HintGroup& group : rules.m_vecTipsCards) {
    std::vector<CCard> pick;
    // Marks cards already taken, so that a hint with two equal values needs two different cards
    // from the hand.
    std::vector<bool> used(hand.size(), false);
    bool ok = true;
    for (const CCard& tpl : group) {
      bool found = false;
      for (size_t i = 0; i < hand.size(); ++i) {
        if (used[i] || hand[i].m_nValue != tpl.m_nValue) continue;
        // A negative colour in a hint accepts any suit.
        if (tpl.m_nColor >= 0 && hand[i].m_nColor != tpl.m_nColor) continue;
        used[i] = true;
        CCard c = hand[i];
        // A wild card takes the value the hint gives it; judge reads the group with that value.
        if (isWildCard(c, wild) && tpl.m_nCard_Baovalue > 0) c.m_nCard_Baovalue = tpl.m_nCard_Baovalue;
        pick.push_back(c);
        found = true;
        break;
      }
      if (!found) ok = false;
    }
    // Hints are tried in order and the first one that judge accepts is taken, by the same check
    // onPlay makes.
    if (ok && judge(hand, pick, wild, lead ? CCardsType{} : last)) return pick;
  }
  // A leader may not pass, so without a usable hint the last card of the hand is played alone.
  if (lead && !hand.empty()) return {hand.back()};
  return {};
}

// False means the play was refused and nothing at the table has changed, so the caller may try
// another play or ask again. True means the turn has moved on or the hand is settled.
bool GamePeer::onPlay(Table& t, int chair, std::vector<CCard> cards) {
  Seat& s = t.seats[chair];
  bool lead = t.lastChair < 0 || t.lastChair == chair;
  if (cards.empty()) {
    if (lead) return false;  // the leader must play
    s.lastPut.clear();
    send(t, with("pt_gc_play_card_not", {{"cChairID", chair}, {"cType", typeJson({})}, {"vecCards", Json::array()}}));
    send(t, with("pt_gc_common_not", {{"nOp", 9}, {"cChairID", chair}}));
  } else {
    std::vector<CCard> filled;
    auto type = judge(s.hand, cards, t.wild, lead ? CCardsType{} : t.lastType, &filled);
    if (!type) return false;
    // Takes the filled cards; matching goes by value and colour, so a value given to a wild card
    // does not get in the way.
    takeCards(s.hand, filled);
    s.lastPut = filled;
    ++s.plays;
    t.played.insert(t.played.end(), filled.begin(), filled.end());
    t.lastType = *type;
    t.lastChair = chair;
    send(t, with("pt_gc_play_card_not", {{"cChairID", chair}, {"cType", typeJson(*type)}, {"vecCards", cardsJson(filled)}}));
    // Each bomb doubles the multiple, and the table is told the new total, not the factor: 3
    // becomes 6, then 12.
    if (type->m_nTypeBomb != kBombNone) {
      ++t.bombs;
      t.multiple *= 2;
      send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
      // The hand's task is for the client alone and completes once, with its first bomb.
      if (chair == clientChair(t) && !t.taskDone) {
        t.taskDone = true;
        send(t, with("pt_gc_task_complete_not", {{"chair_id_", chair}, {"task_status_", 1}}));
      }
    }
    if (chair != clientChair(t)) sendHand(t, chair);
    // The hand ends before the turn moves, so lastChair names the winner for settle().
    if (s.hand.empty()) {
      settle(t);
      return true;
    }
  }
  t.turn = (chair + 1) % 3;
  // Chair 0 plays and 1 and 2 pass: the turn is back at lastChair 0, and the cleared type lets it
  // lead anything.
  if (t.turn == t.lastChair) t.lastType = CCardsType{};  // two passes: the last player leads
  return true;
}

void GamePeer::settle(Table& t) {
  if (t.timer) platform::scheduler().cancel(t.timer);
  // Cleared so that no later step tries to cancel a timer that is gone.
  t.timer = 0;
  int winner = t.lastChair;
  bool lordWon = winner == t.lord;
  int farmerPlays = 0;
  for (int i = 0; i < 3; ++i)
    if (i != t.lord) farmerPlays += t.seats[i].plays;
  // A spring is a landlord's win in which neither farmer got to play a card. The reverse is a
  // farmers' win in which the landlord played only once, the opening lead.
  bool spring = lordWon && farmerPlays == 0;
  bool reverseSpring = !lordWon && t.seats[t.lord].plays == 1;
  if (spring || reverseSpring) {
    // The spring doubles like a bomb, and the table is told so first.
    t.multiple *= 2;
    send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
  }
  // The stake is what the table shows: the base score times the multiple
  // (the called score, robs, bombs, springs).
  int64_t unit = options_.baseBet * t.multiple;
  Json results = Json::array();
  int64_t delta[3];
  for (int i = 0; i < 3; ++i) {
    bool isLord = i == t.lord;
    // The landlord plays against two, so that seat wins or loses two units and each farmer one.
    // With a base of 10 and a multiple of 6, that is 120 against 60 and 60.
    int64_t d = isLord ? 2 * unit : unit;
    delta[i] = (isLord == lordWon) ? d : -d;
  }
  // A loser pays no more than they hold; the winners share what was paid.
  for (int i = 0; i < 3; ++i)
    if (delta[i] < 0) delta[i] = -std::min(-delta[i], t.seats[i].money);
  // What the losers really pay after the cap, which can be less than the winners are owed.
  int64_t paid = 0;
  for (int i = 0; i < 3; ++i)
    if (delta[i] < 0) paid -= delta[i];
  int64_t owed = 0;
  for (int i = 0; i < 3; ++i)
    if (delta[i] > 0) owed += delta[i];
  // Each win shrinks by paid over owed, rounded down. Two farmers owed 100 each by a landlord
  // holding 101 get 100 * 101 / 200 = 50 apiece, and one coin stays unassigned.
  for (int i = 0; i < 3; ++i)
    if (delta[i] > 0 && owed > paid) delta[i] = delta[i] * paid / owed;
  for (int i = 0; i < 3; ++i) {
    t.seats[i].money += delta[i];
    results.push_back({{"nChairID", i}, {"nScore", delta[i]}, {"nJifen", 0}});
  }
  send(t, with("pt_gc_game_result_not1",
               {{"bType", lordWon ? 1 : 2}, {"cDouble", t.multiple}, {"cCallScore", t.callScore}, {"bShowCard", 0},
                {"nBombCount", t.bombs}, {"bSpring", spring ? 1 : 0}, {"bReverseSpring", reverseSpring ? 1 : 0},
                {"bRobLord", t.robbed ? 1 : 0}, {"vecUserResult1", results}}));
  int me = clientChair(t);
  TableTurns::sendBalances(*this, t, me, coins(t.client), onCoinsChanged_);
  // Counted before continueMatch, which compares this number with the length of the match.
  ++t.hands;
  // The client wins when its side won: as landlord with lordWon true, or as farmer with it false.
  bool clientWon = (me == t.lord) == lordWon;
  t.wins = clientWon ? t.wins + 1 : 0;
  if (clientWon) send(t, with("pt_bc_successive_victory_not", {{"count_", t.wins}}));
  ++settlements_;
  TableTurns::awaitReady(*this, t, me, options_.baseBet * 10);
  // The last argument tells the listener that the client had no link when the hand ended.
  if (onHand_) onHand_(t.client, false, t.conn == nullptr);
  if (options_.kind == kMatch) continueMatch(t);
}

// A match table deals its next game by itself: between the games of a
// round the client sends no ready. After the round's last game the table
// waits.
void GamePeer::continueMatch(Table& t) {
  // The hand just settled is already counted: with matchTables at 3, hands 1 and 2 are followed by
  // another deal and hand 3 by none.
  if (t.hands >= options_.matchTables) return;
  std::weak_ptr<bool> alive = alive_;
  const int id = t.id;
  if (t.timer) platform::scheduler().cancel(t.timer);
  t.timer = platform::scheduler().scheduleOnce(options_.matchPauseSeconds, [this, alive, id] {
    if (!alive.lock()) return;
    Table* next = tableById(id);
    // The table may have been dropped, or another hand started, during the pause; dealing again
    // would wipe out a running hand.
    if (!next || next->phase != Phase::Waiting) return;
    next->timer = 0;
    send(*next, with("pt_bc_cur_table_round_notf", {{"cur_table_round_", next->hands}, {"totoal_table_round_", options_.matchTables}}));
    startHand(*next);
  });
}

void GamePeer::onTimeout(int tableId) {
  Table* tp = tableById(tableId);
  if (!tp) return;
  Table& t = *tp;
  // This timer has fired, so its handle is cleared before the steps below set a new one.
  t.timer = 0;
  int me = clientChair(t);
  switch (t.phase) {
    case Phase::Dealing:
      startCalling(t);
      break;
    case Phase::Calling:
      // Silence counts as a pass, as it does for robbing below.
      if (t.turn == me) onCall(t, me, 0);
      break;
    case Phase::Robbing:
      if (t.turn == me) onRob(t, me, false);
      break;
    case Phase::Playing:
      TableTurns::playTimedOut(*this, t, me);
      break;
    case Phase::Waiting:
      break;
  }
}

void GamePeer::sendSnapshot(Table& t) {
  int me = clientChair(t);
  const Json data = TableTurns::snapshotSeats(t, me);
  // Before the landlord is known the bottom goes out as blanks of the same number, so a rejoin
  // reveals no more than the first view did.
  send(t, with("pt_gc_complete_data_not",
               {{"nGameMoney", options_.baseBet}, {"nDouble", t.multiple},
                {"vecLordCards", cardsJson(t.bottomShown ? t.bottom : faceDown(t.bottom.size()))},
                {"cLord", t.lord}, {"vecData", data}}));
  if (t.wild && t.bottomShown) send(t, with("pt_gc_laizi_not", {{"card_value", t.wild}}));
  // The turn that was running is asked again.
  if (t.turn == me) {
    // Asking again sends a new serial and starts a fresh deadline. During dealing nothing is asked
    // here; the running timer moves the table on to the calling.
    if (t.phase == Phase::Playing) askPlay(t);
    else if (t.phase == Phase::Calling) askCall(t);
    else if (t.phase == Phase::Robbing) askRob(t);
  }
}

const char* const kGameFinishedText = "您上局游戏已经结束，可以开始新的游戏了";

// While a hand runs the lobby names the room in the player's status, so that
// a client started again finds its way back; a hand settled after the player
// walked away (or lost the link) is announced on the lobby link, as the
// game-finished broadcast.
void linkHandsToLobby(GamePeer& game, LobbyPeer& lobby, const Json& room) {
  const int gameId = getInt(room, "game_id_"), serverId = getInt(room, "server_id_");
  // The lobby is held by reference and must outlive the game's use of this callback; the room's
  // numbers are copied, so the room itself need not stay.
  game.setOnHand([&lobby, gameId, serverId](int64_t guid, bool running, bool away) {
    LobbyPeer::Account* a = lobby.account(guid);
    if (!a) return;
    a->plyStatus = running ? 3 : 0;
    if (running) {
      // The room is set when a hand starts and left in place afterwards; the status going back to
      // 0 marks the hand as over.
      a->gameId = gameId;
      a->gameServerId = serverId;
    }
    // A player still on the link saw the settlement at the table, so the broadcast is only for one
    // who was away.
    if (!running && away) lobby.pushGameFinished(guid, kGameFinishedText);
  });
}

}  // namespace ddzpeer
