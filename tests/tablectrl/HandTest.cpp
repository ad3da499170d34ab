// Whole hands through the table controller against the local game server:
// the local seat's plays chosen by the hint search and checked by the rules
// engine, as landlord and as peasant, classic and with wild cards, a spring,
// trustee on and off, and a reconnect in the middle of a trick.
#include "tablectrl/TableCtrlFixture.h"

namespace tablectrl {
namespace {

using ddzpeer::GamePeer;

class HandTest : public TableCtrlTest {
 protected:
  // Plays one hand to its settlement and checks what every hand must show.
  void playHand(int clientChair) {
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 3000));
    // Every play the client sent was taken: the server announced each one.
    EXPECT_EQ(clientPlays(), clientPlayNotices(clientChair));
    EXPECT_EQ(reselectShown, 0);
    EXPECT_EQ(countLogs("which this table does not have"), 0);
    const GamePeer::Table* t = peer->tableOf(guid());
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->seats[clientChair].trustee);
    // The settlement reached the session's record, by view seat.
    const Json& rows = session->result["vecUserResult"];
    ASSERT_EQ(rows.size(), 3u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(getInt(rows[size_t(s)], "nChairID", -1), s);
    EXPECT_FALSE(ctrl->is_game_start());
  }
  int localWins() const { return getInt(*ctrl->GetMe()->player_attr_, "won_"); }
  int localLosses() const { return getInt(*ctrl->GetMe()->player_attr_, "lost_"); }
};

TEST_F(HandTest, ClassicHandAsLandlordPlayedByHints) {
  GamePeer::Options o;
  o.seed = 7;
  makeOnline(o);
  scriptPlayerCallsFirst(7);
  callScore = 3;
  joinTable();
  playHand(0);
  EXPECT_EQ(ctrl->data.cLord, 0);
  EXPECT_EQ(ctrl->S2C(ctrl->data.cLord), 0);
  EXPECT_GT(clientPlays(), 0u);
  // The deal was acknowledged once, with the start notice's serial.
  EXPECT_EQ(peer->requestCount("pt_cg_send_card_ok_ack"), 1u);
  EXPECT_EQ(localWins() + localLosses(), 1);
  // The landlord's side won when the settlement says so (bType 1): the
  // local landlord's score is then a gain and the hand counts as won.
  const Json& mine = session->result["vecUserResult"][0];
  const bool lordWon = getInt(session->result, "bType") == 1;
  EXPECT_EQ(getInt64(mine, "nScore") > 0, lordWon);
  EXPECT_EQ(localWins(), lordWon ? 1 : 0);
  EXPECT_EQ(getInt(mine, "is_lord"), 1);
}

TEST_F(HandTest, WildHandAsPeasantAtChairTwo) {
  GamePeer::Options o;
  o.kind = GamePeer::kWild;
  o.seed = 11;
  o.clientChair = 2;
  makeOnline(o);
  callScore = 0;
  rob = 0;
  joinTable();
  playHand(2);
  EXPECT_NE(ctrl->data.cLord, 2);
  EXPECT_NE(ctrl->data.nBaoValue, 0);
  // The wild value reached every seat's rules and the view.
  for (const PlayerPtr& p : ctrl->data.players_) EXPECT_EQ(p->cards_.m_nBaoValue, ctrl->data.nBaoValue);
  EXPECT_EQ(view->count("showLaiziCard"), 1u);
  EXPECT_EQ(getInt(session->result["vecUserResult"][0], "is_lord"), 0);
  // The local seat's chair is 2: the landlord sits right (chair 0) or left (chair 1).
  EXPECT_EQ(ctrl->S2C(0), 1);
  EXPECT_EQ(ctrl->S2C(1), 2);
}

TEST_F(HandTest, SpringWithTwoBombsThroughThePlayButton) {
  GamePeer::Options o;
  makeOnline(o);
  gametest::SpringDeal spring;
  peer->scriptDeal(spring.deal);
  std::vector<std::vector<CCard>> plays{spring.straight, spring.bomb, spring.rocket, spring.aces};
  size_t next = 0;
  // The player lifts each planned play by hand; the play button checks it.
  beforePlay = [&] {
    if (next < plays.size()) view->setSelectedCard(plays[next++]);
  };
  joinTable();
  playHand(0);
  EXPECT_EQ(next, plays.size());
  const Json& notice = view->last("OnGameResult")->args[0];
  EXPECT_EQ(getInt(notice, "bSpring"), 1);
  EXPECT_EQ(getInt(notice, "bType"), 1);
  // The 3-point call set the multiple to 3, each bomb doubled it, and so
  // did the spring; the view was told the factor each time.
  std::vector<Json> doubles;
  for (const auto& c : view->calls)
    if (c.name == "showDouble") doubles.push_back(c.args);
  EXPECT_EQ(doubles, (std::vector<Json>{Json{3, 3.0}, Json{6, 2.0}, Json{12, 2.0}, Json{24, 2.0}}));
  EXPECT_EQ(ctrl->nDouble, 24);
  // The rocket and the bomb were played with their animations on the local seat.
  EXPECT_EQ(localWins(), 1);
  EXPECT_GT(getInt64(session->result["vecUserResult"][0], "nScore"), 0);
  // The deal's task (a bomb) was completed by the local bomb and credited.
  EXPECT_EQ(getInt(session->result, "task_status_"), 1);
  EXPECT_EQ(getInt64(session->result, "getMoney"), 300);
}

