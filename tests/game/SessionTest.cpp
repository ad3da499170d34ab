// The game session against the local game server: login and join answers,
// routing and the event cache, kicks, leaving and the lost link.
#include "game/GameFixture.h"

namespace gametest {
namespace {

using SessionTest = GameTest;

// The ticket check comes last, so it scans the log lines written by login and join alike. The
// ticket is read from the peer's own account, so the check follows the value actually in use.
TEST_F(SessionTest, LoginJoinsTheTableWithoutLoggingTheTicket) {
  Events ev(*session, tableEventNames());
  joinTable();
  Json login = peer->lastRequest("pt_cb_login_req");
  EXPECT_EQ(asInt64(login["ply_guid_"]), guid());
  EXPECT_EQ(getInt(login, "game_id_"), 10);
  EXPECT_EQ(getInt(login, "version_"), 1453392000);
  EXPECT_EQ(getString(login, "ext_param_"), "");
  Json join = peer->lastRequest("pt_cb_join_table_req");
  EXPECT_EQ(getInt(join, "table_id_"), -1);
  EXPECT_EQ(getString(join, "password_"), "");
  EXPECT_EQ(host->count("initAudio"), 1u);
  EXPECT_EQ(host->last("loadTableMedia")->args, "moduleDdz");
  EXPECT_EQ(getString(session->userData["ply_base_data_"], "nickname_"), peer->account(guid())->nickname);
  // A hard assertion, because the next line dereferences the last recorded event and there must be
  // one.
  ASSERT_EQ(ev.count(GameLogic::MSG_Socket_JoinTable), 1u);
  EXPECT_EQ(ev.last(GameLogic::MSG_Socket_JoinTable)->message["table_attrs_"]["players_"].size(), 3u);
  const std::string ticket = peer->account(guid())->ticket;
  for (const auto& line : log.lines) EXPECT_EQ(line.find(ticket), std::string::npos) << line;
}

// Each case gets a new session while lobby, host and peer live on through the loop. The recorded
// calls and the lobby's cache are therefore cleared first, and requests at the peer are compared
// with an earlier count instead of with zero.
TEST_F(SessionTest, LoginAnswers) {
  struct Case {
    int ret;
    int isMatch;
    const char* call;  // the host call that follows, "" for none
    const char* info;  // the cached error text, "" for none
  };
  // Codes 1 and 2 keep the connection and show nothing. Code -2 splits on isMatch to pick the
  // normal or the match re-entry. Code -9 stands for an answer with no text of its own and gets
  // the general connection error.
  const Case cases[] = {
      {1, 0, "", ""},
      {2, 0, "", ""},
      {-2, 0, "reEnterGame", ""},
      {-2, 1, "reEnterMatchGame", ""},
      {-1, 0, "goBackToMain", "服务器忙"},
      {-3, 0, "goBackToMain", "验证失败"},
      {-4, 0, "goBackToMain", "金币不足"},
      {-9, 0, "goBackToMain", "服务器连接出错"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ret);
    host->calls.clear();
    lobby->eventCache.clear();
    // The answer has to be set before the session connects. The 10 and 77 given here must come
    // back, in that order, as the arguments of the re-entry call.
    peer->setLoginAnswer(c.ret, 10, 77);
    session = GameLogic::create(lobby, host, ddzTable());
    session->curSocketConfigList = room();
    session->isMatch = c.isMatch;
    // Both kinds of join request are summed, so one comparison proves that neither a table join
    // nor a match join follows any of these answers.
    size_t joins = peer->requestCount("pt_cb_join_table_req") + peer->requestCount("pt_cb_player_join_match_req");
    session->startGamesocket();
    // The host's calls were cleared for this case, so a duration call found here is a new one. The
    // three further steps give a wrongly sent join time to reach the peer before the counts are
    // compared.
    ASSERT_TRUE(stepUntil([&] { return host->count("duration") > 0; }));
    steps(3);
    EXPECT_EQ(peer->requestCount("pt_cb_join_table_req") + peer->requestCount("pt_cb_player_join_match_req"), joins);
    // An empty string in the table starts with the terminator, so this is false for the cases that
    // expect no host call. Those must keep their socket; the others must have dropped it.
    if (*c.call) {
      ASSERT_NE(host->last(c.call), nullptr);
      EXPECT_EQ(session->gameSocket, nullptr);
    } else {
      EXPECT_NE(session->gameSocket, nullptr);
    }
    if (c.ret == -2) {
      EXPECT_EQ(host->last(c.call)->args, Json::array({10, 77}));
    }
    if (*c.info) {
      // The size is asserted before front() is used, since front() of an empty container is
      // undefined. Exactly one entry also shows that the error is not cached twice.
      ASSERT_EQ(lobby->eventCache.size(), 1u);
      EXPECT_EQ(lobby->eventCache.front().name, "MSG_GAME_SOCKET_ERR");
      EXPECT_EQ(getString(lobby->eventCache.front().message, "info"), c.info);
      EXPECT_EQ(getString(lobby->eventCache.front().message, "title"), "进入房间出错");
    } else {
      EXPECT_TRUE(lobby->eventCache.empty());
    }
  }
}

TEST_F(SessionTest, JoinRefusalsShowTheirTextAtOnce) {
  struct Case {
    int ret;
    int64_t maxMoney;
    const char* info;
  };
  // The ceiling is printed in units of 万, that is 10000: 150000 / 10000 gives 15万 and 15000 /
  // 10000 gives 1.5万. The codes -3 and -5 have fixed texts, and -42 falls through to the general
  // connection error.
  const Case cases[] = {
      {-10, 150000, "温馨提示，您的金币大于15万，请进入高分场游戏"},
      {-10, 15000, "温馨提示，您的金币大于1.5万，请进入高分场游戏"},
      {-10, 5000, "温馨提示，您的金币大于5000万，请进入高分场游戏"},
      {-3, 0, "金币不足"},
      {-5, 0, "房间满"},
      {-42, 0, "服务器连接出错"},
  };
  // A listener is subscribed before any session starts, so the refusals are observed as raised
  // events here, not read from the lobby's cache as in the login cases.
  Events lobbyEvents(*lobby, {"MSG_GAME_SOCKET_NOLOGIN"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    host->calls.clear();
    peer->setJoinAnswer(c.ret);
    session = GameLogic::create(lobby, host, ddzTable());
    // The peer is told only the return code, so the number in the text can come only from the
    // ceiling in this room configuration.
    session->curSocketConfigList = room(0, c.maxMoney);
    // One listener serves all cases and its list keeps growing, so a new refusal is recognised by
    // the list becoming longer than it was.
    size_t before = lobbyEvents.events.size();
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return lobbyEvents.events.size() > before; }));
    EXPECT_EQ(getString(lobbyEvents.events.back().message, "info"), c.info);
    EXPECT_EQ(getString(lobbyEvents.events.back().message, "title"), "进入房间出错");
    // A refused join must send the player back without opening a table page and without marking
    // him as seated.
    EXPECT_EQ(host->count("goBackToMain"), 1u);
    EXPECT_EQ(host->count("openTablePage"), 0u);
    EXPECT_EQ(session->playInTable, 0);
  }
}

