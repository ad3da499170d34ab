// The table controller's state rules, fed with notices as the session raises
// them: the seat mapping, the bomb multiple, the settlement record, the card
// counter, hints and the turn clock; then the leave answers and the card
// counter against the local game server.
#include "tablectrl/TableCtrlFixture.h"

namespace tablectrl {
namespace {

using ddzpeer::GamePeer;

class TableStateTest : public TableCtrlTest {
 protected:
  // A table page over a session that has no connection (nothing is sent).
  void openBare(int localChair) {
    autoPlay = false;
    session = GameLogic::create(lobby, host, ddzTable());
    session->curSocketConfigList = {{"min_money_", 1000}};
    openTable();
    seat(0, localChair, 1);
    seat(1, (localChair + 1) % 3, 2);
    seat(2, (localChair + 2) % 3, 3);
  }
  void seat(int viewSeat, int chair, int64_t guid) {
    auto record = std::make_shared<Json>(Json{{"ply_guid_", guid}, {"chair_id_", chair}, {"nickname_", "p" + std::to_string(guid)}});
    if (viewSeat == 0) ctrl->data.self_ply_attrs_ = record;
    ctrl->data.players_[size_t(viewSeat)]->setUserData(record);
  }
  static LogicEvent ev(const char* name, Json message) { return LogicEvent{name, std::move(message)}; }
  // Gives the local seat a hand.
  void hand(const std::vector<CCard>& cards) {
    ctrl->set_is_game_start(true);
    view->OnRefreshCard(asInt(field(*ctrl->data.self_ply_attrs_, "chair_id_")), cards);
  }
};

TEST_F(TableStateTest, ServerChairsMapToViewSeats) {
  struct Case {
    int local;
    std::vector<std::pair<int, int>> chairToSeat;
  };
  const Case cases[] = {
      {2, {{0, 1}, {1, 2}, {2, 0}, {-1, -1}, {5, 5}}},
      {0, {{1, 1}, {2, 2}, {0, 0}, {-1, -1}, {5, 5}}},
      {1, {{2, 1}, {0, 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    openBare(c.local);
    for (auto [chair, s] : c.chairToSeat) EXPECT_EQ(ctrl->S2C(chair), s) << "local " << c.local << " chair " << chair;
    EXPECT_EQ(ctrl->FindPlayerByChairID(c.local), ctrl->data.players_[0].get());
    EXPECT_EQ(ctrl->FindPlayerByChairID(5), nullptr);
    EXPECT_EQ(ctrl->FindPlayerByPID(3), ctrl->data.players_[2].get());
    EXPECT_EQ(ctrl->FindPlayerByPID("2"), ctrl->data.players_[1].get());
  }
  // A chair the table does not have is logged; without a local chair chairs come back unchanged.
  EXPECT_GT(countLogs("chair 5 is not a chair of this table"), 0);
  ctrl->data.players_[0]->setUserData(std::make_shared<Json>(Json::object()));
  EXPECT_EQ(ctrl->S2C(2), 2);
}

TEST_F(TableStateTest, BombMultipleNeverDividesByZero) {
  openBare(0);
  ctrl->onMsgBombNot(ev("b", {{"nDouble", 2}}));
  ctrl->onMsgBombNot(ev("b", {{"nDouble", 4}}));
  ctrl->onMsgBombNot(ev("b", {{"nDouble", 0}}));  // ignored, logged
  ctrl->onMsgBombNot(ev("b", {{"nDouble", 12}}));
  ctrl->reInit();
  ctrl->onMsgBombNot(ev("b", {{"nDouble", 2}}));
  std::vector<Json> shown;
  for (const auto& c : view->calls)
    if (c.name == "showDouble") shown.push_back(c.args);
  EXPECT_EQ(shown, (std::vector<Json>{Json{2, 2.0}, Json{4, 2.0}, Json{12, 3.0}, Json{2, 2.0}}));
  EXPECT_EQ(countLogs("bomb notice with multiple 0 ignored"), 1);
}

TEST_F(TableStateTest, SettlementRecordsByViewSeatAndSkipsUnknownChairs) {
  openBare(1);
  ctrl->data.cLord = 2;
  ctrl->data.nGameMoney = 100;
  const Json notice = {{"bType", 2}, {"cDouble", 2}, {"cCallScore", 3}, {"bSpring", 0},
                       {"vecUserResult1", Json::array({{{"nChairID", 1}, {"nScore", 0}, {"nJifen", 5}},
                                                       {{"nChairID", 2}, {"nScore", -600}, {"nJifen", 0}},
                                                       {{"nChairID", 0}, {"nScore", 600}, {"nJifen", 0}},
                                                       {{"nChairID", 7}, {"nScore", 10}, {"nJifen", 0}}})}};
  ctrl->set_is_game_start(true);
  ctrl->onMsgGameResult(ev("r", notice));
  const Json& rows = session->result["vecUserResult"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(getInt64(rows[0], "nScore"), 0);
  EXPECT_EQ(getInt64(rows[1], "nScore"), -600);  // chair 2 sits right of chair 1
  EXPECT_EQ(getInt(rows[1], "is_lord"), 1);
  EXPECT_EQ(getInt64(rows[2], "nScore"), 600);
  EXPECT_EQ(getInt(session->result, "cLord"), 2);
  EXPECT_EQ(getInt(session->result, "bType"), 2);
  EXPECT_EQ(countLogs("settlement record of chair 7"), 1);
  // A score of 0 is counted as the title reads it: not a loss.
  EXPECT_EQ(getInt(*ctrl->data.players_[0]->player_attr_, "won_"), 1);
  EXPECT_EQ(getInt(*ctrl->data.players_[0]->player_attr_, "lost_"), 0);
  EXPECT_EQ(getInt(*ctrl->data.players_[1]->player_attr_, "lost_"), 1);
  EXPECT_FALSE(ctrl->is_game_start());
  // Outside a match the view gets no match score; in a match it gets score + points.
  EXPECT_TRUE(view->last("OnGameResult")->args[1].is_null());
  session->isMatch = 1;
  ctrl->onMsgGameResult(ev("r", notice));
  EXPECT_EQ(view->last("OnGameResult")->args[1], 5);
}

TEST_F(TableStateTest, CardCounterFromAFullCountAndLaterPlays) {
  std::vector<CCard> played{card(16, 0), card(16, 1)};
  for (int c = 0; c < 4; ++c) played.push_back(card(3, c));
  played.push_back(card(3, 0));  // one more three than exist: the cell stays at 0
  const CardNoteCounts counts = cardNoteCountsAfter(played);
  for (int cell = 3; cell <= 17; ++cell) EXPECT_EQ(counts[size_t(cell)], cell == 3 || cell >= 16 ? 0 : 4) << cell;

  openBare(0);
  ctrl->pt_gc_card_count_ack_rec(ev("c", {{"m_vecPutCard", cardsToJson(played)}}));
  EXPECT_EQ(ctrl->useNoteCards, 1);
  EXPECT_EQ(view->noteCounts, counts);
  // Every play notice hands its cards to the counter; a pass hands none.
  ctrl->onMsgPlayCardNot(ev("p", {{"cChairID", 1}, {"cType", {{"m_nTypeNum", 2}, {"m_nTypeValue", 9}}},
                                  {"vecCards", cardsToJson({card(9, 0), card(9, 1)})}}));
  ctrl->onMsgPlayCardNot(ev("p", {{"cChairID", 2}, {"cType", {{"m_nTypeNum", 0}}}, {"vecCards", Json::array()}}));
  ASSERT_EQ(view->count("refreshCardNote"), 2u);
  EXPECT_EQ(view->last("refreshCardNote")->args.size(), 0u);
  // The pass left the play to beat with chair 1.
  EXPECT_EQ(ctrl->data.nowcChairID, 1);
  EXPECT_EQ(ctrl->data.nowCardTyp.m_nTypeNum, 2);
}

TEST_F(TableStateTest, FollowingHintsCycleAndNoHintShortensTheClock) {
  openBare(0);
  hand({card(16, 1), card(12, 0), card(12, 1), card(10, 0), card(10, 2), card(4, 0)});
  // Chair 2 played a pair of nines: two pairs beat it (tens, queens).
  ctrl->onMsgPlayCardNot(ev("p", {{"cChairID", 2}, {"cType", {{"m_nTypeNum", 2}, {"m_nTypeValue", 9}}},
                                  {"vecCards", cardsToJson({card(9, 0), card(9, 1)})}}));
  ctrl->onMsgPlayCard(ev("t", {{"nSerialID", 9}, {"cAuto", 0}}));
  EXPECT_EQ(view->last("showPlayCardBtn")->args, Json());  // all three enabled
  EXPECT_TRUE(view->oneButton->isEnabled());
  std::vector<int> lifted;
  for (int press = 0; press < 3; ++press) {
    ctrl->callTips();
    lifted.push_back(view->getSelectedCard().at(0).m_nValue);
  }
  EXPECT_EQ(lifted, (std::vector<int>{10, 12, 10}));
  ctrl->ClientTimerNot(0, 15);
  EXPECT_EQ(view->clock->nSecond, 15);

  // A pair of aces: nothing beats it but the joker does not make a pair.
  ctrl->onMsgPlayCardNot(ev("p", {{"cChairID", 2}, {"cType", {{"m_nTypeNum", 2}, {"m_nTypeValue", 14}}},
                                  {"vecCards", cardsToJson({card(14, 0), card(14, 1)})}}));
  ctrl->onMsgPlayCard(ev("t", {{"nSerialID", 10}, {"cAuto", 0}}));
  ASSERT_TRUE(view->playOptions.has_value());
  EXPECT_TRUE(view->playOptions->buchu);
  EXPECT_FALSE(view->playOptions->tishi);
  EXPECT_FALSE(view->playOptions->chupai);
  ctrl->ClientTimerNot(0, 15);
  EXPECT_EQ(view->clock->nSecond, 3);
  EXPECT_EQ(view->clock->nPos, 0);
  // Another seat's clock is never shortened.
  ctrl->ClientTimerNot(1, 15);
  EXPECT_EQ(view->clock->nSecond, 15);
  EXPECT_EQ(view->clock->nPos, 1);
}

TEST_F(TableStateTest, LeadingDisablesPassAndAnInvalidSelectionIsNeverSent) {
  openBare(0);
  hand({card(13, 0), card(11, 1), card(8, 2), card(5, 3)});
  ctrl->data.nowcChairID = -1;
  ctrl->onMsgPlayCard(ev("t", {{"nSerialID", 3}, {"cAuto", 0}}));
  EXPECT_FALSE(view->oneButton->isEnabled());
  EXPECT_EQ(view->last("showPlayCardBtn")->args, (Json{false, true, true}));
  // A pass while leading is dropped.
  ctrl->sendNoCard();
  EXPECT_EQ(view->count("releaseSelectedCard"), 0u);
  // King and jack are no play: the "select again" picture, nothing sent.
  view->setSelectedCard({card(13, 0), card(11, 1)});
  ctrl->CheckSelect();
  EXPECT_TRUE(view->notRule->isVisible());
  EXPECT_EQ(host->count("goBackToMain"), 0u);  // nothing went to the (absent) socket
  EXPECT_EQ(ctrl->data.nowcChairID, -1);
  EXPECT_EQ(ctrl->GetMe()->MeCCard.size(), 4u);
  // The picture fades out by itself after 1.5 s.
  frame(100);
  EXPECT_FALSE(view->notRule->isVisible());
}

TEST_F(TableStateTest, CounterItemsNoticeKeepsTheTableChair) {
  lobby->user().setItems(Json::array({{{"index_", 2}, {"num_", 1}}}));
  openBare(2);
  session->userData["ply_base_data_"] = {{"ply_guid_", 1}, {"chair_id_", -1}, {"nickname_", "p1"}};
  ctrl->pt_gc_counts_not1(ev("n", {{"counts_num_", 5}}));
  EXPECT_EQ(ctrl->noteCardsNum, 5);
  EXPECT_EQ(getInt(lobby->user().record()["ply_items_"][0], "num_"), 5);
  EXPECT_EQ(view->count("initNoteCardsNum"), 1u);
  // The login record carries no chair; the local player is still at chair 2.
  EXPECT_EQ(getInt(*ctrl->data.self_ply_attrs_, "chair_id_"), 2);
  ctrl->onMsgPlayCardNot(ev("p", {{"cChairID", 2}, {"cType", {{"m_nTypeNum", 1}, {"m_nTypeValue", 5}}},
                                  {"vecCards", cardsToJson({card(5, 0)})}}));
  EXPECT_EQ(ctrl->data.nowcChairID, -1);
}

TEST_F(TableStateTest, LoneLastCardIsPlayedWithoutAPress) {
  openBare(0);
  ctrl->is_robot = 1;  // the answer goes to the (absent) robot engine
  hand({card(9, 2)});
  ctrl->data.nowcChairID = -1;
  ctrl->onMsgPlayCard(ev("t", {{"nSerialID", 3}, {"cAuto", 0}}));
  EXPECT_EQ(view->count("setSelectedCard"), 0u);
  frame(6);  // 0.1 s
  EXPECT_EQ(view->count("setSelectedCard"), 0u);
  frame(6);
  EXPECT_EQ(view->count("setSelectedCard"), 1u);
  EXPECT_TRUE(ctrl->GetMe()->MeCCard.empty());  // moved to the played row
  EXPECT_EQ(view->count("HidenOpBtn"), 1u);
  EXPECT_EQ(reselectShown + int(view->notRule->isVisible()), 0);
}

// Chat from another seat is read against the chat tables before the seat shows it.
TEST_F(TableStateTest, ReceivedChatIsCheckedAgainstTheTables) {
  openBare(0);
  auto chat = [&](const std::string& text) { ctrl->onChatNot(ev("c", {{"ply_guid_", 2}, {"message_", text}})); };
  auto bubbles = [&] {
    int n = 0;
    for (const auto& child : view->rootNode->getChildren()) n += child->getLocalZOrder() == SeatData::chatContent;
    return n;
  };
  const int before = bubbles();
  chat("<B┃┃6");
  EXPECT_EQ(bubbles(), before + 1);
  // Typed text has no number and is answered as not offered yet.
  chat("<C┃┃你好");
  EXPECT_EQ(view->count("messageBox"), 1u);
  EXPECT_EQ(view->last("messageBox")->args, (Json{"该功能还没有开放", "用户输入"}));
  // Outside the tables, without a number or from no seat: nothing shows, the reason is logged.
  chat("<A┃┃25");
  chat("<B┃┃" + std::string("很") + std::string(60, 'z') + "\xe5\xa4");
  ctrl->onChatNot(ev("c", {{"ply_guid_", 99}, {"message_", "<B┃┃3"}}));
  ctrl->onChatPayNot(ev("p", {{"src_ply_guid_", 2}, {"index_", GameLogic::ITEM_EXPRESSION_PARCEL}, {"amount_", 40}}));
  EXPECT_EQ(bubbles(), before + 1);
  EXPECT_EQ(countLogs("chat number 25 outside the table (1..18) dropped"), 1);
  EXPECT_EQ(countLogs("chat text without a number dropped: \"<B┃┃很zzzzzzzzzzzzzzzzzzz…\""), 1);
  EXPECT_EQ(countLogs("paid expression 40 outside the table (1..6) dropped"), 1);
  EXPECT_EQ(countLogs("no chat face"), 0);
  EXPECT_EQ(countLogs("no paid expression"), 0);
}

// ---- Against the local game server ---------------------------------------------------------------

class ServerStateTest : public TableCtrlTest {};

TEST_F(ServerStateTest, LeaveAnswersByCode) {
  GamePeer::Options o;
  makeOnline(o);
  autoPlay = false;
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return !getString(*ctrl->data.players_[1]->player_attr_, "nickname_").empty(); }));
  struct Case {
    int ret;
    bool tipOnly;
    int moneyNotEnough;
    bool leaves;
  };
  const Case cases[] = {{-2, true, 0, false}, {-3, false, 1, false}, {-4, false, 2, false}, {-1, false, 2, true}, {-7, false, 2, true}};
  for (const Case& c : cases) {
    session->moneyNotEnough = 0;
    ctrl->data.players_[1]->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 5}, {"nickname_", "右"}}));
    const size_t leaves = host->count("goBackToMain");
    ctrl->pt_bc_leave_table_ack_rec(LogicEvent{"l", {{"ret_", c.ret}}});
    EXPECT_EQ(session->moneyNotEnough, c.moneyNotEnough) << c.ret;
    EXPECT_EQ(getString(*ctrl->data.players_[1]->player_attr_, "nickname_").empty(), !c.tipOnly) << c.ret;
    EXPECT_EQ(host->count("goBackToMain") > leaves, c.leaves) << c.ret;
  }
  EXPECT_EQ(view->last("ShowGameTip")->args, (Json{"游戏中不能退出", false}));
}

