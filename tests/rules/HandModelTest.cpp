// Hand bookkeeping of the rules engine: wild value, hand order, selection
// check, counting, and records that are no playing card.
#include <gtest/gtest.h>

#include <utility>

#include "CardText.h"
#include "moduleDdz/logics/PlayCard.h"

using cardtext::cards;

TEST(HandModel, StartsEmpty) {
  PlayCard p;
  EXPECT_TRUE(p.m_cCards.empty());
  EXPECT_TRUE(p.m_choose_cCards.empty());
  EXPECT_TRUE(p.m_vecTipsCards.empty());
  EXPECT_EQ(p.m_nBaoValue, 0);
  EXPECT_EQ(p.m_cDiscardingType, CCardsType{});
  for (int slot : p.cardsTable) EXPECT_EQ(slot, 0);
}

TEST(HandModel, WildValueOutsideTheRanksIsRefused) {
  PlayCard p;
  p.SetBaoValue(7);
  EXPECT_EQ(p.m_nBaoValue, 7);
  for (int bad : {-1, 1, 2, 16, 17, 99, 1000}) {
    p.SetBaoValue(7);
    p.SetBaoValue(bad);
    EXPECT_EQ(p.m_nBaoValue, 0) << bad;
  }
  p.SetBaoValue(15);
  EXPECT_EQ(p.m_nBaoValue, 15);
  p.SetBaoValue(0);
  EXPECT_EQ(p.m_nBaoValue, 0);
}

TEST(HandModel, CleanUpPutsWildCardsFirstThenHighestFirst) {
  PlayCard p;
  p.SetBaoValue(7);
  // Colours given explicitly: 2 of spades (0) and of diamonds (3), both jokers.
  p.m_cCards = {{0, 15, 0}, {2, 7, 0}, {3, 15, 0}, {0, 16, 0}, {1, 3, 0}, {1, 16, 0}, {0, 7, 0}, {1, 14, 0}};
  p.CleanUp();
  std::vector<CCard> expected = {{2, 7, 0},  {0, 7, 0},  {1, 16, 0}, {0, 16, 0},
                                 {3, 15, 0}, {0, 15, 0}, {1, 14, 0}, {1, 3, 0}};
  EXPECT_EQ(p.m_cCards, expected);

  // Without a wild value the sevens take their place by value.
  p.SetBaoValue(0);
  p.CleanUp();
  EXPECT_EQ(p.m_cCards[5], (CCard{2, 7, 0}));
  EXPECT_EQ(p.m_cCards[6], (CCard{0, 7, 0}));
}

TEST(HandModel, PlayedOrderCountsAWildCardAsItsPlayedValue) {
  std::vector<CCard> play = {{0, 9, 5}, {1, 6, 0}, {2, 5, 0}, {3, 9, 7}, {1, 8, 0}};
  sortPlayedOrder(play, 9);
  std::vector<CCard> expected = {{1, 8, 0}, {3, 9, 7}, {1, 6, 0}, {2, 5, 0}, {0, 9, 5}};
  EXPECT_EQ(play, expected);
  // A played-as value outside 3..15 leaves the wild card at its own value.
  EXPECT_EQ(playedOrderKey(CCard{1, 9, -1}, 9), 9 * 4 + 1);
  EXPECT_EQ(playedOrderKey(CCard{1, 9, 5}, 0), 9 * 4 + 1);
}

TEST(HandModel, CheckCardsTakesOnlyCardsOfTheHand) {
  PlayCard p;
  p.m_cCards = cards("3 4 5 6 7 8");
  std::vector<CCard> chosen = {p.m_cCards[1], p.m_cCards[4]};
  ASSERT_TRUE(p.CheckCards(chosen));
  EXPECT_EQ(p.m_choose_cCards, chosen);

  std::vector<CCard> foreign = {p.m_cCards[0], CCard{3, 4, 0}};  // the hand's four is a spade
  EXPECT_FALSE(p.CheckCards(foreign));
  EXPECT_EQ(p.m_choose_cCards, chosen) << "a refused list leaves the selection as it was";

  EXPECT_TRUE(p.CheckCards({}));
  EXPECT_EQ(p.CheckChoosing(0), 0);
}

TEST(HandModel, CheckCardsTakesEachHeldCardOnce) {
  // A hand of 5 and 7: one held five selected twice is no pair of this hand.
  PlayCard p;
  p.m_cCards = cards("5 7");
  const CCard five = p.m_cCards[0];
  EXPECT_FALSE(p.CheckCards({five, five}));
  EXPECT_TRUE(p.m_choose_cCards.empty());
  EXPECT_TRUE(p.CheckCards({five, p.m_cCards[1]}));
  // Two equal cards held are two cards.
  p.m_cCards = {five, five};
  EXPECT_TRUE(p.CheckCards({five, five}));
}

