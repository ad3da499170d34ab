/*
 * Lists the plays a hand allows, as a lead or in answer to an earlier play. Without usable wild
 * cards, Natural builds each pattern together with its type and filters it by the wanted pattern
 * and value. With them, Wild only collects candidate card sets, and classifyCards and beats then
 * decide which stay and how they read. A card set holds packed counts per rank, so + and - add and
 * remove cards; a set may be subtracted only from one that contains it.
 */
#include "moduleDdz/robot/LegalPlays.h"

#include <algorithm>

#include "moduleDdz/logics/CardTable.h"

namespace robot {

// Turns the per-rank counts into the value-indexed table the rules engine reads. `required` is the
// pattern number to answer, 0 for a lead, and is handed on so that the engine can take it into
// account.
CCardsType classifyCards(CardSet cards, int bao, int required) {
  CardTable t{};
  int n = 0;
  for (int r = 0; r < kNumValueRanks; ++r) {
    t[size_t(valueOfRank(r))] = countOf(cards, r);
    n += countOf(cards, r);
  }
  int small = countOf(cards, kRankSmallJoker), big = countOf(cards, kRankBigJoker), wild = countOf(cards, kRankWild);
  // Both jokers share one slot, so the table alone cannot tell a single small joker from a single
  // big one; `single` below carries that difference.
  t[kValueJoker] = small + big;
  t[kWildSlot] = wild;
  n += small + big + wild;
  if (wild > 0 && bao == 0) return {};  // wild cards without a wild value are no cards of this deal
  int single = 0;
  if (n == 1) {
    for (int r = 0; r < kNumRanks; ++r) {
      if (countOf(cards, r) == 0) continue;
      single = r == kRankWild ? bao : r == kRankSmallJoker ? kValueJoker : r == kRankBigJoker ? kValueBigJokerSingle : valueOfRank(r);
    }
  }
  return cardrules::classify(t, n, bao, required, single).type;
}

// A higher bomb level wins whatever the pattern. On the same level the pattern numbers must match
// and the value must be strictly higher. A straight's number is its length, so six cards in a row
// never beat five on the same level. No play at all (kTypeNone) beats nothing, but is beaten by
// every real play.
bool beats(const CCardsType& own, const CCardsType& last) {
  if (own.m_nTypeNum == kTypeNone) return false;
  if (last.m_nTypeNum == kTypeNone) return true;
  if (own.m_nTypeBomb != last.m_nTypeBomb) return own.m_nTypeBomb > last.m_nTypeBomb;
  return own.m_nTypeNum == last.m_nTypeNum && own.m_nTypeValue > last.m_nTypeValue;
}

// Gives the number of cards a pattern takes, which generate uses to limit the wild candidates.
// Singles, pairs, triples and straights have their card count as pattern number; a series of 3
// pairs gives 2 * 3 = 6. An unlisted number gives 0.
int cardsOfType(const CCardsType& t) {
  const int num = t.m_nTypeNum;
  if (num == kTypeBomb) return isRocket(t) ? 2 : 4;
  if (num >= kTypeSingle && num <= kTypeTriple) return num;
  if (isSeriesType(num)) return num;
  if (int p = doubleSeriesPairs(num)) return 2 * p;
  if (int k = threeSeriesTriples(num)) return 3 * k;
  switch (num) {
    case kType31: return 4;
    case kType32: return 5;
    case kType411: return 6;
    case kType422: return 8;
    case kType3311: return 8;
    case kType3322: return 10;
    case kType333111: return 12;
    case kType333222: return 15;
    case kType33331111: return 16;
    case kType531: return 20;
    default: return 0;
  }
}

namespace {

constexpr int kRunTop = kRankAce;  // runs end at the ace

// Value of the single card of a rank.
int singleValue(int r) {
  if (r == kRankSmallJoker) return kValueJoker;
  if (r == kRankBigJoker) return kValueBigJokerSingle;
  return valueOfRank(r);
}

// Every multiset of `need` cards from `rest` over ranks from..15, handed to f
// added to `acc`.
template <class F>
void forMultisets(const Counts& rest, int need, int from, CardSet acc, F&& f) {
  if (need == 0) {
    f(acc);
    return;
  }
  for (int r = from; r < kNumRanks; ++r) {
    int have = rest[r];
    // Taking all t copies of a rank at once and going on with r + 1 yields each multiset once.
    // With two cards of rank 0, one of rank 1 and need 2, f gets {0, 1} and {0, 0}. If too few
    // cards remain, f is not called on that branch.
    for (int t = 1; t <= have && t <= need; ++t) forMultisets(rest, need - t, r + 1, acc + one(r, t), f);
  }
}

// ---------------------------------------------------------------------------
// Hands without wild cards: every pattern built directly with its type.

struct Natural {
  const Counts& c;
  // Must hold the same cards as `c`: patterns are tested against the counts, but kickers are taken
  // from this set.
  CardSet hand;
  std::vector<Play>& out;
  // Follow filter: pattern number and value to exceed; num 0 = every lead.
  int wantNum = 0;
  int wantAbove = 0;
  int required = 0;