TEST_F(ServerStateTest, JoinSeatsTheTableAndResetsKeepOrClearIt) {
  GamePeer::Options o;
  o.clientChair = 1;
  makeOnline(o);
  autoPlay = false;
  joinTable();
  EXPECT_EQ(view->count("initBaseInfo2"), 1u);
  EXPECT_EQ(view->last("ShowGameTip")->args, (Json{GameSceneCtrller::kWaitingTip, true}));
  EXPECT_EQ(ctrl->data.other_ply_attrs_.size(), 3u);
  EXPECT_EQ(getInt(*ctrl->data.self_ply_attrs_, "chair_id_"), 1);  // the member record replaced the login record
  EXPECT_EQ(getInt(*ctrl->data.players_[1]->player_attr_, "chair_id_"), 2);
  EXPECT_EQ(getInt(*ctrl->data.players_[2]->player_attr_, "chair_id_"), 0);
  EXPECT_EQ(peer->requestCount("pt_cb_ready_req"), 1u);
  EXPECT_EQ(ctrl->noteCardsNum, 3);

  // A refused ready: the purchase offer and the ready buttons again.
  ctrl->pt_bc_ready_ack(LogicEvent{"r", {{"ret_", -2}}});
  EXPECT_EQ(session->moneyNotEnough, 1);
  EXPECT_EQ(view->count("showQuickPay"), 1u);
  EXPECT_EQ(view->phase, "ready");

  // reInit keeps the opponents, reInitAll clears them.
  const Json right = field(*ctrl->data.players_[1]->player_attr_, "ply_guid_");
  ctrl->reInit();
  EXPECT_EQ(field(*ctrl->data.players_[1]->player_attr_, "ply_guid_"), right);
  EXPECT_EQ(ctrl->data.other_ply_attrs_.size(), 3u);
  // A leave notice empties the seat and the member list forgets the leaver.
  ctrl->pt_bc_ply_leave_not_rec(LogicEvent{"l", {{"ply_guid_", right}}});
  EXPECT_TRUE(field(*ctrl->data.players_[1]->player_attr_, "ply_guid_").is_null());
  EXPECT_EQ(ctrl->data.other_ply_attrs_.size(), 2u);
  ctrl->reInitAll();
  EXPECT_TRUE(field(*ctrl->data.players_[2]->player_attr_, "ply_guid_").is_null());
  EXPECT_TRUE(ctrl->data.other_ply_attrs_.empty());
}

