// The straight pick of the touch selection: the longest descending run of
// five or more among dragged cards given in hand order.
#include <gtest/gtest.h>

#include <memory>

#include "CardText.h"
#include "moduleDdz/logics/PlayCard.h"

namespace {

struct SeriesCase {
  const char* dragged;  // in hand order, highest first
  int bao;
  std::vector<int> picked;  // indexes into the dragged cards
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << "\"" << c.dragged << "\""; }

class LongSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(LongSeries, PicksTheLongestRun) {
  const SeriesCase& c = GetParam();
  std::vector<CCard> dragged = cardtext::cards(c.dragged, c.bao);
  PlayCard p;
  p.SetBaoValue(c.bao);
  std::vector<CCard> expected;
  for (int i : c.picked) expected.push_back(dragged[size_t(i)]);
  EXPECT_EQ(p.selectLongSeries(dragged), expected);
}

const SeriesCase kCases[] = {
    {"J 10 9 8 7 5", 0, {0, 1, 2, 3, 4}},
    {"K Q J 10 8", 0, {}},  // no card of 4, 9 or ace
    {"A Q 10 8 6", 0, {}},  // every group covered, no run of five
    {"8 7 6 5 5 4 3", 0, {0, 1, 2, 3, 5, 6}},
    {"bj 2 A K Q J 10", 0, {2, 3, 4, 5, 6}},
    {"A K 2 Q J 10", 0, {0, 1, 3, 4, 5}},
    {"K Q J 10 9 7 6 5 4 3", 0, {0, 1, 2, 3, 4}},  // the first of equal runs
    {"K Q J 10 9 8 6 5 4 3", 0, {0, 1, 2, 3, 4, 5}},
    {"10 9 8 7", 0, {}},
    {"6 5 4 3 2", 0, {}},
    // A wild card (first in hand order) counts by its own value and fills no gap.
    {"7 K Q J 10 9 8", 7, {1, 2, 3, 4, 5, 6}},
    {"7 K Q J 10 8", 7, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, LongSeries, ::testing::ValuesIn(kCases));

// The view hands its sprites over; anything with getCardValue() works.
struct FakeSprite {
  CCard card;
  const CCard& getCardValue() const { return card; }
};

TEST(LongSeriesSprites, ReturnsTheSpritesThemselves) {
  std::vector<std::shared_ptr<FakeSprite>> sprites;
  for (const CCard& c : cardtext::cards("9 8 7 7 6 5 3"))
    sprites.push_back(std::make_shared<FakeSprite>(FakeSprite{c}));
  PlayCard p;
  auto run = p.selectLongSeries(sprites);
  ASSERT_EQ(run.size(), 5u);
  EXPECT_EQ(run[0], sprites[0]);
  EXPECT_EQ(run[2], sprites[2]);  // the first seven in hand order
  EXPECT_EQ(run[3], sprites[4]);
  EXPECT_EQ(run[4], sprites[5]);

  sprites.push_back(nullptr);  // a missing sprite counts as no card
  EXPECT_EQ(p.selectLongSeries(sprites).size(), 5u);
}

}  // namespace
