// Wild pair straights whose spare wild pairs run up to the ace or past it:
// a spare pair that reaches exactly the ace extends the run upward; one that
// would pass the ace extends it downward.
#include <gtest/gtest.h>

#include "CardText.h"
#include "moduleDdz/logics/PlayCard.h"

using cardtext::cards;

namespace {

TEST(WildDoubleSeries, SparePairsUpToTheAce) {
  struct Case {
    const char* hand;
    int required;  // 0, or the pattern asked for where four wild cards could also make a bomb
    int pattern, value;
    std::vector<int> playedAs;
  };
  const Case cases[] = {
      {"Q Q K K * *", 0, 222, 12, {14, 14}},                    // Q Q K K A A
      {"J J Q Q K K * *", 2222, 2222, 11, {14, 14}},            // up to the ace exactly
      {"K K A A * *", 0, 222, 12, {12, 12}},                    // the ace is the top: Q Q below
      {"10 10 J J * * * *", 2222, 2222, 10, {12, 12, 13, 13}},  // two spare pairs, 10 to K
      {"Q Q K K * * * *", 2222, 2222, 10, {10, 10, 11, 11}},    // two would pass the ace: both go below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    PlayCard p;
    p.SetBaoValue(5);
    p.m_choose_cCards = cards(c.hand, 5);
    ASSERT_EQ(p.CheckChoosing(c.required), 1);
    EXPECT_EQ(p.m_cDiscardingType, (CCardsType{kBombNone, c.pattern, c.value}));
    std::vector<int> wild;
    for (const CCard& card : p.m_choose_cCards)
      if (isWildCard(card, 5)) wild.push_back(card.m_nCard_Baovalue);
    EXPECT_EQ(wild, c.playedAs);
  }
}

}  // namespace
