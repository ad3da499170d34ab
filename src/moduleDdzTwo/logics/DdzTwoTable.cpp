/*
 * Supplies the shared table layer with the two-player description and maps server chairs to view
 * seats.
 */
#include "moduleDdzTwo/logics/DdzTwoTable.h"

#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"

const TableDescription& ddzTwoTable() {
  static const TableDescription table{kDdzTwoModule, &ddzTwoPacketPackage, kDdzTwoSeats,
                                      [] { return MadeTableSound::of(std::make_shared<AudioCtrller>()); }};
  return table;
}

int twoSeatOfChair(int chair, int localChair) {
  // Parity alone would accept bad chairs: chair 2 with local chair 0 sums to 2 and would pass as
  // the local seat.
  if (chair < 0 || chair >= kDdzTwoSeats || localChair < 0 || localChair >= kDdzTwoSeats) return -1;
  return (chair + localChair) % 2 == 0 ? kTwoLocalSeat : kTwoOpponentSeat;
}