TEST_F(SessionTest, TooManyCoinsForTheRoomIsRefusedByTheServer) {
  ddzpeer::GamePeer::Options o;
  o.maxMoney = 15000;  // the account holds 20000
  makePeer(o);
  // The ceiling is given twice on purpose: the peer refuses by its own limit, 20000 being above
  // 15000, while the session builds the text from its room.
  session->curSocketConfigList = room(0, 15000);
  Events lobbyEvents(*lobby, {"MSG_GAME_SOCKET_NOLOGIN"});
  session->startGamesocket();
  ASSERT_TRUE(stepUntil([&] { return lobbyEvents.count("MSG_GAME_SOCKET_NOLOGIN") == 1; }));
  EXPECT_EQ(getString(lobbyEvents.events.back().message, "info"), "温馨提示，您的金币大于1.5万，请进入高分场游戏");
}

TEST_F(SessionTest, MatchRoomJoinsTheMatchFirst) {
  ddzpeer::GamePeer::Options o;
  o.kind = ddzpeer::GamePeer::kMatch;
  makePeer(o);
  Json r = room(2);
  r["match_id"] = 12;
  r["match_order_id"] = 34;
  session->curSocketConfigList = r;
  Events ev(*session, tableEventNames());
  joinTable();
  EXPECT_EQ(session->isMatch, 1);
  // The ids written into the room above must arrive unchanged in the match join; the table join
  // still follows, once.
  Json join = peer->lastRequest("pt_cb_player_join_match_req");
  EXPECT_EQ(getInt(join, "match_id_"), 12);
  EXPECT_EQ(getInt(join, "match_order_id_"), 34);
  EXPECT_EQ(peer->requestCount("pt_cb_join_table_req"), 1u);
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_bc_cur_table_round_notf") == 1; }));
  // Outside the lobby rounds no task state is asked for in a match.
  session->requestTaskState();
  // An absent request cannot be waited for, so a few steps are run to let one arrive before the
  // count is checked for zero.
  steps(3);
  EXPECT_EQ(peer->requestCount("pt_cb_get_task_system_req"), 0u);
}