  bool want(int num, int value) const { return wantNum == 0 || (num == wantNum && value > wantAbove); }
  bool wantFamily(int num) const { return wantNum == 0 || num == wantNum; }
  void add(CardSet cards, int num, int value, int bomb = kBombNone) {
    out.push_back(Play{cards, CCardsType{bomb, num, value}, cardCount(cards)});
  }
  // Families whose reading depends on the kickers: the rules engine decides,
  // and only the reading with this core's pattern and value counts, so each
  // set of cards comes once.
  void addChecked(CardSet cards, int num, int value) {
    // The same cards can come from several cores. Triples at ranks 0 to 3 are reached from core
    // 0-2 with rank 3 as kickers and from core 1-3 with rank 0 as kickers; the engine gives one
    // reading, so at most one of the two is kept.
    CCardsType t = classifyCards(cards, 0, required);
    if (t.m_nTypeNum == num && t.m_nTypeValue == value) out.push_back(Play{cards, t, cardCount(cards)});
  }
  // `core` must lie within the hand, or the subtraction would borrow from the count of a
  // neighbouring rank.
  Counts restWithout(CardSet core) const { return unpack(hand - core); }

  void singles() {
    if (!wantFamily(kTypeSingle)) return;
    for (int r = 0; r <= kRankBigJoker; ++r) {
      if (c[r] > 0 && want(kTypeSingle, singleValue(r))) add(one(r), kTypeSingle, singleValue(r));
    }
  }
  void groups(int k, int num) {
    if (!wantFamily(num)) return;
    for (int r = 0; r < kNumValueRanks; ++r) {
      // More than k cards also count, so a pair may be split off a triple or a four.
      if (c[r] >= k && want(num, valueOfRank(r))) add(one(r, k), num, valueOfRank(r));
    }
  }
  // Four natural cards always make a hard bomb. `above` is the value to exceed; 0 is passed where
  // any hard bomb will do.
  void bombs(int above) {
    for (int r = 0; r < kNumValueRanks; ++r) {
      if (c[r] == 4 && valueOfRank(r) > above) add(one(r, 4), kTypeBomb, valueOfRank(r), kBombHard);
    }
  }
  void rocket() {
    if (c[kRankSmallJoker] && c[kRankBigJoker]) {
      add(one(kRankSmallJoker) + one(kRankBigJoker), kTypeBomb, kRocketValue, kBombHard);
    }
  }
  void tripleWith(bool pair) {
    const int num = pair ? kType32 : kType31;
    if (!wantFamily(num)) return;
    for (int r = 0; r < kNumValueRanks; ++r) {
      if (c[r] < 3 || !want(num, valueOfRank(r))) continue;
      for (int k = 0; k <= (pair ? kRankTwo : kRankBigJoker); ++k) {
        // The triple's own rank is no kicker, since its fourth card would make four of a kind.
        // Pairs stop at the two because the jokers are single cards.
        if (k == r || c[k] < (pair ? 2 : 1)) continue;
        add(one(r, 3) + one(k, pair ? 2 : 1), num, valueOfRank(r));
      }
    }
  }
  // Straights of `k` cards a value, `minLen` values and up.
  void runs(int k, int minLen, int maxLen) {
    for (int s = 0; s <= kRunTop; ++s) {
      CardSet cards = 0;
      for (int len = 1; s + len - 1 <= kRunTop && len <= maxLen; ++len) {
        int r = s + len - 1;
        // A gap ends every longer run from this start too. With k 1, minLen 5 and ranks 0 to 5
        // held, start 0 gives lengths 5 and 6 and start 1 gives length 5; each run takes the value
        // of its lowest rank.
        if (c[r] < k) break;
        cards += one(r, k);
        if (len < minLen) continue;
        int num = k == 1 ? len : k == 2 ? doubleSeriesType(len) : threeSeriesType(len);
        if (want(num, valueOfRank(s))) add(cards, num, valueOfRank(s));
      }
    }
  }
  void fourWith(bool pairs) {
    const int num = pairs ? kType422 : kType411;
    if (!wantFamily(num)) return;
    for (int r = 0; r < kNumValueRanks; ++r) {
      if (c[r] != 4 || !want(num, valueOfRank(r))) continue;
      CardSet core = one(r, 4);
      if (pairs) {
        for (int a = 0; a < kNumValueRanks; ++a) {
          if (a == r || c[a] < 2) continue;
          // Starting b above a lists each two pairs once and keeps their ranks distinct.
          for (int b = a + 1; b < kNumValueRanks; ++b) {
            if (b != r && c[b] >= 2) add(core + one(a, 2) + one(b, 2), num, valueOfRank(r));
          }
        }
      } else {
        // The two kickers may be any remaining cards, including a pair or both jokers.
        forMultisets(restWithout(core), 2, 0, core, [&](CardSet s) { add(s, num, valueOfRank(r)); });
      }
    }
  }
  // Planes of `triples` triples with single kickers (checked) or pairs.
  void planes(int triples, int num, bool pairs, bool checked) {
    if (!wantFamily(num)) return;
    for (int s = 0; s + triples - 1 <= kRunTop; ++s) {
      if (!want(num, valueOfRank(s))) continue;
      CardSet core = 0;
      bool ok = true;
      for (int i = 0; i < triples && ok; ++i) {
        ok = c[s + i] >= 3;
        // A missing triple is added to `core` as well, so `core` may be used only after the `ok`
        // test below.
        core += one(s + i, 3);
      }
      if (!ok) continue;
      const int value = valueOfRank(s);
      if (pairs) {
        pairPicks(core, s, s + triples - 1, triples, 0, value, num);
      } else if (checked) {
        forMultisets(restWithout(core), triples, 0, core, [&](CardSet x) { addChecked(x, num, value); });
      } else {
        forMultisets(restWithout(core), triples, 0, core, [&](CardSet x) { add(x, num, value); });
      }
    }
  }
  void pairPicks(CardSet acc, int lo, int hi, int need, int from, int value, int num) {
    if (need == 0) {
      add(acc, num, value);
      return;
    }
    for (int u = from; u < kNumValueRanks; ++u) {
      // Kicker pairs stay outside the plane's ranks and u only rises, so each choice of pairs
      // comes once.
      if ((u >= lo && u <= hi) || c[u] < 2) continue;
      pairPicks(acc + one(u, 2), lo, hi, need - 1, u + 1, value, num);
    }
  }

