#include "moduleDdz/logics/DdzTable.h"

#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleDdz/logics/DdzPacketPackage.h"

const TableDescription& ddzTable() {
  // A new sound player per session takes up the stored volumes again.
  static const TableDescription table{kDdzModule, &ddzPacketPackage, kDdzSeats,
                                      [] { return MadeTableSound::of(std::make_shared<AudioCtrller>()); }};
  return table;
}
