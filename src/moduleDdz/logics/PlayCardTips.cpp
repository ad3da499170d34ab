// Comparison of plays, the lead and follow hint searches, and the straight
// pick of the touch selection.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "moduleDdz/logics/PlayCard.h"

namespace {

// own beats last: any play beats nothing, a higher bomb class beats a lower
// one, and within one class only the same pattern with a higher value wins.
int compareTypes(const CCardsType& own, const CCardsType& last) {
  if (own.m_nTypeNum == kTypeNone) return 0;
  if (last.m_nTypeNum == kTypeNone) return 1;
  if (own.m_nTypeBomb > last.m_nTypeBomb) return 1;
  if (own.m_nTypeBomb < last.m_nTypeBomb) return 0;
  return (own.m_nTypeNum == last.m_nTypeNum && own.m_nTypeValue > last.m_nTypeValue) ? 1 : 0;
}

// The last play's value as the lowest value a candidate must exceed; values
// from outside are clamped before they bound any scan.
int beatFrom(const CCardsType& last) { return std::clamp(last.m_nTypeValue, 0, kValueBigJokerSingle) + 1; }

constexpr int8_t kAnyColor = -1;
constexpr int8_t kNoPlayAs = -1;

// The values lo..hi that pass `keep`, as bits. The test of every value runs
// without a jump (keep combines with & and |), so a search visits only its
// candidates instead of mispredicting on random hands.
template <class Keep>
uint32_t valueMask(int lo, int hi, Keep keep) {
  uint32_t m = 0;
  for (int v = lo; v <= hi; ++v) m |= uint32_t(keep(v)) << v;
  return m;
}

// The run each straight's pattern number asks for, read from a table: the
// pattern numbers of the straights of pairs and triples would otherwise be
// found by loops whose length follows the last play.
struct RunShape {
  int num = kTypeNone;
  int length = 0;     // groups of the run
  int groupSize = 0;  // cards of each group
};

// The fewest slots on which the straights' pattern numbers, taken modulo the
// count, fall on distinct slots.
constexpr size_t kRunSlots = 62;
constexpr size_t runSlot(int num) { return size_t(uint32_t(num) % kRunSlots); }

struct RunShapes {
  std::array<RunShape, kRunSlots> slots{};
  bool distinct = true;

  constexpr void add(int num, int length, int groupSize) {
    RunShape& r = slots[runSlot(num)];
    distinct = distinct && r.num == kTypeNone;
    r = RunShape{num, length, groupSize};
  }
  constexpr const RunShape& operator[](size_t i) const { return slots[i]; }
};

constexpr RunShapes kRunShapes = [] {
  RunShapes r;
  for (int n = kTypeSeriesMin; n <= kTypeSeriesMax; ++n) r.add(n, n, 1);
  for (int p = kMinDoubleSeries; p < kMaxDoubleSeries; ++p) r.add(doubleSeriesType(p), p, 2);
  for (int k = kMinThreeSeries; k <= kMaxThreeSeries; ++k) r.add(threeSeriesType(k), k, 3);
  return r;
}();
static_assert(kRunShapes.distinct, "two straights share a slot of the run table");

// Calls fn for each value of a mask, lowest first.
template <class Fn>
void forEachValue(uint32_t m, Fn fn) {
  for (; m != 0; m &= m - 1) fn(std::countr_zero(m));
}

}  // namespace

// A hint group being built: its templates and the counts the table's
// selection of it would give. Only the first `size` templates count, so a
// draft costs no fill of its whole template array.
struct PlayCard::Draft {
  // A run of copies of one template is written four at a time whatever its
  // length (the copies past it lie beyond `size` and are written over next):
  // a loop as long as a count of the hand would mispredict on every value.
  // The templates are kept as the hint list stores them.
  static constexpr int kBlock = 4;
  union {
    PackedTemplate cards[kMaxPlayCards + kBlock];
  };
  int size = 0;
  CardTable counts{};

  Draft() {}
  Draft(const Draft& o) : counts(o.counts) {
    std::uninitialized_copy_n(o.cards, o.size, cards);
    size = o.size;
  }
  Draft& operator=(const Draft&) = delete;

