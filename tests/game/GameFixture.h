#pragma once
// Shared set-up of the game-session tests: a fresh virtual clock, the lobby
// and game packet tables, a lobby logic logged in as a test account (its
// controller a recording fake), the local game server on a loopback port and
// a session whose host records every call. step() advances the clock by one
// poll of the socket and lets the server answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyFixture.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdz/logics/GameLogic.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "qapFW/logic/SceneState.h"
#include "support/RecordingGameHost.h"
#include "support/Ticks.h"

namespace gametest {

using FakePage = testutil::FakePage;
using RecordingHost = testutil::RecordingGameHost;

// Records the events of the given names raised on a bus, in order.
using Events = lobbytest::EventLog;

// Every event a table controller listens to.
inline std::vector<std::string> tableEventNames() {
  return {GameLogic::MSG_Socket_JoinTable,   GameLogic::MSG_Socket_LeaveTable,    GameLogic::MSG_Socket_TableReady,
          GameLogic::MSG_Socket_OtherJoinTable, GameLogic::MSG_Socket_RefreshCard, GameLogic::MSG_Socket_GameStart,
          GameLogic::MSG_Socket_CallScore,   GameLogic::MSG_Socket_robLord,       GameLogic::MSG_Socket_LordCard,
          GameLogic::MSG_Socket_PlayCard,    GameLogic::MSG_Socket_PlayCardNot,   GameLogic::MSG_Socket_BombNot,
          GameLogic::MSG_Socket_CommonNot,   GameLogic::MSG_Socket_ClienttimerNot, "MSG_SOCK_pt_gc_game_result_not1",
          "MSG_SOCK_pt_bc_update_ply_data_not", "MSG_SOCK_pt_gc_complete_data_not", "MSG_SOCK_pt_gc_laizi_not",
          "MSG_SOCK_pt_gc_auto_not", "RefreshTaskNum", "MSG_SOCK_pt_bc_get_task_award_ack",
          "MSG_SOCK_pt_bc_get_streak_task_ack", "MSG_SOCK_pt_bc_get_online_award_ack",
          "MSG_SOCK_pt_bc_get_online_time_ramain_ack", "MSG_SOCK_pt_bc_get_luck_draw_ack",
          "MSG_SOCK_pt_bc_cur_table_round_notf", "MSG_SOCK_pt_bc_ready_ack"};
}

inline CCard card(int value, int color) { return CCard{color, value, 0}; }

// The client's part of a deal as a table controller plays it: says each
// deal is laid out and calls 3 at every call request.
inline void ackDealsAndCallThree(GameLogic& session, EventOwner& owner) {
  session.addLogicEvent(GameLogic::MSG_Socket_GameStart, [&session](const LogicEvent& e) {
    session.sendGameSocket({{"opcode", "pt_cg_send_card_ok_ack"}, {"nSerialID", e.message["nSerialID"]}});
  }, owner);
  session.addLogicEvent(GameLogic::MSG_Socket_CallScore, [&session](const LogicEvent& e) {
    session.sendGameSocket({{"opcode", "pt_cg_call_score_ack"}, {"nScore", 3}, {"nSerialID", e.message["nSerialID"]}});
  }, owner);
}

// The lord's spring: a straight of 3..A nobody can beat (the farmers hold
// three of each of those values at most), then a bomb of twos, the rocket
// and a pair of aces.
struct SpringDeal {
  std::vector<CCard> straight, bomb, rocket, aces;
  ddzpeer::GamePeer::Deal deal;
  SpringDeal() {
    for (int v = kValueThree; v <= kValueAce; ++v) straight.push_back(card(v, 0));
    for (int c = 0; c < 4; ++c) bomb.push_back(card(kValueTwo, c));
    rocket = {card(kValueJoker, 0), card(kValueJoker, 1)};
    aces = {card(kValueAce, 1), card(kValueAce, 2)};
    std::vector<CCard> mine = straight;
    mine.insert(mine.end(), bomb.begin(), bomb.end());
    mine.push_back(rocket[0]);
    deal.hands[0] = mine;  // 17; the bottom brings the big joker and the aces
    deal.bottom = {rocket[1], aces[0], aces[1]};
    std::vector<CCard> rest;
    for (int v = kValueThree; v <= kValueKing; ++v)
      for (int c = 1; c < 4; ++c) rest.push_back(card(v, c));
    rest.push_back(card(kValueAce, 3));
    deal.hands[1].assign(rest.begin(), rest.begin() + 17);
    deal.hands[2].assign(rest.begin() + 17, rest.end());
    deal.firstCaller = 0;
  }
};

class GameTest : public lobbytest::ClientTest<ddzpeer::GamePeer, 300> {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    host = std::make_shared<RecordingHost>();
    ddzpeer::GamePeer::Options o;
    o.minMoney = 1000;
    makePeer(o);
    if (HasFatalFailure()) return;
    const auto& a = *peer->account(guid());
    lobby->user().replace({{"ply_guid_", std::to_string(a.guid)}, {"ply_nickname_", a.nickname}, {"ply_ticket_", a.ticket},
                       {"ply_lobby_data_", {{"money_", a.money}}}});
    session = GameLogic::create(lobby, host);
    session->curSocketConfigList = room();
  }
  void TearDown() override {
    session.reset();
    ClientTest::TearDown();
  }

  void makePeer(ddzpeer::GamePeer::Options o) {
    peer = std::make_unique<ddzpeer::GamePeer>(0, o);
    ASSERT_TRUE(peer->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
  }
  Json room(int kind = 0, int64_t maxMoney = 0) const {
    return {{"gameModule", "moduleDdz"}, {"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}}},
            {"isLaiZi", kind}, {"min_money_", 1000}, {"max_money_", maxMoney}, {"level", 1}, {"needMoney", 1000}};
  }
  int64_t guid() const { return 1000000000000001; }

  // Connects, logs in and waits for the seat.
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return session->playInTable == 1; }));
  }

  std::shared_ptr<RecordingHost> host;
  std::shared_ptr<GameLogic> session;
};

}  // namespace gametest
