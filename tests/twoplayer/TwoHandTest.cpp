// Whole two-player hands through the table controller against the local
// game server's two-player table: the local seat's plays chosen by the hint
// search, as lord and as farmer, with the let cards and the doubling round.
#include "twoplayer/TwoTableFixture.h"

namespace twoplayer {
namespace {

class TwoHandTest : public TwoTableTest {
 protected:
  void playHand() {
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 4000));
    EXPECT_EQ(countLogs("which this table does not have"), 0);
    EXPECT_EQ(countLogs("not a chair of this table"), 0);
    EXPECT_FALSE(ctrl->is_game_start());
    // By view seat: the local player at 0, the opponent at 2, the middle empty.
    const Json& rows = session->result["vecUserResult"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(getInt(rows[0], "nChairID", -1), 0);
    EXPECT_TRUE(rows[1].is_null());
    EXPECT_EQ(getInt(rows[2], "nChairID", -1), 2);
    EXPECT_EQ(getInt64(rows[0], "nScore") + getInt64(rows[2], "nScore"), 0);
  }
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& m : view->multiples) out.push_back(m.op);
    return out;
  }
};

// The opponent holds the shown card and calls; the client robs and becomes
// the lord with one let card; both double.
TEST_F(TwoHandTest, HandAsLordWithLetCardsAndDoubling) {
  GamePeer::Options o;
  makeOnline(o);
  TwoPlayerPeer::Deal d;
  // The opponent (chair 1) holds the shown card, calls with three high cards and never robs back.
  d.hands[0] = cards({{3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2}, {6, 0}, {7, 0}, {8, 0},
                      {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
  d.hands[1] = cards({{7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2},
                      {11, 2}, {14, 0}, {14, 1}, {15, 0}, {4, 3}, {5, 3}});
  d.bottom = cards({{16, 0}, {15, 1}, {6, 1}});
  d.shownChair = 1;
  d.shownIndex = 4;
  table().scriptDeal(d);
  table().serverDoubles = true;
  rob = 1;
  doubles = true;
  joinTable();
  playHand();

  // The shown card was the opponent's; the lord cards cleared it.
  EXPECT_EQ(ctrl->mingPai.defaultChairID, -1);
  // The call lets one card, the rob one more; then the bottom cards to the local lord.
  EXPECT_EQ(sentCount("pt_gc_two_let_card_not"), 2u);
  EXPECT_EQ(getInt(peer->lastSent(guid(), "pt_gc_two_lord_card_not"), "nLetNum"), 2);
  EXPECT_EQ(view->lastShown("createPlayerCards")->args, 2);
  EXPECT_EQ(view->lastShown("initDoubleButton")->args, true);  // the lord's super double
  const Json ack = peer->lastRequest("pt_cg_double_score_ack");
  EXPECT_EQ(getInt(ack, "nScore"), 2);
  EXPECT_EQ(getInt(ack, "nSerialID"), getInt(peer->lastSent(guid(), "pt_gc_double_score_req"), "nSerialID"));
  // The rob (x2) waits as the first change, the bonus of one joker (x2)
  // joins it; the lord chooses first: its double is the first result, its
  // badge on the lord's seat, the local one, super double (x2 over the bonus).
  const auto& m = view->multiples;
  int badges = 0;
  for (const MultipleShow& s : m) badges += s.badge ? 1 : 0;
  EXPECT_EQ(badges, 1);
  auto first = std::find_if(m.begin(), m.end(), [](const MultipleShow& s) { return s.badge.has_value(); });
  ASSERT_NE(first, m.end());
  EXPECT_EQ(first->badgeSeat, 0);
  EXPECT_EQ(*first->badge, 4.0);
  // The local lord's answer came before any doubling result.
  const auto& sent = peer->sentTo(guid());
  auto req = std::find_if(sent.begin(), sent.end(), [](const Json& p) { return getString(p, "opcode") == "pt_gc_double_score_req"; });
  auto res = std::find_if(sent.begin(), sent.end(), [](const Json& p) { return getString(p, "opcode") == "pt_gc_double_score_not"; });
  ASSERT_NE(req, sent.end());
  EXPECT_LT(req - sent.begin(), res - sent.begin());
  auto end = std::find_if(m.begin(), m.end(), [](const MultipleShow& s) { return s.op == "aniDoubleButton"; });
  ASSERT_NE(end, m.end());
  EXPECT_EQ(end->counterText, "16");  // 2 (rob) x 2 (bonus) x 2 x 2 (both doubled)
  EXPECT_GE(getInt(session->result, "cDouble"), 16);
  EXPECT_EQ(getInt(session->result, "cLord"), 0);
  EXPECT_EQ(ctrl->robNum, 0);  // cleared with the settlement
}

// The client holds the shown card and calls; the opponent robs and is the
// lord, letting the client one card; both double.
TEST_F(TwoHandTest, HandAsFarmerWithALetCardAndDoubling) {
  GamePeer::Options o;
  makeOnline(o);
  TwoPlayerPeer::Deal d;
  d.hands[0] = cards({{3, 0}, {3, 1}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {6, 0}, {6, 1}, {7, 0}, {7, 1}, {7, 2}, {8, 0},
                      {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
  d.hands[1] = cards({{14, 0}, {14, 1}, {14, 2}, {14, 3}, {15, 0}, {15, 1}, {3, 2}, {3, 3}, {5, 1}, {5, 2}, {8, 1},
                      {8, 2}, {9, 1}, {9, 2}, {10, 1}, {11, 1}, {12, 1}});
  d.bottom = cards({{13, 1}, {13, 2}, {6, 2}});
  d.shownChair = 0;
  d.shownIndex = 2;
  table().scriptDeal(d);
  table().serverDoubles = true;
  callScore = 3;
  rob = 0;
  doubles = true;
  bool shownKept = false;
  beforePlay = [&] { shownKept = shownKept || ctrl->mingPai.defaultChairID != -1; };
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return ctrl->data.cLord == 1; }, 2000));
  EXPECT_EQ(ctrl->robNum, 2);  // the call's let card and the rob's
  EXPECT_EQ(ctrl->farmerSeat(), 0);
  playHand();
  EXPECT_FALSE(shownKept);  // the shown card was cleared with the bottom cards
  EXPECT_EQ(view->shown("createPlayerCards"), 0u);  // the lord opposite: the row is not redrawn
  EXPECT_EQ(view->lastShown("initDoubleButton")->args, false);  // the farmer's double
  EXPECT_EQ(getInt(session->result, "cLord"), 1);
  EXPECT_EQ(getInt(session->result, "cDouble"), 16);  // rob x2, a pair in the bottom x2, two doubles
  const Json lordCards = peer->lastSent(guid(), "pt_gc_two_lord_card_not");
  EXPECT_EQ(getInt(lordCards, "nLetNum"), 2);
  const bool farmerWon = getInt(session->result, "bType") == 2;
  EXPECT_EQ(getInt64(session->result["vecUserResult"][0], "nScore") > 0, farmerWon);
}

TEST_F(TwoHandTest, ReconnectInMidTrickThenAValidFollow) {
  GamePeer::Options o;
  o.seed = 7;
  makeOnline(o);
  table().serverDoubles = false;
  doubles = false;
  // Hold the first turn on which the local player follows the opponent's play.
  hold = [&] { return !ctrl->isLeading(); };
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->phase == "play" && !ctrl->isLeading(); }, 3000));
  const int toFollow = ctrl->data.nowcChairID;
  const CCardsType playToBeat = ctrl->data.nowCardTyp;
  ASSERT_EQ(toFollow, 1);

  // The player leaves the table page and comes back: a fresh page meets the running hand.
  ASSERT_TRUE(table().dropLink(guid()));
  ctrl->removeAllEvent();
  session->onGameExit();
  view->rootNode->removeFromParent();
  ctrl.reset();
  view.reset();
  makeSession();
  hold = nullptr;
  bool checked = false;
  beforePlay = [&] {
    if (checked) return;
    checked = true;
    EXPECT_EQ(ctrl->data.nowcChairID, toFollow);
    EXPECT_EQ(ctrl->data.nowCardTyp, playToBeat);
    EXPECT_FALSE(view->playOptions && !view->playOptions->buchu);  // the pass is offered
  };
  const size_t sentBefore = clientPlays();
  const size_t noticesBefore = sentCount("pt_gc_play_card_not");
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return clientPlays() > sentBefore; }));
  EXPECT_TRUE(checked);
  EXPECT_EQ(sentCount("pt_gc_two_complete_data_not"), 1u);
  // The follow was taken: the server announced it.
  ASSERT_TRUE(stepUntil([&] { return sentCount("pt_gc_play_card_not") > noticesBefore; }));
  EXPECT_TRUE(ctrl->multiples().isDuanXianChongLian());
  playHand();
}