  // Counted once per call, not once per card: the counts of one value would
  // otherwise wait on each other.
  void natural(int value, int times) {
    const int n = room(times);
    counts[size_t(value)] += n;
    put(PackedTemplate{int8_t(value), kAnyColor, kNoPlayAs}, n);
  }
  void wild(int bao, int playAs, int times) {
    const int n = room(times);
    counts[kWildSlot] += n;
    put(PackedTemplate{int8_t(bao), kAnyColor, int8_t(playAs)}, n);
  }
  void rocket() {
    put(PackedTemplate{kValueJoker, kColorSmallJoker, kNoPlayAs}, 1);
    put(PackedTemplate{kValueJoker, kColorBigJoker, kNoPlayAs}, 1);
    counts[kValueJoker] += 2;
  }

 private:
  // How many of `times` more templates fit.
  int room(int times) const { return std::clamp(times, 0, kMaxPlayCards - size); }
  // Appends n copies of c (n fits: see room).
  void put(PackedTemplate c, int n) {
    PackedTemplate* at = cards + size;
    for (int i = 0; i < kBlock; ++i) std::construct_at(at + i, c);
    for (int i = kBlock; i < n; ++i) std::construct_at(at + i, c);
    size += n;
  }
};

void PlayCard::addHint(const Draft& d) { m_vecTipsCards.add(d.cards, size_t(d.size)); }

int PlayCard::CompareCards(const CCardsType& last) const { return compareTypes(m_cDiscardingType, last); }

int PlayCard::firstJokerColor() const {
  // The table lifts from its hand row, which is always in hand order (the big
  // joker first), even while m_cCards keeps the order a refresh handed in.
  return holdsBigJoker() ? kColorBigJoker : kColorSmallJoker;
}

bool PlayCard::offer(const Draft& d, const CCardsType& last, int value, bool bomb) {
  // The table lifts, for each template, the first free card of its value in
  // hand order; the play button then classifies with the last play's pattern
  // number and compares. A group is offered only when it is read there as the
  // play that was built (its pattern, and `value` unless 0) and beats the
  // last play. So no hint is refused when played, none repeats another read
  // differently (a straight read downward, a further card read as the
  // triple), and three wild cards with a natural card, read as a bomb, come
  // only with the bombs.
  int single = 0;
  if (d.size == 1) {
    int face = d.cards[0].value;
    single = face == kValueJoker ? kValueJoker + firstJokerColor() : face;
  }
  cardrules::Match m = cardrules::classify(d.counts, d.size, m_nBaoValue, last.m_nTypeNum, single);
  if (compareTypes(m.type, last) == 0) return false;
  if (!bomb && m.type.m_nTypeNum != last.m_nTypeNum) return false;
  if (value != 0 && m.type.m_nTypeValue != value) return false;
  addHint(d);
  return true;
}

void PlayCard::TipsCom() {
  m_vecTipsCards.prefetchForWrite();
  m_vecTipsCards.clear();
  countHand();
  const int w = wildCount();
  const int bao = m_nBaoValue;
  const CardTable& t = cardsTable;
  // The smallest group size held: every value held that many times.
  for (int k = 1; k <= 4 && m_vecTipsCards.empty(); ++k) {
    forEachValue(valueMask(kValueThree, kValueJoker, [&](int v) { return (v == bao ? w : t[size_t(v)]) == k; }),
                 [&](int v) {
                   // k copies of one template, straight into the list (k is 1 to 4).
                   const PackedTemplate c{int8_t(v), kAnyColor, v == bao ? int8_t(v) : kNoPlayAs};
                   const PackedTemplate group[kMaxWild] = {c, c, c, c};
                   m_vecTipsCards.add(group, size_t(k));
                 });
  }
}

