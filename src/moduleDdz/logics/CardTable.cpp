/*
 * Classifies a group of cards from its counts per value, giving the type of the play, its rank and
 * the way its wild cards are to be filled in. classifyMany chooses the candidate patterns by the
 * number of cards and asks their recognisers in a fixed order; the first non-zero value decides.
 * The recognisers rely on that card count, so several of them never look at the cards beside the
 * main group, and their answer has no meaning for other counts. They only read the table; wild
 * cards are spent on local counters.
 */
#include "moduleDdz/logics/CardTable.h"

#include "moduleDdz/logics/CCard.h"

namespace cardrules {
namespace {

int wildOf(const CardTable& t) { return t[kWildSlot]; }

int naturalCount(const CardTable& t) {
  int n = 0;
  for (int v = kValueThree; v <= kValueJoker; ++v) n += t[v];
  return n;
}

// Runs hold values 3..ace only.
bool hasTwoOrJoker(const CardTable& t) { return t[kValueTwo] > 0 || t[kValueJoker] > 0; }

// Lets value v reach a triple with fewer than four natural cards, taking the
// missing cards from `freeWild`.
bool reachTriple(const CardTable& t, int v, int& freeWild) {
  int c = t[v];
  // Four natural cards are refused rather than cut down to a triple, so 5 5 5 5 cannot be one
  // group of a triple straight.
  if (c >= 4) return false;
  int need = 3 - c;
  if (need > freeWild) return false;
  freeWild -= need;
  return true;
}

// Triples at v .. v + count - 1, wild cards counted afresh.
bool reachTriples(const CardTable& t, int v, int count, int& freeWild) {
  // Each call starts from the full wild count, so a caller can go on to the next v after a
  // failure. On failure freeWild is left partly spent and must not be used. Callers keep v + count
  // - 1 at the ace or below.
  freeWild = wildOf(t);
  for (int i = 0; i < count; ++i) {
    if (!reachTriple(t, v + i, freeWild)) return false;
  }
  return true;
}

// Pairs among the values 3..15 outside [skipLo, skipHi]: two natural cards, or
// one natural card while a wild card is free (using it). Two wild cards alone
// never count.
int countPairs(const CardTable& t, int skipLo, int skipHi, int freeWild) {
  int pairs = 0;
  for (int u = kValueThree; u <= kValueTwo; ++u) {
    if (u >= skipLo && u <= skipHi) continue;
    // Exactly two: three or four cards of one value count as no pair, and callers compare the
    // result with the exact number of pairs they need.
    if (t[u] == 2) {
      ++pairs;
    } else if (t[u] == 1 && freeWild > 0) {
      --freeWild;
      ++pairs;
    }
  }
  return pairs;
}

}  // namespace

int is2(const CardTable& t, int bao) {
  int w = wildOf(t);
  if (w == 2) return bao;
  for (int v = kValueThree; v <= kValueJoker; ++v) {
    // Two jokers return 16 here, which classifyMany turns into the rocket instead of a pair.
    if (t[v] == 2) return v;
    // A joker never pairs with a wild card.
    if (t[v] == 1 && w == 1 && v != kValueJoker) return v;
  }
  return 0;
}

int is3(const CardTable& t, int bao) {
  int w = wildOf(t);
  if (w == 3) return bao;
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    // With three cards in all, a sum of 3 leaves no room for another value: 7 7 and a wild card
    // give 2 + 1. Jokers lie outside the loop, so a joker with two wild cards is no triple.
    if (t[v] > 0 && t[v] + w == 3) return v;
  }
  return 0;
}

int isHardBomb(const CardTable& t, int bao) {
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    if (t[v] == 4) return v;
  }
  if (wildOf(t) == 4) return bao;
  return 0;
}

