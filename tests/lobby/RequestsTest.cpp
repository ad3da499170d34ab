// Lobby requests as the local server receives them, and the start of mini games.
#include "lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// Each row pairs one lobby call with the opcode the server should see. A row passes when exactly
// one more request of that opcode arrives and the listed fields match; fields that are not listed
// go unchecked, and an empty object checks arrival alone.
TEST_F(LobbyTest, EachRequestReachesTheServerWithItsFields) {
  login(0);
  steps(2);
  const int64_t me = guid(0);
  struct Case {
    std::function<void(LobbyLogic&)> call;
    const char* opcode;
    Json fields;  // checked field by field
  };
  // Row order matters for the safe box: one row sets safe-pass-1, the next changes it to
  // safe-pass-2, and the removal then uses safe-pass-2. A row moved or inserted between them must
  // keep that chain.
  const std::vector<Case> table = {
      {[](LobbyLogic& l) { l.sendReloadUserData(); }, "pt_cl_reload_user_data_req", Json::object()},
      {[](LobbyLogic& l) { l.pt_cl_get_relief_times_req(); }, "pt_cl_get_relief_times_req", Json::object()},
      {[](LobbyLogic& l) { l.sendReliefReq(); }, "pt_cl_get_relief_req", Json::object()},
      {[](LobbyLogic& l) { l.reqTaskListReq(); }, "pt_cl_get_daily_task_list_req", Json::object()},
      {[](LobbyLogic& l) { l.reqTaskAwardReq(4); }, "pt_cl_get_daily_task_award_req", {{"index_", 4}}},
      {[](LobbyLogic& l) { l.reqAchieveListReq(); }, "pt_cl_get_achieve_list_req", Json::object()},
      {[](LobbyLogic& l) { l.reqAchieveAwardReq(103); }, "pt_cl_get_achieve_award_req", {{"index_", 103}}},
      {[](LobbyLogic& l) { l.onSocketLoginAwardReq(); }, "pt_cl_get_continuous_game_award_req", Json::object()},
      {[](LobbyLogic& l) { l.reqMiniGameSend(); }, "pt_cl_get_miniGame_req",
       {{"ply_guid_", me}, {"game_id_", 10}, {"version_", 1453392000}}},
      {[](LobbyLogic& l) { l.pt_cl_get_win_round_score_req("1000000000000007"); }, "pt_cl_get_win_round_score_req",
       {{"ply_guid_", 1000000000000007LL}}},
      {[](LobbyLogic& l) { l.SendTrumpetReq("大家好"); }, "pt_cl_trumpet_req",
       {{"type_", 0}, {"message_", "大家好"}, {"game_id_", 10}}},
      {[](LobbyLogic& l) { l.onSocketSafeDataReq(); }, "pt_cl_get_safe_data_req", {{"ply_guid_", me}}},
      {[](LobbyLogic& l) { l.onSocketSafeSaveMoney(5000000000LL); }, "pt_cl_store_safe_amount_req",
       {{"ply_guid_", me}, {"amount_", 5000000000LL}}},
      {[](LobbyLogic& l) { l.reqSocketSafeSetPassWord("safe-pass-1", "13800000000"); }, "pt_cl_set_password_safe_req",
       {{"ply_guid_", me}, {"password_", "safe-pass-1"}, {"mobile_", "13800000000"}}},
      {[](LobbyLogic& l) { l.onSocketSafeModifyPassword("safe-pass-1", "safe-pass-2"); }, "pt_cl_modify_password_safe_req",
       {{"old_password_", "safe-pass-1"}, {"new_password_", "safe-pass-2"}}},
      {[](LobbyLogic& l) { l.onSocketSafeRemoveMoney(300, "safe-pass-2"); }, "pt_cl_remove_safe_amount_req",
       {{"ply_guid_", me}, {"amount_", 300}, {"password_", "safe-pass-2"}}},
      {[](LobbyLogic& l) { l.onSocketSafeHistory(); }, "pt_cl_get_safe_history_req", {{"ply_guid_", me}}},
      {[](LobbyLogic& l) { l.onSocketGetRankList(2); }, "pt_cl_get_rank_list_req",
       {{"type_", 2}, {"latitude_", -1.0}, {"longitude_", -1.0}}},
      {[](LobbyLogic& l) { l.reqPlayerLeveltReq(); }, "pt_cl_get_player_level_req", Json::object()},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.opcode);
    // The count is compared with its value just before the call, because a login sends some of
    // these opcodes on its own. If the server already holds one daily task list request, the row
    // waits for the second.
    const size_t before = peer->requestCount(c.opcode);
    c.call(*lobby);
    ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount(c.opcode) == before + 1; }));
    const Json got = peer->lastRequest(c.opcode);
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it) EXPECT_EQ(got[it.key()], it.value()) << it.key();
  }
  // The safe box answered each step, so the passwords reached the server;
  // they never reached a log line of the client.
  for (const auto& l : log.lines)
    for (const char* secret : {"safe-pass-1", "safe-pass-2"}) EXPECT_EQ(l.find(secret), std::string::npos) << l;

  // A relief-times answer replaces the count whatever was counted down.
  lobby->playerFacts().setReliefTimes(0);
  // The count is set to 0 first, so the 3 awaited below has to come from this answer and cannot be
  // left over from an earlier one.
  lobby->pt_cl_get_relief_times_req();
  ASSERT_TRUE(stepUntil([&] { return lobby->playerFacts().reliefTimes() == 3; }));
}

