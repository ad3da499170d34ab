// Comparison of a classified selection with the last play, across patterns
// and bomb classes.
#include <gtest/gtest.h>

#include "CardText.h"
#include "moduleDdz/logics/PlayCard.h"

namespace {

// The braced triples in each row read as bomb class, pattern number, value. The expected result is
// 1 when own beats last and 0 otherwise, ties included.
struct CompareCase {
  const char* what;
  CCardsType own;
  CCardsType last;
  int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as CompareCase; a failing row is then reported by its description.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.what; }

class Compare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compare, OwnAgainstLast) {
  PlayCard p;
  // The type is written directly, with no cards selected and no CheckChoosing, so a row exercises
  // the comparison apart from classification.
  p.m_cDiscardingType = GetParam().own;
  EXPECT_EQ(p.CompareCards(GetParam().last), GetParam().expected);
}

// Pattern number 0 stands for no play: it loses as own, even against another empty type, and loses
// as last to any real play.
constexpr CCardsType kNone{};
// Value 16 is one above a hard bomb of twos, {2, 4, 15}, so the rocket outranks it within the same
// class and pattern number.
constexpr CCardsType kRocket{2, 4, 16};

// Bomb class decides first; within one class the pattern numbers must match before values count.
// So {0, 2, 14} against {0, 1, 3} gives 0 despite the higher value.
const CompareCase kCases[] = {
    {"no play beats nothing", kNone, kNone, 0},
    {"no play beats no single", kNone, {0, 1, 3}, 0},
    {"any play beats an empty last play", {0, 1, 3}, kNone, 1},
    {"a straight leads", {0, 12, 3}, kNone, 1},
    {"higher single", {0, 1, 9}, {0, 1, 8}, 1},
    {"equal single", {0, 1, 9}, {0, 1, 9}, 0},
    {"lower single", {0, 1, 8}, {0, 1, 9}, 0},
    {"big joker over small joker", {0, 1, 17}, {0, 1, 16}, 1},
    {"small joker over a two", {0, 1, 16}, {0, 1, 15}, 1},
    {"a pair never beats a single", {0, 2, 14}, {0, 1, 3}, 0},
    {"31 never beats 32", {0, 31, 14}, {0, 32, 3}, 0},
    {"six-card straight does not beat five-card straight", {0, 6, 9}, {0, 5, 3}, 0},
    {"same-length straight higher", {0, 5, 4}, {0, 5, 3}, 1},
    {"pair straights of different length", {0, 2222, 9}, {0, 222, 3}, 0},
    {"plane beats lower plane", {0, 3311, 6}, {0, 3311, 5}, 1},
    {"soft bomb beats a twelve-card straight", {1, 4, 3}, {0, 12, 3}, 1},
    {"soft bomb beats a plain 531", {1, 4, 3}, {0, 531, 10}, 1},
    {"higher soft bomb", {1, 4, 6}, {1, 4, 5}, 1},
    {"lower soft bomb", {1, 4, 5}, {1, 4, 6}, 0},
    {"hard bomb of threes beats a soft bomb of aces", {2, 4, 3}, {1, 4, 14}, 1},
    {"soft bomb never beats a hard bomb", {1, 4, 15}, {2, 4, 3}, 0},
    {"higher hard bomb", {2, 4, 10}, {2, 4, 9}, 1},
    {"rocket beats the four wild cards", kRocket, {2, 4, 9}, 1},
    {"rocket beats a hard bomb of twos", kRocket, {2, 4, 15}, 1},
    {"rocket beats a soft bomb", kRocket, {1, 4, 15}, 1},
    {"rocket beats a plain play", kRocket, {0, 2000000000, 3}, 1},
    {"nothing beats the rocket", {2, 4, 15}, kRocket, 0},
    {"rocket does not beat the rocket", kRocket, kRocket, 0},
    {"plain play never beats a bomb", {0, 12, 3}, {1, 4, 3}, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, Compare, ::testing::ValuesIn(kCases));

}  // namespace

// End to end: classify a selection, then compare, as the play button does.
TEST(CompareClassified, SoftBombOfWildCardsBeatsAStraight) {
  PlayCard p;
  p.SetBaoValue(9);
  p.m_choose_cCards = cardtext::cards("A * * *", 9);
  // Four cards ignore the required 12, so the ace and three wild nines classify as a soft bomb of
  // value 14.
  ASSERT_EQ(p.CheckChoosing(12), 1);
  EXPECT_EQ(p.m_cDiscardingType, (CCardsType{1, 4, 14}));
  EXPECT_EQ(p.CompareCards(CCardsType{0, 12, 3}), 1);
  // 14 exceeds 3, but class 1 is below class 2, so the values do not matter.
  EXPECT_EQ(p.CompareCards(CCardsType{2, 4, 3}), 0);
}

TEST(CompareClassified, AStraightOfTheWrongLengthIsRefused) {
  PlayCard p;
  p.m_choose_cCards = cardtext::cards("4 5 6 7 8 9 10");
  // Seven cards do not consult the required number; the comparison refuses.
  ASSERT_EQ(p.CheckChoosing(5), 1);
  // The run is {0, 7, 4}: its value 4 exceeds 3, but pattern 7 is not 5.
  EXPECT_EQ(p.CompareCards(CCardsType{0, 5, 3}), 0);
}
