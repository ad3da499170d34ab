// A table of two seats played through the shared table layer: the session
// made with a two-seat description, against a scripted loopback game server
// whose rules are a stub (each seat in turn plays the lowest card of its
// hand; the hand ends when a hand is empty). The client side is a small
// stand-in controller on the session's bus that places every chair with the
// shared chair mapping. The same test body plays three seats too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleLobby/core/LobbyApp.h"
#include "moduleTable/TableDescription.h"
#include "moduleTable/logics/GameLogic.h"
#include "peer/PacketPeer.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "support/ClientTables.h"
#include "support/LogLines.h"
#include "support/RecordingGameHost.h"
#include "support/Ticks.h"

namespace {

constexpr const char* kStubPackage = "tableStub";
constexpr int64_t kFirstGuid = 5001;

Json cardRecord(int value) { return {{"m_nColor", 0}, {"m_nValue", value}, {"m_nCard_Baovalue", 0}}; }

// The stub rules on the server: hands by chair, the turn, the plays made.
struct StubRules {
  int seatCount = 0;
  SeatArray<std::vector<int>> hands{};
  int turn = 0;
  int winner = -1;

  // The seat whose turn it is plays its lowest card (or `card`, which must
  // be in its hand); false when the card is not there.
  bool play(int chair, int card) {
    auto& hand = hands[size_t(chair)];
    auto it = std::find(hand.begin(), hand.end(), card);
    if (chair != turn || it == hand.end()) return false;
    hand.erase(it);
    if (hand.empty()) winner = chair;
    else turn = nextSeat(turn, seatCount);
    return true;
  }
};

// The scripted game server of one client at a table of `seatCount` seats;
// the other chairs are the server's own, and they play at once.
class StubTableServer {
 public:
  StubTableServer(int seatCount, int clientChair, std::vector<std::vector<int>> hands, int firstChair)
      : clientChair_(clientChair) {
    rules_.seatCount = seatCount;
    for (size_t c = 0; c < hands.size(); ++c) rules_.hands[c] = hands[c];
    rules_.turn = firstChair;
    peer_.setResponder([this](const Json& request) { return answer(request); });
  }

  ddzpeer::PacketPeer& peer() { return peer_; }
  const StubRules& rules() const { return rules_; }
  int refusedPlays() const { return refused_; }

 private:
  Json plyData(int chair) const {
    return {{"ply_guid_", kFirstGuid + chair}, {"nickname_", "seat " + std::to_string(chair)}, {"money_", 1000},
            {"chair_id_", chair}, {"ready_", 1}};
  }

