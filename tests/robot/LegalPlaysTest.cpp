// The legal-play generator against the rules engine itself: on seeded random
// hands, classic and wild-card, every set of cards that PlayCard reads as a
// play (and that beats the last play when following) is generated, once, with
// the type PlayCard gives it, and nothing else is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "rules/RandomHands.h"
#include "moduleDdz/logics/PlayCard.h"
#include "moduleDdz/robot/LegalPlays.h"

using namespace robot;

namespace {

struct Dealt {
  std::vector<CCard> cards;
  int bao = 0;
};

Dealt deal(std::mt19937& rng, int n, bool wild) {
  const std::vector<CCard> deck = randomhands::shuffledDeck(rng);
  Dealt d;
  d.cards.assign(deck.begin(), deck.begin() + n);
  if (wild) d.bao = std::uniform_int_distribution<int>(kValueThree, kValueTwo)(rng);
  return d;
}

// Every sub-multiset of the hand that the rules engine accepts, by brute force.
std::map<CardSet, CCardsType> reference(const Dealt& d, const CCardsType* last) {
  std::map<CardSet, CCardsType> out;
  const CardSet hand = setOf(d.cards, d.bao);
  const Counts c = unpack(hand);
  PlayCard p;
  p.SetBaoValue(d.bao);
  p.m_cCards = d.cards;
  const int want = last ? cardsOfType(*last) : 0;
  Counts pick{};
  auto visit = [&](auto&& self, int r) -> void {
    if (r == kNumRanks) {
      CardSet s = pack(pick);
      int n = cardCount(s);
      if (n == 0) return;
      if (last && n != want && n != 4 && n != 2) return;
      std::vector<CCard> sel = pickCards(d.cards, s, d.bao);
      if (!p.CheckCards(sel)) return;
      if (p.CheckChoosing(last ? last->m_nTypeNum : 0) != 1) return;
      if (last && p.CompareCards(*last) != 1) return;
      out[s] = p.m_cDiscardingType;
      return;
    }
    for (int k = 0; k <= c[r]; ++k) {
      pick[r] = k;
      self(self, r + 1);
    }
    pick[r] = 0;
  };
  visit(visit, 0);
  return out;
}

void expectSame(const std::vector<Play>& got, const std::map<CardSet, CCardsType>& want, const char* what) {
  std::map<CardSet, CCardsType> seen;
  for (const Play& p : got) {
    EXPECT_TRUE(seen.emplace(p.cards, p.type).second) << what << ": generated twice: " << describe(p.cards);
    EXPECT_EQ(p.size, cardCount(p.cards));
  }
  for (const auto& [s, t] : want) {
    auto it = seen.find(s);
    if (it == seen.end()) {
      ADD_FAILURE() << what << ": missing " << describe(s) << " (" << t.m_nTypeNum << "/" << t.m_nTypeValue << ")";
    } else {
      EXPECT_EQ(it->second, t) << what << ": type of " << describe(s);
    }
  }
  for (const auto& [s, t] : seen) {
    EXPECT_TRUE(want.count(s)) << what << ": not a legal play: " << describe(s) << " (" << t.m_nTypeNum << ")";
  }
}

class LegalPlaysCrossCheck : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(LegalPlaysCrossCheck, LeadsAndFollowsMatchTheRulesEngine) {
  const auto [cards, wild] = GetParam();
  std::mt19937 rng(20260 + cards * 7 + wild);
  const int hands = wild ? 6 : 12;
  for (int i = 0; i < hands; ++i) {
    Dealt d = deal(rng, cards, wild);
    CardSet hand = setOf(d.cards, d.bao);
    std::vector<Play> leads;
    legalLeads(hand, d.bao, leads);
    expectSame(leads, reference(d, nullptr), "leads");
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "hand " << describe(hand) << " wild value " << d.bao;
      return;
    }
    // Follows of plays from another hand of the same deal value, of every
    // kind that hand can lead.
    Dealt other = deal(rng, 20, wild);
    other.bao = d.bao;
    std::vector<Play> lasts;
    legalLeads(setOf(other.cards, other.bao), other.bao, lasts);
    std::shuffle(lasts.begin(), lasts.end(), rng);
    lasts.resize(std::min<size_t>(lasts.size(), 8));
    for (const Play& last : lasts) {
      std::vector<Play> follows;
      legalFollows(hand, d.bao, last.type, follows);
      expectSame(follows, reference(d, &last.type), "follows");
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "hand " << describe(hand) << " wild value " << d.bao << " last " << describe(last.cards);
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hands, LegalPlaysCrossCheck,
                         ::testing::Combine(::testing::Values(5, 17, 20), ::testing::Bool()));

// Hands built to reach the patterns that random hands seldom hold.
TEST(LegalPlays, RareShapesMatchTheRulesEngine) {
  struct Case {
    std::vector<int> values;  // card values; 16 twice for both jokers
    int bao;
  };
  const Case cases[] = {
      {{3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 16, 16, 9, 9}, 0},  // planes, 3333 and 333111
      {{5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12}, 0},  // 3311 of fours, long pairs
      {{8, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 3}, 0},  // 531, 33331111
      {{7, 7, 7, 7, 9, 9, 3, 3, 3, 4, 4, 4, 16, 16}, 7},  // four wild cards
      {{10, 10, 10, 11, 11, 12, 12, 12, 13, 14, 14, 15, 15, 5, 5, 6}, 12},
  };
  for (const Case& k : cases) {
    Dealt d;
    d.bao = k.bao;
    std::map<int, int> suit;
    for (int v : k.values) d.cards.push_back(CCard{suit[v]++, v, 0});
    CardSet hand = setOf(d.cards, d.bao);
    std::vector<Play> leads;
    legalLeads(hand, d.bao, leads);
    expectSame(leads, reference(d, nullptr), "leads");
    for (const Play& last : std::vector<Play>(leads)) {
      if (last.size < 8) continue;  // the long patterns are the point here
      std::vector<Play> follows;
      legalFollows(hand, d.bao, last.type, follows);
      expectSame(follows, reference(d, &last.type), "follows");
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "hand " << describe(hand) << " last " << describe(last.cards);
        return;
      }
    }
  }
}

}  // namespace