TEST_F(SessionTest, EventsRaisedDuringThePageTransitionWaitForTheController) {
  SceneState scenes;
  // Opening the page starts its transition; the controller subscribes only when it ends.
  host->onOpenPage = [&] { scenes.inTransition = true; };
  joinTable();
  session->sendTableReady();
  ASSERT_TRUE(stepUntil([&] { return session->eventCache.size() >= 4; }));
  ASSERT_EQ(session->eventCache.front().name, GameLogic::MSG_Socket_JoinTable);
  // Collected before the dispatch, which empties the cache. Cached events that the controller does
  // not subscribe to are left out, since they could never show up in its record.
  std::vector<std::string> held;  // those the controller listens to, in arrival order
  const auto names = tableEventNames();
  for (const auto& e : session->eventCache)
    if (std::find(names.begin(), names.end(), e.name) != names.end()) held.push_back(e.name);

  // The order matters: the controller subscribes first, then the transition ends, then the cache
  // is dispatched. Dispatched earlier, the events would find no controller listening.
  Events controller(*session, tableEventNames());
  scenes.inTransition = false;
  session->dispatchCachedEvent();
  std::vector<std::string> got = controller.names();
  // Further events may be recorded behind the held ones, so only the front part is compared: with
  // 4 held and 6 received, 2 are cut off. The minimum keeps resize from padding a short list with
  // empty names; 3 received stay 3 and the comparison fails.
  got.resize(std::min(got.size(), held.size()));
  EXPECT_EQ(got, held);
  EXPECT_TRUE(session->eventCache.empty());
}

TEST_F(SessionTest, KickAndRemovalFromTheTable) {
  Events ev(*session, tableEventNames());
  joinTable();
  ASSERT_TRUE(peer->kick(guid()));
  ASSERT_TRUE(stepUntil([&] { return host->count("onKickNet") == 1; }));
  EXPECT_EQ(host->last("onKickNet")->args, "您的帐号已在其他地方登录");
  // The mark left by the kick is one of the two values under which a later socket close stays
  // silent, as the lost-link test shows.
  EXPECT_EQ(lobby->sessionMarks().otherPlayIn(), 1);

  // Removed by another player: unseated; the next ready joins a table instead.
  ASSERT_TRUE(peer->kickFromTable(guid(), "房主"));
  ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_LeaveTable) == 1; }));
  EXPECT_EQ(getInt(ev.last(GameLogic::MSG_Socket_LeaveTable)->message, "ret_"), -5);
  EXPECT_EQ(session->playInTable, 0);
  // The first seating has already been counted, so the baseline is taken after the removal. The
  // ready call must then add one join request and no ready request, and reuse the table page that
  // is already open.
  size_t joins = peer->requestCount("pt_cb_join_table_req");
  session->sendTableReady();
  EXPECT_EQ(session->is_chang_table, 2);
  ASSERT_TRUE(stepUntil([&] { return session->playInTable == 1; }));
  EXPECT_EQ(peer->requestCount("pt_cb_join_table_req"), joins + 1);
  EXPECT_EQ(peer->requestCount("pt_cb_ready_req"), 0u);
  EXPECT_EQ(host->count("openTablePage"), 1u);
}

