// The two-player table in the client exactly as `ddz` composes it: the room
// is started as the lobby starts it, the two-player page and controller run,
// and a whole hand is played with the table's buttons and keys to its
// settlement, doubling included.
#include "tableview/ComposedTwoPlayerFixture.h"

namespace twoclient {
namespace {

TEST_F(ComposedTwoPlayerTest, ATwoPlayerRoomStartsTheTableAndAHandIsPlayedToItsSettlement) {
  shownChair = 0;  // the player holds the shown card: the call is offered first
  ASSERT_NO_FATAL_FAILURE(start());
  gBaseLogic->lobbyLogic->startGameByTypLevel(3, 1);
  ASSERT_TRUE(runUntil([&] { return table() != nullptr && ctrl() != nullptr; }, 10));
  EXPECT_EQ(qap::modules().currentGame, "moduleDdzTwo");
  ddztwo::GameScene& v = *table();
  EXPECT_EQ(game->requestCount("pt_cg_lord_card_lottery_info"), 1u);
  bool doubled = false, called = false, badgeSeen = false;
  for (double t = 0; t < 400; t += 0.05) {
    if (v.aniResult && v.aniResult->isVisible()) break;
    if (v.TwoTableView::nodeDiZhuPaiKuang && v.TwoTableView::nodeDiZhuPaiKuang->getChildByTag(ddztwo::TwoTableView::kLordBonusTag))
      badgeSeen = true;
    if (auto b = slotOf(v, ActionCode::Call)) {
      press(b);
      called = true;
    } else if (auto b = slotOf(v, ActionCode::NoRob)) {
      press(b);
    } else if (auto b = slotOf(v, ddztwo::GameScene::kDoubleTag)) {
      advance(0.3);
      shoot("two_player_doubling.png");
      press(b);
      doubled = true;
    } else if (slotOf(v, ActionCode::Play)) {
      key('h');
      key('\r');
      if (slotOf(v, ActionCode::Play) && slotOf(v, ActionCode::Pass)) key('p');
    } else if (slotOf(v, ActionCode::Pass)) {
      key('p');
    }
    step();
  }
  ASSERT_TRUE(v.aniResult && v.aniResult->isVisible()) << ::testing::PrintToString(screenTexts());
  EXPECT_TRUE(doubled);
  EXPECT_EQ(getInt(game->lastRequest("pt_cg_double_score_ack"), "nScore"), 2);
  EXPECT_EQ(game->twoPlayer()->settlements(), 1);
  EXPECT_TRUE(called);
  // The bottom cards' bonus shows as its badge on their frame.
  const auto bonus = ctrl()->multiples().lordDouble();
  ASSERT_TRUE(bonus);
  EXPECT_EQ(*bonus, 2);
  EXPECT_EQ(badgeSeen, *bonus >= 2) << *bonus;
  advance(2);
  // Under the settlement's title the frame and its badge are gone.
  EXPECT_FALSE(v.TwoTableView::nodeDiZhuPaiKuang->getChildByTag(ddztwo::TwoTableView::kLordBonusTag));
  shoot("two_player_settlement.png");
  // The opponent's remaining hand (when it holds cards) stands face up in one row, 50.7 apart, at y 70.
  const auto* served = game->twoPlayer()->tableOf(gapAccount().guid);
  ASSERT_TRUE(served);
  const int left = int(served->seats[1].hand.size());
  if (left > 0) {
    Player* o = v.seat(2);
    ASSERT_TRUE(o && o->play_card_);
    const auto& cards = o->play_card_->getChildren();
    const int n = int(o->GetPlayCards().m_cCards.size());
    ASSERT_EQ(n, left);
    ASSERT_EQ(int(cards.size()), n);
    for (const auto& c : cards) {
      auto face = std::dynamic_pointer_cast<CCardSprite>(c);
      ASSERT_TRUE(face && face->face()) << "a back in the settled row";
    }
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(cards[size_t(i - 1)]->getPositionX(), (2 * i - n - 1) * 50.7f / 2, 0.01f) << i;
      EXPECT_FLOAT_EQ(cards[size_t(i - 1)]->getPositionY(), 70);
    }
  }
  const Json& rows = ctrl()->getLogic()->result["vecUserResult"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(getInt64(rows[0], "nScore") + getInt64(rows[2], "nScore"), 0);
  // The again countdown runs from 9 at its own scale and, at 0, acts as the again button.
  ASSERT_TRUE(v.btnNext && v.btnNext->isVisible());
  ASSERT_TRUE(v.btnNextCountdown);
  EXPECT_FLOAT_EQ(v.btnNextCountdown->getScale(), 1);
  const size_t readies = game->requestCount("pt_cb_ready_req");
  EXPECT_GE(std::stoi(v.btnNextCountdown->getString()), 6);
  advance(9);
  EXPECT_TRUE(runUntil([&] { return game->requestCount("pt_cb_ready_req") > readies; }, 2));
  EXPECT_FALSE(v.aniResult);
  EXPECT_FALSE(v.btnNext->isVisible());
}

}  // namespace
}  // namespace twoclient
