// The session's reward state: the task queries against the local game
// server, the answers' cases fed straight to the session, and the move to
// the next room level.
#include "game/GameFixture.h"

namespace gametest {
namespace {

using RewardsTest = GameTest;

Json pk(const char* opcode, Json fields) {
  fields["opcode"] = opcode;
  return fields;
}

TEST_F(RewardsTest, TaskStateIsAskedOncePerHandAndFilledFromTheServer) {
  Events ev(*session, tableEventNames());
  joinTable();
  session->requestTaskState();
  session->requestTaskState();  // the same hand: no second round of queries
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_bc_get_streak_task_ack") == 1 &&
                                     ev.count("MSG_SOCK_pt_bc_get_task_award_ack") == 1 &&
                                     ev.count("MSG_SOCK_pt_bc_get_online_time_ramain_ack") == 1; }));
  EXPECT_EQ(peer->requestCount("pt_cb_get_task_system_req"), 1u);
  EXPECT_EQ(session->hasreqbaoXiangRenWu, 1);
  const Json& box = session->baoXiangRenWu;
  // Steps sorted: the online steps by minutes, the hand-count steps by hands.
  EXPECT_EQ(getInt(box["onlineItems"][0], "award_time_"), 5);
  EXPECT_EQ(getInt(box["roundItems"][0], "award_round_"), 1);
  // The progress query asked for the first step, and its answer made it current.
  Json query = peer->lastRequest("pt_cb_get_task_award_req");
  EXPECT_EQ(getInt(query, "last_task_index_"), 1);
  EXPECT_EQ(box["roundInfo"], (Json{{"task_type_", 1}, {"last_task_index_", 1}, {"cur_val_", 0}}));
  EXPECT_EQ(getInt(session->LotteryDraw, "MaxTimes"), 3);
  EXPECT_EQ(getInt(session->LotteryDraw, "reqGames"), 3);
  EXPECT_EQ(getInt(box["onlineInfo"], "money_"), 200);
  EXPECT_EQ(getInt(box, "onlineExtraRemainTotal"), 300);
  EXPECT_EQ(getString(box["streaktaskinfo"], "name_"), "三连胜");
  EXPECT_GE(ev.count("RefreshTaskNum"), 1u);

  // The next hand's start allows the next round; now the steps are known, only the state is asked for.
  session->onSocketMessage(pk("pt_gc_game_start_not", {{"nSerialID", 9}}));
  EXPECT_EQ(session->hasreqbaoXiangRenWu, 0);
  size_t progress = peer->requestCount("pt_cb_get_task_award_req");
  session->requestTaskState();
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cb_get_task_award_req") == progress + 1; }));
  EXPECT_EQ(peer->requestCount("pt_cb_get_task_system_req"), 1u);
  EXPECT_EQ(peer->requestCount("pt_cb_get_online_award_items_req"), 1u);
  EXPECT_EQ(peer->lastRequest("pt_cb_get_task_award_req"),
            pk("pt_cb_get_task_award_req", {{"type_", 0}, {"task_type_", 1}, {"last_task_index_", 0}}));
}

TEST_F(RewardsTest, DrawAndClaimBeforeAnyHandAreRefused) {
  Events ev(*session, tableEventNames());
  joinTable();
  session->sendGameSocket(pk("pt_cb_get_luck_draw_req", {}));
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_bc_get_luck_draw_ack") == 1; }));
  EXPECT_EQ(getInt(ev.last("MSG_SOCK_pt_bc_get_luck_draw_ack")->message, "ret_"), -2);  // no hands played yet
  // A claim before the step is reached is refused and changes nothing.
  session->pt_cb_get_task_award_req(1, 1, 1);
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_bc_get_task_award_ack") == 1; }));
  EXPECT_EQ(getInt(ev.last("MSG_SOCK_pt_bc_get_task_award_ack")->message, "ret_"), -1);
  EXPECT_EQ(getInt(session->baoXiangRenWu, "roundItemFinish"), 0);
}