TEST_F(HandTest, TrusteeOnPlaysForThePlayerAndOffGivesTheButtonsBack) {
  GamePeer::Options o;
  o.seed = 7;
  o.trusteeSeconds = 0.5;
  makeOnline(o);
  int ownTurns = 0;
  beforePlay = [&] { ++ownTurns; };
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return ownTurns == 1; }));
  // The trustee button.
  ctrl->pt_cg_auto_req_send(1);
  ASSERT_TRUE(stepUntil([&] { return ctrl->is_auto_; }));
  EXPECT_NE(view->gameLayer->getChildByTag(GameSceneView::kManageBtnTag), nullptr);
  const size_t shown = view->count("showPlayCardBtn");
  const size_t served = clientPlayNotices(0);
  // Two turns played by the server: no buttons, and the hand follows what was played.
  ASSERT_TRUE(stepUntil([&] { return clientPlayNotices(0) >= served + 2 || settled(); }));
  EXPECT_EQ(view->count("showPlayCardBtn"), shown);
  Me* me = ctrl->GetMe();
  EXPECT_EQ(me->MeCCard.size(), me->cards_.m_cCards.size());
  if (!settled()) {
    // The cancel button.
    view->ManagementClick();
    ASSERT_TRUE(stepUntil([&] { return !ctrl->is_auto_; }));
    EXPECT_EQ(view->gameLayer->getChildByTag(GameSceneView::kManageBtnTag), nullptr);
    ASSERT_TRUE(stepUntil([&] { return view->count("showPlayCardBtn") > shown || settled(); }));
  }
  ASSERT_TRUE(stepUntil([&] { return settled(); }, 3000));
  EXPECT_EQ(reselectShown, 0);
  EXPECT_FALSE(ctrl->is_auto_);
  EXPECT_EQ(me->MeCCard.size(), me->cards_.m_cCards.size());
}

TEST_F(HandTest, ReconnectInMidTrickKnowsWhomToFollow) {
  GamePeer::Options o;
  o.seed = 7;
  makeOnline(o);
  // Hold the first turn on which the local player has to follow another's play.
  hold = [&] { return !ctrl->isLeading(); };
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return view->phase == "play" && !ctrl->isLeading(); }, 3000));
  const int toFollow = ctrl->data.nowcChairID;
  const CCardsType playToBeat = ctrl->data.nowCardTyp;
  ASSERT_NE(toFollow, 0);

  // The player leaves the table page and comes back: a fresh page meets the running hand.
  ASSERT_TRUE(peer->dropLink(guid()));
  ctrl->removeAllEvent();
  session->onGameExit();
  view->rootNode->removeFromParent();
  ctrl.reset();
  view.reset();
  host->calls.clear();
  makeSession(o.kind);
  hold = nullptr;
  bool checked = false;
  beforePlay = [&] {
    if (checked) return;
    checked = true;
    // The pass button is enabled and the play to beat is the one shown at the table.
    EXPECT_EQ(ctrl->data.nowcChairID, toFollow);
    EXPECT_EQ(ctrl->data.nowCardTyp, playToBeat);
    EXPECT_FALSE(view->playOptions && !view->playOptions->buchu);
  };
  const size_t sentBefore = clientPlays();
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return clientPlays() > sentBefore; }));
  EXPECT_TRUE(checked);
  EXPECT_EQ(view->count("createDiZhuDiPai"), 0u);  // the bottom cards were known
  EXPECT_EQ(view->count("showLordCardNot"), 1u);
  // The hand came back without a second deal acknowledgement; the join still asked to be ready.
  EXPECT_EQ(peer->requestCount("pt_cg_send_card_ok_ack"), 1u);
  EXPECT_EQ(peer->requestCount("pt_cb_ready_req"), 2u);
  EXPECT_EQ(view->count("initBaseInfo2"), 1u);
  playHand(0);
}

}  // namespace
}  // namespace tablectrl
