// Matches end to end with the local lobby server: announcement, prompt,
// start, result, status and re-entry.
#include "rooms/RoomsFixture.h"

namespace roomstest {
using lobbytest::EventLog;
namespace {

class MatchTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    login(0);
    ASSERT_TRUE(stepUntil([&] { return lobby->rooms().size() == 5; }));
  }
  void announce(const Json& notice) {
    const size_t before = app->count("unblockUI");
    ASSERT_TRUE(peer->pushMatchNotice(guid(0), notice));
    ASSERT_TRUE(stepUntil([&] { return app->count("unblockUI") > before; }));
  }
};

TEST_F(MatchTest, AnAnnouncementInTheLobbyStartsTheMatchOnce) {
  announce(ddzpeer::LobbyPeer::matchNotice(7, 2));
  EXPECT_EQ(app->last("confirmBox")->args[0], "您有一场10元话费赛即将开始，准备进入比赛界面。");
  ASSERT_EQ(lobby->matchData().size(), 1u);
  EXPECT_EQ(lobby->matchData()[0]["newMatch"], true);
  EXPECT_EQ(lobby->matchTotalRound(), 3);
  EXPECT_EQ(lobby->matchState().currentScore(), 1000);
  EXPECT_TRUE(games.sessions.empty());

  // Nobody presses: 2 s later the box closes and the match starts.
  platform::scheduler().advance(2.0);
  ASSERT_EQ(games.sessions.size(), 1u);
  EXPECT_EQ(app->count("closeConfirmBox"), 1u);
  const auto& s = *games.sessions[0];
  EXPECT_EQ(s.record["SocketConfig"], (Json{{"socketIp", "127.0.0.1"}, {"socketPort", 7305}}));
  EXPECT_EQ(s.record["isLaiZi"], 0);
  EXPECT_EQ(s.record["min_money_"], 1);
  EXPECT_EQ(s.match, (Json{{"isMatch", 1}, {"curMatchID", 7}, {"curMatchOrderID", 701}, {"curMatchScore", 1000},
                           {"curMatchRound", 0}, {"curMatchTRound", 3}}));
  EXPECT_EQ(lobby->state().currentState(), stateInRealGame);
  EXPECT_EQ(app->count("addLogDdefine"), 0u);  // matches are not counted as game types

  // The next announcement is at a table; a press within the 2 s elsewhere starts once.
  qap::modules().setRunning(nullptr, "");
  lobby->state().setCurrentState(stateInLobby);
  announce(ddzpeer::LobbyPeer::matchNotice(8));
  ASSERT_TRUE(app->lastConfirm);
  platform::scheduler().advance(1.0);
  app->lastConfirm();
  platform::scheduler().advance(3.0);
  EXPECT_EQ(games.sessions.size(), 2u);
}

TEST_F(MatchTest, ARepeatedAnnouncementReplacesThePendingOne) {
  lobby->state().setCurrentState(stateInSingleGame);  // the offline game runs: nothing is shown
  lobby->startRobotGame();
  lobby->state().setCurrentState(stateInSingleGame);
  announce(ddzpeer::LobbyPeer::matchNotice(7));
  Json moved = ddzpeer::LobbyPeer::matchNotice(7, 1, 1);
  announce(moved);
  ASSERT_EQ(lobby->matchData().size(), 1u);
  EXPECT_EQ(lobby->matchData()[0]["newMatch"], false);
  EXPECT_EQ(lobby->matchData()[0]["server_id_change"], 0);
  EXPECT_EQ(lobby->matchData()[0]["round_index_"], 1);
  moved["data_"]["server_id_"] = 402;
  announce(moved);
  EXPECT_EQ(lobby->matchData()[0]["server_id_change"], 1);
  EXPECT_EQ(app->count("confirmBox"), 0u);
  EXPECT_EQ(app->count("qapMessageBox"), 0u);

  // At an open-room table: told to come back; started on the server's yes.
  lobby->state().setCurrentState(stateInRealGame);
  announce(ddzpeer::LobbyPeer::matchNotice(9, 7));
  EXPECT_EQ(app->last("qapMessageBox")->args, (Json{"您有一场1千金币赛即将开始，返回大厅立即进入比赛！", "提示"}));
  EXPECT_TRUE(lobby->matchState().hasNewMatch());
  const size_t sessions = games.sessions.size();
  EventLog answers(*lobby, {"MSG_SOCK_pt_lc_match_require_status_ack"});
  lobby->pt_cl_match_require_status_req(lobby->matchState().newMatchInfo());
  ASSERT_TRUE(stepUntil([&] { return answers.count("MSG_SOCK_pt_lc_match_require_status_ack") == 1; }));
  EXPECT_EQ(peer->lastRequest("pt_cl_match_require_status_req")["match_order_id_"], 901);
  ASSERT_EQ(answers.last("MSG_SOCK_pt_lc_match_require_status_ack")->message["ret_"], 1);
  lobby->startMatchGames(lobby->matchState().newMatchInfo());
  ASSERT_EQ(games.sessions.size(), sessions + 1);
  EXPECT_EQ(games.sessions.back()->record["isLaiZi"], 2);
  // A start record without the match's numbers still starts a session.
  Json partial = games.sessions.back()->record;
  for (const char* k : {"match_id", "match_order_id", "current_score", "round_index", "totoal_round"}) partial.erase(k);
  lobby->realStartMatchGame(partial);
  ASSERT_EQ(games.sessions.size(), sessions + 2);

  // A match no longer pending cannot be started.
  lobby->startMatchGame("moduleDdz", 12345, 0);
  EXPECT_EQ(app->last("qapMessageBox")->args, (Json{"进入比赛错误，不存在本场比赛。", "温馨提示"}));
}