int isSoftBomb(const CardTable& t, int bao) {
  int w = wildOf(t);
  if (w < 1 || w > 3) return 0;
  int naturals = naturalCount(t);
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    // The lowest value present settles it, since a second natural value already rules the bomb
    // out.
    if (t[v] > 0) return (t[v] == naturals && t[v] + w == 4) ? v : 0;
  }
  return 0;
}

int is31(const CardTable& t, int bao) {
  int w = wildOf(t);
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    int c = t[v];
    // The lowest fitting value wins: 5, 9 and two wild cards become three 5s with the 9. Four of a
    // kind never gets this far, because classifyMany tries both bombs first.
    if (c == 3 || (c == 2 && w >= 1) || (c == 1 && w >= 2)) return v;
  }
  // Reached when the fourth card is a joker, which no wild card can join, so the three wild cards
  // are the triple.
  if (w == 3) return bao;
  return 0;
}

int is32(const CardTable& t, int bao) {
  if (t[kValueJoker] > 0) return 0;
  int w = wildOf(t);
  int naturals = naturalCount(t);
  // Highest value first, so 9 9 6 6 and a wild card is read as three 9s with a pair of 6s: c is 2,
  // leftWild 0 and others 2.
  for (int v = kValueTwo; v >= kValueThree; --v) {
    int c = t[v];
    if (c < 1 || c > 3 || c + w < 3) continue;
    int leftWild = w - (3 - c);
    int others = naturals - c;
    bool pair = false;
    if (leftWild == 2 && others == 0) pair = true;
    // The last wild card pairs with the one other card, which cannot be a joker after the test at
    // the top.
    if (leftWild == 1 && others == 1) pair = true;
    if (leftWild == 0 && others == 2) {
      for (int u = kValueThree; u <= kValueTwo; ++u) {
        if (u != v && t[u] == 2) pair = true;
      }
    }
    if (pair) return v;
  }
  return 0;
}

int isSeries(const CardTable& t, int bao) {
  if (hasTwoOrJoker(t)) return 0;
  int lo = 0, hi = 0;
  for (int v = kValueThree; v <= kValueAce; ++v) {
    if (t[v] >= 2) return 0;
    if (t[v] == 1) {
      if (lo == 0) lo = v;
      hi = v;
    }
  }
  if (lo == 0) return 0;
  int gaps = 0;
  for (int v = lo + 1; v < hi; ++v) gaps += t[v] == 0;
  // Wild cards close the inner gaps first: 5 6 8 with two of them has one gap and one spare,
  // giving the run 5 to 9.
  int spare = wildOf(t) - gaps;
  if (spare < 0) return 0;
  if (spare == 0) return lo;
  // Spare wild cards extend the run upward while it fits below the ace,
  // otherwise downward, starting at 3 at the lowest.
  if (hi + spare <= kValueAce) return lo;
  // Q K A with two spares starts at 12 - 2 = 10. For twelve cards spanning 4 to king with two
  // spares, 4 - 2 = 2 is raised to 3 and the run is 3 to ace.
  int start = lo - spare;
  return start < kValueThree ? kValueThree : start;
}

int isDoubleSeries(const CardTable& t, int bao) {
  if (hasTwoOrJoker(t)) return 0;
  int freeWild = wildOf(t);
  int lo = 0, hi = 0;
  for (int v = kValueThree; v <= kValueAce; ++v) {
    int c = t[v];
    if (c >= 3) return 0;
    if (c == 1) {
      if (freeWild == 0) return 0;
      // A lone card takes one wild card at once; a missing value inside the run later costs two.
      --freeWild;
    }
    if (c > 0) {
      if (lo == 0) lo = v;
      hi = v;
    }
  }
  if (lo == 0) return 0;
  int gaps = 0;
  for (int v = lo + 1; v < hi; ++v) gaps += t[v] == 0;
  if (2 * gaps > freeWild) return 0;
  // Even card counts leave an even remainder, so halving loses nothing. K K A A with two wild
  // cards gives extra = 1, does not fit above the ace and starts at the queen.
  int extra = (freeWild - 2 * gaps) / 2;
  if (extra == 0 || hi + extra <= kValueAce) return lo;
  int start = lo - extra;
  return start < kValueThree ? 0 : start;
}

