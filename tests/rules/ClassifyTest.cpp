// Classification of selections: for each pattern, selections that must
// classify (type and value, and the values the wild cards are played as) and
// selections that must not, with and without wild cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardText.h"
#include "moduleDdz/logics/PlayCard.h"

using cardtext::cards;

namespace {

struct ClassifyCase {
  const char* hand;
  int bao;
  int required;
  CCardsType expected;        // {0, 0, 0}: no play
  std::vector<int> playedAs;  // m_nCard_Baovalue of the wild cards afterwards, in selection order
};

std::vector<int> wildPlayedAs(const PlayCard& p) {
  std::vector<int> out;
  for (const CCard& c : p.m_choose_cCards) {
    if (isWildCard(c, p.m_nBaoValue)) out.push_back(c.m_nCard_Baovalue);
  }
  return out;
}

void PrintTo(const ClassifyCase& c, std::ostream* os) {
  *os << "\"" << c.hand << "\" wild " << c.bao << " required " << c.required;
}

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, TypeAndPlayedAs) {
  const ClassifyCase& c = GetParam();
  PlayCard p;
  p.SetBaoValue(c.bao);
  p.m_choose_cCards = cards(c.hand, c.bao);
  int result = p.CheckChoosing(c.required);
  EXPECT_EQ(result, c.expected.m_nTypeNum != 0 ? 1 : 0);
  EXPECT_EQ(p.m_cDiscardingType, c.expected)
      << "got {" << p.m_cDiscardingType.m_nTypeBomb << ", " << p.m_cDiscardingType.m_nTypeNum << ", "
      << p.m_cDiscardingType.m_nTypeValue << "}";
  if (c.expected.m_nTypeNum != 0) {
    EXPECT_EQ(wildPlayedAs(p), c.playedAs);
  }
}

constexpr CCardsType kNo{};
CCardsType T(int num, int value) { return CCardsType{kBombNone, num, value}; }
CCardsType Soft(int value) { return CCardsType{kBombSoft, kTypeBomb, value}; }
CCardsType Hard(int value) { return CCardsType{kBombHard, kTypeBomb, value}; }

// The wild value of most wild cases is 9 unless the case needs another.
const ClassifyCase kSingles[] = {
    {"5", 0, 0, T(1, 5), {}},
    {"2", 0, 0, T(1, 15), {}},
    {"sj", 0, 0, T(1, 16), {}},
    {"bj", 0, 0, T(1, 17), {}},
    {"*", 9, 0, T(1, 9), {0}},
};
INSTANTIATE_TEST_SUITE_P(Singles, Classify, ::testing::ValuesIn(kSingles));

const ClassifyCase kPairs[] = {
    {"5 5", 0, 0, T(2, 5), {}},
    {"sj bj", 0, 0, Hard(16), {}},
    {"* *", 9, 0, T(2, 9), {0, 0}},
    {"5 *", 9, 0, T(2, 5), {5}},
    {"2 *", 9, 0, T(2, 15), {15}},
    {"sj *", 9, 0, kNo, {}},
    {"bj *", 9, 0, kNo, {}},
    {"5 6", 0, 0, kNo, {}},
    {"5 9", 0, 0, kNo, {}},  // without a wild value a nine is a nine
};
INSTANTIATE_TEST_SUITE_P(Pairs, Classify, ::testing::ValuesIn(kPairs));

const ClassifyCase kTriples[] = {
    {"7 7 7", 0, 0, T(3, 7), {}},
    {"7 7 *", 9, 0, T(3, 7), {7}},
    {"7 * *", 9, 0, T(3, 7), {7, 7}},
    {"* * *", 9, 0, T(3, 9), {0, 0, 0}},
    {"7 7 8", 0, 0, kNo, {}},
    {"sj * *", 9, 0, kNo, {}},
    {"2 2 *", 9, 0, T(3, 15), {15}},
};
INSTANTIATE_TEST_SUITE_P(Triples, Classify, ::testing::ValuesIn(kTriples));