// The link drops mid-deal and the session reconnects: the table comes back
// from its snapshot with no ready sent and no ready mark on either seat; a
// ready during the hand is refused by the server.
TEST_F(TwoHandTest, AReconnectMidDealSendsNoReadyAndShowsNoReadyMark) {
  GamePeer::Options o;
  makeOnline(o);
  table().serverDoubles = false;
  doubles = false;
  hold = [] { return true; };  // the first play turn waits
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->phase == "play"; }, 3000));
  const size_t readies = peer->requestCount("pt_cb_ready_req");
  const size_t snapshots = sentCount("pt_gc_two_complete_data_not");
  ASSERT_TRUE(table().dropLink(guid()));
  ASSERT_TRUE(stepUntil([&] { return sentCount("pt_gc_two_complete_data_not") > snapshots; }, 3000));
  for (int i = 0; i < 40; ++i) step();
  EXPECT_EQ(peer->requestCount("pt_cb_ready_req"), readies);
  for (int seat : {0, 2}) {
    Player* p = ctrl->data.players_[size_t(seat)].get();
    ASSERT_TRUE(p && p->meTip);
    const bool readyMark = p->meTip->isVisible() && p->meTip->getTexture() &&
                           p->meTip->getTexture()->key() == "images/YouXi/game_pic_zhunbei.png";
    EXPECT_FALSE(readyMark) << seat;
  }
  const size_t acks = sentCount("pt_bc_ready_ack"), notices = sentCount("pt_bc_ready_not");
  session->sendTableReady();
  ASSERT_TRUE(stepUntil([&] { return sentCount("pt_bc_ready_ack") > acks; }));
  EXPECT_EQ(getInt(peer->lastSent(guid(), "pt_bc_ready_ack"), "ret_"), -1);
  EXPECT_EQ(sentCount("pt_bc_ready_not"), notices);
}