TEST_F(SessionTest, LostLinkGoesBackToTheLobbyUnlessTheLobbyHandlesIt) {
  joinTable();
  session->onSocketClose();
  ASSERT_EQ(lobby->eventCache.size(), 1u);
  EXPECT_EQ(getString(lobby->eventCache.front().message, "info"), "服务器连接出错");
  EXPECT_EQ(getString(lobby->eventCache.front().message, "title"), "连接失败");
  EXPECT_EQ(host->count("goBackToMain"), 1u);
  EXPECT_EQ(session->gamePage, nullptr);

  // With either mark set, a close must do nothing at all, neither a host call nor a cached
  // message. Calls and cache are emptied on each pass so that leftovers cannot hide a failure.
  for (int other : {1, 2}) {
    host->calls.clear();
    lobby->eventCache.clear();
    lobby->sessionMarks().setOtherPlayIn(other);
    session->onSocketClose();
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(lobby->eventCache.empty());
  }
  // The mark is cleared so that the missing network alone decides the outcome: the login form is
  // shown and no message is cached.
  lobby->sessionMarks().setOtherPlayIn(0);
  host->netUp = false;
  session->onSocketClose();
  EXPECT_EQ(host->count("reShowLoginScene"), 1u);
  EXPECT_TRUE(lobby->eventCache.empty());

  // A failed connect: the login form without a network, else the lobby with the cached message.
  session->onConnectFailure();
  // The counts have run on since the loop last cleared them: the socket close above made the first
  // login form call, this failed connect the second. No lobby return has happened since, so the
  // one expected below is the first.
  EXPECT_EQ(host->count("reShowLoginScene"), 2u);
  EXPECT_EQ(host->count("unblockUI"), 1u);
  host->netUp = true;
  session->onConnectFailure();
  EXPECT_EQ(host->count("goBackToMain"), 1u);
  ASSERT_EQ(lobby->eventCache.size(), 1u);
  EXPECT_EQ(getString(lobby->eventCache.front().message, "title"), "连接失败");
}

// With the robot flag set, a send and three kinds of link trouble must all leave the host
// untouched, whereas showing the game scene still opens the table page.
TEST_F(SessionTest, OfflineGameSendsNothingAndIgnoresTheLink) {
  host->robot = 1;
  host->calls.clear();
  session->sendGameSocket({{"opcode", "pt_cb_ready_req"}});
  session->onSocketClose();
  session->onSocketTempClose();
  session->onConnectFailure();
  EXPECT_TRUE(host->calls.empty());
  session->showGameScene();
  EXPECT_EQ(session->inGamepage, 1);
  EXPECT_EQ(host->count("openTablePage"), 1u);
}

TEST_F(SessionTest, LeavingStoresTheLobbyTip) {
  // The first row is the one met again below, where 10000 coins and a drawTip result of 3000 store
  // tip 7. The last two rows differ only in the flag, which alone turns 3 into 5.
  EXPECT_EQ(leaveTipNumber(10000, 3000, false), 7);
  EXPECT_EQ(leaveTipNumber(10000, 10000, false), 6);
  EXPECT_EQ(leaveTipNumber(50000, 9500, false), 3);
  EXPECT_EQ(leaveTipNumber(100000, 100, true), 5);
  EXPECT_EQ(leaveTipNumber(100000, 100, false), 3);

  lobby->user().setCoins(10000);
  session->drawTip = [] { return 3000; };
  session->gamePage = std::make_shared<FakePage>();
  session->is_chang_table = 1;
  // Leaving with -1 still drops the page and resets the table-change state, but stores no tip.
  // Both this call and the next return to the lobby, hence the count of 2.
  session->LeaveGameScene(-1);
  EXPECT_FALSE(lobby->sceneState().leaveTip().has_value());
  EXPECT_EQ(session->gamePage, nullptr);
  EXPECT_EQ(session->is_chang_table, 0);
  session->LeaveGameScene(1);
  EXPECT_EQ(lobby->sceneState().leaveTip(), 7);
  EXPECT_EQ(host->count("goBackToMain"), 2u);

  // The offline game goes back to the lobby of a logged-in player, else to the login form.
  host->state = stateInSingleGame;
  lobby->setUserHasLogined(true);
  session->LeaveGameScene(1);
  EXPECT_EQ(host->count("showLoginScene"), 1u);
  EXPECT_TRUE(lobby->sceneState().backFromGame());
  lobby->setUserHasLogined(false);
  session->LeaveGameScene(1);
  EXPECT_EQ(host->count("reShowLoginScene"), 1u);
}