int PlayCard::Tips(const CCardsType& last) {
  // The hint list's lines come in while the search runs: a model that is in
  // no cache would otherwise hold up every write of a group.
  m_vecTipsCards.prefetchForWrite();
  m_vecTipsCards.clear();
  countHand();
  const int num = last.m_nTypeNum;
  switch (num) {
    case kTypeSingle:
      TipsSearch1(last);
      break;
    case kTypePair:
      TipsSearch2(last);
      break;
    case kTypeTriple:
      TipsSearch3(last);
      break;
    case kTypeBomb:
      TipsSearch4(last);
      break;
    case kType31:
      TipsSearch31(last);
      break;
    case kType32:
      TipsSearch32(last);
      break;
    case kType411:
      TipsSearch411(last);
      break;
    case kType422:
      TipsSearch422(last);
      break;
    case kType3311:
      TipsSearch3311(last);
      break;
    case kType3322:
      TipsSearch3322(last);
      break;
    case kType333111:
      TipsSearch333111(last);
      break;
    case kType333222:
      TipsSearch333222(last);
      break;
    case kType33331111:
      TipsSearch33331111(last);
      break;
    default:
      // The straights of singles, pairs and triples; 531 and the ten-pair
      // straight have no run: only bombs can beat them.
      if (const RunShape& run = kRunShapes[runSlot(num)]; run.num == num) searchRun(last, run.length, run.groupSize);
      break;
  }
  if (last.m_nTypeBomb == kBombNone) appendBombs(last);
  return int(m_vecTipsCards.size());
}

void PlayCard::TipsSearch1(const CCardsType& last) {
  const int from = beatFrom(last);
  const int w = wildCount();
  const int bao = m_nBaoValue;
  const CardTable& t = cardsTable;
  auto single = [&](int v) {
    Draft d;
    if (v == bao) {
      d.wild(bao, v, 1);
    } else {
      d.natural(v, 1);
    }
    offer(d, last, 0);  // a joker single is read as 16 plus its colour
  };
  if (from == kValueBigJokerSingle && holdsBigJoker()) single(kValueJoker);
  const int lo = std::max(from, kValueThree);
  auto held = [&](int v) { return v == bao ? w : t[size_t(v)]; };
  // Cards held once first, then those that break a larger group.
  forEachValue(valueMask(lo, kValueJoker, [&](int v) { return held(v) == 1; }), single);
  forEachValue(valueMask(lo, kValueJoker, [&](int v) { return held(v) > 1; }), single);
}

void PlayCard::TipsSearch2(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  const int bao = m_nBaoValue;
  const CardTable& t = cardsTable;
  // Pairs that break nothing first: values held exactly twice.
  forEachValue(valueMask(from, kValueTwo, [&](int v) { return (v != bao) & (t[size_t(v)] == 2); }), [&](int v) {
    Draft d;
    d.natural(v, 2);
    offer(d, last, v);
  });
  auto other = [&](int v) {
    const int c = t[size_t(v)];
    return v == bao ? w >= 2 : ((c == 1) & (w >= 1)) | (c == 3);
  };
  forEachValue(valueMask(from, kValueTwo, other), [&](int v) {
    Draft d;
    const int c = t[size_t(v)];
    if (v == bao) {
      d.wild(bao, v, 2);
    } else if (c == 1) {
      d.natural(v, 1);
      d.wild(bao, v, 1);
    } else {
      d.natural(v, 2);
    }
    offer(d, last, v);
  });
}

void PlayCard::TipsSearch3(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  const int bao = m_nBaoValue;
  const CardTable& t = cardsTable;
  auto triple = [&](int v) {
    const int c = t[size_t(v)];
    return v == bao ? w >= 3 : (c >= 1) & (c <= 3) & (c + w >= 3);
  };
  forEachValue(valueMask(from, kValueTwo, triple), [&](int v) {
    Draft d;
    const int c = t[size_t(v)];
    if (v == bao) {
      d.wild(bao, v, 3);
    } else {
      d.natural(v, c);
      d.wild(bao, v, 3 - c);
    }
    offer(d, last, v);
  });
}

