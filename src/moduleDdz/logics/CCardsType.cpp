/*
 * Turns a pattern number back into its group count by trying each valid count, so 333 gives 3.
 */
#include "moduleDdz/logics/CCardsType.h"

int doubleSeriesPairs(int typeNum) {
  for (int p = kMinDoubleSeries; p <= kMaxDoubleSeries; ++p) {
    if (doubleSeriesType(p) == typeNum) return p;
  }
  return 0;
}

int threeSeriesTriples(int typeNum) {
  for (int t = kMinThreeSeries; t <= kMaxThreeSeries; ++t) {
    if (threeSeriesType(t) == typeNum) return t;
  }
  return 0;
}