const ClassifyCase kFours[] = {
    {"7 7 7 7", 0, 0, Hard(7), {}},
    {"* * * *", 9, 0, Hard(9), {0, 0, 0, 0}},
    {"7 7 7 *", 9, 0, Soft(7), {7}},
    {"7 * * *", 9, 0, Soft(7), {7, 7, 7}},
    {"* * * bj", 9, 0, T(31, 9), {0, 0, 0}},
    {"7 7 7 5", 0, 0, T(31, 7), {}},
    {"7 7 * 5", 9, 0, T(31, 7), {7}},
    // The lowest value that reaches a triple wins, whichever card it is.
    {"7 * * 5", 9, 0, T(31, 5), {5, 5}},
    {"* * * 5", 9, 0, Soft(5), {5, 5, 5}},
    {"7 7 5 5", 0, 0, kNo, {}},
    {"sj bj 5 5", 0, 0, kNo, {}},
    {"7 7 7 7", 0, 411, Hard(7), {}},  // the required number is not consulted
};
INSTANTIATE_TEST_SUITE_P(Fours, Classify, ::testing::ValuesIn(kFours));

const ClassifyCase kFives[] = {
    {"3 4 5 6 7", 0, 0, T(5, 3), {}},
    {"10 J Q K A", 0, 0, T(5, 10), {}},
    {"J Q K A *", 9, 0, T(5, 10), {10}},  // Spare wild cards that would pass the ace extend the run downward.
    {"Q K * * *", 9, 0, T(5, 9), {9, 10, 11}},
    {"3 4 * 6 7", 9, 0, T(5, 3), {5}},
    {"3 4 5 * *", 9, 0, T(5, 3), {6, 7}},
    {"10 J Q K 2", 0, 0, kNo, {}},
    {"J Q K A bj", 0, 0, kNo, {}},
    {"3 4 5 6 6", 0, 0, kNo, {}},
    {"3 4 5 6 8", 0, 0, kNo, {}},
    {"3 4 5 6 7", 0, 32, T(5, 3), {}},
    {"5 5 5 K K", 0, 0, T(32, 5), {}},  // A natural pair above the triple is read as the triple.
    {"9 9 5 5 *", 8, 0, T(32, 9), {9}},
    {"5 5 * * *", 9, 0, T(32, 5), {5, 0, 0}},
    {"5 5 5 K *", 9, 0, T(32, 5), {13}},
    {"5 5 5 sj bj", 0, 0, kNo, {}},
    {"5 5 5 sj *", 9, 0, kNo, {}},  // a wild card makes no pair with a joker
    {"5 5 5 K Q", 0, 0, kNo, {}},
};
INSTANTIATE_TEST_SUITE_P(Fives, Classify, ::testing::ValuesIn(kFives));

const ClassifyCase kSixes[] = {
    {"3 3 4 4 5 5", 0, 0, T(222, 3), {}},
    {"3 3 4 * 5 5", 9, 0, T(222, 3), {4}},
    {"K K * * * *", 9, 0, T(222, 11), {11, 11, 12, 12}},
    {"6 6 6 6 3 4", 0, 0, T(411, 6), {}},
    {"6 6 6 6 3 4", 0, 411, T(411, 6), {}},
    {"6 6 6 6 3 4", 0, 222, kNo, {}},
    {"7 7 7 8 8 8", 0, 0, T(33, 7), {}},
    {"3 4 5 6 7 8", 0, 0, T(6, 3), {}},
    {"3 4 5 6 7 8", 0, 5, kNo, {}},  // six cards consult the required number
    {"A A A * * *", 9, 0, T(411, 14), {14, 0, 0}},
    {"A A A * * *", 9, 33, T(33, 13), {13, 13, 13}},
    {"5 5 5 5 * *", 9, 0, T(411, 5), {0, 0}},
    {"5 5 5 * * 8", 9, 0, T(411, 5), {5, 0}},
    {"5 5 * * * *", 9, 0, T(222, 5), {6, 6, 7, 7}},
    {"2 2 3 3 4 4", 0, 0, kNo, {}},
    {"5 6 7 8 9 bj", 0, 0, kNo, {}},
};
INSTANTIATE_TEST_SUITE_P(Sixes, Classify, ::testing::ValuesIn(kSixes));

