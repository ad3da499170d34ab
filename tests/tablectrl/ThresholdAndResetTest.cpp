// The stay-or-leave check at its two bounds (the room's minimum and 1000
// coins), and the resets of the table forgetting the wild value of the deal.
#include "tablectrl/TableCtrlFixture.h"

namespace tablectrl {
namespace {

class ThresholdAndResetTest : public TableCtrlTest {
 protected:
  // A table page over a session without a connection.
  void openBare(int64_t roomMin) {
    autoPlay = false;
    session = GameLogic::create(lobby, host);
    session->curSocketConfigList = {{"min_money_", roomMin}};
    openTable();
    auto record = std::make_shared<Json>(Json{{"ply_guid_", 1}, {"chair_id_", 0}, {"nickname_", "p1"}});
    ctrl->data.self_ply_attrs_ = record;
    ctrl->data.players_[0]->setUserData(record);
  }
};

TEST_F(ThresholdAndResetTest, StayOrLeaveAtTheBounds) {
  openBare(2000);
  struct Case {
    int64_t coins;
    bool leaves;
  };
  // Leaving for coins is for players below the minimum who are not broke
  // (below 1000 the bankruptcy check takes over).
  for (const Case& c : {Case{1000, true}, Case{999, false}, Case{1999, true}, Case{2000, false}}) {
    SCOPED_TRACE("coins " + std::to_string(c.coins));
    lobby->user().setCoins(c.coins);
    const size_t before = host->count("goBackToMain");
    ctrl->checkBuZhu();
    EXPECT_EQ(host->count("goBackToMain") - before, c.leaves ? 1u : 0u);
  }
}

TEST_F(ThresholdAndResetTest, ResetsClearTheWildValueOfTheHand) {
  openBare(1000);
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "reInitAll" : "reInit");
    ctrl->onLaiziNot(LogicEvent{"MSG_Socket_LaiziNot", {{"card_value", 7}}});
    ASSERT_NE(ctrl->GetMe(), nullptr);
    ASSERT_EQ(ctrl->GetMe()->cards_.m_nBaoValue, 7);
    all ? ctrl->reInitAll() : ctrl->reInit();
    for (const PlayerPtr& seat : ctrl->data.players_) EXPECT_EQ(seat->cards_.m_nBaoValue, 0);
    EXPECT_TRUE(ctrl->GetMe()->cards_.m_cCards.empty());
    // A seven of the next hand is a plain seven until a new wild value comes.
    ctrl->GetMe()->cards_.m_choose_cCards = {CCard{0, 7, 0}, CCard{1, 8, 0}};
    EXPECT_EQ(ctrl->GetMe()->cards_.CheckChoosing(0), 0);
  }
}

// Horn lines that reach a table keep at most as many waiting lines as the
// lobby does, the oldest dropped.
TEST_F(ThresholdAndResetTest, TheTablesHornQueueKeepsTheNewestLines) {
  openBare(1000);
  for (int i = 0; i < 120; ++i)
    ctrl->pt_lc_trumpet_not_rec(LogicEvent{"MSG_SOCK_pt_lc_trumpet_not", {{"message_", "line" + std::to_string(i)}}});
  ASSERT_LE(session->msgTrumpet.size(), GameLogic::kTableHornLines);
  EXPECT_EQ(session->msgTrumpet.back(), "line119");
  if (!session->msgTrumpet.empty() && session->msgTrumpet.size() == GameLogic::kTableHornLines)
    EXPECT_EQ(session->msgTrumpet.front(), "line70");
}

}  // namespace
}  // namespace tablectrl