TEST_F(SessionTest, ReliefNotices) {
  session->curSocketConfigList["min_money_"] = 3000;
  // An empty notice only sets the flag; no box is opened.
  session->onSocketMessage({{"opcode", "pt_bc_message_not"}, {"type_", 0}, {"message_", ""}});
  EXPECT_EQ(session->hasPopupDiBaoMsg, 1);
  EXPECT_EQ(host->count("confirmBox"), 0u);

  // As 0 further chances are left, the part after the comma is replaced by a closing phrase, while
  // the granted amount before it is kept.
  session->onSocketMessage({{"opcode", "pt_bc_message_not"}, {"type_", 0}, {"message_", "送你2000金币，今天最多再给你0次机会"}});
  EXPECT_EQ(session->diBaoMsg, "送你2000金币，好好利用哦！");
  ASSERT_EQ(host->count("confirmBox"), 1u);
  EXPECT_EQ(host->last("confirmBox")->args, Json::array({"送你2000金币，好好利用哦！", "确定", "充值"}));
  // The cancel button carries the top-up label, so cancelling must ask for money, with the room's
  // minimum of 3000 as the amount.
  host->lastBox.onCancel();
  EXPECT_EQ(host->last("onNeedMoneyMainGame")->args, Json::array({"gameenter", 3000, 4}));
}

