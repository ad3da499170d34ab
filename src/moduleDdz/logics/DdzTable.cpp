#include "moduleDdz/logics/DdzTable.h"

#include "moduleDdz/logics/DdzPacketPackage.h"

const TableDescription& ddzTable() {
  static const TableDescription table{kDdzModule, &ddzPacketPackage, kDdzSeats};
  return table;
}
