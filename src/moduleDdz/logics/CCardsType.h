#pragma once
// The classified type of a play, shared with the game server and the robot
// engine: bomb class, pattern number and rank.

// Bomb classes.
constexpr int kBombNone = 0;
constexpr int kBombSoft = 1;  // four of one value completed with wild cards
constexpr int kBombHard = 2;  // four natural cards, the four wild cards, or the rocket

// Pattern numbers: one decimal digit per group giving its size; a straight of
// single cards is numbered by its length (5..12).
constexpr int kTypeNone = 0;
constexpr int kTypeSingle = 1;
constexpr int kTypePair = 2;
constexpr int kTypeTriple = 3;
constexpr int kTypeBomb = 4;  // four of one value, and the rocket
constexpr int kType31 = 31;
constexpr int kType32 = 32;
constexpr int kType411 = 411;
constexpr int kType422 = 422;
constexpr int kType3311 = 3311;
constexpr int kType3322 = 3322;
constexpr int kType333111 = 333111;
constexpr int kType333222 = 333222;
constexpr int kType33331111 = 33331111;
constexpr int kType531 = 531;            // five consecutive triples with five further cards
constexpr int kType33332222 = 33332222;  // voiced and animated, never classified
constexpr int kTypeSeriesMin = 5;
constexpr int kTypeSeriesMax = 12;
constexpr int kTypeDoubleSeries10 = 2000000000;  // ten consecutive pairs

constexpr int kMinSeries = 5;        // cards of the shortest straight
constexpr int kMinDoubleSeries = 3;  // pairs of the shortest pair straight
constexpr int kMaxDoubleSeries = 10;
constexpr int kMinThreeSeries = 2;  // triples of the shortest triple straight
constexpr int kMaxThreeSeries = 6;
constexpr int kRocketValue = 16;

struct CCardsType {
  int m_nTypeBomb = kBombNone;
  int m_nTypeNum = kTypeNone;
  int m_nTypeValue = 0;

  bool operator==(const CCardsType&) const = default;
};

// One digit per group: repeatDigit(2, 3) is 222.
constexpr int repeatDigit(int digit, int times) {
  int n = 0;
  for (int i = 0; i < times; ++i) n = n * 10 + digit;
  return n;
}
// Pattern number of a pair straight of `pairs` pairs (3..10), 0 otherwise.
constexpr int doubleSeriesType(int pairs) {
  if (pairs == kMaxDoubleSeries) return kTypeDoubleSeries10;
  if (pairs < kMinDoubleSeries || pairs > kMaxDoubleSeries) return 0;
  return repeatDigit(2, pairs);
}
// Pattern number of a triple straight of `triples` triples (2..6), 0 otherwise.
constexpr int threeSeriesType(int triples) {
  if (triples < kMinThreeSeries || triples > kMaxThreeSeries) return 0;
  return repeatDigit(3, triples);
}
// Pairs of a pair-straight pattern number, 0 when it is none.
int doubleSeriesPairs(int typeNum);
// Triples of a triple-straight pattern number, 0 when it is none.
int threeSeriesTriples(int typeNum);
// True for a straight of single cards (5..12).
inline bool isSeriesType(int typeNum) { return typeNum >= kTypeSeriesMin && typeNum <= kTypeSeriesMax; }
// True for the rocket {2, 4, 16}.
inline bool isRocket(const CCardsType& t) {
  return t.m_nTypeBomb == kBombHard && t.m_nTypeNum == kTypeBomb && t.m_nTypeValue == kRocketValue;
}