int isThreeSeries(const CardTable& t, int bao) {
  if (hasTwoOrJoker(t)) return 0;
  int freeWild = wildOf(t);
  int lo = 0, hi = 0;
  for (int v = kValueThree; v <= kValueAce; ++v) {
    if (t[v] == 0) continue;
    if (!reachTriple(t, v, freeWild)) return 0;
    if (lo == 0) lo = v;
    hi = v;
  }
  if (lo == 0) return 0;
  int gaps = 0;
  for (int v = lo + 1; v < hi; ++v) gaps += t[v] == 0;
  if (gaps == 0) {
    if (freeWild == 0) return hi > lo ? lo : 0;
    // Three spare wild cards make one more triple, above the run unless it
    // ends at the ace.
    if (freeWild == 3) return hi == kValueAce ? lo - 1 : lo;
    return 0;
  }
  // Three free wild cards fill one missing value: 5 5 5 7 7 with four wild cards spends one on the
  // 7s and three on the 6s.
  if (gaps == 1 && freeWild == 3) return lo;
  return 0;
}

int is411(const CardTable& t, int bao) {
  int w = wildOf(t);
  if (w == 4) return bao;
  for (int v = kValueTwo; v >= kValueThree; --v) {
    int c = t[v];
    // Only the four matter; the two cards beside them may be anything, jokers included.
    if (c == 4 || (c == 3 && w >= 1) || (c == 2 && w >= 2) || (c == 1 && w >= 3)) return v;
  }
  return 0;
}

int is422(const CardTable& t, int bao) {
  if (t[kValueJoker] > 0) return 0;
  int w = wildOf(t);
  // Four wild cards need their own branch. For 5 5 8 8 the loop below would spend two of them on
  // the 8s and then find just one pair, since two wild cards alone never count.
  if (w == 4) {
    int pairs = 0;
    for (int u = kValueThree; u <= kValueTwo; ++u) pairs += t[u] == 2;
    return (pairs == 2 && naturalCount(t) == 4) ? bao : 0;
  }
  for (int v = kValueTwo; v >= kValueThree; --v) {
    int c = t[v];
    if (c < 1 || c + w < 4) continue;
    // For 9 9 9 6 6 4 and two wild cards, one completes the 9s and the other pairs the 4, which
    // makes the two pairs.
    int freeWild = w - (c < 4 ? 4 - c : 0);
    if (countPairs(t, v, v, freeWild) == 2) return v;
  }
  return 0;
}

int is3311(const CardTable& t, int bao) {
  int w = wildOf(t);
  for (int v = kValueThree; v <= kValueKing; ++v) {
    int c = t[v];
    if (c == 0) continue;
    // A value with three cards is final: at most five cards remain, too few for two other triples,
    // so there is no point in searching on.
    if (c >= 3) return t[v + 1] + w >= 3 ? v : 0;
    if (c == 2 && w >= 1 && t[v + 1] + w - 1 >= 3) return v;
    if (c == 1 && w >= 2 && t[v + 1] + w - 2 >= 3) return v;
  }
  return 0;
}

int is3322(const CardTable& t, int bao) {
  if (t[kValueJoker] > 0) return 0;
  for (int v = kValueThree; v <= kValueKing; ++v) {
    int freeWild = 0;
    if (!reachTriples(t, v, 2, freeWild)) continue;
    // The triples take their wild cards first; pairs get what is left.
    if (countPairs(t, v, v + 1, freeWild) == 2) return v;
  }
  return 0;
}

int is333111(const CardTable& t, int bao) {
  // The highest start is the queen, for Q K A. Nine cards form the triples and the other three are
  // not examined.
  for (int v = kValueThree; v <= kValueAce - 2; ++v) {
    int freeWild = 0;
    if (reachTriples(t, v, 3, freeWild)) return v;
  }
  return 0;
}

