// The hand model's own lists: the counts the hint search takes from the hand
// follow every way the hand changes, and the fixed hint buffer holds the
// longest lists any hand gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardText.h"
#include "RandomHands.h"
#include "TipsReference.h"
#include "moduleDdz/logics/PlayCard.h"

using cardtext::cards;

namespace {

// The counts a search used, against a fresh count of the hand.
void expectCountsOfTheHand(PlayCard& p, const std::string& step) {
  p.Tips(CCardsType{kBombNone, kTypeSingle, kValueThree});
  const CardTable used = p.cardsTable;
  p.TipScanCardTable();
  EXPECT_EQ(used, p.cardsTable) << step;
  tipsref::RefTips ref(p);
  ref.Tips(CCardsType{kBombNone, kTypeSingle, kValueThree});
  EXPECT_EQ(p.m_vecTipsCards, ref.m_vecTipsCards) << step;
}

}  // namespace

TEST(HandLists, TheHandsCountsFollowEveryChange) {
  PlayCard p;
  p.SetBaoValue(7);
  expectCountsOfTheHand(p, "empty");
  p.m_cCards = cards("3 3 7 bj 2 sj");
  expectCountsOfTheHand(p, "assigned a list");
  p.m_cCards.push_back(CCard{2, 7, 0});
  expectCountsOfTheHand(p, "one card added");
  p.CleanUp();
  expectCountsOfTheHand(p, "sorted");
  p.SetBaoValue(3);
  expectCountsOfTheHand(p, "another wild value");
  p.m_cCards.assign(3, CCard{1, kValueJoker, 0});
  expectCountsOfTheHand(p, "three big jokers");
  p.m_cCards = {CCard{0, 5, 0}, CCard{0, kValueNoCard, 0}, CCard{1, 5, 0}};
  expectCountsOfTheHand(p, "a placeholder");
  PlayCard copy = p;
  expectCountsOfTheHand(copy, "a copy");
  p.m_cCards.clear();
  expectCountsOfTheHand(p, "cleared");
  EXPECT_TRUE(p.m_vecTipsCards.empty());
  // A wild value set directly, outside the ranks, makes no card wild.
  p.m_cCards = cards("5 5 6");
  for (int bao : {-2, 1, 16, 17, 40}) {
    p.m_nBaoValue = bao;
    expectCountsOfTheHand(p, "wild value " + std::to_string(bao));
  }
}

// A whole deck in one hand (more than any deal gives) against the lowest play
// of every pattern, with and without wild cards: the lists equal the
// reference's, so the buffer never leaves a group out.
TEST(HandLists, TheLongestHintListsFitTheBuffer) {
  std::vector<CCardsType> lasts = {{0, kTypeSingle, 0}, {0, kTypePair, 0},    {0, kTypeTriple, 0},
                                   {1, kTypeBomb, 0},   {2, kTypeBomb, 0},    {0, kType31, 0},
                                   {0, kType32, 0},     {0, kType411, 0},     {0, kType422, 0},
                                   {0, kType3311, 0},   {0, kType3322, 0},    {0, kType333111, 0},
                                   {0, kType333222, 0}, {0, kType33331111, 0}};
  for (int n = kTypeSeriesMin; n <= kTypeSeriesMax; ++n) lasts.push_back({0, n, 0});
  for (int pairs = kMinDoubleSeries; pairs < kMaxDoubleSeries; ++pairs) lasts.push_back({0, doubleSeriesType(pairs), 0});
  for (int t = kMinThreeSeries; t <= kMaxThreeSeries; ++t) lasts.push_back({0, threeSeriesType(t), 0});
  size_t longest = 0;
  for (int bao : {0, 3, 7, 14, 15}) {
    PlayCard p;
    p.SetBaoValue(bao);
    p.m_cCards = randomhands::fullDeck();
    p.CleanUp();
    for (const CCardsType& last : lasts) {
      p.Tips(last);
      tipsref::RefTips ref(p);
      ref.Tips(last);
      ASSERT_EQ(p.m_vecTipsCards, ref.m_vecTipsCards) << last.m_nTypeNum << " wild " << bao;
      size_t templates = 0;
      for (const HintGroup& g : p.m_vecTipsCards) templates += g.size();
      longest = std::max(longest, templates);
    }
  }
  EXPECT_LE(longest, HintList::kMaxCards);
  EXPECT_GT(longest, 100u);  // the deck reaches long lists
}