  void all() {
    singles();
    groups(2, kTypePair);
    groups(3, kTypeTriple);
    // Only for leads: when answering a play, generate adds the bombs and the rocket itself, and
    // they would otherwise be listed twice.
    if (wantNum == 0) {
      bombs(0);
      rocket();
    }
    tripleWith(false);
    tripleWith(true);
    if (wantNum == 0 || isSeriesType(wantNum)) runs(1, kMinSeries, kTypeSeriesMax);
    if (wantNum == 0 || doubleSeriesPairs(wantNum)) runs(2, kMinDoubleSeries, kMaxDoubleSeries);
    if (wantNum == 0 || threeSeriesTriples(wantNum)) runs(3, kMinThreeSeries, kMaxThreeSeries);
    fourWith(false);
    fourWith(true);
    // Needs no check: two different cores would take three ranks of three cards, 9 in all, and
    // this play has 8. With three triples and single kickers, four such ranks fit into the 12
    // cards, so those planes and the larger ones are checked.
    planes(2, kType3311, false, false);
    planes(2, kType3322, true, false);
    planes(3, kType333111, false, true);
    planes(3, kType333222, true, false);
    planes(4, kType33331111, false, true);
    planes(5, kType531, false, true);
  }
};

// ---------------------------------------------------------------------------
// Hands with wild cards: candidates for every way to make each pattern's
// groups of natural and wild cards, then the rules engine's reading.

struct Wild {
  const Counts& c;
  // Includes the wild cards and must match `c`; kickers are drawn from what a partial play leaves
  // of it.
  CardSet hand;
  int size = 0;  // only candidates of this many cards (0: any)
  std::vector<CardSet> cand;

  bool fits(int n) const { return size == 0 || n == size; }
  int wildLeft(CardSet used) const { return c[kRankWild] - countOf(used, kRankWild); }

