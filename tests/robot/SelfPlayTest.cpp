// Self-play of seeded deals, classic and wild-card: three robots play every
// deal to its end without a single play that the rules engine refuses, and
// the robot's own rules (out in one play, no overtaking a partner, feeding a
// partner) hold on small fixtures.
#include <gtest/gtest.h>

#include <random>

#include "moduleDdz/robot/RobotDeal.h"

using namespace robot;

namespace {

CardSet cardsOf(const char* text) {
  CardSet s = 0;
  std::string tok;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == 0) {
      if (!tok.empty()) s += one(rankOfText(tok));
      tok.clear();
      if (*p == 0) break;
    } else {
      tok += *p;
    }
  }
  return s;
}

struct SelfPlay : ::testing::TestWithParam<bool> {};

TEST_P(SelfPlay, EveryDealEndsWithoutAnIllegalPlay) {
  const bool wild = GetParam();
  std::mt19937 rng(wild ? 777 : 555);
  RobotPlayer robots[3];
  int landlordWins = 0;
  const int deals = wild ? 1000 : 3000;
  for (int d = 0; d < deals; ++d) {
    DealtCards cards = dealCards(rng);
    const int bao = wild ? std::uniform_int_distribution<int>(kValueThree, kValueTwo)(rng) : 0;
    RobotDeal deal;
    deal.start(cards, bao, d % 3);
    int moves = 0;
    while (!deal.over()) {
      const int seat = deal.turn();
      Play p = robots[seat].play(deal.situation(seat));
      ASSERT_TRUE(deal.apply(seat, p)) << "deal " << d << " seat " << seat << " refused " << describe(p.cards)
                                       << " from " << describe(deal.handSet(seat));
      ASSERT_LT(++moves, 200) << "deal " << d << " does not end";
    }
    landlordWins += deal.landlordWon();
  }
  // Both sides win some deals: neither side gives its deals away.
  EXPECT_GT(landlordWins, deals / 10);
  EXPECT_LT(landlordWins, deals * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Rules, SelfPlay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WildCard" : "Classic"; });

TEST(RobotPlay, TableOfSituations) {
  struct Case {
    const char* what;
    const char* hand;
    int seat, landlord;
    const char* last;  // "" when leading
    int lastSeat;
    std::array<int, 3> counts;
    const char* want;  // "" for a pass
    int bao = 0;       // "W" is a wild card of this value
  };
  const Case cases[] = {
      {"goes out in one play", "3 4 5 6 7", 1, 0, "", -1, {10, 5, 10}, "3 4 5 6 7"},
      {"follows with the whole hand", "9 9", 1, 0, "5 5", 0, {10, 2, 10}, "9 9"},
      {"does not overtake a winning partner", "K A 2", 2, 0, "Q", 1, {12, 8, 3}, ""},
      {"feeds a partner with one card", "3 8 8 9 9 K K", 2, 0, "", -1, {12, 1, 7}, "3"},
      {"keeps the bomb against an early small play", "3 4 7 7 7 7 9 J Q", 1, 0, "5", 0, {15, 9, 17}, "9"},
      {"bombs a landlord about to go out", "3 5 7 7 7 7 9", 1, 0, "A A", 0, {2, 7, 17}, "7 7 7 7"},
      {"leads a pair, not a single, against one card", "4 4 9 Q", 0, 0, "", -1, {4, 1, 10}, "4 4"},
      {"a wild card completes a triple and the hand goes out", "5 5 W 9", 1, 0, "", -1, {9, 4, 12}, "5 5 9 W", 12},
  };
  for (const Case& k : cases) {
    RobotPlayer robot;
    Situation s;
    s.seat = k.seat;
    s.landlord = k.landlord;
    s.hand = cardsOf(k.hand);
    s.counts = k.counts;
    s.bao = k.bao;
    if (*k.last) {
      s.lastCards = cardsOf(k.last);
      s.last = classifyCards(s.lastCards, 0, 0);
      s.lastSeat = k.lastSeat;
    }
    Play p = robot.play(s);
    EXPECT_EQ(describe(p.cards), k.want) << k.what;
  }
}

TEST(RobotPlay, BidsByHandStrength) {
  RobotPlayer robot;
  const CardSet strong = cardsOf("B R 2 2 2 A A K K Q J T 9 8 7 5 5");
  const CardSet weak = cardsOf("3 3 4 5 6 6 7 8 9 9 T J J Q 4 8 5");
  EXPECT_EQ(robot.bid(strong, 0, 0), 3);
  EXPECT_EQ(robot.bid(weak, 0, 0), 0);
  EXPECT_EQ(robot.bid(strong, 0, 3), 0);  // nothing beats a call of 3
  EXPECT_TRUE(robot.rob(strong, 0));
  EXPECT_FALSE(robot.rob(weak, 0));
}

}  // namespace
