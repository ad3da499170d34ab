// Both game packages in one run, loaded in either order: the tables keep
// the union, the shared packets keep one layout, and the two-player packets
// decode; the fixed numbers hold.
#include <gtest/gtest.h>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "platform/ByteBuffer.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"

namespace {

// Passes a packet through the codec and back in memory, using whatever definitions the global
// tables hold at that moment, so a package must be loaded first. An encode refusal gives an empty
// optional, as a failed decode does; callers assert on it before reading fields.
std::optional<Json> roundTrip(const Json& packet) {
  platform::ByteBuffer b;
  if (!PacketCodec::encode(packet, b)) return std::nullopt;
  return PacketCodec::unPackPacket(b);
}

// Nested records decode with the record header's opcode field; the values are what count.
Json withoutOpcodes(Json v) {
  // The value is taken by copy, so the caller's packet keeps its opcodes. Erasing a key that is
  // absent does nothing, and it is done before the loop because erasing during iteration would
  // invalidate the iterator. For example {"opcode": n, "m_nValue": 9} becomes {"m_nValue": 9};
  // numbers and strings come back unchanged.
  if (v.is_object()) {
    v.erase("opcode");
    for (auto& [k, x] : v.items()) x = withoutOpcodes(x);
  } else if (v.is_array()) {
    for (auto& x : v) x = withoutOpcodes(x);
  }
  return v;
}

void expectTwoPlayerPacketsDecode() {
  // Lookups use at(), which throws on a missing entry and so fails the test; it never adds one to
  // the table. 5148 is checked in both directions, name to number and number to name.
  EXPECT_EQ(opcodeDefine.at("pt_gc_two_complete_data_not"), 5148);
  EXPECT_EQ(opcodeDefine.at("pt_cg_double_score_ack"), 5152);
  EXPECT_EQ(opcodeReverse.at(5148), "pt_gc_two_complete_data_not");
  const Json card = {{"m_nColor", 1}, {"m_nValue", 9}, {"m_nCard_Baovalue", 0}};
  // The samples cover a nested record, arrays of records, records holding arrays, an empty array
  // and a packet with no fields beyond its opcode.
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
    // A fatal assertion returns from this function only: the remaining packets are skipped, but
    // the calling test goes on to its next load order.
    ASSERT_TRUE(back);
    // The loop walks the fields that were sent, so extra fields in the decoded packet are not
    // compared. A field lost on the way is read through operator[] as null and fails against the
    // sent value.
    for (auto it = p.begin(); it != p.end(); ++it) {
      if (it.key() == "opcode") EXPECT_EQ((*back)["opcode"], it.value());
      else EXPECT_EQ(withoutOpcodes((*back)[it.key()]), it.value()) << it.key();
    }
  }
}

TEST(TwoPackagesTest, EitherOrderKeepsBothGamesDecoding) {
  for (bool twoFirst : {false, true}) {
    SCOPED_TRACE(twoFirst ? "two-player first" : "three-player first");
    // The tables are global and outlive each pass. Reloading the lobby definitions must also
    // forget which packages were loaded, or the first loads of the second pass would return false.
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

// A packet both packages define goes over the wire the same whichever
// package's definition the tables hold: the bytes written under the
// three-player tables alone, then under the two-player ones loaded over
// them, are the same, and either reads the other's.
TEST(TwoPackagesTest, SharedPacketsAreDefinedIdentically) {
  const Json card = {{"m_nColor", 2}, {"m_nValue", 14}, {"m_nCard_Baovalue", 0}};
  const Json type = {{"m_nTypeBomb", 0}, {"m_nTypeNum", 33}, {"m_nTypeValue", 9}};
  // Negative values (-1, -800) and one too large for a byte (20000) are included, so a field read
  // back unsigned or too narrow would not compare equal.
  const Json samples[] = {
      {{"opcode", "pt_gc_game_start_not"}, {"nGameMoney", 100}, {"nCardNum", 17}, {"nLordPos", -1}, {"cLordCard", card},
       {"nSerialID", 3}},
      {{"opcode", "pt_gc_refresh_card_not"}, {"cChairID", 1}, {"vecCards", Json::array({card, card})}},
      {{"opcode", "pt_gc_play_card_not"}, {"cChairID", 0}, {"cType", type}, {"vecCards", Json::array({card, card})}},
      {{"opcode", "pt_gc_common_not"}, {"nOp", 20}, {"cChairID", -1}},
      {{"opcode", "pt_gc_clienttimer_not"}, {"chairId", 1}, {"sPeriod", 20000}},
      {{"opcode", "pt_cg_play_card_ack"}, {"vecCards", Json::array({card})}, {"nSerialID", 9}},
      {{"opcode", "pt_gc_game_result_not1"}, {"bType", 2}, {"cDouble", 8}, {"cCallScore", 3}, {"bShowCard", 0},
       {"nBombCount", 1}, {"bSpring", 0}, {"bReverseSpring", 0}, {"bRobLord", 1},
       {"vecUserResult1", Json::array({{{"nChairID", 0}, {"nScore", -800}, {"nJifen", 0}}})}},
      {{"opcode", "pt_gc_two_complete_data_not"}, {"nGameMoney", 100}, {"nDouble", 8}, {"nLetNum", 1},
       {"vecLordCards", Json::array({card})}, {"cLord", 1},
       {"vecData", Json::array({{{"cChairID", 0}, {"vecHandCards", Json::array({card})}, {"vecPutCards", Json::array()}}})}},
  };
  // The lambda returns a value, so it can't use a fatal ASSERT; a refused packet is reported under
  // its opcode and the run continues.
  auto encode = [](const Json& p) {
    platform::ByteBuffer b;
    EXPECT_TRUE(PacketCodec::encode(p, b)) << getString(p, "opcode");
    return b.bytes();
  };
  // The three-player bytes are all collected before the second package replaces the shared
  // definitions; the index then pairs each one with its sample.
  std::vector<std::vector<uint8_t>> underThree;
  loadLobbyPacketDefine();
  addPacketPackage(ddzPacketPackage());
  for (const Json& p : samples) underThree.push_back(encode(p));
  addPacketPackage(ddzTwoPacketPackage());
  for (size_t i = 0; i < std::size(samples); ++i) {
    const Json& p = samples[i];
    SCOPED_TRACE(getString(p, "opcode"));
    // Without this check, two encodings that both came out empty would count as equal.
    EXPECT_GT(underThree[i].size(), 6u);
    EXPECT_EQ(encode(p), underThree[i]);
    // These bytes were written under the three-player tables and are decoded here with the
    // two-player package loaded over them.
    platform::ByteBuffer written(underThree[i]);
    auto back = PacketCodec::unPackPacket(written);
    ASSERT_TRUE(back);
    for (auto it = p.begin(); it != p.end(); ++it) {
      if (it.key() != "opcode") {
        EXPECT_EQ(withoutOpcodes((*back)[it.key()]), it.value()) << it.key();
      }
    }
  }
  // Leaves the global tables with the lobby definitions loaded afresh for whichever test runs
  // next.
  loadLobbyPacketDefine();
}

}  // namespace