void PlayCard::TipsSearch4(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  auto hardAt = [&](int v) {
    Draft d;
    if (v == m_nBaoValue)
      d.wild(m_nBaoValue, v, 4);
    else
      d.natural(v, 4);
    offer(d, last, v);
  };
  auto hard = [&](int v) { return (v == m_nBaoValue ? w : cardsTable[size_t(v)]) == 4; };
  if (last.m_nTypeBomb == kBombSoft) {
    appendSoftBombs(last, from, false);
    forEachValue(valueMask(kValueThree, kValueTwo, hard), hardAt);
  } else if (last.m_nTypeBomb == kBombHard) {
    forEachValue(valueMask(from, kValueTwo, hard), hardAt);
  } else {
    return;  // a four of no bomb class: the bombs appended by Tips cover it
  }
  appendRocket(last);
}

void PlayCard::appendRocket(const CCardsType& last) {
  if (cardsTable[kValueJoker] < 2) return;
  Draft d;
  d.rocket();
  offer(d, last, kRocketValue, true);
}

void PlayCard::appendSoftBombs(const CCardsType& last, int from, bool bomb) {
  const int w = wildCount();
  if (w == 0) return;  // three natural cards at most: no bomb without a wild card
  const CardTable& t = cardsTable;
  const int bao = m_nBaoValue;
  uint32_t soft = valueMask(from, kValueTwo, [&](int v) {
    const int c = t[size_t(v)];
    return (v != bao) & (c >= 1) & (c <= 3) & (c + w >= 4);
  });
  forEachValue(soft, [&](int v) {
    const int c = t[size_t(v)];
    Draft d;
    d.natural(v, c);
    d.wild(bao, v, 4 - c);
    offer(d, last, v, bomb);
  });
}

void PlayCard::appendBombs(const CCardsType& last) {
  const int w = wildCount();
  appendSoftBombs(last, kValueThree, true);
  const CardTable& t = cardsTable;
  forEachValue(valueMask(kValueThree, kValueTwo, [&](int v) { return t[size_t(v)] == 4; }), [&](int v) {
    Draft d;
    d.natural(v, 4);
    offer(d, last, v, true);
  });
  if (m_nBaoValue != 0 && w == 4) {
    Draft d;
    d.wild(m_nBaoValue, m_nBaoValue, 4);
    offer(d, last, m_nBaoValue, true);
  }
  appendRocket(last);
}

uint32_t PlayCard::reachableRuns(int from, int length, int groupSize) const {
  // lacking[v]: the wild cards that the groups of the values 3..v-1 need, so
  // the need of a run is the difference of two entries, not a loop as long
  // as the run.
  std::array<int, kValueAce + 2> lacking{};
  for (int v = kValueThree; v <= kValueAce; ++v) {
    const int natural = v == m_nBaoValue ? 0 : std::min(cardsTable[size_t(v)], groupSize);
    lacking[size_t(v + 1)] = lacking[size_t(v)] + groupSize - natural;
  }
  const int w = wildCount();
  return valueMask(from, kValueAce - length + 1,
                   [&](int s) { return lacking[size_t(s + length)] - lacking[size_t(s)] <= w; });
}

int PlayCard::addRun(Draft& d, int lowest, int length, int groupSize) const {
  int used = 0;
  for (int v = lowest; v < lowest + length; ++v) {
    int nat = v == m_nBaoValue ? 0 : std::min(cardsTable[size_t(v)], groupSize);
    d.natural(v, nat);
    d.wild(m_nBaoValue, v, groupSize - nat);
    used += groupSize - nat;
  }
  return used;
}

void PlayCard::searchRun(const CCardsType& last, int length, int groupSize) {
  if (length < 1 || length * groupSize > kMaxPlayCards) return;
  forEachValue(reachableRuns(std::max(beatFrom(last), kValueThree), length, groupSize), [&](int s) {
    Draft d;
    addRun(d, s, length, groupSize);
    offer(d, last, s);
  });
}

void PlayCard::TipsSearchSeries(const CCardsType& last, int length) { searchRun(last, length, 1); }
void PlayCard::TipsSearchDoubleSeries(const CCardsType& last, int pairs) { searchRun(last, pairs, 2); }
void PlayCard::TipsSearchThreeSeries(const CCardsType& last, int triples) { searchRun(last, triples, 3); }

namespace {

// Further cards of a hint: `need` single cards or pairs taken from the hand's
// counts, never from the values in [skipLo, skipHi] nor the wild value.
struct Kickers {
  const CardTable& t;
  int bao;
  int skipLo, skipHi;

