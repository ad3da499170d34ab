#pragma once
// One playing card as the game server deals and reveals it, and the two card
// orders of the table (hand order and played-card order).
#include <span>
#include <vector>

// Ranks. 3..13 are three to king.
constexpr int kValueThree = 3;
constexpr int kValueJack = 11;
constexpr int kValueQueen = 12;
constexpr int kValueKing = 13;
constexpr int kValueAce = 14;
constexpr int kValueTwo = 15;
constexpr int kValueJoker = 16;
// An entry of the own hand row that is no playing card.
constexpr int kValueNoCard = 99;

// Joker colours; other cards: 0 spade, 1 heart, 2 club, 3 diamond.
constexpr int kColorSmallJoker = 0;
constexpr int kColorBigJoker = 1;
constexpr int kNumSuits = 4;

// Value of a single big joker (16 + its colour).
constexpr int kValueBigJokerSingle = kValueJoker + kColorBigJoker;

struct CCard {
  int m_nColor = 0;
  int m_nValue = 0;
  // Value a wild card is played as (3..15); -1 means none in hint templates
  // and in the record that shows the deal's wild card.
  int m_nCard_Baovalue = 0;

  bool operator==(const CCard&) const = default;
};

// True for a card whose face is known and usable in a play: 3..15 with a suit
// 0..3, or a joker of colour 0 or 1. Inline: every count of a hand or a
// selection asks it of each card.
inline bool isPlayingCard(const CCard& card) {
  if (card.m_nValue >= kValueThree && card.m_nValue <= kValueTwo) return card.m_nColor >= 0 && card.m_nColor < kNumSuits;
  if (card.m_nValue == kValueJoker) return card.m_nColor == kColorSmallJoker || card.m_nColor == kColorBigJoker;
  return false;
}

// A face the client does not know (drawn as a card back).
inline bool isFaceDown(const CCard& card) { return card.m_nValue <= 0 || card.m_nValue > kValueJoker; }

// True when the card is a wild card of a deal with wild value `baoValue`
// (0: no wild cards).
inline bool isWildCard(const CCard& card, int baoValue) { return baoValue != 0 && card.m_nValue == baoValue; }

// Hand order: wild cards first, then by value * 4 + colour, highest first.
void sortHandOrder(std::span<CCard> cards, int baoValue);
inline void sortHandOrder(std::vector<CCard>& cards, int baoValue) { sortHandOrder(std::span<CCard>(cards), baoValue); }

// Key of the played-card order: a wild card whose played-as value lies in
// 3..15 counts as that value (with its own colour).
int playedOrderKey(const CCard& card, int baoValue);
// Played-card order: by playedOrderKey, highest first.
void sortPlayedOrder(std::vector<CCard>& cards, int baoValue);