const ClassifyCase kSevens[] = {
    {"3 4 5 6 7 8 9", 0, 0, T(7, 3), {}},
    {"3 4 5 6 7 8 9", 0, 5, T(7, 3), {}},
    {"8 9 10 J Q K *", 3, 0, T(7, 8), {14}},
    {"3 4 5 6 7 8 8", 0, 0, kNo, {}},
};
INSTANTIATE_TEST_SUITE_P(Sevens, Classify, ::testing::ValuesIn(kSevens));

const ClassifyCase kEights[] = {
    {"* * * * 5 5 9 9", 7, 0, T(422, 7), {7, 7, 7, 7}},
    {"* * * A A A 5 9", 7, 0, T(422, 14), {5, 9, 14}},
    {"* * * A A A 5 sj", 7, 0, kNo, {}},
    {"6 6 6 6 3 3 4 4", 0, 0, T(422, 6), {}},
    {"6 6 6 6 3 3 4 4", 0, 2222, kNo, {}},
    {"9 9 9 9 5 5 * *", 7, 0, kNo, {}},  // two wild cards alone are no pair
    {"5 5 5 6 6 6 9 J", 0, 0, T(3311, 5), {}},
    {"5 5 5 6 6 6 sj bj", 0, 0, T(3311, 5), {}},
    {"5 5 5 6 6 * 9 J", 3, 0, T(3311, 5), {6}},
    {"6 6 6 6 5 5 5 5", 0, 0, T(3311, 5), {}},  // two fours hold no pair: read as two triples
    // Four wild cards with four of a kind: no two pairs, read as two triples.
    {"* * * * 5 5 5 5", 7, 0, T(3311, 5), {6, 6, 6, 0}},
    {"* * * * 5 5 5 5", 7, 422, kNo, {}},
    {"3 3 4 4 5 5 6 6", 0, 0, T(2222, 3), {}},
    {"3 4 5 6 7 8 9 10", 0, 0, T(8, 3), {}},
    {"3 4 5 6 7 8 9 10", 0, 3311, kNo, {}},
    {"3 3 3 5 5 5 6 7", 0, 0, kNo, {}},
};
INSTANTIATE_TEST_SUITE_P(Eights, Classify, ::testing::ValuesIn(kEights));

