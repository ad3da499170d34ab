/*
 * Runs two-player hands between one client and a server-side seat, with one table per client guid.
 * A table moves through waiting, dealing, calling, robbing, doubling and playing, and settle
 * brings it back to waiting. The ask methods send the client a numbered request and arm the
 * table's single timer, or decide for the server's seat, and both kinds of decision end in the
 * same on methods. onTimeout steps in when the client stays silent. Phase, turn and serial
 * together tell whether a client's answer still counts.
 */
#include "peer/TwoPlayerPeer.h"

#include <algorithm>
#include <set>

#include "moduleDdz/logics/PlayCard.h"
#include "peer/GamePeer.h"
#include "peer/PeerPackets.h"
#include "peer/TableTurns.h"

namespace ddzpeer {

// Gives the factor the bottom cards put on the stake. One joker with a pair still gives 2, two
// jokers or three of a value give 3, and three different values without a joker give 1.
int bottomBonus(const std::vector<CCard>& bottom) {
  int jokers = 0;
  std::map<int, int> values;
  for (const CCard& c : bottom) {
    if (c.m_nValue == kValueJoker) ++jokers;
    else ++values[c.m_nValue];
  }
  int most = 0;
  for (auto [v, n] : values) most = std::max(most, n);
  if (jokers == 2 || most >= 3) return 3;
  if (jokers == 1 || most == 2) return 2;
  return 1;
}

namespace {

// Cards of an ace or higher: what makes a player call, rob and double.
int highCards(const std::vector<CCard>& hand) {
  int n = 0;
  for (const CCard& c : hand) n += c.m_nValue >= kValueAce;
  return n;
}

bool holdsBomb(const std::vector<CCard>& hand) {
  std::map<int, int> values;
  for (const CCard& c : hand) ++values[c.m_nValue];
  // A pair of jokers counts as a bomb, and so do four cards of another value.
  for (auto [v, n] : values)
    if ((v == kValueJoker && n == 2) || (v != kValueJoker && n == 4)) return true;
  return false;
}

}  // namespace

// Seeded from the options, so the same seed and the same run of requests shuffle the same deals.
TwoPlayerPeer::TwoPlayerPeer(GamePeer& game) : game_(game), rng_(game.options_.seed) {}

TwoPlayerPeer::~TwoPlayerPeer() {
  *alive_ = false;
  // A timer callback holds a plain pointer to this peer, so pending ones are cancelled before the
  // tables go.
  for (auto& [guid, t] : tables_)
    if (t->timer) platform::scheduler().cancel(t->timer);
}

// Clamped to 0 or 1, since the chair indexes the seats and the other seat is worked out as 1 -
// chair.
int TwoPlayerPeer::me() const { return std::clamp(game_.options_.clientChair, 0, kSeats - 1); }

// The packet is kept and logged even while the client is away; only the transmission needs a
// connection.
void TwoPlayerPeer::send(Table& t, Json packet) {
  game_.keepSent(t.client, packet);
  game_.log("->", packet);
  if (t.conn) game_.peer_->sendPacketTo(*t.conn, packet);
}

// Only the link is forgotten. The hand runs on through its timer, and a later join finds the same
// table.
void TwoPlayerPeer::onClosed(PacketPeer::Connection& c) {
  for (auto& [guid, t] : tables_)
    if (t->conn == &c) t->conn = nullptr;
}

const TwoPlayerPeer::Table* TwoPlayerPeer::tableOf(int64_t guid) const { return TableTurns::byGuid(tables_, guid); }
TwoPlayerPeer::Table* TwoPlayerPeer::tableOf(int64_t guid) { return TableTurns::byGuid(tables_, guid); }
TwoPlayerPeer::Table* TwoPlayerPeer::tableById(int id) { return TableTurns::byId(tables_, id); }

bool TwoPlayerPeer::kickFromTable(int64_t guid, const std::string& byNickname) {
  Table* t = tableOf(guid);
  if (!t || !t->conn || t->conn->fd < 0) return false;
  // Sent before the erase, because send needs the table and its connection. t dangles after the
  // erase below.
  send(*t, with("pt_bc_leave_table_ack", {{"ret_", -5}, {"ply_nickname_", byNickname}}));
  if (t->timer) platform::scheduler().cancel(t->timer);
  tables_.erase(guid);
  return true;
}

bool TwoPlayerPeer::push(int64_t guid, const Json& packet) {
  Table* t = tableOf(guid);
  if (!t || !t->conn || t->conn->fd < 0) return false;
  send(*t, packet);
  return true;
}

// Unlike a kick, this keeps the table and its timer, so the client can come back to the running
// hand.
bool TwoPlayerPeer::dropLink(int64_t guid) {
  Table* t = tableOf(guid);
  if (!t || !t->conn || t->conn->fd < 0) return false;
  game_.peer_->close(*t->conn, true);
  t->conn = nullptr;
  return true;
}

Json TwoPlayerPeer::plyData(const Table& t, int chair) const {
  const Seat& s = t.seats[chair];
  // A server seat has guid 0 and gets a made-up one from table and chair: table 3, chair 1 gives
  // 910031. It stays the same for the table's life, so later notices name the same player.
  const int64_t guid = s.guid ? s.guid : 910000 + t.id * 10 + chair;
  return {{"ply_guid_", guid},  {"nickname_", s.nickname}, {"money_", s.money}, {"gift_", 0},
          {"won_", 0},          {"lost_", 0},              {"param_2_", 1},     {"sex_", chair % 2},
          {"chair_id_", chair}, {"ready_", s.ready && t.phase == Phase::Waiting ? 1 : 0}, {"ply_vip_", {{"level_", 0}, {"status_", 0}}}};
}

// Creates the table on the first join and reuses it afterwards, so a reconnecting client gets its
// seat, cards and phase back.
TwoPlayerPeer::Table& TwoPlayerPeer::seatClient(int64_t guid, PacketPeer::Connection& c) {
  auto& slot = tables_[guid];
  if (!slot) {
    slot = std::make_unique<Table>();
    slot->id = nextTableId_++;
    slot->client = guid;
    for (int i = 0; i < kSeats; ++i) {
      Seat& s = slot->seats[i];
      if (i == me()) {
        GamePeer::Account* a = game_.account(guid);
        s.guid = guid;
        s.nickname = a ? a->nickname : "player";
      } else {
        s.nickname = "机器人甲";
        s.money = 50000;
        s.ready = true;
      }
    }
  }
  // The balance is refreshed only between hands; during a hand the seat keeps the money it started
  // with.
  if (slot->phase == Phase::Waiting)
    if (const int64_t* held = game_.coins(guid)) slot->seats[me()].money = *held;
  // The newest connection takes over, and packets for this table go there from now on.
  slot->conn = &c;
  return *slot;
}

// ---- Requests -----------------------------------------------------------------------------

bool TwoPlayerPeer::answer(PacketPeer::Connection& c, int64_t guid, const Json& request) {
  static const std::set<std::string> own = {
      "pt_cb_join_table_req",   "pt_cb_change_table_req", "pt_cb_ready_req",      "pt_cg_send_card_ok_ack",
      "pt_cg_call_score_ack",   "pt_cg_rob_lord_ack",     "pt_cg_double_score_ack", "pt_cg_play_card_ack",
      "pt_cg_auto_req",         "pt_cg_card_count_req",   "pt_cb_chat_req",       "pt_cb_send_prop_req",
      "pt_cg_lord_card_lottery_info"};
  const std::string op = getString(request, "opcode");
  // False tells the caller that the request isn't handled here. True means it was taken, even if
  // nothing was sent back.
  if (!own.count(op)) return false;
  const GamePeer::Options& o = game_.options_;

  if (op == "pt_cb_join_table_req" || op == "pt_cb_change_table_req") {
    // An account without a coin record counts as 0 here and is refused when minMoney is above 0.
    const int64_t* held = game_.coins(guid);
    const int64_t money = held ? *held : 0;
    int ret = 0;
    // A preset answer is used for one join only and goes before the money limits. A preset 0
    // therefore admits a player the limits would refuse.
    if (game_.joinAnswer_) {
      ret = *game_.joinAnswer_;
      game_.joinAnswer_.reset();
    } else if (money < o.minMoney) {
      ret = -3;
    } else if (o.maxMoney && money > o.maxMoney) {
      ret = -10;
    }
    if (ret != 0) {
      // Sent straight over the connection, because a refused client may have no table for send to
      // use.
      Json ack = with("pt_bc_join_table_ack", {{"ret_", ret}, {"table_attrs_", {{"players_", Json::array()}}}});
      game_.log("->", ack);
      game_.keepSent(guid, ack);
      game_.peer_->sendPacketTo(c, ack);
      return true;
    }
    Table* running = tableOf(guid);
    // Only a waiting table is dropped, and seatClient then makes one with a new id. During a hand
    // the change request works like a rejoin and ends in a snapshot.
    if (op == "pt_cb_change_table_req" && running && running->phase == Phase::Waiting) {
      if (running->timer) platform::scheduler().cancel(running->timer);
      tables_.erase(guid);
    }
    Table& t = seatClient(guid, c);
    Json players = Json::array();
    for (int i = 0; i < kSeats; ++i) players.push_back(plyData(t, i));
    send(t, with("pt_bc_join_table_ack", {{"ret_", 0}, {"table_attrs_", {{"players_", players}}}}));
    if (t.phase != Phase::Waiting) {
      sendSnapshot(t);
    } else {
      for (int i = 0; i < kSeats; ++i)
        if (t.seats[i].ready && !t.seats[i].guid) send(t, with("pt_bc_ready_not", {{"ply_guid_", plyData(t, i)["ply_guid_"]}}));
    }
    return true;
  }

  Table* tp = tableOf(guid);
  // Without a table the request is swallowed, so no other handler sees it.
  if (!tp) return true;
  Table& t = *tp;
  const int m = me();
  // Each ask raises the table's serial and the answer must repeat it. An answer to turn 7 that
  // arrives after turn 8 was asked is ignored.
  const int serial = getInt(request, "nSerialID", -1);
  if (op == "pt_cb_ready_req") {
    if (t.phase != Phase::Waiting) {
      // A hand runs: there is nothing to be ready for.
      send(t, with("pt_bc_ready_ack", {{"ret_", -1}}));
      return true;
    }
    const int64_t* held = game_.coins(guid);
    // refuseReady_ refuses one ready request and is then cleared. The balance is checked again
    // because it may have dropped since the join.
    if (refuseReady_ || (held && *held < o.minMoney)) {
      refuseReady_ = false;
      send(t, with("pt_bc_ready_ack", {{"ret_", -2}}));
      return true;
    }
    send(t, with("pt_bc_ready_ack", {{"ret_", 0}}));
    send(t, with("pt_bc_ready_not", {{"ply_guid_", guid}}));
    // The acknowledgement goes out first, because startHand sends the deal at once.
    t.seats[m].ready = true;
    startHand(t);
  } else if (op == "pt_cg_send_card_ok_ack") {
    // The calls start on this or on the deal's time-out, whichever comes first. The phase check
    // drops a late acknowledgement.
    if (t.phase == Phase::Dealing && serial == t.serial) {
      t.phase = Phase::Calling;
      t.turn = t.firstCaller;
      askCall(t);
    }
  } else if (op == "pt_cg_call_score_ack") {
    if (t.phase == Phase::Calling && t.turn == m && serial == t.serial) onCall(t, m, getInt(request, "nScore") > 0);
  } else if (op == "pt_cg_rob_lord_ack") {
    if (t.phase == Phase::Robbing && t.turn == m && serial == t.serial) onRob(t, m, getInt(request, "cRob") == 1);
  } else if (op == "pt_cg_double_score_ack") {
    if (t.phase == Phase::Doubling && t.turn == m && serial == t.serial) onDouble(t, m, getInt(request, "nScore") == 2);
  } else if (op == "pt_cg_play_card_ack") {
    if (t.phase != Phase::Playing || t.turn != m || serial != t.serial) return true;
    // A refused play: the same turn is asked again under a new serial.
    onPlay(t, m, cardsOf(field(request, "vecCards")));
    // An accepted play passes the turn to the server's seat, which askPlay then plays. After a
    // settlement the phase is Waiting and nothing is asked.
    if (t.phase == Phase::Playing) askPlay(t);
  } else if (op == "pt_cg_auto_req") {
    t.seats[m].trustee = getInt(request, "cAuto") == 1;
    send(t, with("pt_gc_auto_not", {{"cChairID", m}, {"cAuto", t.seats[m].trustee ? 1 : 0}}));
    // Only a turn already running needs its timer shortened; later turns get the trustee time from
    // askTurn.
    if (t.seats[m].trustee && t.phase == Phase::Playing && t.turn == m) armTimer(t, o.trusteeSeconds);
  } else if (op == "pt_cg_card_count_req") {
    std::vector<CCard> played;
    send(t, with("pt_gc_card_count_ack", {{"m_vecPutCard", cardsJson(played)}}));
  } else if (op == "pt_cb_chat_req") {
    send(t, with("pt_bc_chat_not", {{"ply_guid_", guid}, {"message_", getString(request, "message_")}}));
  } else if (op == "pt_cb_send_prop_req") {
    send(t, with("pt_bc_send_prop_not",
                 {{"src_ply_guid_", guid}, {"index_", getInt(request, "index_")}, {"amount_", getInt(request, "amount_")}}));
  }
  // The lord-card lottery query is taken and not answered.
  return true;
}

// ---- The hand ---------------------------------------------------------------------------------

void TwoPlayerPeer::startHand(Table& t) {
  Deal deal;
  // Scripted deals are used up in order before any random one, and a redeal takes the next one
  // too.
  if (!scripted_.empty()) {
    deal = std::move(scripted_.front());
    scripted_.erase(scripted_.begin());
  } else {
    std::vector<CCard> deck = fullDeck();
    std::shuffle(deck.begin(), deck.end(), rng_);
    // Cards go out in turn: card 0 to chair 0, card 1 to chair 1, card 2 to chair 0. The next
    // three form the bottom, and the rest stay out of the hand.
    for (int i = 0; i < kSeats * kHandCards; ++i) deal.hands[i % kSeats].push_back(deck[size_t(i)]);
    deal.bottom.assign(deck.begin() + kSeats * kHandCards, deck.begin() + kSeats * kHandCards + 3);
    deal.shownChair = int(rng_() % kSeats);
    deal.shownIndex = int(rng_() % kHandCards);
  }
  // Read again for each deal, as the coins may have changed while the table waited.
  if (const int64_t* held = game_.coins(t.client)) t.seats[me()].money = *held;
  for (int i = 0; i < kSeats; ++i) {
    Seat& s = t.seats[i];
    s.hand = deal.hands[i];
    sortHandOrder(s.hand, 0);
    s.lastPut.clear();
    s.plays = 0;
    s.doubled = false;
  }
  t.bottom = deal.bottom;
  t.bottomShown = false;
  // The chair is clamped first, since the index limit depends on that chair's hand. The hand is
  // already sorted, so the index means a place in sorted order.
  t.shownChair = std::clamp(deal.shownChair, 0, kSeats - 1);
  t.shownIndex = std::clamp(deal.shownIndex, 0, int(t.seats[t.shownChair].hand.size()) - 1);
  t.firstCaller = t.shownChair;
  // The state of the last hand is cleared except redeals, which must survive because a redeal
  // comes through here as well.
  t.called = -1;
  t.calls = 0;
  t.lord = -1;
  t.let = 0;
  t.robs = 0;
  t.multiple = 1;
  t.bonus = 1;
  t.doublings = 0;
  t.bombs = 0;
  t.lastType = CCardsType{};
  t.lastChair = -1;
  t.phase = Phase::Dealing;
  // Raised before the start notice, whose serial the client's deal acknowledgement has to repeat.
  ++t.serial;
  send(t, with("pt_gc_game_start_not", {{"nGameMoney", game_.options_.baseBet}, {"nCardNum", kHandCards}, {"nLordPos", -1},
                                         {"cLordCard", {{"m_nColor", 0}, {"m_nValue", 0}, {"m_nCard_Baovalue", 0}}},
                                         {"nSerialID", t.serial}}));
  const CCard shown = t.seats[t.shownChair].hand[size_t(t.shownIndex)];
  send(t, with("pt_gc_two_show_card_not", {{"cChairID", t.shownChair}, {"nLordPos", t.shownIndex},
                                            {"cLordCard", cardsJson({shown})[0]}}));
  for (int i = 0; i < kSeats; ++i) sendHand(t, i);
  // If the client never acknowledges the deal, onTimeout starts the calls.
  armTimer(t, game_.options_.turnSeconds);
}

// The server's hand goes out face down, so the client learns how many cards it has but not which.
void TwoPlayerPeer::sendHand(Table& t, int chair) {
  const bool own = chair == me();
  send(t, with("pt_gc_refresh_card_not",
               {{"cChairID", chair}, {"vecCards", cardsJson(own ? t.seats[chair].hand : faceDown(t.seats[chair].hand.size()))}}));
}

void TwoPlayerPeer::armTimer(Table& t, double seconds) {
  // A table has one timer, so arming it for a new turn drops the old turn's time-out.
  if (t.timer) platform::scheduler().cancel(t.timer);
  // The callback holds the table's id and a weak pointer, because the table can be erased and the
  // peer destroyed before it fires. A dead pointer stops it here, and an unknown id stops it in
  // onTimeout.
  std::weak_ptr<bool> alive = alive_;
  const int id = t.id;
  t.timer = platform::scheduler().scheduleOnce(seconds, [this, alive, id] {
    if (alive.lock()) onTimeout(id);
  });
}

void TwoPlayerPeer::sendTurnTimer(Table& t) {
  send(t, with("pt_gc_clienttimer_not", {{"chairId", t.turn}, {"sPeriod", int(game_.options_.turnSeconds * 1000)}}));
}

// Returns true when the client was asked and the caller must wait. False means it is the server's
// turn and the caller decides right away; the client has still been sent the turn timer.
bool TwoPlayerPeer::askTurn(Table& t, const char* opcode, Json fields) {
  sendTurnTimer(t);
  if (t.turn != me()) return false;
  fields["nSerialID"] = ++t.serial;
  send(t, with(opcode, std::move(fields)));
  // The short trustee time applies to plays only; calls and robs get the full turn time.
  const bool trustee = t.phase == Phase::Playing && t.seats[t.turn].trustee;
  armTimer(t, trustee ? game_.options_.trusteeSeconds : game_.options_.turnSeconds);
  return true;
}

void TwoPlayerPeer::askCall(Table& t) {
  if (askTurn(t, "pt_gc_call_score_req", {{"nScore", 0}})) return;
  // The server's seat calls with three or more high cards.
  onCall(t, t.turn, highCards(t.seats[t.turn].hand) >= 3);
}

void TwoPlayerPeer::onCall(Table& t, int chair, bool call) {
  send(t, with("pt_gc_common_not", {{"nOp", call ? 4 : 1}, {"cChairID", chair}}));
  if (call) {
    t.called = chair;
    // The caller is the lord for now; each successful rob moves the title to the robber.
    t.lord = chair;
    // The call lets the other player one card; each rob one more.
    t.let = 1;
    send(t, with("pt_gc_two_let_card_not", {{"nLetNum", t.let}}));
    t.phase = Phase::Robbing;
    t.turn = 1 - chair;
    askRob(t);
    return;
  }
  // After the first refusal the other seat is asked; the second refusal ends the round.
  if (++t.calls < kSeats) {
    t.turn = 1 - chair;
    askCall(t);
    return;
  }
  // Nobody called: deal again; the third time the first caller takes it.
  if (++t.redeals < 3) {
    // The deal ends before the cards are dealt again.
    send(t, with("pt_gc_common_not", {{"nOp", 13}, {"cChairID", -1}}));
    t.phase = Phase::Waiting;
    startHand(t);
    return;
  }
  // Two rounds without a call were dealt again and this is the third. No call was made, so let is
  // still 0 and the farmer too must play every card.
  t.redeals = 0;
  t.lord = t.firstCaller;
  showLord(t);
}

void TwoPlayerPeer::askRob(Table& t) {
  if (askTurn(t, "pt_gc_rob_lord_req", {{"cDefaultLord", t.lord}})) return;
  // Robbing takes five high cards, more than the three for a call, since each rob doubles the
  // stake.
  onRob(t, t.turn, highCards(t.seats[t.turn].hand) >= 5);
}

void TwoPlayerPeer::onRob(Table& t, int chair, bool rob) {
  send(t, with("pt_gc_common_not", {{"nOp", rob ? 8 : 7}, {"cChairID", chair}}));
  if (!rob) {
    showLord(t);
    return;
  }
  // Robs alternate until one seat declines or let reaches kMaxLet. A call and two robs give let 3
  // and multiple 4, and the last robber is the lord.
  t.lord = chair;
  ++t.robs;
  ++t.let;
  t.multiple *= 2;
  send(t, with("pt_gc_two_let_card_not", {{"nLetNum", t.let}}));
  send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
  if (t.let >= kMaxLet) {
    showLord(t);
    return;
  }
  t.turn = 1 - chair;
  askRob(t);
}

void TwoPlayerPeer::showLord(Table& t) {
  t.redeals = 0;
  Seat& lord = t.seats[t.lord];
  // The bottom cards join the hand before sendHand, so the client sees the lord's full count or,
  // as lord, its own new cards.
  lord.hand.insert(lord.hand.end(), t.bottom.begin(), t.bottom.end());
  sortHandOrder(lord.hand, 0);
  // From here on a snapshot may show the bottom cards face up.
  t.bottomShown = true;
  send(t, with("pt_gc_two_lord_card_not", {{"vecCards", cardsJson(t.bottom)}, {"cLord", t.lord}, {"nLetNum", t.let}}));
  sendHand(t, t.lord);
  t.bonus = bottomBonus(t.bottom);
  // The bonus multiplies what the robs built up: after two robs, a pair in the bottom turns 4 into
  // 8.
  t.multiple *= t.bonus;
  send(t, with("pt_gc_extra_double_score_not", {{"nLordDouble", t.bonus}, {"nDouble", t.multiple}}));
  t.phase = Phase::Doubling;
  t.doublings = 0;
  t.turn = t.lord;  // the lord chooses first, then the farmer
  askDouble(t);
}

// Doesn't go through askTurn, because the server's choice may have to wait on the timer.
void TwoPlayerPeer::askDouble(Table& t) {
  sendTurnTimer(t);
  if (t.turn == me()) {
    send(t, with("pt_gc_double_score_req", {{"nSerialID", ++t.serial}}));
    armTimer(t, game_.options_.turnSeconds);
    return;
  }
  // After the client's choice the server-side player takes a moment, so the
  // client's badge stays on show before the round ends.
  if (t.doublings > 0) {
    // When this timer fires, onTimeout finds the server's turn in Doubling and calls serverDouble.
    // As lord the server chooses first and at once.
    armTimer(t, kThinkSeconds);
    return;
  }
  serverDouble(t);
}

void TwoPlayerPeer::serverDouble(Table& t) {
  const auto& hand = t.seats[t.turn].hand;
  // A preset choice wins over the hand; without one the seat doubles when it holds a bomb.
  onDouble(t, t.turn, serverDoubles ? *serverDoubles : holdsBomb(hand));
}

void TwoPlayerPeer::onDouble(Table& t, int chair, bool doubles) {
  t.seats[chair].doubled = doubles;
  // Each seat's choice counts for the whole table, so two doublings make the stake four times as
  // high.
  if (doubles) t.multiple *= 2;
  send(t, with("pt_gc_double_score_not", {{"nDouble", t.multiple}}));
  if (++t.doublings < kSeats) {
    t.turn = 1 - chair;
    askDouble(t);
    return;
  }
  send(t, with("pt_gc_common_not", {{"nOp", 20}, {"cChairID", -1}}));
  t.phase = Phase::Playing;
  t.turn = t.lord;
  t.lastType = CCardsType{};
  // With no last chair the lord counts as leading and has to play rather than pass.
  t.lastChair = -1;
  askPlay(t);
}

void TwoPlayerPeer::askPlay(Table& t) {
  const bool trustee = t.turn == me() && t.seats[t.turn].trustee;
  if (askTurn(t, "pt_gc_play_card_req", {{"cAuto", trustee ? 1 : 0}})) return;
  runServerSeat(t);
}

void TwoPlayerPeer::runServerSeat(Table& t) {
  while (t.phase == Phase::Playing && t.turn != me()) {
    const int chair = t.turn;
    // The empty play is a pass, tried when the chosen cards are refused. A leader can't pass, so
    // if both fail the hand stops without a settlement instead of looping forever.
    if (!onPlay(t, chair, choosePlay(t, chair)) && !onPlay(t, chair, {})) {
      if (game_.log_) game_.log_("!! no legal play for chair " + std::to_string(chair) + "; the hand is abandoned");
      t.phase = Phase::Waiting;
      return;
    }
  }
  // The loop ended on the client's turn here, so askPlay sends a request and doesn't come back
  // into this method.
  if (t.phase == Phase::Playing) askPlay(t);
}

std::vector<CCard> TwoPlayerPeer::choosePlay(Table& t, int chair) {
  // Lead the first lead hint, follow with the first hint that beats, else pass.
  const bool lead = t.lastChair < 0 || t.lastChair == chair;
  return hintedPlay(t.seats[chair].hand, 0, lead, t.lastType);
}

// Client, time-out and server plays all come through here. False means the play was refused:
// nothing was sent and the turn hasn't moved.
bool TwoPlayerPeer::onPlay(Table& t, int chair, std::vector<CCard> cards) {
  Seat& s = t.seats[chair];
  const bool lead = t.lastChair < 0 || t.lastChair == chair;
  if (cards.empty()) {
    if (lead) return false;  // the leader must play
    s.lastPut.clear();
    send(t, with("pt_gc_play_card_not", {{"cChairID", chair}, {"cType", typeJson({})}, {"vecCards", Json::array()}}));
    send(t, with("pt_gc_common_not", {{"nOp", 9}, {"cChairID", chair}}));
  } else {
    std::vector<CCard> filled;
    // A leader is judged against an empty type, so there is nothing to beat; otherwise the cards
    // must beat the last play. What judge puts in filled is what leaves the hand and is shown.
    auto type = judge(s.hand, cards, 0, lead ? CCardsType{} : t.lastType, &filled);
    if (!type) return false;
    takeCards(s.hand, filled);
    s.lastPut = filled;
    ++s.plays;
    t.lastType = *type;
    t.lastChair = chair;
    send(t, with("pt_gc_play_card_not", {{"cChairID", chair}, {"cType", typeJson(*type)}, {"vecCards", cardsJson(filled)}}));
    if (type->m_nTypeBomb != kBombNone) {
      // Counted before the check for an empty hand, so a bomb as the last play still doubles the
      // settlement.
      ++t.bombs;
      t.multiple *= 2;
      send(t, with("pt_gc_bomb_not", {{"nDouble", t.multiple}}));
    }
    // The client gets the server's new card count.
    if (chair != me()) sendHand(t, chair);
    // The lord wins with an empty hand, the farmer with no more than the let cards.
    const bool farmer = chair != t.lord;
    // With let 2, a farmer who goes from 4 cards to 2 has won, while the lord with 2 left plays
    // on.
    if (s.hand.empty() || (farmer && int(s.hand.size()) <= t.let)) {
      settle(t, chair);
      return true;
    }
  }
  t.turn = 1 - chair;
  // The turn equals lastChair only after a pass, since a play has just set lastChair to the other
  // seat.
  if (t.turn == t.lastChair) t.lastType = CCardsType{};  // a pass: the last player leads
  return true;
}

void TwoPlayerPeer::settle(Table& t, int winner) {
  if (t.timer) platform::scheduler().cancel(t.timer);
  // Cleared so that the next hand's armTimer doesn't cancel an old number.
  t.timer = 0;
  // The hand left on the server's side is shown to the client, face up.
  const int other = 1 - me();
  if (!t.seats[other].hand.empty())
    send(t, with("pt_gc_refresh_card_not", {{"cChairID", other}, {"vecCards", cardsJson(t.seats[other].hand)}}));
  const bool lordWon = winner == t.lord;
  // With a base bet of 100 and a multiple of 8, 800 is at stake.
  const int64_t unit = game_.options_.baseBet * t.multiple;
  int64_t delta[kSeats];
  for (int i = 0; i < kSeats; ++i) delta[i] = ((i == t.lord) == lordWon) ? unit : -unit;
  // A loser pays no more than they hold, and the winner gets what was paid.
  const int loser = lordWon ? 1 - t.lord : t.lord;
  // Replaces the even split above. If the loser holds 500 of those 800, the changes are -500 and
  // +500, so no balance goes below zero and no coins appear.
  delta[loser] = -std::min(unit, t.seats[loser].money);
  delta[1 - loser] = -delta[loser];
  Json results = Json::array();
  for (int i = 0; i < kSeats; ++i) {
    t.seats[i].money += delta[i];
    results.push_back({{"nChairID", i}, {"nScore", delta[i]}, {"nJifen", 0}});
  }
  send(t, with("pt_gc_game_result_not1",
               {{"bType", lordWon ? 1 : 2}, {"cDouble", t.multiple}, {"cCallScore", 3}, {"bShowCard", 0},
                {"nBombCount", t.bombs}, {"bSpring", 0}, {"bReverseSpring", 0}, {"bRobLord", t.robs > 0 ? 1 : 0},
                {"vecUserResult1", results}}));
  const int m = me();
  // Runs after the seats' money has changed and before awaitReady, which may top up the server's
  // seat. The client is thus told the balance the hand left.
  TableTurns::sendBalances(*this, t, m, game_.coins(t.client), game_.onCoinsChanged_);
  ++t.hands;
  ++settlements_;
  // With a base bet of 100, a server seat below 1000 goes back to 50000.
  TableTurns::awaitReady(*this, t, m, game_.options_.baseBet * 10);
}

void TwoPlayerPeer::onTimeout(int tableId) {
  Table* tp = tableById(tableId);
  // The table may have been erased by the time this runs, which is why it is looked up by id.
  if (!tp) return;
  Table& t = *tp;
  // This timer has fired, so its number is dropped before the steps below arm the next one.
  t.timer = 0;
  const int m = me();
  switch (t.phase) {
    case Phase::Dealing:
      t.phase = Phase::Calling;
      t.turn = t.firstCaller;
      askCall(t);
      break;
    case Phase::Calling:
      // Silence counts as no call, and in the same way as no rob or no doubling below.
      if (t.turn == m) onCall(t, m, false);
      break;
    case Phase::Robbing:
      if (t.turn == m) onRob(t, m, false);
      break;
    case Phase::Doubling:
      if (t.turn == m) onDouble(t, m, false);
      else serverDouble(t);
      break;
    case Phase::Playing:
      // Time-outs in play switch the client to trustee play, so its later turns use the shorter
      // time until it sends an auto request that ends it.
      TableTurns::playTimedOut(*this, t, m);
      break;
    case Phase::Waiting:
      break;
  }
}

// Brings a rejoining client up to date in the middle of a hand. The bottom cards stay face down
// until showLord has revealed them.
void TwoPlayerPeer::sendSnapshot(Table& t) {
  const int m = me();
  const Json data = TableTurns::snapshotSeats(t, m);
  send(t, with("pt_gc_two_complete_data_not",
               {{"nGameMoney", game_.options_.baseBet}, {"nDouble", t.multiple}, {"nLetNum", t.let},
                {"vecLordCards", cardsJson(t.bottomShown ? t.bottom : faceDown(t.bottom.size()))},
                {"cLord", t.lord}, {"vecData", data}}));
  // The client's turn that was running is asked again.
  if (t.turn != m) return;
  if (t.phase == Phase::Playing) askPlay(t);
  else if (t.phase == Phase::Calling) askCall(t);
  else if (t.phase == Phase::Robbing) askRob(t);
  else if (t.phase == Phase::Doubling) askDouble(t);
}

}  // namespace ddzpeer
