#pragma once
// Helpers for tests and benchmarks that deal seeded random hands: the full
// deck of 54 cards in a fixed order or shuffled, and the table's lift of a hint.
#include <algorithm>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/PlayCard.h"

namespace randomhands {

inline std::vector<CCard> fullDeck() {
  std::vector<CCard> deck;
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    for (int s = 0; s < kNumSuits; ++s) deck.push_back(CCard{s, v, 0});
  }
  deck.push_back(CCard{kColorSmallJoker, kValueJoker, 0});
  deck.push_back(CCard{kColorBigJoker, kValueJoker, 0});
  return deck;
}

// The deck in an order drawn from rng.
template <class Rng>
std::vector<CCard> shuffledDeck(Rng& rng) {
  std::vector<CCard> deck = fullDeck();
  std::shuffle(deck.begin(), deck.end(), rng);
  return deck;
}

// The table's lift of a hint: for each template the first card of the hand,
// not yet lifted, of the template's value. False when one is missing.
inline bool liftHint(const HintGroup& group, const std::vector<CCard>& hand, std::vector<CCard>& lifted) {
  std::vector<bool> used(hand.size(), false);
  lifted.clear();
  for (const CCard& t : group) {
    size_t i = 0;
    while (i < hand.size() && (used[i] || hand[i].m_nValue != t.m_nValue)) ++i;
    if (i == hand.size()) return false;
    used[i] = true;
    lifted.push_back(hand[i]);
  }
  return true;
}

}  // namespace randomhands