  // Every way to make a group of k cards at rank r on top of acc: a natural
  // cards (at least minNatural) and k - a wild cards.
  template <class F>
  void group(CardSet acc, int r, int k, int minNatural, F&& f) {
    int left = c[kRankWild] - countOf(acc, kRankWild);
    int have = c[r] - countOf(acc, r);
    // Starts with the most natural cards and stops once the wild cards no longer suffice. With two
    // natural cards, one wild card left and k 3, it gives two natural plus one wild; one natural
    // card would need two wild ones.
    for (int a = std::min(have, k); a >= minNatural && k - a <= left; --a) {
      f(acc + one(r, a) + one(kRankWild, k - a));
    }
  }
  template <class F>
  void run(CardSet acc, int s, int len, int k, int minNatural, F&& f) {
    if (len == 0) {
      f(acc);
      return;
    }
    // Each way to fill rank s continues with the next rank, so f sees every combination for the
    // whole run. Cards already in `acc`, wild ones included, are no longer available to later
    // ranks.
    group(acc, s, k, minNatural, [&](CardSet x) { run(x, s + 1, len - 1, k, minNatural, f); });
  }
  template <class F>
  void kickers(CardSet acc, int j, F&& f) {
    forMultisets(unpack(hand - acc), j, 0, acc, f);
  }
  // j pairs of distinct ranks outside [lo, hi]: two natural cards, a natural
  // and a wild card, or (once) two wild cards.
  template <class F>
  void pairs(CardSet acc, int j, int from, int lo, int hi, bool wildPairUsed, F&& f) {
    if (j == 0) {
      f(acc);
      return;
    }
    for (int u = from; u < kNumValueRanks; ++u) {
      if (u >= lo && u <= hi) continue;
      group(acc, u, 2, 1, [&](CardSet x) { pairs(x, j - 1, u + 1, lo, hi, wildPairUsed, f); });
    }
    // The wild pair comes last: passing kNumValueRanks ends the search for further ranks, so it
    // completes a play only when one pair is still needed. This avoids listing the same pairs in
    // different orders.
    if (!wildPairUsed && wildLeft(acc) >= 2) pairs(acc + one(kRankWild, 2), j - 1, kNumValueRanks, lo, hi, true, f);
  }

