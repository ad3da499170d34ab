#pragma once
// Cards as the robot counts them: a hand is a count per rank, packed four bits
// a rank into one 64-bit word, so that taking a play out of a hand is a
// subtraction and two plays compare as two integers.
//
// Ranks 0..12 are the values 3..15 (three to two), 13 the small joker, 14 the
// big joker and 15 the deal's wild cards, whatever their suits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"

namespace robot {

constexpr int kNumValueRanks = 13;  // 3..15
constexpr int kRankTwo = 12;
constexpr int kRankAce = 11;
constexpr int kRankSmallJoker = 13;
constexpr int kRankBigJoker = 14;
constexpr int kRankWild = 15;
constexpr int kNumRanks = 16;

using CardSet = uint64_t;  // four bits of count per rank

constexpr int rankOfValue(int value) { return value - kValueThree; }
constexpr int valueOfRank(int rank) { return rank + kValueThree; }

constexpr int countOf(CardSet s, int rank) { return int((s >> (rank * 4)) & 0xF); }
constexpr CardSet one(int rank, int times = 1) { return CardSet(times) << (rank * 4); }
// True when every rank of `part` is held at least as often in `whole`.
bool contains(CardSet whole, CardSet part);
constexpr int cardCount(CardSet s) {
  // Nibbles summed into bytes, then the bytes into the top byte.
  CardSet bytes = (s & 0x0F0F0F0F0F0F0F0Full) + ((s >> 4) & 0x0F0F0F0F0F0F0F0Full);
  return int((bytes * 0x0101010101010101ull) >> 56);
}

struct Counts {
  std::array<int, kNumRanks> c{};
  int& operator[](int r) { return c[size_t(r)]; }
  int operator[](int r) const { return c[size_t(r)]; }
};
Counts unpack(CardSet s);
CardSet pack(const Counts& c);

// The rank of a card of a deal with wild value `bao` (0: none); -1 for a card
// that is no playing card.
int rankOfCard(const CCard& card, int bao);
CardSet setOf(const std::vector<CCard>& cards, int bao);
// Takes the cards of `play` out of `hand` (the first matching records) and
// returns them; the caller checks contains() first.
std::vector<CCard> takeCards(std::vector<CCard>& hand, CardSet play, int bao);
// The same without changing the hand.
std::vector<CCard> pickCards(const std::vector<CCard>& hand, CardSet play, int bao);

// Texts of the tournament's card lists: "3".."9", "T", "J", "Q", "K", "A",
// "2", "B" (small joker), "R" (big joker); "W" a wild card.
std::string rankText(int rank);
int rankOfText(const std::string& text);  // -1 when unknown
std::string describe(CardSet s);            // "3 3 T B"

}  // namespace robot
