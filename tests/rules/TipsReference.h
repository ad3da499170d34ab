#pragma once
// The hint searches as they were first written, kept as the slow reference
// that the hint lists of the hand model must equal on random hands. It
// reads the hand and its counts from a PlayCard (after TipScanCardTable).
#include <algorithm>
#include <array>
#include <vector>

#include "moduleDdz/logics/PlayCard.h"

namespace tipsref {

class RefTips {
 public:
  RefTips(const PlayCard& p) : m_cCards(p.m_cCards), m_nBaoValue(p.m_nBaoValue), cardsTable(p.cardsTable) {}

  const std::vector<CCard> m_cCards;
  int m_nBaoValue;
  CardTable cardsTable;
  std::vector<HintGroup> m_vecTipsCards;

  void TipsCom();
  int Tips(const CCardsType& last);

 private:
  struct Draft;
  void TipsSearch1(const CCardsType& last);
  void TipsSearch2(const CCardsType& last);
  void TipsSearch3(const CCardsType& last);
  void TipsSearch4(const CCardsType& last);
  void TipsSearch31(const CCardsType& last);
  void TipsSearch32(const CCardsType& last);
  void TipsSearch411(const CCardsType& last);
  void TipsSearch422(const CCardsType& last);
  void TipsSearch3311(const CCardsType& last);
  void TipsSearch3322(const CCardsType& last);
  void TipsSearch333111(const CCardsType& last);
  void TipsSearch333222(const CCardsType& last);
  void TipsSearch33331111(const CCardsType& last);
  void TipsSearchSeries(const CCardsType& last, int length);
  void TipsSearchDoubleSeries(const CCardsType& last, int pairs);
  void TipsSearchThreeSeries(const CCardsType& last, int triples);
  int wildCount() const { return cardsTable[kWildSlot]; }
  bool offer(const Draft& d, const CCardsType& last, int value, bool bomb = false);
  void appendBombs(const CCardsType& last);
  void appendSoftBombs(const CCardsType& last, int from, bool bomb);
  void appendRocket(const CCardsType& last);
  int addRun(Draft& d, int lowest, int length, int groupSize) const;
  void searchRun(const CCardsType& last, int length, int groupSize);
  void searchPlane(const CCardsType& last, int triples, int kickers, bool pairs);
  void searchFour(const CCardsType& last, bool pairs);
  void searchTriple(const CCardsType& last, bool pair);
  bool holdsBigJoker() const;
  int firstJokerColor() const;
};

namespace detail {

// own beats last: any play beats nothing, a higher bomb class beats a lower
// one, and within one class only the same pattern with a higher value wins.
inline int compareTypes(const CCardsType& own, const CCardsType& last) {
  if (own.m_nTypeNum == kTypeNone) return 0;
  if (last.m_nTypeNum == kTypeNone) return 1;
  if (own.m_nTypeBomb > last.m_nTypeBomb) return 1;
  if (own.m_nTypeBomb < last.m_nTypeBomb) return 0;
  return (own.m_nTypeNum == last.m_nTypeNum && own.m_nTypeValue > last.m_nTypeValue) ? 1 : 0;
}

// The last play's value as the lowest value a candidate must exceed; values
// from outside are clamped before they bound any scan.
inline int beatFrom(const CCardsType& last) { return std::clamp(last.m_nTypeValue, 0, kValueBigJokerSingle) + 1; }

constexpr int kAnyColor = -1;
constexpr int kNoPlayAs = -1;

}  // namespace detail
using namespace detail;

// A hint group being built: its templates and the counts the table's
// selection of it would give.
struct RefTips::Draft {
  std::array<CCard, kMaxPlayCards> cards{};
  int size = 0;
  CardTable counts{};

  void natural(int value, int times) {
    for (int i = 0; i < times && size < kMaxPlayCards; ++i) {
      cards[size_t(size++)] = CCard{kAnyColor, value, kNoPlayAs};
      ++counts[size_t(value)];
    }
  }
  void wild(int bao, int playAs, int times) {
    for (int i = 0; i < times && size < kMaxPlayCards; ++i) {
      cards[size_t(size++)] = CCard{kAnyColor, bao, playAs};
      ++counts[kWildSlot];
    }
  }
  void rocket() {
    cards[size_t(size++)] = CCard{kColorSmallJoker, kValueJoker, kNoPlayAs};
    cards[size_t(size++)] = CCard{kColorBigJoker, kValueJoker, kNoPlayAs};
    counts[kValueJoker] += 2;
  }
};


inline bool RefTips::holdsBigJoker() const {
  return std::any_of(m_cCards.begin(), m_cCards.end(),
                     [](const CCard& c) { return c.m_nValue == kValueJoker && c.m_nColor == kColorBigJoker; });
}

inline int RefTips::firstJokerColor() const {
  // The table lifts from its hand row, which is always in hand order (the big
  // joker first), even while m_cCards keeps the order a refresh handed in.
  return holdsBigJoker() ? kColorBigJoker : kColorSmallJoker;
}

inline bool RefTips::offer(const Draft& d, const CCardsType& last, int value, bool bomb) {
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
    int face = d.cards[0].m_nValue;
    single = face == kValueJoker ? kValueJoker + firstJokerColor() : face;
  }
  cardrules::Match m = cardrules::classify(d.counts, d.size, m_nBaoValue, last.m_nTypeNum, single);
  if (compareTypes(m.type, last) == 0) return false;
  if (!bomb && m.type.m_nTypeNum != last.m_nTypeNum) return false;
  if (value != 0 && m.type.m_nTypeValue != value) return false;
  m_vecTipsCards.emplace_back(d.cards.begin(), d.cards.begin() + d.size);
  return true;
}