TEST_F(SessionTest, ChairsAndCardsOutOfRangeAreDroppedWithALogLine) {
  Events ev(*session, tableEventNames());
  Json card = {{"m_nColor", 1}, {"m_nValue", 9}, {"m_nCard_Baovalue", 0}};
  Json back = {{"m_nColor", 0}, {"m_nValue", 0}, {"m_nCard_Baovalue", 0}};
  struct Case {
    const char* what;
    Json packet;
    bool kept;
  };
  // The table seats three, so chair 3 is one past the end. Negative chairs depend on the packet:
  // -1 passes in the common notice and -2 in the clock, yet -2 is dropped in a common notice. A
  // card whose fields are all zero is valid in a hand, and one bad chair inside the snapshot's
  // list drops the whole packet.
  const Case cases[] = {
      {"own hand", {{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", 0}, {"vecCards", {card, back}}}, true},
      {"no chair", {{"opcode", "pt_gc_common_not"}, {"nOp", 11}, {"cChairID", -1}}, true},
      {"chair 3", {{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", 3}, {"vecCards", {card}}}, false},
      {"clock of no chair", {{"opcode", "pt_gc_clienttimer_not"}, {"chairId", -2}, {"sPeriod", 1000}}, true},
      {"clock chair 3", {{"opcode", "pt_gc_clienttimer_not"}, {"chairId", 3}, {"sPeriod", 1000}}, false},
      {"chair -2", {{"opcode", "pt_gc_common_not"}, {"nOp", 9}, {"cChairID", -2}}, false},
      {"lord 7", {{"opcode", "pt_gc_lord_card_not"}, {"cLord", 7}, {"vecCards", {card}}}, false},
      {"suit 4", {{"opcode", "pt_gc_play_card_not"}, {"cChairID", 1},
                  {"vecCards", {{{"m_nColor", 4}, {"m_nValue", 9}, {"m_nCard_Baovalue", 0}}}}}, false},
      {"joker colour 2", {{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", 0},
                          {"vecCards", {{{"m_nColor", 2}, {"m_nValue", 16}, {"m_nCard_Baovalue", 0}}}}}, false},
      {"snapshot chair", {{"opcode", "pt_gc_complete_data_not"}, {"cLord", 0},
                          {"vecData", {{{"cChairID", 5}, {"vecHandCards", Json::array()}, {"vecPutCards", Json::array()}}}}}, false},
      {"wild value 20", {{"opcode", "pt_gc_laizi_not"}, {"card_value", 20}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Listener and log are shared by the cases, so each starts from the current event count and an
    // empty log. A kept packet must raise an event and log no range message; a dropped one must do
    // the reverse.
    size_t before = ev.events.size();
    log.lines.clear();
    session->onSocketMessage(c.packet);
    EXPECT_EQ(ev.events.size() > before, c.kept);
    EXPECT_EQ(log.has("out of the table's range"), !c.kept);
  }
}

TEST_F(SessionTest, SendsOfTheTable) {
  joinTable();
  // The two calls without a value must send nothing, which is why just one chat request is counted
  // below although SendChatReq runs twice.
  session->SendChatReq(std::nullopt);
  session->SendChatPayReq(std::nullopt);
  session->SendChatReq(std::string("1|你好"));
  session->SendChatPayReq(3);
  session->changeTable();
  session->pt_cg_card_count_req_send();
  // The card count request is sent last on the same connection, so once it has arrived the earlier
  // sends have arrived too and can be checked without further waiting.
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cg_card_count_req") == 1; }));
  EXPECT_EQ(peer->requestCount("pt_cb_chat_req"), 1u);
  EXPECT_EQ(getString(peer->lastRequest("pt_cb_chat_req"), "message_"), "1|你好");
  Json prop = peer->lastRequest("pt_cb_send_prop_req");
  EXPECT_EQ(getInt(prop, "index_"), 5);
  EXPECT_EQ(getInt(prop, "amount_"), 3);
  EXPECT_EQ(getInt64(prop, "dst_ply_guid_"), 0);
  EXPECT_EQ(peer->requestCount("pt_cb_change_table_req"), 1u);
  EXPECT_EQ(session->is_chang_table, 1);
  // A table change re-seats without a second table page.
  ASSERT_TRUE(stepUntil([&] { return peer->sentCount(guid(), "pt_bc_join_table_ack") == 2; }));
  steps(2);
  EXPECT_EQ(host->count("openTablePage"), 1u);

  // Without a connection a send takes the lost-link path.
  session->onGameExit();
  EXPECT_EQ(host->count("stopAllSounds"), 1u);
  session->sendGameSocket({{"opcode", "pt_cb_ready_req"}});
  EXPECT_EQ(host->count("goBackToMain"), 1u);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The notices are fed straight into the session, without a table. The match round and the table
// round are kept apart: the first notice sets curMatchRound to 1, the second sets cur_table_round_
// to 2.
TEST_F(SessionTest, MatchNoticesKeepTheRound) {
  Events ev(*session, {"MSG_SOCK_pt_bc_rematch_notf", "MSG_SOCK_pt_bc_cur_table_round_notf"});
  session->onSocketMessage({{"opcode", "pt_bc_rematch_notf"}, {"match_id_", 12}, {"match_order_id_", 34},
                            {"current_score_", 1500}, {"round_index_", 1}, {"totoal_round_", 3}, {"param_", 0}});
  EXPECT_EQ(session->curMatchID, 12);
  EXPECT_EQ(session->curMatchOrderID, 34);
  EXPECT_EQ(session->curMatchRound, 1);
  EXPECT_EQ(lobby->matchState().currentScore(), 1500);
  session->onSocketMessage({{"opcode", "pt_bc_cur_table_round_notf"}, {"cur_table_round_", 2}, {"totoal_table_round_", 3}});
  EXPECT_EQ(session->cur_table_round_, 2);
  EXPECT_EQ(ev.names(), (std::vector<std::string>{"MSG_SOCK_pt_bc_rematch_notf", "MSG_SOCK_pt_bc_cur_table_round_notf"}));
  // Absorbed notices raise nothing; unknown ones are raised under their name.
  Events other(*session, {"MSG_SOCK_pt_bc_common_message_not", "MSG_SOCK_pt_bc_chat_not"});
  session->onSocketMessage({{"opcode", "pt_bc_common_message_not"}, {"type_", 1}});
  session->onSocketMessage({{"opcode", "pt_bc_chat_not"}, {"ply_guid_", 5}, {"message_", "hi"}});
  EXPECT_EQ(other.names(), (std::vector<std::string>{"MSG_SOCK_pt_bc_chat_not"}));
}

}  // namespace
}  // namespace gametest
