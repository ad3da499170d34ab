/*
 * Orders cards from high to low, for a hand and for a played set. A hand puts wild cards in front,
 * while a played set places each wild card by the value it stands for.
 */
#include "moduleDdz/logics/CCard.h"

#include <algorithm>

void sortHandOrder(std::span<CCard> cards, int baoValue) {
  std::stable_sort(cards.begin(), cards.end(), [baoValue](const CCard& a, const CCard& b) {
    bool wa = isWildCard(a, baoValue), wb = isWildCard(b, baoValue);
    if (wa != wb) return wa;
    // Value decides and colour breaks ties, as long as colours stay below kNumSuits.
    return a.m_nValue * kNumSuits + a.m_nColor > b.m_nValue * kNumSuits + b.m_nColor;
  });
}

int playedOrderKey(const CCard& card, int baoValue) {
  int key = card.m_nValue;
  if (isWildCard(card, baoValue) && card.m_nCard_Baovalue >= kValueThree && card.m_nCard_Baovalue <= kValueTwo) {
    key = card.m_nCard_Baovalue;
  }
  return key * kNumSuits + card.m_nColor;
}

void sortPlayedOrder(std::vector<CCard>& cards, int baoValue) {
  std::stable_sort(cards.begin(), cards.end(), [baoValue](const CCard& a, const CCard& b) {
    return playedOrderKey(a, baoValue) > playedOrderKey(b, baoValue);
  });
}