TEST(HandModel, CountsNaturalAndWildCards) {
  PlayCard p;
  p.SetBaoValue(7);
  p.m_cCards = cards("7 7 3 3 3 sj bj 2", 7);
  p.m_choose_cCards = cards("7 3 bj", 7);
  EXPECT_EQ(p.ScandCardTable(), 0);
  EXPECT_EQ(p.cardsTable[kWildSlot], 1);
  EXPECT_EQ(p.cardsTable[3], 1);
  EXPECT_EQ(p.cardsTable[16], 1);
  EXPECT_EQ(p.cardsTable[7], 0);
  EXPECT_EQ(p.TipScanCardTable(), 0);
  EXPECT_EQ(p.cardsTable[kWildSlot], 2);
  EXPECT_EQ(p.cardsTable[3], 3);
  EXPECT_EQ(p.cardsTable[16], 2);
  EXPECT_EQ(p.cardsTable[15], 1);
  EXPECT_EQ(p.cardsTable[1] + p.cardsTable[2] + p.cardsTable[0], 0);
}

// Records from outside that are no playing card (face-down cards, the hand
// row's 99, a joker of a third colour) never index the counts and never
// classify; a hand holding one still gets its hints from the other cards.
TEST(HandModel, RecordsThatAreNoPlayingCardAreRefused) {
  const CCard bad[] = {{0, 0, 0},  {0, -3, 0}, {0, 99, 0}, {0, 17, 0}, {0, 127, 0},
                       {2, 16, 0}, {7, 5, 0},  {-1, 5, 0}, {0, 2, 0}};
  for (const CCard& b : bad) {
    PlayCard p;
    p.m_choose_cCards = {b};
    EXPECT_EQ(p.ScandCardTable(), 1);
    EXPECT_EQ(p.CheckChoosing(0), 0) << b.m_nValue;
    EXPECT_EQ(p.m_cDiscardingType, CCardsType{});
    p.m_choose_cCards = {CCard{0, 5, 0}, b};
    EXPECT_EQ(p.CheckChoosing(0), 0);
  }
  PlayCard p;
  p.m_cCards = cards("5 5 9");
  p.m_cCards.push_back(CCard{0, 99, 0});
  EXPECT_EQ(p.TipScanCardTable(), 0) << "the hand row's placeholder is passed over";
  p.m_cCards.push_back(CCard{0, 0, 0});
  EXPECT_EQ(p.TipScanCardTable(), 1);
  p.TipsCom();
  ASSERT_EQ(p.m_vecTipsCards.size(), 1u);
  EXPECT_EQ(cardtext::describe(p.m_vecTipsCards[0], 0), "9");
}

TEST(HandModel, IsPlayingCardAndFaceDown) {
  EXPECT_TRUE(isPlayingCard(CCard{3, 3, 0}));
  EXPECT_TRUE(isPlayingCard(CCard{1, 16, 0}));
  EXPECT_FALSE(isPlayingCard(CCard{0, 0, 0}));
  EXPECT_TRUE(isFaceDown(CCard{0, 0, 0}));
  EXPECT_TRUE(isFaceDown(CCard{0, 17, 0}));
  EXPECT_FALSE(isFaceDown(CCard{1, 16, 0}));
  EXPECT_FALSE(isWildCard(CCard{0, 7, 0}, 0));
  EXPECT_TRUE(isWildCard(CCard{3, 7, 0}, 7));
}

TEST(CardsType, PatternNumbersOfRuns) {
  // {groups, pattern number}: each names the other.
  const std::pair<int, int> pairRuns[] = {{3, 222}, {4, 2222}, {9, 222222222}, {10, 2000000000}};
  for (auto [pairs, num] : pairRuns) {
    EXPECT_EQ(doubleSeriesType(pairs), num);
    EXPECT_EQ(doubleSeriesPairs(num), pairs);
  }
  const std::pair<int, int> tripleRuns[] = {{2, 33}, {5, 33333}, {6, 333333}};
  for (auto [triples, num] : tripleRuns) {
    EXPECT_EQ(threeSeriesType(triples), num);
    EXPECT_EQ(threeSeriesTriples(num), triples);
  }
  // Lengths outside the runs, and numbers of other patterns.
  EXPECT_EQ(doubleSeriesType(2), 0);
  EXPECT_EQ(threeSeriesType(7), 0);
  EXPECT_EQ(doubleSeriesPairs(333), 0);
  EXPECT_EQ(threeSeriesTriples(531), 0);
  EXPECT_TRUE(isRocket(CCardsType{2, 4, 16}));
  EXPECT_FALSE(isRocket(CCardsType{2, 4, 15}));
}