// The game server's item notice changes the lobby's record through its one
// item setter, so the lobby's derived item list follows; an item the player
// does not hold is not added.
TEST_F(ServerStateTest, ItemNoticeKeepsTheLobbysDerivedItemList) {
  GamePeer::Options o;
  makeOnline(o);
  lobby->user().setItems(Json::array({{{"index_", 2}, {"num_", 3}}, {{"index_", 58}, {"num_", 1}}}));
  autoPlay = false;
  joinTable();
  ASSERT_TRUE(peer->push(guid(), {{"opcode", "pt_bc_item_update_not"}, {"index_", 58}, {"num_", 7}}));
  ASSERT_TRUE(stepUntil([&] { return lobby->itemCount(58) == 7; }));
  EXPECT_EQ(lobby->user().record()["items_user"]["58"]["num_"], 7);
  EXPECT_EQ(lobby->user().record()["items_user"]["2"]["num_"], 3);

  ASSERT_TRUE(peer->push(guid(), {{"opcode", "pt_bc_item_update_not"}, {"index_", 9}, {"num_", 4}}));
  ASSERT_TRUE(peer->push(guid(), {{"opcode", "pt_bc_item_update_not"}, {"index_", 2}, {"num_", 0}}));
  ASSERT_TRUE(stepUntil([&] { return lobby->itemCount(2) == 0; }));
  EXPECT_EQ(lobby->user().record()["items_user"]["2"]["num_"], 0);
  EXPECT_FALSE(lobby->item(9));
  EXPECT_FALSE(lobby->user().record()["items_user"].contains("9"));
  EXPECT_EQ(lobby->user().record()["ply_items_"].size(), 2u);
}