  bool skipped(int v) const { return (v >= skipLo && v <= skipHi) || v == bao; }

  // Singles: values held exactly once (3..16), lowest first; then cards of
  // values held more than once (3..15), lowest value first.
  template <class Draft>
  int singles(Draft& d, int need) const {
    for (int v = kValueThree; v <= kValueJoker && need > 0; ++v) {
      if (!skipped(v) && t[size_t(v)] == 1) {
        d.natural(v, 1);
        --need;
      }
    }
    for (int v = kValueThree; v <= kValueTwo && need > 0; ++v) {
      if (skipped(v) || t[size_t(v)] < 2) continue;
      int take = std::min(need, t[size_t(v)]);
      d.natural(v, take);
      need -= take;
    }
    return need;
  }

  // Pairs: values held exactly twice, lowest first; then a value held once
  // with a free wild card or a value held three times; then, for one missing
  // pair, two free wild cards.
  template <class Draft>
  int pairs(Draft& d, int need, int freeWild) const {
    for (int v = kValueThree; v <= kValueTwo && need > 0; ++v) {
      if (!skipped(v) && t[size_t(v)] == 2) {
        d.natural(v, 2);
        --need;
      }
    }
    for (int v = kValueThree; v <= kValueTwo && need > 0; ++v) {
      if (skipped(v)) continue;
      if (t[size_t(v)] == 1 && freeWild > 0) {
        d.natural(v, 1);
        d.wild(bao, v, 1);
        --freeWild;
        --need;
      } else if (t[size_t(v)] == 3) {
        d.natural(v, 2);
        --need;
      }
    }
    if (need == 1 && freeWild >= 2) {
      d.wild(bao, bao, 2);
      --need;
    }
    return need;
  }
};

}  // namespace

void PlayCard::searchTriple(const CCardsType& last, bool pair) {
  const int w = wildCount();
  // Further cards in order of preference. 31: values 3..16 held exactly once,
  // then values 3..15 held two or three times (one card). 32: values held
  // exactly twice, then values held three times (two cards). Never the core
  // or the wild value.
  struct Choice {
    int top, least, most;
  };
  const Choice single[] = {{kValueJoker, 1, 1}, {kValueTwo, 2, 3}};
  const Choice pairs[] = {{kValueTwo, 2, 2}, {kValueTwo, 3, 3}};
  const Choice* choices = pair ? pairs : single;
  const int take = pair ? 2 : 1;
  // The wild value is held w times: exactly three wild cards make a core.
  auto makesCore = [&](int v) {
    const int c = cardsTable[size_t(v)];
    return v == m_nBaoValue ? w == 3 : (c >= 1) & (c <= 3) & (c + w >= 3);
  };
  forEachValue(valueMask(std::max(beatFrom(last), kValueThree), kValueTwo, makesCore), [&](int v) {
    const int c = cardsTable[size_t(v)];
    Draft core;
    if (v == m_nBaoValue) {
      core.wild(m_nBaoValue, v, 3);
    } else {
      core.natural(v, c);
      core.wild(m_nBaoValue, v, 3 - c);
    }
    // The preferred further card comes first; when the play button would read
    // the group as another triple (a further card below a core made with wild
    // cards), the next one in the order is tried.
    bool offered = false;
    for (int k = 0; k < 2 && !offered; ++k) {
      for (int x = kValueThree; x <= choices[k].top && !offered; ++x) {
        int cx = cardsTable[size_t(x)];
        if (x == v || x == m_nBaoValue || cx < choices[k].least || cx > choices[k].most) continue;
        Draft d = core;
        d.natural(x, take);
        offered = offer(d, last, v);
      }
    }
  });
}

void PlayCard::TipsSearch31(const CCardsType& last) { searchTriple(last, false); }
void PlayCard::TipsSearch32(const CCardsType& last) { searchTriple(last, true); }