TEST_F(MatchTest, ResultsStatusAndLosses) {
  EventLog events(*lobby, {"MSG_Socket_pt_lc_match_result_notf_notf", "MSG_SOCK_pt_lc_match_status_notf",
                           "MSG_Socket_pt_lc_match_lost_notf", "MSG_Socket_pt_lc_match_round_end_notf"});
  lobby->state().setCurrentState(stateInSingleGame);
  announce(ddzpeer::LobbyPeer::matchNotice(7));
  announce(ddzpeer::LobbyPeer::matchNotice(8));
  // At a table: the result waits for the settlement panel.
  lobby->state().setCurrentState(stateInRealGame);
  const Json result = {{"opcode", "pt_lc_match_result_notf"}, {"match_id_", 7}, {"match_order_id_", 701},
                       {"match_type_", 1}, {"rank_", 2}};
  ASSERT_TRUE(peer->push(guid(0), result));
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_Socket_pt_lc_match_result_notf_notf") == 1; }));
  EXPECT_TRUE(lobby->matchState().resultWaiting());
  ASSERT_EQ(lobby->matchData().size(), 1u);
  EXPECT_EQ(lobby->matchData()[0]["match_id_"], 8);
  EXPECT_EQ(app->count("showBiSaiWinScene"), 0u);
  // In the lobby: the win page at once.
  lobby->state().setCurrentState(stateInLobby);
  Json other = result;
  other["match_id_"] = 8;
  ASSERT_TRUE(peer->push(guid(0), other));
  ASSERT_TRUE(stepUntil([&] { return app->count("showBiSaiWinScene") == 1; }));
  EXPECT_TRUE(lobby->matchData().empty());

  ASSERT_TRUE(peer->push(guid(0), {{"opcode", "pt_lc_match_status_notf"}, {"current_score_", 1500}, {"current_rank_", 4},
                                   {"unfinished_number_", 3}}));
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_SOCK_pt_lc_match_status_notf") == 1; }));
  EXPECT_EQ(lobby->matchState().record()["waitEnd"], 1);
  EXPECT_EQ(lobby->matchState().record()["unfinished_number_"], 3);

  struct Loss {
    int result, perRound, waitEnd;
  };
  for (const Loss& l : {Loss{0, 1, 2}, Loss{1, 0, 0}, Loss{1, 1, 1}}) {
    lobby->pt_lc_player_lost_per_match_notf_handler({{"fail_or_success_", l.result}, {"is_per_round_", l.perRound}, {"rank_", 9}});
    EXPECT_EQ(lobby->matchState().record()["waitEnd"], l.waitEnd);
    EXPECT_EQ(lobby->matchState().record()["end_rank_"], 9);
  }

  ASSERT_TRUE(peer->push(guid(0), {{"opcode", "pt_lc_match_lost_notf"}, {"match_id_", 8}, {"match_order_id_", 801}, {"rank_", 30}}));
  ASSERT_TRUE(peer->push(guid(0), {{"opcode", "pt_lc_match_round_end_notf"}, {"match_id_", 8}, {"match_order_id_", 801}, {"round_index_", 1}}));
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_Socket_pt_lc_match_round_end_notf") == 1; }));
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_match_lost_notf"), 1u);
  EXPECT_EQ(lobby->matchLost()["rank_"], 30);

  // An unfinished match opens the loss page with its description.
  Json info = {{"match_id_", 5}, {"match_order_id_", 501}, {"match_type_", 3}, {"match_start_type_", 2}};
  lobby->pt_lc_match_unfinished_notf_handler({{"match_info_", info}});
  EXPECT_EQ(app->last("showBiSaiFailScene")->args, (Json{{"noti", 1}, {"typ", 0}, {"match_id_", 5}, {"match_type_", 3},
                                                         {"match_order_id_", 501}, {"matchsystype", 2}}));

  lobby->pt_cl_get_match_sign_count_req(8);
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount("pt_cl_get_match_sign_count_req") == 1; }));
}