inline void RefTips::TipsCom() {
  m_vecTipsCards.clear();
  const int w = wildCount();
  for (int k = 1; k <= 4; ++k) {
    for (int v = kValueThree; v <= kValueJoker; ++v) {
      Draft d;
      if (v == m_nBaoValue) {
        if (w != k) continue;
        d.wild(m_nBaoValue, v, k);
      } else {
        if (cardsTable[size_t(v)] != k) continue;
        d.natural(v, k);
      }
      m_vecTipsCards.emplace_back(d.cards.begin(), d.cards.begin() + d.size);
    }
    if (!m_vecTipsCards.empty()) return;
  }
}

inline int RefTips::Tips(const CCardsType& last) {
  m_vecTipsCards.clear();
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
      if (isSeriesType(num)) {
        TipsSearchSeries(last, num);
      } else if (int pairs = doubleSeriesPairs(num); pairs > 0 && pairs < kMaxDoubleSeries) {
        TipsSearchDoubleSeries(last, pairs);
      } else if (int triples = threeSeriesTriples(num); triples > 0) {
        TipsSearchThreeSeries(last, triples);
      }
      // 531 and the ten-pair straight: only bombs can beat them.
      break;
  }
  if (last.m_nTypeBomb == kBombNone) appendBombs(last);
  return int(m_vecTipsCards.size());
}

inline void RefTips::TipsSearch1(const CCardsType& last) {
  const int from = beatFrom(last);
  const int w = wildCount();
  auto held = [&](int v) { return v == m_nBaoValue ? w : cardsTable[size_t(v)]; };
  auto single = [&](int v) {
    Draft d;
    if (v == m_nBaoValue) {
      d.wild(m_nBaoValue, v, 1);
    } else {
      d.natural(v, 1);
    }
    offer(d, last, 0);  // a joker single is read as 16 plus its colour
  };
  if (from == kValueBigJokerSingle && holdsBigJoker()) single(kValueJoker);
  for (int v = std::max(from, kValueThree); v <= kValueJoker; ++v) {
    if (held(v) == 1) single(v);
  }
  for (int v = std::max(from, kValueThree); v <= kValueJoker; ++v) {
    if (held(v) > 1) single(v);
  }
}

inline void RefTips::TipsSearch2(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  // Pairs that break nothing first: values held exactly twice.
  for (int v = from; v <= kValueTwo; ++v) {
    if (v == m_nBaoValue || cardsTable[size_t(v)] != 2) continue;
    Draft d;
    d.natural(v, 2);
    offer(d, last, v);
  }
  for (int v = from; v <= kValueTwo; ++v) {
    Draft d;
    int c = cardsTable[size_t(v)];
    if (v == m_nBaoValue) {
      if (w < 2) continue;
      d.wild(m_nBaoValue, v, 2);
    } else if (c == 1 && w >= 1) {
      d.natural(v, 1);
      d.wild(m_nBaoValue, v, 1);
    } else if (c == 3) {
      d.natural(v, 2);
    } else {
      continue;
    }
    offer(d, last, v);
  }
}

inline void RefTips::TipsSearch3(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  for (int v = from; v <= kValueTwo; ++v) {
    Draft d;
    int c = cardsTable[size_t(v)];
    if (v == m_nBaoValue) {
      if (w < 3) continue;
      d.wild(m_nBaoValue, v, 3);
    } else if (c >= 1 && c <= 3 && c + w >= 3) {
      d.natural(v, c);
      d.wild(m_nBaoValue, v, 3 - c);
    } else {
      continue;
    }
    offer(d, last, v);
  }
}

inline void RefTips::TipsSearch4(const CCardsType& last) {
  const int from = std::max(beatFrom(last), kValueThree);
  const int w = wildCount();
  auto hardAt = [&](int v) {
    Draft d;
    if (v == m_nBaoValue) {
      if (w != 4) return;
      d.wild(m_nBaoValue, v, 4);
    } else {
      if (cardsTable[size_t(v)] != 4) return;
      d.natural(v, 4);
    }
    offer(d, last, v);
  };
  if (last.m_nTypeBomb == kBombSoft) {
    appendSoftBombs(last, from, false);
    for (int v = kValueThree; v <= kValueTwo; ++v) hardAt(v);
  } else if (last.m_nTypeBomb == kBombHard) {
    for (int v = from; v <= kValueTwo; ++v) hardAt(v);
  } else {
    return;  // a four of no bomb class: the bombs appended by Tips cover it
  }
  appendRocket(last);
}