void PlayCard::searchFour(const CCardsType& last, bool pairs) {
  // The wild cards are counted once for the whole search: a four that is
  // offered keeps the wild cards it uses.
  int freeWild = wildCount();
  for (int v = std::max(beatFrom(last), kValueThree); v <= kValueTwo; ++v) {
    const int c = std::min(cardsTable[size_t(v)], 4);
    const bool wildValue = v == m_nBaoValue;
    if (wildValue ? freeWild != 4 : (c < 1 || c + freeWild < 4)) continue;
    Draft d;
    int used = 0;
    if (wildValue) {
      d.wild(m_nBaoValue, v, 4);
      used = 4;
    } else {
      d.natural(v, c);
      d.wild(m_nBaoValue, v, 4 - c);
      used = 4 - c;
    }
    int left = freeWild - used;
    Kickers k{cardsTable, m_nBaoValue, v, v};
    int need = 0;
    if (pairs) {
      need = k.pairs(d, 2, left);
    } else {
      need = k.singles(d, 2);
      int wilds = std::min(need, left);
      d.wild(m_nBaoValue, m_nBaoValue, wilds);
      need -= wilds;
    }
    if (need > 0) continue;
    if (offer(d, last, v)) freeWild -= used;
  }
}

void PlayCard::TipsSearch411(const CCardsType& last) { searchFour(last, false); }
void PlayCard::TipsSearch422(const CCardsType& last) { searchFour(last, true); }

void PlayCard::searchPlane(const CCardsType& last, int triples, int kickers, bool pairs) {
  const int w = wildCount();
  forEachValue(reachableRuns(std::max(beatFrom(last), kValueThree), triples, 3), [&](int s) {
    Draft d;
    int used = addRun(d, s, triples, 3);
    int left = w - used;
    Kickers k{cardsTable, m_nBaoValue, s, s + triples - 1};
    int need = 0;
    if (pairs) {
      need = k.pairs(d, kickers, left);
    } else {
      need = k.singles(d, kickers);
      // Two triples take no wild card among their further cards.
      if (triples > 2) {
        int wilds = std::min(need, left);
        d.wild(m_nBaoValue, m_nBaoValue, wilds);
        need -= wilds;
      }
    }
    if (need > 0) return;
    offer(d, last, s);
  });
}

void PlayCard::TipsSearch3311(const CCardsType& last) { searchPlane(last, 2, 2, false); }
void PlayCard::TipsSearch3322(const CCardsType& last) { searchPlane(last, 2, 2, true); }
void PlayCard::TipsSearch333111(const CCardsType& last) { searchPlane(last, 3, 3, false); }
void PlayCard::TipsSearch333222(const CCardsType& last) { searchPlane(last, 3, 3, true); }
void PlayCard::TipsSearch33331111(const CCardsType& last) { searchPlane(last, 4, 4, false); }

std::vector<int> PlayCard::selectLongSeriesIndexes(std::span<const int> values) {
  const int n = int(values.size());
  if (n < kMinSeries) return {};
  // Every straight of five within 3..ace holds one value of each residue
  // modulo 5: {7, Q}, {6, J}, {5, 10}, {4, 9, A}, {3, 8, K}.
  std::array<bool, 5> covered{};
  for (int v : values) {
    if (v >= kValueThree && v <= kValueAce) covered[size_t(v % 5)] = true;
  }
  if (!std::all_of(covered.begin(), covered.end(), [](bool b) { return b; })) return {};

  auto passedOver = [](int v) { return v == kValueTwo || v == kValueJoker; };
  std::vector<int> best, run;
  int i = 0, runs = 0;
  // Descending runs of the hand order; a run starts only before the last card.
  while (i < n - 1 && runs < n - 1) {
    if (passedOver(values[size_t(i)])) {
      ++i;
      continue;
    }
    run.clear();
    run.push_back(i);
    int lastValue = values[size_t(i)];
    int j = i + 1;
    for (; j < n; ++j) {
      int v = values[size_t(j)];
      if (passedOver(v) || v == lastValue) continue;
      if (v != lastValue - 1) break;
      run.push_back(j);
      lastValue = v;
    }
    ++runs;
    if (run.size() > best.size()) best = run;
    i = j;
  }
  if (int(best.size()) < kMinSeries) return {};
  return best;
}