// A settlement with one entry of a chair the table does not have: the other
// entries still make the result and the settlement is shown.
TEST_F(TwoHandTest, ASettlementWithOneBadChairKeepsItsOtherEntries) {
  GamePeer::Options o;
  makeOnline(o);
  autoPlay = false;
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->count("GameStart") > 0; }));
  const int own = getInt(*ctrl->data.self_ply_attrs_, "chair_id_", 0);
  ASSERT_TRUE(table().push(guid(), {{"opcode", "pt_gc_game_result_not1"}, {"bType", 1}, {"cDouble", 2}, {"cCallScore", 3},
                                    {"bShowCard", 0}, {"nBombCount", 0}, {"bSpring", 0}, {"bReverseSpring", 0},
                                    {"bRobLord", 0},
                                    {"vecUserResult1", Json::array({{{"nChairID", own}, {"nScore", 300}, {"nJifen", 0}},
                                                                    {{"nChairID", 5}, {"nScore", -300}, {"nJifen", 0}}})}}));
  ASSERT_TRUE(stepUntil([&] { return settled(); }));
  EXPECT_EQ(getInt64(session->result["vecUserResult"][0], "nScore"), 300);
  EXPECT_TRUE(session->result["vecUserResult"][2].is_null());
  EXPECT_EQ(countLogs("dropped"), 0);
}

TEST_F(TwoHandTest, ReadyRefusalOffersTheQuickPurchase) {
  GamePeer::Options o;
  makeOnline(o);
  table().refuseNextReady();
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->count("showQuickPay") > 0; }));
  EXPECT_EQ(session->moneyNotEnough, 1);
  EXPECT_EQ(session->is_chang_table, 0);
  EXPECT_EQ(view->phase, "ready");  // ready and change table shown again
  EXPECT_EQ(table().tableOf(guid())->phase, TwoPlayerPeer::Phase::Waiting);
}

TEST_F(TwoHandTest, KickedFromTheTableThenRejoined) {
  GamePeer::Options o;
  makeOnline(o);
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->count("GameStart") > 0; }));
  ASSERT_TRUE(table().kickFromTable(guid(), "房主"));
  ASSERT_TRUE(stepUntil([&] { return host->count("confirmBox") > 0; }));
  const LobbyConfirmBox box = host->lastBox;
  EXPECT_EQ(box.msg, "你被房主玩家踢出房间");
  EXPECT_EQ(box.confirmTitle, "继续游戏");
  EXPECT_EQ(box.cancelTitle, "返回大厅");
  const size_t joins = peer->requestCount("pt_cb_join_table_req");
  box.onConfirm();
  EXPECT_EQ(session->is_chang_table, 3);
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cb_join_table_req") > joins; }));
  // Seated anew, the next hand is dealt and played to its settlement.
  playHand();
}

}  // namespace
}  // namespace twoplayer
