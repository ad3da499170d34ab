// Both game packages in one run, loaded in either order: the tables keep
// the union, the shared packets keep one layout, and the two-player packets
// decode; the fixed numbers hold.
#include <gtest/gtest.h>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"
#include "moduleLobby/logics/LobbyPacketPackage.h"
#include "platform/ByteBuffer.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"

namespace {

std::optional<Json> roundTrip(const Json& packet) {
  platform::ByteBuffer b;
  if (!PacketCodec::encode(packet, b)) return std::nullopt;
  return PacketCodec::unPackPacket(b);
}

// Nested records decode with the record header's opcode field; the values are what count.
Json withoutOpcodes(Json v) {
  if (v.is_object()) {
    v.erase("opcode");
    for (auto& [k, x] : v.items()) x = withoutOpcodes(x);
  } else if (v.is_array()) {
    for (auto& x : v) x = withoutOpcodes(x);
  }
  return v;
}

void expectTwoPlayerPacketsDecode() {
  EXPECT_EQ(opcodeDefine.at("pt_gc_two_complete_data_not"), 5148);
  EXPECT_EQ(opcodeDefine.at("pt_cg_double_score_ack"), 5152);
  EXPECT_EQ(opcodeReverse.at(5148), "pt_gc_two_complete_data_not");
  const Json card = {{"m_nColor", 1}, {"m_nValue", 9}, {"m_nCard_Baovalue", 0}};
  const Json packets[] = {
      {{"opcode", "pt_gc_two_show_card_not"}, {"cChairID", 1}, {"nLordPos", 4}, {"cLordCard", card}},
      {{"opcode", "pt_gc_two_let_card_not"}, {"nLetNum", 2}},
      {{"opcode", "pt_gc_two_lord_card_not"}, {"vecCards", Json::array({card, card, card})}, {"cLord", 0}, {"nLetNum", 3}},
      {{"opcode", "pt_gc_two_complete_data_not"}, {"nGameMoney", 100}, {"nDouble", 8}, {"nLetNum", 1},
       {"vecLordCards", Json::array({card})}, {"cLord", 1},
       {"vecData", Json::array({{{"cChairID", 0}, {"vecHandCards", Json::array({card})}, {"vecPutCards", Json::array()}}})}},
      {{"opcode", "pt_gc_double_score_req"}, {"nSerialID", 12}},
      {{"opcode", "pt_cg_double_score_ack"}, {"nScore", 2}, {"nSerialID", 12}},
      {{"opcode", "pt_gc_double_score_not"}, {"nDouble", 16}},
      {{"opcode", "pt_gc_extra_double_score_not"}, {"nLordDouble", 2}, {"nDouble", 4}},
      {{"opcode", "pt_cg_lord_card_lottery_info"}},
      // A three-player packet still decodes as before.
      {{"opcode", "pt_gc_lord_card_not"}, {"vecCards", Json::array({card})}, {"cLord", 2}},
  };
  for (const Json& p : packets) {
    SCOPED_TRACE(getString(p, "opcode"));
    auto back = roundTrip(p);
    ASSERT_TRUE(back);
    for (auto it = p.begin(); it != p.end(); ++it) {
      if (it.key() == "opcode") EXPECT_EQ((*back)["opcode"], it.value());
      else EXPECT_EQ(withoutOpcodes((*back)[it.key()]), it.value()) << it.key();
    }
  }
}

TEST(TwoPackagesTest, EitherOrderKeepsBothGamesDecoding) {
  for (bool twoFirst : {false, true}) {
    SCOPED_TRACE(twoFirst ? "two-player first" : "three-player first");
    loadLobbyPacketDefine();
    if (twoFirst) {
      EXPECT_TRUE(loadPacketPackageOnce(kDdzTwoModule, ddzTwoPacketPackage()));
      EXPECT_TRUE(loadPacketPackageOnce(kDdzModule, ddzPacketPackage()));
    } else {
      EXPECT_TRUE(loadPacketPackageOnce(kDdzModule, ddzPacketPackage()));
      EXPECT_TRUE(loadPacketPackageOnce(kDdzTwoModule, ddzTwoPacketPackage()));
    }
    // A later session of either package finds its definitions in place.
    EXPECT_FALSE(loadPacketPackageOnce(kDdzTwoModule, ddzTwoPacketPackage()));
    EXPECT_FALSE(loadPacketPackageOnce(kDdzModule, ddzPacketPackage()));
    expectTwoPlayerPacketsDecode();
  }
  loadLobbyPacketDefine();
}

TEST(TwoPackagesTest, SharedPacketsAreDefinedIdentically) {
  const PacketPackage& three = ddzPacketPackage();
  const PacketPackage& two = ddzTwoPacketPackage();
  size_t shared = 0;
  for (const PacketEntry& a : three.entries) {
    for (const PacketEntry& b : two.entries) {
      if (a.name != b.name) continue;
      ++shared;
      EXPECT_EQ(a.number, b.number) << a.name;
      ASSERT_EQ(a.fields.size(), b.fields.size()) << a.name;
      for (size_t i = 0; i < a.fields.size(); ++i) {
        EXPECT_EQ(a.fields[i].name, b.fields[i].name) << a.name;
        EXPECT_EQ(a.fields[i].type, b.fields[i].type) << a.name;
        EXPECT_EQ(a.fields[i].option, b.fields[i].option) << a.name;
      }
    }
  }
  EXPECT_EQ(shared, three.entries.size());
  EXPECT_EQ(two.entries.size(), three.entries.size() + 8);  // the nine two-player packets, 5148 shared
}

}  // namespace