int is333222(const CardTable& t, int bao) {
  if (t[kValueJoker] > 0) return 0;
  for (int v = kValueThree; v <= kValueAce - 2; ++v) {
    int freeWild = 0;
    if (!reachTriples(t, v, 3, freeWild)) continue;
    if (countPairs(t, v, v + 2, freeWild) == 3) return v;
  }
  return 0;
}

int is33331111(const CardTable& t, int bao) {
  for (int v = kValueThree; v <= kValueAce - 3; ++v) {
    int freeWild = 0;
    if (reachTriples(t, v, 4, freeWild)) return v;
  }
  return 0;
}

int is531(const CardTable& t, int bao) {
  for (int v = kValueThree; v <= kValueAce - 4; ++v) {
    int freeWild = 0;
    if (reachTriples(t, v, 5, freeWild)) return v;
  }
  return 0;
}

namespace {

Match make(int bomb, int num, int value, Fill fill = Fill::None, int cards = 0, int group = 0) {
  Match m;
  m.type = CCardsType{bomb, num, value};
  m.fill = fill;
  m.fillCards = cards;
  m.fillGroup = group;
  return m;
}

Match plain(int num, int value, Fill fill = Fill::None, int cards = 0, int group = 0) {
  return make(kBombNone, num, value, fill, cards, group);
}

Match run(int num, int value, int cards, int group) { return plain(num, value, Fill::Run, cards, group); }

// Pattern numbers of the pair and triple straights by their number of groups.
constexpr int k222 = doubleSeriesType(3), k2222 = doubleSeriesType(4), k22222 = doubleSeriesType(5),
              k222222 = doubleSeriesType(6), k2222222 = doubleSeriesType(7), k22222222 = doubleSeriesType(8),
              k222222222 = doubleSeriesType(9);
// The names spell the numbers: k333 is built as 3, 33, 333.
constexpr int k33 = threeSeriesType(2), k333 = threeSeriesType(3), k3333 = threeSeriesType(4),
              k33333 = threeSeriesType(5), k333333 = threeSeriesType(6);

}  // namespace