TEST_F(MatchTest, ReEntryUsesThePendingNoticeOfThatServer) {
  lobby->state().setCurrentState(stateInSingleGame);
  announce(ddzpeer::LobbyPeer::matchNotice(7, 1, 2));
  lobby->state().setCurrentState(stateInLobby);
  lobby->reEnterMatchGame(10, 401);
  ASSERT_EQ(games.sessions.size(), 1u);
  const Json& rec = games.sessions[0]->record;
  EXPECT_EQ(rec["isErrjoin"], 1);
  EXPECT_EQ(rec["server_name"], "比赛场");
  EXPECT_EQ(games.sessions[0]->match["curMatchID"], 7);
  EXPECT_EQ(games.sessions[0]->match["curMatchRound"], 2);

  // No such room: the lobby link stays up and the player is told, not logged out.
  auto link = lobby->lobbyLink();
  lobby->reEnterMatchGame(10, 999);
  EXPECT_EQ(lobby->lobbyLink(), link);
  EXPECT_TRUE(lobby->userHasLogined());
  EXPECT_EQ(app->count("reqLogin"), 0u);
  EXPECT_EQ(app->count("goBackToMain"), 1u);
  EXPECT_EQ(app->last("qapMessageBox")->args, (Json{"进入比赛错误，不存在本场比赛。", "温馨提示"}));
}

// The local server's command lines (what a player types into ddz-peer) drive
// every match notice and the status notice, each reaching the lobby's handler.
TEST_F(MatchTest, CommandLinesSendTheMatchAndStatusNotices) {
  const std::string pid = std::to_string(guid(0));
  auto run = [&](const std::string& line) {
    auto answer = peer->command(line);
    ASSERT_TRUE(answer) << line;
    EXPECT_EQ(*answer, "") << line;
  };
  lobby->state().setCurrentState(stateInSingleGame);  // nothing is shown while the offline game runs
  peer->rooms[4]["server_port_"] = 7399;  // the match room's game server moved
  run("mnotice " + pid + " 7 2 1 4");
  ASSERT_TRUE(stepUntil([&] { return lobby->matchData().is_array() && lobby->matchData().size() == 1; }));
  EXPECT_EQ(lobby->matchData()[0]["data_"]["server_port_"], 7399);
  EXPECT_EQ(lobby->matchData()[0]["round_index_"], 1);
  EXPECT_EQ(lobby->matchTotalRound(), 4);

  lobby->state().setCurrentState(stateInLobby);
  run("mresult " + pid + " 7 2 话费10元");
  ASSERT_TRUE(stepUntil([&] { return app->count("showBiSaiWinScene") == 1; }));
  EXPECT_TRUE(lobby->matchData().empty());

  run("mstatus " + pid + " 1500 4 3");
  ASSERT_TRUE(stepUntil([&] { return lobby->matchState().record().value("unfinished_number_", 0) == 3; }));
  run("mout " + pid + " 0 1 9");
  ASSERT_TRUE(stepUntil([&] { return lobby->matchState().record().value("end_rank_", 0) == 9; }));
  EXPECT_EQ(lobby->matchState().record()["waitEnd"], 2);
  run("mlost " + pid + " 8 30");
  ASSERT_TRUE(stepUntil([&] { return lobby->matchLost().is_object() && lobby->matchLost().value("rank_", 0) == 30; }));
  run("munfinished " + pid + " 5 3 2");
  ASSERT_TRUE(stepUntil([&] { return app->count("showBiSaiFailScene") == 1; }));
  EXPECT_EQ(app->last("showBiSaiFailScene")->args["match_id_"], 5);
  EXPECT_EQ(app->last("showBiSaiFailScene")->args["matchsystype"], 2);

  // The server's answer to the match status request is set by a command too.
  run("mentry 0");
  EventLog answers(*lobby, {"MSG_SOCK_pt_lc_match_require_status_ack"});
  lobby->pt_cl_match_require_status_req(ddzpeer::LobbyPeer::matchNotice(9));
  ASSERT_TRUE(stepUntil([&] { return answers.count("MSG_SOCK_pt_lc_match_require_status_ack") == 1; }));
  EXPECT_EQ(answers.last("MSG_SOCK_pt_lc_match_require_status_ack")->message["ret_"], 0);

  // A status notice with a new count for one room; a nearly full room asks for the list again.
  run("status " + pid + " 102=44");
  ASSERT_TRUE(stepUntil([&] {
    for (const auto& r : lobby->rooms())
      if (getInt(r, "server_id_") == 102) return getInt(r, "online_player_num_") == 44;
    return false;
  }));
  const size_t asked = peer->requestCount("pt_cl_server_data_req");
  run("status " + pid + " 101=995");
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cl_server_data_req") == asked + 1; }));

  // Lines the server cannot send: why, and other lines are not its commands.
  const std::vector<std::pair<std::string, std::optional<std::string>>> refused = {
      {"mresult " + pid + " 7", "usage: see help"},
      {"mstatus " + pid + " 1 2", "usage: see help"},
      {"status " + pid + " 101:3", "usage: see help"},
      {"status " + pid + " x=3", "usage: see help"},
      {"mlost 424242 8 1", "nobody to send to"},
      {"kick " + pid, std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, why] : refused) EXPECT_EQ(peer->command(line), why) << line;
}

}  // namespace
}  // namespace roomstest