inline void RefTips::appendRocket(const CCardsType& last) {
  if (cardsTable[kValueJoker] < 2) return;
  Draft d;
  d.rocket();
  offer(d, last, kRocketValue, true);
}

inline void RefTips::appendSoftBombs(const CCardsType& last, int from, bool bomb) {
  const int w = wildCount();
  for (int v = from; v <= kValueTwo; ++v) {
    int c = cardsTable[size_t(v)];
    if (v == m_nBaoValue || c < 1 || c > 3 || c + w < 4) continue;
    Draft d;
    d.natural(v, c);
    d.wild(m_nBaoValue, v, 4 - c);
    offer(d, last, v, bomb);
  }
}

inline void RefTips::appendBombs(const CCardsType& last) {
  const int w = wildCount();
  appendSoftBombs(last, kValueThree, true);
  for (int v = kValueThree; v <= kValueTwo; ++v) {
    if (cardsTable[size_t(v)] != 4) continue;
    Draft d;
    d.natural(v, 4);
    offer(d, last, v, true);
  }
  if (m_nBaoValue != 0 && w == 4) {
    Draft d;
    d.wild(m_nBaoValue, m_nBaoValue, 4);
    offer(d, last, m_nBaoValue, true);
  }
  appendRocket(last);
}

inline int RefTips::addRun(Draft& d, int lowest, int length, int groupSize) const {
  int used = 0;
  for (int v = lowest; v < lowest + length; ++v) {
    int nat = v == m_nBaoValue ? 0 : std::min(cardsTable[size_t(v)], groupSize);
    d.natural(v, nat);
    d.wild(m_nBaoValue, v, groupSize - nat);
    used += groupSize - nat;
  }
  return used;
}

inline void RefTips::searchRun(const CCardsType& last, int length, int groupSize) {
  if (length < 1 || length * groupSize > kMaxPlayCards) return;
  const int w = wildCount();
  for (int s = std::max(beatFrom(last), kValueThree); s + length - 1 <= kValueAce; ++s) {
    Draft d;
    if (addRun(d, s, length, groupSize) > w) continue;
    offer(d, last, s);
  }
}

inline void RefTips::TipsSearchSeries(const CCardsType& last, int length) { searchRun(last, length, 1); }
inline void RefTips::TipsSearchDoubleSeries(const CCardsType& last, int pairs) { searchRun(last, pairs, 2); }
inline void RefTips::TipsSearchThreeSeries(const CCardsType& last, int triples) { searchRun(last, triples, 3); }

namespace detail {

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

}  // namespace detail

inline void RefTips::searchTriple(const CCardsType& last, bool pair) {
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
  for (int v = std::max(beatFrom(last), kValueThree); v <= kValueTwo; ++v) {
    int c = cardsTable[size_t(v)];
    Draft core;
    if (v == m_nBaoValue) {
      // The wild value is held w times: exactly three wild cards make a core.
      if (w != 3) continue;
      core.wild(m_nBaoValue, v, 3);
    } else {
      if (c < 1 || c > 3 || c + w < 3) continue;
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
  }
}

inline void RefTips::TipsSearch31(const CCardsType& last) { searchTriple(last, false); }
inline void RefTips::TipsSearch32(const CCardsType& last) { searchTriple(last, true); }

inline void RefTips::searchFour(const CCardsType& last, bool pairs) {
  // The wild cards are counted once for the whole search: a four that is
  // offered keeps the wild cards it uses.
  int freeWild = wildCount();
  for (int v = std::max(beatFrom(last), kValueThree); v <= kValueTwo; ++v) {
    Draft d;
    int used = 0;
    if (v == m_nBaoValue) {
      if (freeWild != 4) continue;
      d.wild(m_nBaoValue, v, 4);
      used = 4;
    } else {
      int c = std::min(cardsTable[size_t(v)], 4);
      if (c < 1 || c + freeWild < 4) continue;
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

inline void RefTips::TipsSearch411(const CCardsType& last) { searchFour(last, false); }
inline void RefTips::TipsSearch422(const CCardsType& last) { searchFour(last, true); }

inline void RefTips::searchPlane(const CCardsType& last, int triples, int kickers, bool pairs) {
  const int w = wildCount();
  for (int s = std::max(beatFrom(last), kValueThree); s + triples - 1 <= kValueAce; ++s) {
    Draft d;
    int used = addRun(d, s, triples, 3);
    if (used > w) continue;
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
    if (need > 0) continue;
    offer(d, last, s);
  }
}

inline void RefTips::TipsSearch3311(const CCardsType& last) { searchPlane(last, 2, 2, false); }
inline void RefTips::TipsSearch3322(const CCardsType& last) { searchPlane(last, 2, 2, true); }
inline void RefTips::TipsSearch333111(const CCardsType& last) { searchPlane(last, 3, 3, false); }
inline void RefTips::TipsSearch333222(const CCardsType& last) { searchPlane(last, 3, 3, true); }
inline void RefTips::TipsSearch33331111(const CCardsType& last) { searchPlane(last, 4, 4, false); }


}  // namespace tipsref