// The order within a case is the rule for hands with several readings. With nothing required, 5 5
// 5 6 6 and a wild card is a 411 of value 5; with 33 required, the same cards are a triple
// straight from 5. Some cases, such as five or seven cards, ignore `required`, so the caller has
// to compare the returned type itself.
Match classifyMany(const CardTable& t, int n, int bao, int required, int singleValue) {
  // A recogniser marked "required" counts only when any play is asked for or
  // its own pattern number is.
  auto allowed = [required](int num) { return required == 0 || required == num; };
  int v = 0;
  switch (n) {
    case 1:
      return plain(kTypeSingle, singleValue);
    case 2:
      if ((v = is2(t, bao)) != 0) {
        if (v == kValueJoker) return make(kBombHard, kTypeBomb, kRocketValue);
        return plain(kTypePair, v, Fill::PairWild);
      }
      break;
    case 3:
      if ((v = is3(t, bao)) != 0) return plain(kTypeTriple, v, Fill::AllWild);
      break;
    case 4:
      // Bombs go before 31, because three equal cards and a wild card would satisfy is31 as well.
      if ((v = isHardBomb(t, bao)) != 0) return make(kBombHard, kTypeBomb, v);
      if ((v = isSoftBomb(t, bao)) != 0) return make(kBombSoft, kTypeBomb, v, Fill::AllWild);
      if ((v = is31(t, bao)) != 0) return plain(kType31, v, Fill::Triple31);
      break;
    case 5:
      if ((v = isSeries(t, bao)) != 0) return run(5, v, 5, 1);
      if ((v = is32(t, bao)) != 0) return plain(kType32, v, Fill::List32);
      break;
    case 6:
      if (allowed(k222) && (v = isDoubleSeries(t, bao)) != 0) return run(k222, v, 6, 2);
      if (allowed(kType411) && (v = is411(t, bao)) != 0) return plain(kType411, v, Fill::Four411);
      if (allowed(k33) && (v = isThreeSeries(t, bao)) != 0) return run(k33, v, 6, 3);
      if (allowed(6) && (v = isSeries(t, bao)) != 0) return run(6, v, 6, 1);
      break;
    case 7:
      if ((v = isSeries(t, bao)) != 0) return run(7, v, 7, 1);
      break;
    case 8:
      if (allowed(kType422) && (v = is422(t, bao)) != 0) return plain(kType422, v, Fill::List422);
      if (allowed(kType3311) && (v = is3311(t, bao)) != 0) return run(kType3311, v, 8, 3);
      if (allowed(k2222) && (v = isDoubleSeries(t, bao)) != 0) return run(k2222, v, 8, 2);
      if (allowed(8) && (v = isSeries(t, bao)) != 0) return run(8, v, 8, 1);
      break;
    case 9:
      if (allowed(k333) && (v = isThreeSeries(t, bao)) != 0) return run(k333, v, 9, 3);
      if (allowed(9) && (v = isSeries(t, bao)) != 0) return run(9, v, 9, 1);
      break;
    case 10:
      if (allowed(kType3322) && (v = is3322(t, bao)) != 0) return plain(kType3322, v, Fill::List3322);
      if (allowed(k22222) && (v = isDoubleSeries(t, bao)) != 0) return run(k22222, v, 10, 2);
      if (allowed(10) && (v = isSeries(t, bao)) != 0) return run(10, v, 10, 1);
      break;
    case 11:
      if (allowed(11) && (v = isSeries(t, bao)) != 0) return run(11, v, 11, 1);
      break;
    case 12:
      if (allowed(k3333) && (v = isThreeSeries(t, bao)) != 0) return run(k3333, v, 12, 3);
      // The fill covers 9 cards, not 12: three values of three cards, leaving out the single
      // cards.
      if (allowed(kType333111) && (v = is333111(t, bao)) != 0) return run(kType333111, v, 9, 3);
      if (allowed(k222222) && (v = isDoubleSeries(t, bao)) != 0) return run(k222222, v, 12, 2);
      if (allowed(12) && (v = isSeries(t, bao)) != 0) return run(12, v, 12, 1);
      break;
    case 14:
      if (allowed(k2222222) && (v = isDoubleSeries(t, bao)) != 0) return run(k2222222, v, 14, 2);
      break;
    case 15:
      if (allowed(kType333222) && (v = is333222(t, bao)) != 0) return plain(kType333222, v, Fill::List333222);
      if (allowed(k33333) && (v = isThreeSeries(t, bao)) != 0) return run(k33333, v, 15, 3);
      break;
    case 16:
      if (allowed(kType33331111) && (v = is33331111(t, bao)) != 0) return run(kType33331111, v, 12, 3);
      if (allowed(k22222222) && (v = isDoubleSeries(t, bao)) != 0) return run(k22222222, v, 16, 2);
      break;
    case 18:
      if (allowed(k333333) && (v = isThreeSeries(t, bao)) != 0) return run(k333333, v, 18, 3);
      if (allowed(k222222222) && (v = isDoubleSeries(t, bao)) != 0) return run(k222222222, v, 18, 2);
      break;
    case 20:
      if (allowed(kTypeDoubleSeries10) && (v = isDoubleSeries(t, bao)) != 0) {
        return run(kTypeDoubleSeries10, v, 20, 2);
      }
      if ((v = is531(t, bao)) != 0) return run(kType531, v, 15, 3);
      break;
    default:
      break;
  }
  // A default Match has type number kTypeNone, the answer for cards that form no play and for
  // counts without a case, such as 13 or 17.
  return Match{};
}

}  // namespace cardrules
