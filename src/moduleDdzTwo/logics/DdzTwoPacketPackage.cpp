/*
 * Builds the two-player package once, on first use, by copying the three-player package and laying
 * the two-player entries over it. Later calls return the same constant object.
 */
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"

#include "moduleDdz/logics/DdzPacketPackage.h"

// Numbers of the two-player packets: 5148 (snapshot) and 5152 (doubling
// answer) are fixed; 5153 client to table, 5221.. table to client follow the
// three-player package's ranges.
const PacketPackage& ddzTwoPacketPackage() {
  static const PacketPackage pkg = [] {
    PacketPackage p = ddzPacketPackage();
    const PacketEntry own[] = {
        {"pt_gc_two_show_card_not", 5221, {req("cChairID", "char"), req("nLordPos", "int"), req("cLordCard", "CCard")}},
        {"pt_gc_two_let_card_not", 5222, {req("nLetNum", "int")}},
        {"pt_gc_two_lord_card_not", 5223, {rep("vecCards", "CCard"), req("cLord", "char"), req("nLetNum", "int")}},
        twoCompleteDataEntry(),
        {"pt_gc_double_score_req", 5224, {req("nSerialID", "int")}},
        {"pt_cg_double_score_ack", 5152, {req("nScore", "int"), req("nSerialID", "int")}},
        {"pt_gc_double_score_not", 5225, {req("nDouble", "int")}},
        {"pt_gc_extra_double_score_not", 5226, {req("nLordDouble", "int"), req("nDouble", "int")}},
        {"pt_cg_lord_card_lottery_info", 5153, {}},
    };
    // Entries are matched by name alone; packet numbers are not compared, so a clash between a new
    // number and an inherited one goes unnoticed here. A matching entry is overwritten in place
    // and keeps its position.
    for (const PacketEntry& e : own) {
      bool replaced = false;
      for (PacketEntry& mine : p.entries) {
        if (mine.name != e.name) continue;
        mine = e;
        replaced = true;
      }
      // Appending waits until the inner loop has ended, because push_back may reallocate the
      // vector that loop walks.
      if (!replaced) p.entries.push_back(e);
    }
    return p;
  }();
  return pkg;
}