TEST_F(LobbyTest, RequestAnswersArriveAsEvents) {
  login(0);
  // The listener is in place before the first request goes out, so no answer can slip past it. The
  // names mix two prefixes, MSG_SOCK_ and MSG_Socket_, and have to be spelled exactly so.
  EventLog events(*lobby, {"MSG_SOCK_pt_lc_trumpet_ack", "MSG_SOCK_pt_lc_get_safe_data_ack", "MSG_SOCK_pt_lc_get_relief_ack",
                           "MSG_Socket_pt_lc_get_relief_times_ack"});
  lobby->SendTrumpetReq("hello");
  lobby->onSocketSafeDataReq();
  lobby->sendReliefReq();
  lobby->pt_cl_get_relief_times_req();
  // The wait counts events of all four names together, one for each request sent above; the checks
  // that follow then look at them by name.
  ASSERT_TRUE(stepUntil([&] { return events.events.size() >= 4; }));
  EXPECT_EQ(events.last("MSG_SOCK_pt_lc_trumpet_ack")->message["num_"], 4);
  EXPECT_EQ(events.last("MSG_SOCK_pt_lc_get_safe_data_ack")->message["money_"], 20000);
  EXPECT_EQ(events.last("MSG_SOCK_pt_lc_get_relief_ack")->message["ret_"], -1);  // rich enough
  EXPECT_EQ(events.count("MSG_Socket_pt_lc_get_relief_times_ack"), 1u);
}

// Each row sets the left-game mark and the catalogue entry, starts one game and expects a single
// app call. The first row has usable rooms and still gets the offer to return, so a game left
// running takes precedence over the catalogue.
TEST_F(LobbyTest, MiniGameStart) {
  login(0);
  struct Case {
    const char* name;
    int id;
    int onGameExit;
    std::optional<Json> entry;
    const char* expectCall;
    Json args;
  };
  // Both coin rows share this entry, so only the game id separates them. The test account logs in
  // with 20000 coins, below the 50000 asked for here: 106 ends in onNeedMoney with that minimum,
  // while 101 goes on to the loading scene.
  const Json rooms = {{"typ", "miniGame"}, {"initparam", {{"min_money_", 50000}, {"base_bet_", 100}}}};
  const std::vector<Case> table = {
      {"left game running", 101, 1, rooms, "showYouXiTanChu", {{"type", 1000}, {"msg", "您上局游戏还没有结束，快回去虐他们！"}, {"btnTitle", "回到牌桌"}}},
      {"not offered", 101, 0, std::nullopt, "qapMessageBox", {"暂未开放", "提示"}},
      {"big game", 101, 0, Json{{"typ", "bigGame"}, {"key", "RUV"}}, "startBigGame", "RUV"},
      {"no rooms yet", 101, 0, Json{{"typ", "miniGame"}}, "qapMessageBox", {"正在获得游戏配置，请稍后重试", "请稍候"}},
      {"too few coins for 106", 106, 0, rooms, "onNeedMoney", {"miniGameEnter", 50000}},
      {"101 has no coin minimum", 101, 0, rooms, "showLoadingNullScene", {"miniGame", 101}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    app->calls.clear();
    app->miniGame = c.entry;
    // The mark outlives a row, so each row sets or clears it explicitly. Left over from the first
    // row, it would turn the later starts into further offers to return.
    if (c.onGameExit == 1) lobby->sessionMarks().leftRunningGame(0);
    else lobby->sessionMarks().gameExitSettled();
    lobby->startMiniGame(c.id);
    ASSERT_EQ(app->count(c.expectCall), 1u);
    EXPECT_EQ(app->last(c.expectCall)->args, c.args);
    // The loading scene may appear only in the row that expects it; a start that shows a message
    // and still enters the game fails here.
    EXPECT_EQ(app->count("showLoadingNullScene") > 0, std::string(c.expectCall) == "showLoadingNullScene");
  }
  // This reads what the last row left behind, so the row that really enters a game has to stay at
  // the end of the table.
  EXPECT_EQ(lobby->state().currentState(), stateInMiniGame);
  // Each start without rooms asks for them again.
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount("pt_cl_get_miniGame_req") == 1; }));
  app->miniGame = Json{{"typ", "miniGame"}};
  lobby->sessionMarks().gameExitSettled();
  // The "no rooms yet" row sent the first request, and these two starts must add one each: 1 + 2 =
  // 3. A start that skipped its request because the entry was still waiting for rooms would leave
  // the count short.
  lobby->startMiniGame(101);
  lobby->startMiniGame(101);
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount("pt_cl_get_miniGame_req") == 3; }));
}

}  // namespace
}  // namespace lobbytest