TEST_F(ServerStateTest, KickedPlayerRejoinsOrGoesBack) {
  GamePeer::Options o;
  makeOnline(o);
  autoPlay = false;
  joinTable();
  const size_t joins = peer->requestCount("pt_cb_join_table_req");
  ASSERT_TRUE(peer->kickFromTable(guid(), "踢人者"));
  ASSERT_TRUE(stepUntil([&] { return host->count("confirmBox") == 1; }));
  EXPECT_EQ(host->last("confirmBox")->args, (Json{"你被踢人者玩家踢出房间", "继续游戏", "返回大厅"}));
  // Continue: a new join on the live link.
  host->lastBox.onConfirm();
  EXPECT_EQ(session->is_chang_table, 3);
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cb_join_table_req") == joins + 1; }));
  // Back to the lobby instead.
  host->lastBox.onCancel();
  EXPECT_EQ(host->count("goBackToMain"), 1u);
}

TEST_F(ServerStateTest, FollowingARocketPassesAtOnceOnlineOnly) {
  GamePeer::Options o;
  makeOnline(o);
  autoPlay = false;
  joinTable();
  ctrl->set_is_game_start(true);
  view->OnRefreshCard(0, {card(15, 0), card(15, 1), card(15, 2), card(15, 3), card(5, 0)});
  const Json rocket = {{"cChairID", 1}, {"cType", {{"m_nTypeBomb", 2}, {"m_nTypeNum", 4}, {"m_nTypeValue", 16}}},
                       {"vecCards", cardsToJson({card(16, 0), card(16, 1)})}};
  ctrl->onMsgPlayCardNot(LogicEvent{"p", rocket});
  const size_t acks = peer->requestCount("pt_cg_play_card_ack");
  ctrl->onMsgPlayCard(LogicEvent{"t", {{"nSerialID", 5}, {"cAuto", 0}}});
  EXPECT_EQ(view->count("showPlayCardBtn"), 0u);
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cg_play_card_ack") == acks + 1; }));
  EXPECT_TRUE(peer->lastRequest("pt_cg_play_card_ack")["vecCards"].empty());
  EXPECT_EQ(getInt(peer->lastRequest("pt_cg_play_card_ack"), "nSerialID"), 5);
  EXPECT_NE(std::find(sink->keys.begin(), sink->keys.end(), "audio_pass"), sink->keys.end());
  // Offline the buttons appear as for any other play.
  ctrl->is_robot = 1;
  ctrl->onMsgPlayCardNot(LogicEvent{"p", rocket});
  ctrl->onMsgPlayCard(LogicEvent{"t", {{"nSerialID", 6}, {"cAuto", 0}}});
  ASSERT_EQ(view->count("showPlayCardBtn"), 1u);
  EXPECT_EQ(view->playOptions->buchu, true);
}

TEST_F(ServerStateTest, CardCounterCountsWhatWasPlayed) {
  GamePeer::Options o;
  o.seed = 7;
  makeOnline(o);
  scriptPlayerCallsFirst(7);
  joinTable();
  // After a few plays the player opens the counter.
  ASSERT_TRUE(stepUntil([&] { return clientPlayNotices(0) >= 2; }, 3000));
  session->pt_cg_card_count_req_send();
  ASSERT_TRUE(stepUntil([&] { return ctrl->useNoteCards == 1; }));
  const GamePeer::Table* t = peer->tableOf(guid());
  EXPECT_EQ(view->noteCounts, cardNoteCountsAfter(t->played));
  const size_t refreshes = view->count("refreshCardNote");
  ASSERT_TRUE(stepUntil([&] { return settled(); }, 3000));
  EXPECT_GT(view->count("refreshCardNote"), refreshes);
}

}  // namespace
}  // namespace tablectrl