const ClassifyCase kNinesToTwelves[] = {
    {"3 3 3 4 4 4 5 5 5", 0, 0, T(333, 3), {}},
    {"K K K A A A * * *", 7, 0, T(333, 12), {12, 12, 12}},
    {"5 5 5 * * * 7 7 7", 9, 0, T(333, 5), {6, 6, 6}},
    {"3 4 5 6 7 8 9 10 J", 0, 0, T(9, 3), {}},
    {"3 3 3 4 4 4 5 5 6", 0, 0, kNo, {}},
    {"5 5 5 6 6 6 9 9 J J", 0, 0, T(3322, 5), {}},
    // The lone jack's wild card is listed before the triple's.
    {"5 5 5 6 6 * 9 9 J *", 7, 0, T(3322, 5), {11, 6}},
    // The scan from 3 lets three wild cards stand for the lower triple.
    {"* * * 4 4 4 7 7 9 9", 8, 0, T(3322, 3), {3, 3, 3}},
    {"5 5 5 6 6 6 9 9 sj bj", 0, 0, kNo, {}},
    {"3 3 4 4 5 5 6 6 7 7", 0, 0, T(22222, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q", 0, 0, T(10, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q K", 0, 0, T(11, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q K", 0, 11, T(11, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q K", 0, 5, kNo, {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6", 0, 0, T(3333, 3), {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6", 0, 333111, T(333111, 3), {}},
    {"5 5 5 6 6 6 7 7 7 3 9 J", 0, 0, T(333111, 5), {}},
    {"5 5 5 6 6 * 7 7 7 3 9 J", 4, 0, T(333111, 5), {6}},
    {"3 3 4 4 5 5 6 6 7 7 8 8", 0, 0, T(222222, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q K A", 0, 0, T(12, 3), {}},
    // The spare wild cards cannot all go up: the run starts at three.
    {"4 5 6 8 9 10 J Q * * * *", 15, 0, T(12, 3), {3, 7, 13, 14}},
};
INSTANTIATE_TEST_SUITE_P(NinesToTwelves, Classify, ::testing::ValuesIn(kNinesToTwelves));

const ClassifyCase kLong[] = {
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9", 0, 0, T(2222222, 3), {}},
    {"5 5 5 6 6 6 7 7 7 9 9 J J K K", 0, 0, T(333222, 5), {}},
    {"5 5 5 6 6 6 7 7 7 9 * J J K K", 3, 0, T(333222, 5), {9}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7", 0, 0, T(33333, 3), {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7", 0, 333222, kNo, {}},
    {"5 5 5 6 6 6 7 7 7 8 8 8 3 4 J Q", 0, 0, T(33331111, 5), {}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10", 0, 0, T(22222222, 3), {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8", 0, 0, T(333333, 3), {}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J", 0, 0, T(222222222, 3), {}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", 0, 0, T(kTypeDoubleSeries10, 3), {}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J * *", 15, 0, T(kTypeDoubleSeries10, 3), {12, 12}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 J K 2 sj", 0, 0, T(531, 3), {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 J K 2 sj", 0, 33, T(531, 3), {}},
    {"3 4 5 6 7 8 9 10 J Q K A 2", 0, 0, kNo, {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8", 0, 0, kNo, {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8 9", 0, 0, kNo, {}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8 9 9 10", 0, 0, kNo, {}},
};
INSTANTIATE_TEST_SUITE_P(Long, Classify, ::testing::ValuesIn(kLong));

}  // namespace

// A wild card that a classification does not assign keeps what an earlier one
// wrote: the pair of two wild cards of a 32 writes nothing into them.
TEST(PlayedAs, UnassignedWildCardsKeepEarlierValue) {
  PlayCard p;
  p.SetBaoValue(9);
  p.m_choose_cCards = cards("5 5 * * *", 9);
  for (CCard& c : p.m_choose_cCards) c.m_nCard_Baovalue = 12;
  ASSERT_EQ(p.CheckChoosing(0), 1);
  EXPECT_EQ(wildPlayedAs(p), (std::vector<int>{5, 12, 12}));
}

TEST(PlayedAs, ChangecarddisValueStopsWhenTheListEnds) {
  PlayCard p;
  p.SetBaoValue(9);
  p.m_choose_cCards = cards("* 3 * *", 9);
  std::vector<int> values{4, 5};
  p.ChangecarddisValue(values);
  EXPECT_EQ(wildPlayedAs(p), (std::vector<int>{4, 5, 0}));
  EXPECT_EQ(p.m_choose_cCards[1].m_nCard_Baovalue, 0);  // a natural card is never written
}

TEST(PlayedAs, RunFillNeedsAWildCardAndARun) {
  PlayCard p;
  p.m_choose_cCards = cards("3 4 5 6 7");
  p.ScandCardTable();
  p.ChangeBaoValuesforSendcard(3, 5, 1);
  for (const CCard& c : p.m_choose_cCards) EXPECT_EQ(c.m_nCard_Baovalue, 0);
  // Values from outside that are no run are refused without touching anything.
  p.SetBaoValue(9);
  p.m_choose_cCards = cards("3 4 * 6 7", 9);
  p.ScandCardTable();
  p.ChangeBaoValuesforSendcard(40, 500, 0);
  p.ChangeBaoValuesforSendcard(-5, 5, 1);
  EXPECT_EQ(wildPlayedAs(p), (std::vector<int>{0}));
}

// The recognisers are reachable one by one on the counted selection.
TEST(Recognisers, ReadTheCountedSelection) {
  PlayCard p;
  p.SetBaoValue(9);
  p.m_choose_cCards = cards("Q K * * *", 9);
  p.ScandCardTable();
  EXPECT_EQ(p.IsSeries(), 9);
  EXPECT_EQ(p.Is32(), 13);  // also a triple of kings with a pair of queens; the straight is tried first
  EXPECT_EQ(p.Is3(), 9);    // three wild cards alone
  EXPECT_EQ(p.cardsTable[kWildSlot], 3);
  EXPECT_EQ(p.cardsTable[12], 1);
  EXPECT_EQ(p.cardsTable[9], 0);  // wild cards never count as their own value
}