  void all() {
    auto push = [this](CardSet s) { cand.push_back(s); };
    if (fits(1)) {
      for (int r = 0; r < kNumRanks; ++r) {
        if (c[r] > 0) push(one(r));
      }
    }
    // The rocket has two cards but is also offered for size 4, the size generate uses for bombs.
    if (fits(2) || fits(4)) {
      if (c[kRankSmallJoker] && c[kRankBigJoker]) push(one(kRankSmallJoker) + one(kRankBigJoker));
    }
    for (int k = 2; k <= 4; ++k) {
      // Fours are collected whatever the wanted size, as they may be bombs; duplicates with the
      // separate bomb pass are removed in generate.
      if (!fits(k) && k != 4) continue;
      for (int r = 0; r < kNumValueRanks; ++r) group(0, r, k, 1, push);
      if (c[kRankWild] >= k) push(one(kRankWild, k));
    }
    // A triple or four as the core of a pattern with kickers: natural cards
    // completed with wild cards, or wild cards alone.
    auto cores = [&](int k, auto&& f) {
      for (int r = 0; r < kNumValueRanks; ++r) group(0, r, k, 1, f);
      if (c[kRankWild] >= k) f(one(kRankWild, k));
    };
    if (fits(4)) cores(3, [&](CardSet x) { kickers(x, 1, push); });
    // The range -1 to -1 excludes no rank, so a pair may even fall on the core's own rank;
    // classifyCards settles what such a set is.
    if (fits(5)) cores(3, [&](CardSet x) { pairs(x, 1, 0, -1, -1, false, push); });
    if (fits(6)) cores(4, [&](CardSet x) { kickers(x, 2, push); });
    if (fits(8)) cores(4, [&](CardSet x) { pairs(x, 2, 0, -1, -1, false, push); });
    // Runs: each value of natural cards completed with wild cards, or wild
    // cards alone.
    for (int s = 0; s <= kRunTop; ++s) {
      for (int len = kMinSeries; len <= kTypeSeriesMax && s + len - 1 <= kRunTop; ++len) {
        // A minimum of 0 natural cards lets wild cards fill a whole rank of the run.
        if (fits(len)) run(0, s, len, 1, 0, push);
      }
      for (int len = kMinDoubleSeries; len <= kMaxDoubleSeries && s + len - 1 <= kRunTop; ++len) {
        if (fits(2 * len)) run(0, s, len, 2, 0, push);
      }
      for (int len = kMinThreeSeries; len <= kMaxThreeSeries && s + len - 1 <= kRunTop; ++len) {
        if (fits(3 * len)) run(0, s, len, 3, 0, push);
      }
      struct PlaneKind {
        int triples, extra;
        bool pairs;
      };
      static constexpr PlaneKind kinds[] = {{2, 2, false}, {2, 2, true}, {3, 3, false},
                                            {3, 3, true},  {4, 4, false}, {5, 5, false}};
      for (const PlaneKind& k : kinds) {
        // The play's size is the triples plus their kickers: {3, 3, true} takes 9 + 6 = 15 cards,
        // as cardsOfType gives for kType333222.
        if (s + k.triples - 1 > kRunTop || !fits(3 * k.triples + (k.pairs ? 2 : 1) * k.extra)) continue;
        run(0, s, k.triples, 3, 0, [&](CardSet x) {
          if (k.pairs) {
            pairs(x, k.extra, 0, s, s + k.triples - 1, false, push);
          } else {
            kickers(x, k.extra, push);
          }
        });
      }
    }
  }
};

void generate(CardSet hand, int bao, const CCardsType* last, std::vector<Play>& out) {
  out.clear();
  const Counts c = unpack(hand);
  // An earlier play of type kTypeNone counts as none, so the hand leads.
  const bool following = last != nullptr && last->m_nTypeNum != kTypeNone;
  if (c[kRankWild] == 0 || bao == 0) {
    Counts natural = c;
    natural[kRankWild] = 0;  // wild cards without a wild value are not this deal's cards
    // Clears the wild count from the set as well, so that kickers drawn from it cannot include
    // wild cards.
    const CardSet h = hand & ~one(kRankWild, 0xF);
    Natural gen{natural, h, out};
    if (!following) {
      gen.all();
      return;
    }
    if (isRocket(*last)) return;
    if (last->m_nTypeBomb == kBombNone) {
      gen.wantNum = last->m_nTypeNum;
      gen.wantAbove = last->m_nTypeValue;
      gen.required = last->m_nTypeNum;
      gen.all();
      gen.bombs(0);
    } else {
      // Any hard bomb beats a soft one, so the value matters only against a bomb that is not soft.
      gen.bombs(last->m_nTypeBomb == kBombSoft ? 0 : last->m_nTypeValue);
    }
    gen.rocket();
    return;
  }
  Wild gen{c, hand, 0, {}};
  const int required = following ? last->m_nTypeNum : 0;
  if (following) {
    gen.size = cardsOfType(*last);
    if (gen.size == 0 || last->m_nTypeBomb != kBombNone) gen.size = 4;  // only bombs can beat it
  }
  gen.all();
  // With size 4 the first pass has already collected these candidates.
  if (following && gen.size != 4) {
    // Bombs and the rocket beat every plain play.
    Wild bombs{c, hand, 4, {}};
    bombs.all();
    gen.cand.insert(gen.cand.end(), bombs.cand.begin(), bombs.cand.end());
  }
  // Equal sets must be adjacent for unique. Two cards each of ranks 0 and 1 plus a wild card come
  // up twice as a triple with a pair, once with the wild card in either triple.
  std::sort(gen.cand.begin(), gen.cand.end());
  gen.cand.erase(std::unique(gen.cand.begin(), gen.cand.end()), gen.cand.end());
  for (CardSet s : gen.cand) {
    // The stored type is the engine's reading, not the pattern the candidate was built for, so
    // sets that fit no pattern drop out here.
    CCardsType t = classifyCards(s, bao, required);
    if (t.m_nTypeNum == kTypeNone) continue;
    if (following && !beats(t, *last)) continue;
    out.push_back(Play{s, t, cardCount(s)});
  }
}

}  // namespace

void legalLeads(CardSet hand, int bao, std::vector<Play>& out) { generate(hand, bao, nullptr, out); }

// An empty result means that no play from this hand beats `last`; a pass is not listed. Earlier
// contents of `out` are dropped.
void legalFollows(CardSet hand, int bao, const CCardsType& last, std::vector<Play>& out) {
  generate(hand, bao, &last, out);
}

}  // namespace robot
