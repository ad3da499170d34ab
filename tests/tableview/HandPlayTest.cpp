// A whole hand against the local game server, played by synthetic touches on
// the real table page: the call button, a tap on the lowest card to lead,
// the hint and play buttons to follow, the pass button when nothing beats.
// Screenshots of calling, play and the settlement are saved into the build
// folder and checked for their key nodes; the settlement's countdown then
// asks for the next deal by itself.
#include <algorithm>
#include <random>

#include "TableViewFixture.h"

using namespace engine;

namespace tableview {
namespace {

class HandPlayTest : public TableViewTest {
 protected:
  // The face in slot i shows this action and its button can be pressed.
  bool offers(int slot, int code) {
    const auto& face = view->slotFace[size_t(slot)];
    const auto& button = view->slotButton[size_t(slot)];
    return face && button && face->isVisible() && face->getTag() == code && button->isVisible() && button->isEnabled();
  }
  void press(int slot) { tapNode(view->slotButton[size_t(slot)]); }
  // Nothing on the table is still moving: the deal, the bottom cards' turn.
  bool settledDown() {
    for (const auto& s : view->me()->MeCCard)
      if (s->getNumberOfRunningActions() > 0) return false;
    for (const auto& c : view->cLordCardNode->getChildren())
      if (c->getNumberOfRunningActions() > 0) return false;
    for (int dir = 0; dir < 3; ++dir)
      if (view->seat(dir)->spriteimg->getNumberOfRunningActions() > 0) return false;
    return true;
  }

  // The player's stand-in: answers whatever the buttons offer, by touch.
  void actByTouch() {
    if (!view || !ctrl) return;
    if (offers(0, ActionCode::Call)) {
      if (!settledDown()) return;
      if (!calling) calling = true, onCalling();
      press(0);
    } else if (offers(3, ActionCode::NoRob)) {
      press(3);
    } else if (offers(3, ActionCode::Play)) {
      if (!settledDown()) return;  // a player waits for the cards to settle
      Me* mine = view->me();
      if (!mine || mine->MeCCard.empty()) return;
      if (!offers(0, ActionCode::Pass)) {
        // Leading: lift the lowest card by a tap, unless a lone last card
        // plays itself.
        if (mine->MeCCard.size() == 1) return;
        if (view->getSelectedCard().empty()) tapAt(onCard(mine->MeCCard.size() - 1));
        ++leads;
      } else {
        if (view->getSelectedCard().empty()) press(1);  // hint
        ++follows;
      }
      ++turns;
      if (!played && turns >= 2 && settledDown() && view->cLordCardNode->getChildrenCount() == 3 &&
          !view->getSelectedCard().empty()) {
        played = true;
        onPlay();
      }
      press(3);
    } else if (offers(0, ActionCode::Pass) && !offers(3, ActionCode::Play) && view->slotButton[3]->isVisible()) {
      press(0);
      ++passes;
    }
  }

  std::function<void()> onCalling = [] {};
  std::function<void()> onPlay = [] {};
  bool calling = false, played = false;
  int turns = 0, leads = 0, follows = 0, passes = 0;
};

TEST_F(HandPlayTest, AWholeHandByTouchesToTheSettlementAndTheNextDeal) {
  makeOnline();
  // A shuffled deal on which the player calls first (a call takes the landlord).
  std::vector<CCard> deck = ddzpeer::fullDeck();
  std::shuffle(deck.begin(), deck.end(), std::mt19937(7));
  ddzpeer::GamePeer::Deal deal;
  for (int i = 0; i < 51; ++i) deal.hands[i % 3].push_back(deck[size_t(i)]);
  deal.bottom.assign(deck.begin() + 51, deck.end());
  peer->scriptDeal(deal);
  joinTable();
  onStep = [this] { actByTouch(); };

  onCalling = [this] {
    // Calling: the two call buttons, the hand dealt, the three bottom backs.
    EXPECT_TRUE(offers(3, ActionCode::NoCall));
    EXPECT_EQ(view->me()->MeCCard.size(), 17u);
    ASSERT_TRUE(view->cLordCardNode);
    EXPECT_TRUE(view->cLordCardNode->isVisible());
    EXPECT_EQ(view->pCardBackList.size(), 3u);
    EXPECT_TRUE(view->seat(1)->cardback->isVisible());
    EXPECT_EQ(view->seat(0)->labelPlayername->getString(), "测试玩家一");
    screenshot("calling.png");
  };
  onPlay = [this] {
    // Play: pass, hint and play in their slots, a lifted selection, the
    // landlord's bottom cards face up and the multiple shown.
    EXPECT_FALSE(view->getSelectedCard().empty());
    EXPECT_NEAR(view->slotButton[0]->getPositionX(), 960 - 1.2f * 280, 1);
    EXPECT_NEAR(view->slotButton[3]->getPositionX(), 960 + 1.2f * 280, 1);
    EXPECT_EQ(view->nDizhu->getString(), "100");
    EXPECT_TRUE(view->clock->isVisible());
    screenshot("play.png");
  };

  ASSERT_TRUE(stepUntil([&] { return view->aniResult != nullptr; }, 3000)) << "turns " << turns;
  EXPECT_TRUE(calling);
  EXPECT_TRUE(played);
  EXPECT_GT(leads, 0);
  EXPECT_GT(peer->requestCount("pt_cg_play_card_ack"), 0u);
  EXPECT_EQ(peer->requestCount("pt_cg_call_score_ack"), 1u);

  // The settlement: overlay after 1 s, scores counting from 1.5 s.
  onStep = nullptr;
  frame(60 * 3);
  EXPECT_TRUE(view->aniResult->isVisible());
  ASSERT_TRUE(view->btnNext);
  EXPECT_TRUE(view->btnNext->isVisible());
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(view->listLabelRock[size_t(k)]) << k;
    const std::string text = view->listLabelRock[size_t(k)]->getString();
    EXPECT_TRUE(text[0] == ':' || text[0] == ';') << text;
  }
  EXPECT_GT(view->countdown, 0);
  screenshot("settlement.png");

  // Nine seconds after the buttons appeared the next deal is asked for.
  const size_t readies = peer->requestCount("pt_cb_ready_req");
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cb_ready_req") > readies; }, 120));
  EXPECT_FALSE(view->aniResult);
  EXPECT_FALSE(view->btnNext->isVisible());
}

TEST_F(HandPlayTest, EscapeDuringAHandAsksFirst) {
  makeOnline();
  joinTable();
  ASSERT_TRUE(stepUntil([&] { return ctrl->is_game_start(); }, 300));
  // Escape is the back key: with the table page shown the session's exit runs.
  eventDispatcher().dispatchSdlKey(27, true);
  eventDispatcher().dispatchSdlKey(27, false);
  ASSERT_EQ(host->count("confirmBox"), 1u);
  EXPECT_EQ(host->last("confirmBox")->args[0], "如果现在退出游戏，会由系统接管哦。输了的话千万别怪它！");
  // Confirmed while the hand runs: the lobby notes it and the table is left with -1.
  host->lastBox.onConfirm();
  EXPECT_TRUE(lobby->sessionMarks().onGameExit());
  EXPECT_EQ(countLogs("LeaveGameScene code:-1"), 1);
  // The confirm itself asks for no reload.
  EXPECT_EQ(taskDataReloads(), 1u) << "the task data are reloaded even if the player stays";
}

}  // namespace
}  // namespace tableview
