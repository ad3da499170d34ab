/*
 * Turns chairs into view seats and back by rotating around the local chair; the two mappings undo
 * each other.
 */
#include "moduleTable/TableDescription.h"

namespace {

// % keeps the dividend's sign: for chair 0 seen from chair 2 of 3, -2 % 3 is -2, and (-2 + 3) % 3
// gives 1.
int floorMod(int a, int n) { return ((a % n) + n) % n; }

}  // namespace

int nextSeat(int chair, int seatCount, int steps) { return seatCount > 0 ? floorMod(chair + steps, seatCount) : -1; }

int viewSeatOfChair(int chair, int localChair, int seatCount) {
  if (seatCount <= 0 || chair < 0 || chair >= seatCount) return -1;
  return floorMod(chair - localChair, seatCount);
}

int chairOfViewSeat(int seat, int localChair, int seatCount) {
  if (seatCount <= 0 || seat < 0 || seat >= seatCount) return -1;
  return floorMod(localChair + seat, seatCount);
}
