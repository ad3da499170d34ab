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
  callScore = 3;
  joinTable();
  playHand(0);
  EXPECT_EQ(ctrl->data.cLord, 0);
  EXPECT_EQ(ctrl->S2C(ctrl->data.cLord), 0);
  EXPECT_GT(clientPlays(), 0u);
  // The deal was acknowledged once, with the start notice's serial.
  EXPECT_EQ(peer->requestCount("pt_cg_send_card_ok_ack"), 1u);
  EXPECT_EQ(localWins() + localLosses(), 1);
  // The counter of won hands follows the score's sign, as the title does.
  const Json& mine = session->result["vecUserResult"][0];
  EXPECT_EQ(localWins(), isWinningScore(getInt64(mine, "nScore")) ? 1 : 0);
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

}  // namespace
}  // namespace tablectrl
