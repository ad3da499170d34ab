// Touch selection of a dealt hand on the table page: taps, drags across the
// hand with the long-straight pick, the second single lowering, the double
// tap beside the cards, a cancelled touch, the gate and the selection
// operations the controller uses.
#include "TableViewFixture.h"

using namespace engine;

namespace tableview {
namespace {

CCard c(int value, int colour = 0) { return CCard{colour, value, 0}; }

class TouchSelectionTest : public TableViewTest {
 protected:
  void SetUp() override {
    TableViewTest::SetUp();
    openPage();
  }
  std::vector<CCardSpritePtr>& hand() { return view->me()->MeCCard; }
  std::vector<size_t> lifted() {
    std::vector<size_t> out;
    for (size_t k = 0; k < hand().size(); ++k)
      if (hand()[k]->getStatus() == CCardSprite::ST_SELECTED) out.push_back(k);
    return out;
  }
  size_t marked() {
    size_t n = 0;
    for (auto& s : hand()) n += s->getTempStatus() == CCardSprite::ST_TEMP_STATUS || s->hasMask();
    return n;
  }
  void tapCard(size_t k) { tapAt(onCard(k)); }
  // A drag over the cards from..to (either way), one move per card.
  void dragCards(size_t from, size_t to) {
    touch(TouchPhase::Began, onCard(from).x, onCard(from).y);
    const int dir = to >= from ? 1 : -1;
    for (size_t k = from; k != to;) {
      k = size_t(int(k) + dir);
      touch(TouchPhase::Moved, onCard(k).x, onCard(k).y);
    }
    touch(TouchPhase::Ended, onCard(to).x, onCard(to).y);
  }
  // A point of the felt beside the cards.
  Vec2 beside(float dx = 0, float dy = 0) { return {1500 + dx, 640 + dy}; }
};

TEST_F(TouchSelectionTest, ATapLiftsALoweredCardAndLowersALiftedOne) {
  deal({c(9), c(7), c(5), c(3)});
  tapCard(1);
  EXPECT_EQ(lifted(), std::vector<size_t>{1});
  EXPECT_FLOAT_EQ(hand()[1]->getPositionY(), CCardSprite::kSelectedY);
  tapCard(1);
  EXPECT_TRUE(lifted().empty());
  EXPECT_EQ(marked(), 0u);
}

TEST_F(TouchSelectionTest, DragsAcrossTheHand) {
  struct Case {
    const char* what;
    std::vector<CCard> hand;
    std::vector<size_t> liftedFirst;
    size_t from, to;
    std::vector<size_t> want;
  };
  const std::vector<Case> cases = {
      // 8-7-6-5-5-4-3 is no play: only the straight 8..3 with the first five.
      {"long drag, no play", {c(8), c(7), c(6), c(5, 1), c(5, 0), c(4), c(3)}, {}, 0, 6, {0, 1, 2, 3, 5, 6}},
      {"drag forming a straight", {c(9), c(8), c(7), c(6), c(5), c(3)}, {}, 0, 4, {0, 1, 2, 3, 4}},
      {"drag the other way", {c(9), c(8), c(7), c(6), c(5), c(3)}, {}, 4, 0, {0, 1, 2, 3, 4}},
      {"a card lifted: plain toggle", {c(13), c(9), c(8), c(7), c(5, 1), c(5, 0), c(4), c(3)}, {0}, 1, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a lifted card in the drag lowers", {c(13), c(9), c(8), c(7), c(3)}, {2}, 1, 3, {1, 3}},
      {"four cards, no play", {c(10), c(9), c(8), c(6), c(3)}, {}, 0, 3, {0, 1, 2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    view->releaseSelectedCard();
    ctrl->set_is_game_start(false);
    view->me()->MeCCard.clear();
    deal(k.hand);
    for (size_t i : k.liftedFirst) hand()[i]->setStatus(CCardSprite::ST_SELECTED);
    dragCards(k.from, k.to);
    EXPECT_EQ(lifted(), k.want);
    EXPECT_EQ(marked(), 0u);
  }
}

TEST_F(TouchSelectionTest, DraggingBackToTheFirstCardTogglesItAlone) {
  deal({c(12), c(11), c(10), c(9), c(3)});
  touch(TouchPhase::Began, onCard(0).x, onCard(0).y);
  for (size_t k : {1, 2, 1, 0}) touch(TouchPhase::Moved, onCard(k).x, onCard(k).y);
  EXPECT_EQ(hand()[0]->getTempStatus(), CCardSprite::ST_TEMP_STATUS);
  EXPECT_EQ(marked(), 1u);
  touch(TouchPhase::Ended, onCard(0).x, onCard(0).y);
  EXPECT_EQ(lifted(), std::vector<size_t>{0});
}

TEST_F(TouchSelectionTest, TheSecondSingleLoweringDropsWhatFormsNoPlay) {
  // Lifted 9, 8, 5, 5: lowering 9 then 8 leaves the pair, which stays.
  deal({c(9), c(8), c(5, 1), c(5, 0), c(3)});
  for (size_t k : {0, 1, 2, 3}) tapCard(k);
  ASSERT_EQ(lifted(), (std::vector<size_t>{0, 1, 2, 3}));
  tapCard(0);
  tapCard(1);
  EXPECT_EQ(lifted(), (std::vector<size_t>{2, 3}));
  // Lifted 9, 8, 5, 3: lowering 9 then 8 leaves 5 and 3, no play: all drop.
  view->releaseSelectedCard();
  for (size_t k : {0, 1, 2, 4}) tapCard(k);
  tapCard(0);
  EXPECT_EQ(lifted(), (std::vector<size_t>{1, 2, 4}));
  tapCard(1);
  EXPECT_TRUE(lifted().empty());
  // A release that lifts its first card resets the count.
  for (size_t k : {0, 1, 2, 4}) tapCard(k);
  tapCard(0);
  tapCard(0);  // lifts 9 again
  tapCard(1);
  EXPECT_EQ(lifted(), (std::vector<size_t>{0, 2, 4}));
}

TEST_F(TouchSelectionTest, ADoubleTapBesideTheCardsDropsTheSelection) {
  deal({c(9), c(8), c(5), c(3)});
  tapCard(0);
  tapCard(2);
  tapAt(beside());
  frame(12);  // 0.2 s
  tapAt(beside(20, -20));
  EXPECT_TRUE(lifted().empty());

  // 21 away: ignored, and the window runs out.
  tapCard(1);
  ASSERT_EQ(lifted(), std::vector<size_t>{1});
  frame(40);
  ASSERT_EQ(lifted(), std::vector<size_t>{1});
  tapAt(beside());
  tapAt(beside(21, 0));
  EXPECT_EQ(lifted(), std::vector<size_t>{1});
  frame(30);  // past 0.45 s
  EXPECT_FALSE(putdown_flag);
  // A new window from the next tap.
  tapAt(beside(21, 0));
  EXPECT_TRUE(putdown_flag);
  tapAt(beside(21, 0));
  EXPECT_TRUE(lifted().empty());
}

TEST_F(TouchSelectionTest, ACancelledTouchTakesItsMarksAlong) {
  deal({c(9), c(8), c(7), c(3)});
  touch(TouchPhase::Began, onCard(0).x, onCard(0).y);
  touch(TouchPhase::Moved, onCard(1).x, onCard(1).y);
  ASSERT_EQ(marked(), 2u);
  touch(TouchPhase::Cancelled, onCard(1).x, onCard(1).y);
  EXPECT_EQ(marked(), 0u);
  tapCard(3);
  EXPECT_EQ(lifted(), std::vector<size_t>{3});
}

TEST_F(TouchSelectionTest, NoChangeOutsideADealOrInTrusteePlay) {
  deal({c(9), c(8), c(7), c(3)});
  ctrl->is_auto_ = true;
  tapCard(0);
  dragCards(0, 2);
  EXPECT_TRUE(lifted().empty());
  ctrl->is_auto_ = false;
  ctrl->set_is_game_start(false);
  tapCard(0);
  EXPECT_TRUE(lifted().empty());
  // A touch beside an open more list still closes it.
  view->showMoreList(true);
  tapAt(beside());
  EXPECT_FALSE(view->isShowMoreList);
  EXPECT_FLOAT_EQ(view->nodeMoreList->getScale(), 0);
}

TEST_F(TouchSelectionTest, SelectionOperationsOfTheController) {
  deal({c(13), c(9, 3), c(9, 2), c(9, 1), c(4)});
  hand()[0]->setStatus(CCardSprite::ST_SELECTED);
  view->setSelectedCard({c(9, 0), c(9, 0), c(11)});
  EXPECT_EQ(lifted(), (std::vector<size_t>{1, 2}));
  const auto cards = view->getSelectedCard();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].m_nValue, 9);
  view->releaseSelectedCard();
  EXPECT_TRUE(lifted().empty());
}

}  // namespace
}  // namespace tableview
