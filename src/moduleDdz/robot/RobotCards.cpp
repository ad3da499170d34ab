/*
 * Converts between card records and the packed per-rank counts the robot searches on. rankOfCard
 * alone decides the rank of a record, and setOf, pickCards and takeCards all go through it, so a
 * set and the records chosen for it agree only under the same wild value. No state is kept between
 * calls.
 */
#include "moduleDdz/robot/RobotCards.h"

namespace robot {

bool contains(CardSet whole, CardSet part) {
  // Ranks are compared one by one because the packed words do not order by content: a lone 4
  // (0x10) is the greater number but does not hold a lone 3 (0x1).
  for (int r = 0; r < kNumRanks; ++r) {
    if (countOf(part, r) > countOf(whole, r)) return false;
  }
  return true;
}

Counts unpack(CardSet s) {
  Counts c;
  for (int r = 0; r < kNumRanks; ++r) c[r] = countOf(s, r);
  return c;
}

CardSet pack(const Counts& c) {
  CardSet s = 0;
  for (int r = 0; r < kNumRanks; ++r) s |= one(r, c[r] & 0xF);
  return s;
}

int rankOfCard(const CCard& card, int bao) {
  if (!isPlayingCard(card)) return -1;
  // Tested before the value, so a wild card counts under rank 15 and not under its own.
  if (isWildCard(card, bao)) return kRankWild;
  if (card.m_nValue == kValueJoker) return card.m_nColor == kColorBigJoker ? kRankBigJoker : kRankSmallJoker;
  return rankOfValue(card.m_nValue);
}

CardSet setOf(const std::vector<CCard>& cards, int bao) {
  Counts c;
  for (const CCard& card : cards) {
    int r = rankOfCard(card, bao);
    // The cap keeps a count within its four bits; 16 would be packed as 0.
    if (r >= 0 && c[r] < 15) ++c[r];
  }
  return pack(c);
}

std::vector<CCard> pickCards(const std::vector<CCard>& hand, CardSet play, int bao) {
  Counts need = unpack(play);
  std::vector<CCard> out;
  for (const CCard& card : hand) {
    int r = rankOfCard(card, bao);
    if (r >= 0 && need[r] > 0) {
      --need[r];
      out.push_back(card);
    }
  }
  return out;
}

std::vector<CCard> takeCards(std::vector<CCard>& hand, CardSet play, int bao) {
  Counts need = unpack(play);
  std::vector<CCard> out, keep;
  for (const CCard& card : hand) {
    int r = rankOfCard(card, bao);
    if (r >= 0 && need[r] > 0) {
      --need[r];
      out.push_back(card);
    } else {
      keep.push_back(card);
    }
  }
  hand.swap(keep);
  return out;
}

std::string rankText(int rank) {
  static const char* names[kNumRanks] = {"3", "4", "5", "6", "7", "8", "9", "T",
                                         "J", "Q", "K", "A", "2", "B", "R", "W"};
  return (rank >= 0 && rank < kNumRanks) ? names[rank] : "?";
}

int rankOfText(const std::string& text) {
  for (int r = 0; r < kNumRanks; ++r) {
    if (rankText(r) == text) return r;
  }
  // Ten has a second spelling beside "T".
  if (text == "10") return rankOfValue(10);
  return -1;
}

std::string describe(CardSet s) {
  std::string out;
  for (int r = 0; r < kNumRanks; ++r) {
    for (int i = 0; i < countOf(s, r); ++i) {
      if (!out.empty()) out += ' ';
      out += rankText(r);
    }
  }
  return out;
}

}  // namespace robot