TEST_F(RewardsTest, AnswerCases) {
  // Online-award state.
  session->onSocketMessage(pk("pt_bc_get_online_award_ack", {{"ret_", 2}, {"money_", 200}, {"remain_", 30}}));
  EXPECT_TRUE(session->baoXiangRenWu["onlineInfo"].empty());
  // A due special-offer step counts only while the lobby offers the pack.
  session->onSocketMessage(pk("pt_bc_get_online_award_ack", {{"ret_", 1}, {"money_", -1}, {"remain_", 0}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "onlineitemfinish"), 0);
  lobby->noteSpecialOffers(Json::array({{{"price", 6}}}));
  session->onSocketMessage(pk("pt_bc_get_online_award_ack", {{"ret_", 1}, {"money_", -1}, {"remain_", 0}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "onlineitemfinish"), 1);
  EXPECT_EQ(session->roundTaskFinishNum, 1);
  session->onSocketMessage(pk("pt_bc_get_online_award_ack", {{"ret_", 0}, {"money_", 200}, {"remain_", 60}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "onlineitemfinish"), 0);
  EXPECT_EQ(session->baoXiangRenWu["onlineInfo"], (Json{{"remain_", 60}, {"money_", 200}}));
  // An empty step list clears the current step.
  session->onSocketMessage(pk("pt_bc_get_online_award_items_ack", {{"ret_", 0}, {"items_", Json::array()}}));
  EXPECT_TRUE(session->baoXiangRenWu["onlineInfo"].empty());
  EXPECT_EQ(getInt(session->baoXiangRenWu, "hasGetOnlineItems"), 1);

  // Progress before any step is known: the counters move, no current step.
  Events ev(*session, {"MSG_SOCK_pt_bc_get_task_award_ack"});
  session->onSocketMessage(pk("pt_bc_get_task_award_ack", {{"ret_", 1}, {"cur_val_", 2}, {"last_task_index_", 0},
                                                           {"luck_draw_times_", 4}, {"config_round_", 6}}));
  EXPECT_EQ(session->LotteryDraw["curGames"], 2);
  EXPECT_EQ(session->LotteryDraw["MaxTimes"], 4);
  EXPECT_TRUE(session->baoXiangRenWu["roundInfo"].empty());
  EXPECT_EQ(getInt(session->baoXiangRenWu, "roundItemFinish"), 0);
  EXPECT_EQ(ev.count("MSG_SOCK_pt_bc_get_task_award_ack"), 1u);

  // The step after the reported one becomes current; past the last there is none.
  session->baoXiangRenWu["roundItems"] = Json::array({{{"task_type_", 1}, {"task_index_", 1}, {"award_round_", 1}},
                                                      {{"task_type_", 1}, {"task_index_", 2}, {"award_round_", 5}}});
  session->onSocketMessage(pk("pt_bc_get_task_award_ack", {{"ret_", 1}, {"cur_val_", 5}, {"last_task_index_", 1}}));
  EXPECT_EQ(session->baoXiangRenWu["roundInfo"], (Json{{"task_type_", 1}, {"last_task_index_", 2}, {"cur_val_", 5}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "roundItemFinish"), 1);
  session->baoXiangRenWu["roundItemFinish"] = 0;
  session->onSocketMessage(pk("pt_bc_get_task_award_ack", {{"ret_", 1}, {"cur_val_", 5}, {"last_task_index_", 2}}));
  EXPECT_TRUE(session->baoXiangRenWu["roundInfo"].empty());
  EXPECT_EQ(getInt(session->baoXiangRenWu, "roundItemFinish"), 0);

  // Win streak: running and reached counts as ready.
  session->onSocketMessage(pk("pt_bc_get_streak_task_ack", {{"ret_", 0}, {"speed_", 3}, {"amount_", 3}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "streaktaskFinish"), 1);
  session->onSocketMessage(pk("pt_bc_get_streak_task_ack", {{"ret_", 3}, {"speed_", 3}, {"amount_", 3}}));
  EXPECT_EQ(getInt(session->baoXiangRenWu, "streaktaskFinish"), 0);
}

class NextRoomTest : public GameTest {
 protected:
  static Json roomOf(int kind, int level, int64_t minMoney, int64_t maxMoney, int port) {
    return {{"isLaiZi", kind}, {"level", std::to_string(level)}, {"min_money_", minMoney}, {"maxMoney", maxMoney},
            {"server_addr_", "127.0.0.1"}, {"server_port_", port}, {"server_name_", "L" + std::to_string(level)},
            {"needMoney", minMoney}};
  }
  void coins(int64_t n) { lobby->user().setCoins(n); }
};

TEST_F(NextRoomTest, RisingTargetScansTheWholeListAgain) {
  // The level-3 room stands before the level-2 room whose ceiling the player passes.
  lobby->setRooms(Json::array({roomOf(0, 1, 1000, 50000, 1), roomOf(0, 3, 20000, 0, 3),
                                      roomOf(1, 2, 1000, 0, 9), roomOf(0, 2, 10000, 100000, 2)}));
  coins(200000);
  session->gotogaojiChang();
  const RecordingHost::Call* start = host->last("realStartGame");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->args["SocketConfig"]["socketPort"], 3);
  EXPECT_EQ(start->args["gameModule"], "moduleDdz");
  EXPECT_EQ(start->args["max_money_"], 0);
  EXPECT_EQ(lobby->nextRoomName(), "L3");
}

TEST_F(NextRoomTest, NextLevelCases) {
  lobby->setRooms(Json::array({roomOf(0, 1, 1000, 50000, 1), roomOf(0, 2, 10000, 100000, 2)}));
  coins(5000);  // short of level 2
  session->gotogaojiChang();
  EXPECT_EQ(host->last("onNeedMoneyMainGame")->args, Json::array({"gameenter", 10000, 1}));
  EXPECT_EQ(host->count("realStartGame"), 0u);

  coins(200000);  // past level 2's ceiling, and no level 3: stays
  session->gotogaojiChang();
  EXPECT_EQ(host->count("realStartGame"), 0u);

  coins(20000);
  session->gotogaojiChang();
  EXPECT_EQ(host->last("realStartGame")->args["SocketConfig"]["socketPort"], 2);

  // The top level: only the alert without the mini game, else the mini game.
  session->curSocketConfigList["level"] = 2;
  session->gotogaojiChang();
  EXPECT_EQ(host->last("messageBox")->args, Json::array({"暂未开放", "提示"}));
  host->miniGame = true;
  session->gotogaojiChang();
  EXPECT_EQ(host->last("startMiniGame")->args, 106);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

TEST_F(RewardsTest, PopUpsOpenOverTheTable) {
  struct Case {
    std::function<void()> open;
    const char* page;
    const char* package;
    const char* controller;
    const char* layout;
    bool centred;
    double x, y, scale;
    bool maskCloses, dimming;
  };
  Json seat = {{"ply_guid_", 5}};
  const Case cases[] = {
      {[&] { session->showSetupLayer(); }, "SetupLayer", "moduleLobby", "sheZhicontroll", "interfaces/SheZhi", true, 0, 0, 1, true, true},
      {[&] { session->showInformation(seat); }, "InformationLayer", "moduleDdz", "xinXiControll", "interfaces/WanJiaXinXi", false, 0, 0, 1.69, true, true},
      {[&] { session->showChat(); }, "ChatLayer", "moduleDdz", "chatControll", "interfaces/LiaoTian", true, 0, 0, 1.69, true, true},
      {[&] { session->showWanFa(); }, "WanFaLayer", "moduleDdz", "WanFaControll", "interfaces/XuanZeWanFa", true, 0, 0, 1, false, true},
      {[&] { session->showBaoXiangRenWu(); }, "BaoXiangRenWuLayer", "moduleDdz", "BaoXiangRenWu", "interfaces/BaoXiangRenWu", true, 0, 0, 1, true, true},
      {[&] { session->showLotteryDraw(); }, "LotteryDrawNew", "moduleDdz", "LotteryDraw", "interfaces/BaoXiangFanPaiJiangLi33", false, 0, 100, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    c.open();
    const Json& p = host->last("showPopUp")->args;
    EXPECT_EQ(p["page"], c.page);
    EXPECT_EQ(p["package"], c.package);
    EXPECT_EQ(p["controller"], c.controller);
    EXPECT_EQ(p["layout"], c.layout);
    EXPECT_EQ(p["centred"], c.centred);
    EXPECT_DOUBLE_EQ(p["x"].get<double>(), c.x);
    EXPECT_DOUBLE_EQ(p["y"].get<double>(), c.y);
    EXPECT_DOUBLE_EQ(p["scale"].get<double>(), c.scale);
    EXPECT_EQ(p["maskCloses"], c.maskCloses);
    EXPECT_EQ(p["dimming"], c.dimming);
  }
  EXPECT_EQ(host->last("showPopUp")->args["init"].is_null(), true);
  EXPECT_NE(session->LotteryDrawWuLayer, nullptr);
  // No player information in a match.
  session->isMatch = 1;
  size_t shown = host->count("showPopUp");
  session->showInformation(seat);
  EXPECT_EQ(host->count("showPopUp"), shown);
}

}  // namespace
}  // namespace gametest