  std::vector<Json> answer(const Json& request) {
    const std::string op = getString(request, "opcode");
    std::vector<Json> out;
    if (op == "pt_cb_login_req") {
      out.push_back({{"opcode", "pt_bc_login_ack"}, {"ret_", 0}, {"ply_base_data_", plyData(clientChair_)}});
    } else if (op == "pt_cb_join_table_req") {
      Json players = Json::array();
      for (int c = 0; c < rules_.seatCount; ++c) players.push_back(plyData(c));
      out.push_back({{"opcode", "pt_bc_join_table_ack"}, {"ret_", 0}, {"table_attrs_", {{"players_", players}}}});
      // A chair this table does not have: the session must drop it.
      out.push_back({{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", rules_.seatCount}, {"vecCards", Json::array({cardRecord(9)})}});
      for (int c = 0; c < rules_.seatCount; ++c) {
        Json cards = Json::array();
        for (int v : rules_.hands[size_t(c)]) cards.push_back(cardRecord(v));
        out.push_back({{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", c}, {"vecCards", cards}});
      }
      runTurns(out);
    } else if (op == "pt_cg_play_card_ack") {
      const Json& cards = field(request, "vecCards");
      const int card = cards.is_array() && cards.size() == 1 ? getInt(cards[0], "m_nValue") : 0;
      if (rules_.turn != clientChair_ || !rules_.play(clientChair_, card)) {
        ++refused_;
        return out;
      }
      announcePlay(out, clientChair_, card);
      runTurns(out);
    }
    return out;
  }

  void announcePlay(std::vector<Json>& out, int chair, int card) {
    out.push_back({{"opcode", "pt_gc_play_card_not"}, {"cChairID", chair}, {"vecCards", Json::array({cardRecord(card)})}});
  }

  // Plays the server's chairs until the client's turn or the end of the hand.
  void runTurns(std::vector<Json>& out) {
    while (rules_.winner < 0) {
      const int chair = rules_.turn;
      out.push_back({{"opcode", "pt_gc_clienttimer_not"}, {"chairId", chair}, {"sPeriod", 15000}});
      if (chair == clientChair_) {
        out.push_back({{"opcode", "pt_gc_play_card_req"}, {"nSerialID", 1}, {"cAuto", 0}});
        return;
      }
      const int card = rules_.hands[size_t(chair)].front();
      rules_.play(chair, card);
      announcePlay(out, chair, card);
    }
    Json results = Json::array();
    for (int c = 0; c < rules_.seatCount; ++c)
      results.push_back({{"nChairID", c}, {"nScore", c == rules_.winner ? 100 : -100}, {"nJifen", 0}});
    out.push_back({{"opcode", "pt_gc_game_result_not1"}, {"bType", 1}, {"vecUserResult1", results}});
  }

  ddzpeer::PacketPeer peer_;
  StubRules rules_;
  int clientChair_;
  int refused_ = 0;
};

// The client's side of the stub game, as a table controller would play it:
// hands and plays by view seat, the local seat playing its lowest card.
struct StubTableClient : EventOwner {
  explicit StubTableClient(GameLogic& session) : session(session) {
    const int seats = session.table().seatCount;
    auto viewSeat = [this, seats](const Json& chair) {
      return viewSeatOfChair(asInt(chair, -1), localChair(), seats);
    };
    session.addLogicEvent(GameLogic::MSG_Socket_RefreshCard, [this, viewSeat](const LogicEvent& e) {
      const int seat = viewSeat(field(e.message, "cChairID"));
      if (seat < 0) return;
      hands[size_t(seat)].clear();
      for (const Json& c : field(e.message, "vecCards")) hands[size_t(seat)].push_back(getInt(c, "m_nValue"));
    }, *this);
    session.addLogicEvent(GameLogic::MSG_Socket_ClienttimerNot, [this, viewSeat](const LogicEvent& e) {
      turns.push_back(viewSeat(field(e.message, "chairId")));
    }, *this);
    session.addLogicEvent(GameLogic::MSG_Socket_PlayCard, [this](const LogicEvent&) {
      std::vector<int>& mine = hands[0];
      if (mine.empty()) return;
      const int lowest = *std::min_element(mine.begin(), mine.end());
      this->session.sendGameSocket({{"opcode", "pt_cg_play_card_ack"}, {"cTimeOut", 0},
                                    {"vecCards", Json::array({cardRecord(lowest)})}, {"nSerialID", 1}});
    }, *this);
    session.addLogicEvent(GameLogic::MSG_Socket_PlayCardNot, [this, viewSeat](const LogicEvent& e) {
      const int seat = viewSeat(field(e.message, "cChairID"));
      if (seat < 0) return;
      const int card = getInt(field(e.message, "vecCards")[0], "m_nValue");
      auto& hand = hands[size_t(seat)];
      if (auto it = std::find(hand.begin(), hand.end(), card); it != hand.end()) hand.erase(it);
      plays.push_back(seat);
    }, *this);
    session.addLogicEvent("MSG_SOCK_pt_gc_game_result_not1", [this, viewSeat](const LogicEvent& e) {
      for (const Json& r : field(e.message, "vecUserResult1"))
        if (getInt64(r, "nScore") > 0) winnerSeat = viewSeat(field(r, "nChairID"));
      ended = true;
    }, *this);
  }

  int localChair() const { return asInt(field(field(session.userData, "ply_base_data_"), "chair_id_"), -1); }

  GameLogic& session;
  SeatArray<std::vector<int>> hands{};
  std::vector<int> turns, plays;  // view seats, in order
  int winnerSeat = -1;
  bool ended = false;
};

struct TableCase {
  int seatCount, clientChair, firstChair;
  std::vector<std::vector<int>> hands;  // by chair
  // What the client sees, by view seat.
  std::vector<int> plays;
  int winnerSeat;
  std::vector<size_t> handsLeft;
};

const TableCase kTableCases[] = {
    // Chair 0 leads and goes out first; the client at chair 1 is view seat 0,
    // chair 0 its view seat 1.
    {2, 1, 0, {{3, 5, 7}, {4, 6, 8}}, {1, 0, 1, 0, 1}, 1, {1, 0}},
    // The client leads at chair 0 and goes out first.
    {2, 0, 0, {{3, 4}, {5, 6, 7}}, {0, 1, 0}, 0, {0, 2}},
    // The same code at three seats: the client at chair 2 plays after chair 1
    // (its view seat 2) and before chair 0 (its view seat 1).
    {3, 2, 1, {{3, 4}, {5, 8}, {6, 7}}, {2, 0, 1, 2}, 2, {1, 1, 0}},
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.seatCount << " seats, client at chair " << c.clientChair;
}

class SeatedTable : public ::testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    testutil::loadClientTables(tmp);
  }
  void TearDown() override {
    client.reset();
    session.reset();
    server.reset();
    testutil::resetClientState();
  }

  void play(const TableCase& c) {
    server = std::make_unique<StubTableServer>(c.seatCount, c.clientChair, c.hands, c.firstChair);
    host = std::make_shared<testutil::RecordingGameHost>();
    session = GameLogic::create(nullptr, host, TableDescription{kStubPackage, &ddzPacketPackage, c.seatCount});
    session->curSocketConfigList = {
        {"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", server->peer().portText()}}}};
    client = std::make_unique<StubTableClient>(*session);
    session->startGamesocket();
    ASSERT_TRUE(testutil::tickUntil([&] { return client->ended; }, 300, [&] {
      platform::scheduler().advance(0.1);
      server->peer().pump(1);
    }));
  }

  testutil::LogLines log;
  testutil::TempDir tmp;
  std::unique_ptr<StubTableServer> server;
  std::shared_ptr<testutil::RecordingGameHost> host;
  std::shared_ptr<GameLogic> session;
  std::unique_ptr<StubTableClient> client;
};

TEST_P(SeatedTable, SeatOrderChairMappingAndTheEndOfAHand) {
  const TableCase& c = GetParam();
  play(c);
  if (HasFatalFailure()) return;
  EXPECT_EQ(client->plays, c.plays);
  // Every turn clock came in turn order and named a seat of the table.
  ASSERT_EQ(client->turns.size(), c.plays.size());
  for (size_t i = 1; i < client->turns.size(); ++i)
    EXPECT_EQ(client->turns[i], (client->turns[i - 1] + 1) % c.seatCount) << "turn " << i;
  EXPECT_EQ(client->winnerSeat, c.winnerSeat);
  // The hands the client keeps match the server's, seat by chair.
  for (int seat = 0; seat < c.seatCount; ++seat) {
    const int chair = chairOfViewSeat(seat, c.clientChair, c.seatCount);
    EXPECT_EQ(client->hands[size_t(seat)], server->rules().hands[size_t(chair)]) << "view seat " << seat;
    EXPECT_EQ(client->hands[size_t(seat)].size(), c.handsLeft[size_t(seat)]) << "view seat " << seat;
  }
  // Nothing beyond the table's seats was filled: the extra chair was dropped.
  for (int seat = c.seatCount; seat < kMaxSeats; ++seat) EXPECT_TRUE(client->hands[size_t(seat)].empty());
  EXPECT_EQ(log.count("out of the table's range"), 1u) << "the chair past the last seat is logged once";
  EXPECT_EQ(server->refusedPlays(), 0);
  EXPECT_EQ(host->count("openTablePage"), 1u);
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreeSeats, SeatedTable, ::testing::ValuesIn(kTableCases),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           const TableCase& c = info.param;
                           return std::to_string(c.seatCount) + "SeatsClientAtChair" + std::to_string(c.clientChair);
                         });

}  // namespace
