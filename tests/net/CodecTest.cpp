// The frame and record codec and the definition tables, without sockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <limits>

#include "net/NetFixture.h"
#include "platform/ByteBuffer.h"
#include "qapFW/net/PacketCodec.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "qapFW/net/PacketDefine.h"

using platform::ByteBuffer;

namespace {

// Checks the packet codec by encoding Json packets to bytes, comparing those bytes with
// hand-written wire images, and decoding them back. The CodecTest fixture loads the global
// definition tables with the lobby package plus a small test package, and the tests reach the
// codec through its static calls. Bodies start with a two-byte opcode; PackPacket puts a six-byte
// header before the body, and FrameReassembler takes that header off again. Failures are judged by
// the false result together with the line caught in the log. The tables are shared by the whole
// process, so a test that loads other packages relies on the next SetUp to start them afresh.
std::vector<uint8_t> bytesOf(const ByteBuffer& b) { return b.bytes(); }
// Takes ints so that expressions such as guard >> 8, which promote to int, can stand in the list
// without a narrowing error. The cast keeps the low eight bits.
std::vector<uint8_t> v(std::initializer_list<int> x) {
  std::vector<uint8_t> out;
  for (int i : x) out.push_back(uint8_t(i));
  return out;
}

// The packets here include broken ones on purpose: a field of an undefined record type, a packet
// without a number, a record that contains itself and a field name defined twice. Tests count on
// their opcodes and field order byte for byte, so a changed row changes the expected bytes further
// down.
class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before addPacketPackage: this load starts the tables afresh and would drop the
    // test packets if it ran second. It also clears what an earlier test left in them.
    loadLobbyPacketDefine();
    // A test package with one packet per field type and records to nest.
    addPacketPackage({{
        {"TestInner", PacketEntry::kNoOpcode, {req("a_", "int")}},
        {"pt_test_all", 0x0A01,
         {req("s_", "short"), req("us_", "ushort"), req("i_", "int"), req("ui_", "uint"), req("l_", "int64"),
          req("g_", "guid"), req("f_", "float"), req("str_", "string"), req("c_", "char"), req("b_", "byte")}},
        {"pt_test_nested", 0x0A02, {req("in_", "TestInner"), rep("list_", "TestInner"), rep("nums_", "int")}},
        {"pt_test_four", 0x0102, {req("x_", "short")}},
        {"pt_test_text", 0x0A03, {req("t_", "string")}},
        {"pt_test_bad_type", 0x0A04, {req("a_", "int"), req("x_", "NoSuchRecord"), req("b_", "int")}},
        {"pt_test_unnumbered", PacketEntry::kNoOpcode, {req("a_", "int")}},
        {"SelfRef", PacketEntry::kNoOpcode, {req("me_", "SelfRef")}},
        {"pt_test_selfref", 0x0A05, {req("r_", "SelfRef")}},
        {"pt_test_bad_list", 0x0A06, {rep("x_", "NoSuchRecord"), req("b_", "int")}},
        {"pt_test_twice", 0x0A07, {req("z_", "int"), req("a_", "int"), req("m_", "string"), req("a_", "short")}},
    }});
  }
  nettest::LogCapture log;

  // Gives the opcode and fields without the frame header, which is the form unPackPacket reads.
  // The check is an EXPECT because an ASSERT returns without a value and cannot be used in a
  // function that returns one.
  static ByteBuffer body(const Json& packet) {
    ByteBuffer b;
    EXPECT_TRUE(PacketCodec::encode(packet, b));
    return b;
  }
  static std::optional<Json> roundTrip(const Json& packet) {
    ByteBuffer b = body(packet);
    return PacketCodec::unPackPacket(b);
  }
};

TEST(ByteBufferTest, ReadsAreBigEndianAndBoundsChecked) {
  ByteBuffer b;
  b.writeUInt16(0x1234);
  b.writeInt32(-2);
  b.writeUInt64(0x0102030405060708ULL);
  EXPECT_EQ(b.toHex(), "12 34 ff ff ff fe 01 02 03 04 05 06 07 08");
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint64_t u64 = 0;
  ASSERT_TRUE(b.readUInt16(u16));
  ASSERT_TRUE(b.readInt32(i32));
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -2);
  // A read that would pass the end fails and leaves the position.
  std::string s;
  // Six of the 14 bytes are read, so eight remain and a request for nine is one too many. The
  // position must still be 6, or the 64-bit read after it would start at the wrong byte.
  EXPECT_FALSE(b.readBytes(9, s));
  EXPECT_EQ(b.position(), 6u);
  ASSERT_TRUE(b.readUInt64(u64));
  EXPECT_EQ(u64, 0x0102030405060708ULL);
  uint8_t u8;
  EXPECT_FALSE(b.readUInt8(u8));
  // Appending does not move the read position.
  b.setPosition(2);
  b.append(reinterpret_cast<const uint8_t*>("x"), 1);
  EXPECT_EQ(b.position(), 2u);
  // 14 bytes written plus one appended, less the two before the read position, leaves 13. compact
  // then drops those two, so the length becomes 13 and the position 0.
  EXPECT_EQ(b.available(), 13u);
  b.compact();
  EXPECT_EQ(b.length(), 13u);
  EXPECT_EQ(b.position(), 0u);
}

// Each scalar type: the bytes written for a value, and the value read back.
TEST_F(CodecTest, ScalarTypesEncodeAndDecodeAsTheWireLaysDown) {
  struct Case {
    const char* type;
    Json value;
    std::vector<uint8_t> wire;
    Json readBack;
  };
  // 2^53 + 1 is the first whole number a double cannot hold. A codec that passed 64-bit values
  // through a double would give 9007199254740992, and the last wire byte would be 0 instead of 1.
  const int64_t big = (int64_t(1) << 53) + 1;
  // Value and readBack differ where the type reinterprets the bits: ushort -1 goes out as FF FF
  // and returns as 65535, and char 200 goes out as C8 and returns as 200 - 256 = -56, while byte
  // keeps 200. A float travels as text with six decimals behind a two-byte length, so 1.5 is the
  // length 8 and "1.500000".
  const std::vector<Case> cases = {
      {"short", -1, v({0xFF, 0xFF}), -1},
      {"short", 0x1234, v({0x12, 0x34}), 0x1234},
      {"ushort", 65535, v({0xFF, 0xFF}), 65535},
      {"ushort", -1, v({0xFF, 0xFF}), 65535},
      {"int", -2, v({0xFF, 0xFF, 0xFF, 0xFE}), -2},
      {"uint", 4294967295u, v({0xFF, 0xFF, 0xFF, 0xFF}), 4294967295u},
      {"int64", 4294967295LL, v({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 4294967295LL},
      {"int64", 4294967296LL, v({0, 0, 0, 1, 0, 0, 0, 0}), 4294967296LL},
      {"int64", -1, v({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1},
      {"int64", 4294967301LL, v({0, 0, 0, 1, 0, 0, 0, 5}), 4294967301LL},
      {"guid", big, v({0, 0x20, 0, 0, 0, 0, 0, 1}), big},
      {"guid", std::numeric_limits<int64_t>::max(), v({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       std::numeric_limits<int64_t>::max()},
      {"guid", std::numeric_limits<int64_t>::min(), v({0x80, 0, 0, 0, 0, 0, 0, 0}), std::numeric_limits<int64_t>::min()},
      {"guid", "9007199254740993", v({0, 0x20, 0, 0, 0, 0, 0, 1}), big},  // digit text, exact
      {"float", 1.5, v({0, 8, '1', '.', '5', '0', '0', '0', '0', '0'}), 1.5},
      {"float", -2, v({0, 9, '-', '2', '.', '0', '0', '0', '0', '0', '0'}), -2.0},
      {"string", "ab", v({0, 2, 'a', 'b'}), "ab"},
      {"string", "", v({0, 0}), ""},
      {"char", -1, v({0xFF}), -1},
      {"char", 200, v({0xC8}), -56},
      {"byte", 200, v({0xC8}), 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value.dump());
    FieldDef f("x", "required", c.type);
    ByteBuffer b;
    ASSERT_TRUE(PacketCodec::encodeValue(f, c.value, b));
    EXPECT_EQ(bytesOf(b), c.wire);
    Json out;
    ASSERT_TRUE(PacketCodec::decodeValue(b, f, out));
    EXPECT_EQ(out, c.readBack);
    // Nothing may be left over: a decoder that took too few bytes could still give the right value
    // here but would shift the fields after it in a real packet.
    EXPECT_EQ(b.available(), 0u);
  }
}

TEST_F(CodecTest, MissingFieldsSendTheTypeDefaults) {
  ByteBuffer b = body({{"opcode", "pt_test_all"}});
  std::vector<uint8_t> expected = {0x0A, 0x01};
  // 28 zero bytes for the six integer fields. The float that follows is not zero bytes, since its
  // default is the text "0.000000" behind its length.
  expected.insert(expected.end(), 2 + 2 + 4 + 4 + 8 + 8, 0);  // short .. guid
  // The length 10 is given because the text starts with a zero byte, which would otherwise end it
  // at once. The literal is split so that the escape \x08 does not take the digit 0 after it as a
  // further hex digit.
  for (char c : std::string("\x00\x08" "0.000000", 10)) expected.push_back(uint8_t(c));
  expected.insert(expected.end(), {0, 0, 0, 0});  // empty text, char, byte
  EXPECT_EQ(bytesOf(b), expected);
  auto p = PacketCodec::unPackPacket(b);
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["opcode"], "pt_test_all");
  EXPECT_EQ((*p)["f_"], 0.0);
  EXPECT_EQ((*p)["str_"], "");
}

TEST_F(CodecTest, FloatTextIgnoresTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text the returned pointer refers to.
  // The locale belongs to the whole process, so it has to be put back at the end; the checks in
  // between are EXPECTs, which do not leave the test early.
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where installed
  EXPECT_EQ(PacketCodec::floatText(1.5), "1.500000");
  EXPECT_EQ(PacketCodec::floatText(-0.25), "-0.250000");
  EXPECT_EQ(PacketCodec::floatText(1e20), "100000000000000000000.000000");
  EXPECT_EQ(PacketCodec::parseFloatText(" 2.5 "), 2.5);
  EXPECT_EQ(PacketCodec::parseFloatText("1e3"), 1000.0);
  EXPECT_FALSE(PacketCodec::parseFloatText("abc"));
  EXPECT_FALSE(PacketCodec::parseFloatText(""));
  // strtod-style parsers accept the words for infinity and not-a-number, and 1e400 is beyond the
  // range of a double. All must give no value, so that a decoded field cannot hold a non-finite
  // number.
  for (const char* t : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e400"}) {
    EXPECT_FALSE(PacketCodec::parseFloatText(t)) << t;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(CodecTest, NestedRecordsCarryTheirOpcodeAndListsTheirCount) {
  // Client-built nested record: 999; opcode 0: 0; a named packet: its number.
  struct Case {
    Json inner;
    std::vector<uint8_t> opcodeBytes;
  };
  // Bytes 0 and 1 are the outer opcode, so the inner record's opcode sits at 2 and 3. 999 is
  // 0x03E7; it stands in both when the inner record names no opcode and when the name is unknown,
  // while an explicit 0 is kept.
  for (const auto& c : std::vector<Case>{{Json{{"a_", 1}}, v({0x03, 0xE7})},
                                         {Json{{"opcode", 0}, {"a_", 1}}, v({0, 0})},
                                         {Json{{"opcode", "pt_ping"}, {"a_", 1}}, v({0, 1})},
                                         {Json{{"opcode", "NoSuchName"}, {"a_", 1}}, v({0x03, 0xE7})}}) {
    ByteBuffer b = body({{"opcode", "pt_test_nested"}, {"in_", c.inner}});
    auto bytes = bytesOf(b);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 4), c.opcodeBytes);
  }
  // Empty and missing lists are the count 0 and nothing else.
  ByteBuffer e = body({{"opcode", "pt_test_nested"}, {"in_", {{"a_", 7}}}, {"list_", Json::array()}});
  // Read in order: packet 0A 02, inner opcode 03 E7, a_ as 0 0 0 7, then two counts of two bytes
  // each, one for the empty list_ and one for the missing nums_.
  EXPECT_EQ(bytesOf(e), v({0x0A, 0x02, 0x03, 0xE7, 0, 0, 0, 7, 0, 0, 0, 0}));

  auto p = roundTrip({{"opcode", "pt_test_nested"},
                      {"in_", {{"a_", 7}}},
                      {"list_", {{{"a_", 1}}, {{"a_", 2}}}},
                      {"nums_", {5, -6}}});
  ASSERT_TRUE(p);
  EXPECT_TRUE(log.has("analyses in_ as TestInner"));
  EXPECT_TRUE(log.has("analyses list_ as TestInner"));
  EXPECT_EQ((*p)["in_"]["opcode"], 999);  // no name for 999: stays a number
  EXPECT_EQ((*p)["list_"].size(), 2u);
  EXPECT_EQ((*p)["list_"][1]["a_"], 2);
  EXPECT_EQ((*p)["nums_"], Json({5, -6}));
}

TEST_F(CodecTest, RecordsMeetTheirDefinitionWhateverTheirKeys) {
  // Keys the definition lacks are passed over, missing ones take defaults,
  // and a name defined twice is written twice and read as the later field.
  ByteBuffer b = body({{"opcode", "pt_test_twice"}, {"a_", 5}, {"b_", 9}, {"y_", 1}, {"zz_", 2}, {"z_", -1}});
  // After the opcode come z_ as four bytes FF, a_ as the int 5, the zero length of the missing m_,
  // and a_ again as the short 5. The definition's order decides, not the order of the keys in the
  // record.
  EXPECT_EQ(bytesOf(b), v({0x0A, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5, 0, 0, 0, 5}));
  auto p = PacketCodec::unPackPacket(b);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, Json({{"opcode", "pt_test_twice"}, {"z_", -1}, {"a_", 5}, {"m_", ""}}));

  // Decoding into a record that holds fields already replaces theirs.
  ByteBuffer again = body({{"opcode", "pt_test_twice"}, {"a_", 6}, {"m_", "x"}});
  Json into = {{"a_", "old"}, {"keep_", true}};
  // The definition's first field is the opcode itself, so the buffer is handed over from its start
  // and the result gains the opcode name. z_ was not given and arrives as its default 0; keep_ is
  // no field of the packet and stays.
  ASSERT_TRUE(PacketCodec::decodeProtos(again, packetDefine.at("pt_test_twice"), into));
  EXPECT_EQ(into, Json({{"opcode", "pt_test_twice"}, {"z_", 0}, {"a_", 6}, {"m_", "x"}, {"keep_", true}}));
}

TEST_F(CodecTest, APrinterThatUsesTheCodecMidPacketChangesNothing) {
  // A console printer that encodes and decodes packets of its own while a
  // nested record is being written, or a bad float text read.
  const Json packet = {{"opcode", "pt_test_nested"}, {"in_", {{"a_", 7}}}, {"list_", {{{"a_", 1}}, {{"a_", 2}}}}};
  const std::vector<uint8_t> quiet = bytesOf(body(packet));
  ByteBuffer badFloat = body({{"opcode", "pt_test_all"}, {"str_", "s"}});
  std::vector<uint8_t> nan = badFloat.bytes();
  const std::vector<uint8_t> zero = {0, 8, '0', '.', '0', '0', '0', '0', '0', '0'};
  // Finds the default float by its ten bytes, length and text together, and swaps in the five
  // bytes of "nan" with its length 3. The fields behind it move but stay intact, so the decoder
  // must still read them properly.
  auto at = std::search(nan.begin(), nan.end(), zero.begin(), zero.end());
  ASSERT_NE(at, nan.end());
  at = nan.erase(at, at + 10);
  nan.insert(at, {0, 3, 'n', 'a', 'n'});
  ByteBuffer quietNan(nan);
  // The reference result, taken before the printer is swapped: the packet decodes, just without
  // f_.
  const auto expected = PacketCodec::unPackPacket(quietNan);
  ASSERT_TRUE(expected);
  EXPECT_FALSE(expected->contains("f_"));

  int calls = 0;
  platform::setPrinter([&](std::string_view) {
    // Codec calls made in here may print as well and so enter this printer again. The count ends
    // that recursion: the first 21 calls run the codec, later ones return at once.
    if (calls++ > 20) return;
    ByteBuffer other = body({{"opcode", "pt_test_twice"}, {"z_", 3}, {"m_", "x"}});
    (void)PacketCodec::unPackPacket(other);
  });
  const std::vector<uint8_t> loud = bytesOf(body(packet));
  ByteBuffer nanBody(nan);
  auto p = PacketCodec::unPackPacket(nanBody);
  // Has to run before the test ends, because the printer above refers to local variables. It sends
  // later lines to the fixture's log again.
  platform::setPrinter([this](std::string_view l) { log.lines.emplace_back(l); });
  // Shows that the printer really ran during the calls above; without it, equal results would
  // prove nothing.
  EXPECT_GT(calls, 2);
  EXPECT_EQ(loud, quiet);
  EXPECT_EQ(p, expected);
}

TEST_F(CodecTest, FrameHeaderHoldsLengthGuardZeroAndChecksum) {
  ByteBuffer frame;
  ASSERT_TRUE(PacketCodec::PackPacket({{"opcode", "pt_test_four"}, {"x_", 0x0304}}, frame));
  // The header is the body length 4, the same length XORed with the mask, a zero byte and the low
  // byte of the sum of the body bytes: 1 + 2 + 3 + 4 = 0x0A.
  const uint16_t guard = uint16_t(4 ^ PACKET_FRAME_MASK);
  EXPECT_EQ(bytesOf(frame), v({0, 4, guard >> 8, guard & 0xFF, 0, 0x0A, 1, 2, 3, 4}));
}

TEST_F(CodecTest, LobbyPacketsRoundTripWithNestedRecordsAndLists) {
  Json ack = {{"opcode", "pt_lc_verity_ticket_ack"},
              {"ret_", 0},
              {"ply_lobby_data_", {{"ply_guid_", 123456789012345LL}, {"nickname_", "玩家"}, {"money_", 5000000000LL}}},
              {"ply_status_", {{"ply_status_", 3}, {"game_id_", 10}, {"game_server_id_", 7}}},
              {"ply_items_", {{{"index_", 0}, {"num_", 100}, {"name_", "coins"}}, {{"index_", 80}, {"num_", 3}}}},
              {"ply_login_award2_", {{"today_", 2}, {"login_award_", {{{"login_days_", 1}, {"money_", 500}}}}}},
              {"ply_vip_", {{"level_", 1}, {"status_", 1}}}};
  auto p = roundTrip(ack);
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["opcode"], "pt_lc_verity_ticket_ack");
  EXPECT_EQ((*p)["ply_lobby_data_"]["ply_guid_"], 123456789012345LL);
  EXPECT_EQ((*p)["ply_lobby_data_"]["money_"], 5000000000LL);
  EXPECT_EQ((*p)["ply_lobby_data_"]["nickname_"], "玩家");
  EXPECT_EQ((*p)["ply_items_"][1]["index_"], 80);
  EXPECT_EQ((*p)["ply_login_award2_"]["login_award_"][0]["money_"], 500);
  EXPECT_EQ((*p)["ply_vip_"]["remain_due_days_"], 0);

  // Every lobby definition encodes and decodes from an empty record.
  for (const auto& e : lobbyPacketPackage().entries) {
    // Records without a number can travel only inside packets; on their own PackPacket refuses
    // them, as the refusal test shows with pt_test_unnumbered.
    if (e.number == PacketEntry::kNoOpcode) continue;
    const std::string& name = e.name;
    SCOPED_TRACE(name);
    // With no fields given, nested records and lists are built from defaults too, so this also
    // walks the records each packet refers to.
    auto q = roundTrip({{"opcode", name}});
    ASSERT_TRUE(q);
    EXPECT_EQ((*q)["opcode"], name);
  }
}

TEST_F(CodecTest, SendRefusesWhatTheWireCannotCarry) {
  struct Case {
    Json packet;
    const char* line;
  };
  // The body limit counts the opcode and the text's own length: 2 + 2 + 32764 = 32768, one too
  // many, although the text alone would pass the field limit of 32767. An undefined record type is
  // refused here, whereas the decoder skips such a field and goes on.
  const std::vector<Case> cases = {
      {{{"opcode", "pt_nothing"}}, "Unknown packet!encoding:pt_nothing"},
      {{{"opcode", "pt_test_unnumbered"}}, "!!!!!!!PACKET ERROR:no define opcode:pt_test_unnumbered"},
      // Lengths and counts are read as signed 16-bit numbers by the servers.
      {{{"opcode", "pt_test_text"}, {"t_", std::string(40000, 'x')}}, "length of field t_ is 40000, more than 32767"},
      {{{"opcode", "pt_test_all"}, {"str_", std::string(32768, 'x')}}, "more than 32767"},
      {{{"opcode", "pt_test_nested"}, {"nums_", Json(std::vector<int>(32768, 1))}}, "count of field nums_"},
      {{{"opcode", "pt_test_text"}, {"t_", std::string(32764, 'x')}}, "body of pt_test_text is 32768 bytes"},
      {{{"opcode", "pt_test_bad_type"}}, "!!!!!!!PACKET ERROR:no define structure:NoSuchRecord"},
      {{{"opcode", "pt_test_selfref"}}, "nested more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    log.clear();
    ByteBuffer frame;
    EXPECT_FALSE(PacketCodec::PackPacket(c.packet, frame));
    EXPECT_TRUE(log.has(c.line));
  }
  // The largest body still goes out whole, its header after it is built.
  ByteBuffer frame;
  EXPECT_TRUE(PacketCodec::PackPacket({{"opcode", "pt_test_text"}, {"t_", std::string(32763, 'y')}}, frame));
  // 2 + 2 + 32763 gives a body of exactly 32767 bytes, behind the six header bytes. In the
  // checksum, 0x7F and 0xFB are the text's length 32763; the sum is cut to its low byte, 0x2A.
  ASSERT_EQ(frame.length(), 6u + 32767);
  const uint16_t guard = uint16_t(32767 ^ PACKET_FRAME_MASK);
  EXPECT_EQ(std::vector<uint8_t>(frame.bytes().begin(), frame.bytes().begin() + 6),
            v({0x7F, 0xFF, guard >> 8, guard & 0xFF, 0, uint8_t(0x0A + 0x03 + 0x7F + 0xFB + 32763 * 'y')}));
  // A refused packet leaves nothing to send.
  EXPECT_FALSE(PacketCodec::PackPacket({{"opcode", "pt_test_text"}, {"t_", std::string(32764, 'y')}}, frame));
  EXPECT_EQ(frame.length(), 0u);
}

TEST_F(CodecTest, DecoderDropsBadBodiesWithALineAndNeverReadsPastTheEnd) {
  // Unknown number.
  ByteBuffer unknown(v({0x7F, 0x00, 1, 2}));
  EXPECT_FALSE(PacketCodec::unPackPacket(unknown));
  EXPECT_TRUE(log.has("Unknown packet!32512"));

  // Short bodies: every prefix of a valid body is dropped cleanly.
  ByteBuffer full = body({{"opcode", "pt_test_all"}, {"str_", "hello"}, {"f_", 2.5}});
  // Starts at 2 so that the opcode is whole and the packet is recognised; what is missing is then
  // field data. The full body has 49 bytes, and the longest cut lacks just the last one, the byte
  // field.
  for (size_t n = 2; n < full.length(); ++n) {
    ByteBuffer cut(full.data(), n);
    log.clear();
    EXPECT_FALSE(PacketCodec::unPackPacket(cut)) << n;
    EXPECT_TRUE(log.has("shorter than its definition")) << n;
  }
  // A text length beyond the body.
  ByteBuffer longText(v({0x0A, 0x03, 0xFF, 0xFF, 'a'}));
  EXPECT_FALSE(PacketCodec::unPackPacket(longText));

  // Bytes beyond the definition are ignored.
  ByteBuffer extra(v({0x01, 0x02, 0x00, 0x05, 0xAA, 0xBB}));
  auto p = PacketCodec::unPackPacket(extra);
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["x_"], 5);

  // A field of an undefined record type stays absent and reads nothing.
  ByteBuffer bad(v({0x0A, 0x04, 0, 0, 0, 1, 0, 0, 0, 2}));
  log.clear();
  auto q = PacketCodec::unPackPacket(bad);
  ASSERT_TRUE(q);
  EXPECT_EQ((*q)["a_"], 1);
  EXPECT_FALSE(q->contains("x_"));
  EXPECT_EQ((*q)["b_"], 2);
  EXPECT_TRUE(log.has("!!!!!!!PACKET ERROR:no define structure:NoSuchRecord"));

  // A list of an undefined record type reads no bytes, not even a count.
  ByteBuffer badList(v({0x0A, 0x06, 0, 0, 0, 7}));
  log.clear();
  auto r = PacketCodec::unPackPacket(badList);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->contains("x_"));
  EXPECT_EQ((*r)["b_"], 7);
  EXPECT_TRUE(log.has("!!!!!!!PACKET ERROR:no define structure:NoSuchRecord"));

  // A count read as negative is an empty list; the fields after it still decode.
  ByteBuffer negative(v({0x0A, 0x02, 0x03, 0xE7, 0, 0, 0, 1, 0xFF, 0xFF, 0, 1, 0, 0, 0, 5}));
  auto n = PacketCodec::unPackPacket(negative);
  ASSERT_TRUE(n);
  EXPECT_EQ((*n)["list_"], Json::array());
  EXPECT_EQ((*n)["nums_"], Json({5}));
  EXPECT_EQ((*n)["in_"]["a_"], 1);

  // A float text that is not a decimal number leaves the field absent.
  for (const char* t : {"nan", "inf", "-inf"}) {
    SCOPED_TRACE(t);
    ByteBuffer f;
    f.writeUInt16(uint16_t(std::strlen(t)));
    f.writeBytes(t);
    Json out;
    log.clear();
    // Succeeds although there is no value: the text has been consumed, so decoding can go on with
    // the next field, and the null result tells the caller to leave this one out.
    ASSERT_TRUE(PacketCodec::decodeValue(f, FieldDef("f_", "required", "float"), out));
    EXPECT_TRUE(out.is_null());
    EXPECT_TRUE(log.has("PACKET ERROR: field f_ holds no number: \"" + std::string(t) + "\""));
  }

  // A record type that contains itself ends at the depth limit, not the stack.
  std::vector<uint8_t> deep = {0x0A, 0x05};
  // A SelfRef level costs just the two bytes of its opcode, so these 2000 bytes describe 1000
  // nested records.
  for (int i = 0; i < 1000; ++i) deep.insert(deep.end(), {0x03, 0xE7});
  ByteBuffer deepBuf(deep);
  EXPECT_FALSE(PacketCodec::unPackPacket(deepBuf));
}

TEST_F(CodecTest, ReassemblerDeliversWholeFramesAcrossAndWithinChunks) {
  auto f1 = ddzpeer::PacketPeer::frameOf({{"opcode", "pt_test_four"}, {"x_", 1}});
  auto f2 = ddzpeer::PacketPeer::frameOf({{"opcode", "pt_test_four"}, {"x_", 2}});
  std::vector<std::vector<uint8_t>> got;
  // Copies the body out, so that it can be compared after feed returns and the reassembler has
  // moved on. Returning true lets it carry on with the next frame.
  auto collect = [&](const uint8_t* b, size_t n) {
    got.emplace_back(b, b + n);
    return true;
  };
  FrameReassembler r;

  // Two frames in one chunk, in order.
  auto both = f1;
  both.insert(both.end(), f2.begin(), f2.end());
  r.feed(both.data(), both.size(), collect);
  ASSERT_EQ(got.size(), 2u);
  // Byte 3 of the body is the low byte of x_, after the two opcode bytes and the high byte, so it
  // tells f1 from f2.
  EXPECT_EQ(got[1][3], 2);
  EXPECT_EQ(r.bufferedBytes(), 0u);

  // A header in two chunks of 3 bytes, then its body.
  got.clear();
  r.feed(f1.data(), 3, collect);
  r.feed(f1.data() + 3, 3, collect);
  EXPECT_TRUE(got.empty());
  // The sixth byte completes the header, which makes the body length 4 known before a body byte
  // has arrived.
  EXPECT_EQ(r.nInLen(), 4u);
  r.feed(f1.data() + 6, f1.size() - 6, collect);
  ASSERT_EQ(got.size(), 1u);

  // Bodies of 0 and 1 byte are skipped; the next frame still arrives.
  got.clear();
  auto b0 = ddzpeer::PacketPeer::frameOfBody({});
  auto b1 = ddzpeer::PacketPeer::frameOfBody({7});
  std::vector<uint8_t> seq = b0;
  seq.insert(seq.end(), b1.begin(), b1.end());
  seq.insert(seq.end(), f2.begin(), f2.end());
  // A body under two bytes cannot hold an opcode. It must still be consumed in full, since one
  // leftover byte would put the header of f2 out of step.
  r.feed(seq.data(), seq.size(), collect);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][3], 2);

  // A length of 2^15 or more is read unsigned: the frame waits for its whole body.
  got.clear();
  std::vector<uint8_t> bigBody(40000, 0x11);
  auto big = ddzpeer::PacketPeer::frameOfBody(bigBody);
  // The header and 19994 body bytes. Read as a signed short the length 40000 would be -25536, so
  // this case guards the unsigned reading; sending stays limited to 32767.
  r.feed(big.data(), 20000, collect);
  EXPECT_TRUE(got.empty());
  r.feed(big.data() + 20000, big.size() - 20000, collect);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 40000u);

  // A callback that stops the reassembly leaves the rest unread; reset drops it.
  got.clear();
  r.feed(both.data(), both.size(), [&](const uint8_t* b, size_t n) {
    got.emplace_back(b, b + n);
    // Called from inside feed, so feed must not go on using its old state after the callback
    // returns. The callback still returns true, which means the reset alone keeps the second frame
    // from being delivered.
    r.reset();
    return true;
  });
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(r.bufferedBytes(), 0u);
}

TEST_F(CodecTest, SecretsAreMaskedInDumps) {
  Json req = {{"opcode", "pt_cl_verify_ticket_req"},
              {"ply_guid_", 5},
              {"ply_ticket_", "SECRET-TICKET"},
              {"ext_param_", ""}};
  std::vector<SecretRange> secrets;
  ByteBuffer frame;
  ASSERT_TRUE(PacketCodec::PackPacket(req, frame, &secrets));
  // Only the ticket is reported: the guid is no secret, and the empty ext_param_ adds no range.
  ASSERT_EQ(secrets.size(), 1u);
  const std::string hex = PacketCodec::maskedHex(frame.data(), frame.length(), secrets);
  const std::string ticketHex = ByteBuffer::toHex(reinterpret_cast<const uint8_t*>("SECRET"), 6);
  EXPECT_EQ(hex.find(ticketHex), std::string::npos);
  EXPECT_NE(hex.find("**"), std::string::npos);

  // Decoding reports the same ranges, relative to the body.
  ByteBuffer bodyBuf(frame.data() + 6, frame.length() - 6);
  std::vector<SecretRange> got;
  auto p = PacketCodec::unPackPacket(bodyBuf, &got);
  ASSERT_TRUE(p);
  ASSERT_EQ(got.size(), 1u);
  // PackPacket counts offsets from the start of the frame and unPackPacket from the start of the
  // body, so they differ by the six header bytes. A mask made for one does not fit the other.
  EXPECT_EQ(got[0].offset + 6, secrets[0].offset);

  Json safe = {{"opcode", "pt_cl_modify_password_safe_req"}, {"old_password_", "111"}, {"new_password_", "222"},
               {"nested", {{"password_", "333"}}}};
  const std::string d = PacketCodec::dumpPacket(safe);
  for (const char* s : {"111", "222", "333"}) EXPECT_EQ(d.find(s), std::string::npos);
  // Texts that are not UTF-8 (a GBK server text) dump without throwing.
  EXPECT_NO_THROW(PacketCodec::dumpPacket({{"message_", std::string("\xC4\xE3\xBA\xC3")}}));
}

TEST_F(CodecTest, GamePackagesMergeIntoTheLobbyTables) {
  // Taken after SetUp, so the count includes the fixture's test packets.
  const size_t lobbyCount = packetDefine.size();
  const auto lobbyTicket = packetDefine.at("pt_lc_verity_ticket_ack").size();
  PacketPackage ddz{{
      {"CCard", PacketEntry::kNoOpcode, {req("m_nColor", "char"), req("m_nValue", "char"), req("m_nCard_Baovalue", "char")}},
      {"pt_gc_play_card_req", 5001, {rep("vecCards", "CCard")}},
      {"pt_bc_message_not", 3001, {req("type_", "int"), req("message_", "string"), req("extra_", "int")}},
  }};
  PacketPackage two{{
      {"CCard", PacketEntry::kNoOpcode, {req("m_nColor", "char"), req("m_nValue", "char"), req("m_nCard_Baovalue", "char")}},
      {"pt_gc_two_play_req", 5101, {req("cChairID", "char")}},
  }, {{5148, "pt_gc_two_complete_data_not"}}};
  // The name is the key for loading once. The two packages share CCard: the later definition takes
  // the place of the earlier one, so it keeps 4 fields, the opcode and three of its own, rather
  // than growing to 7.
  EXPECT_TRUE(loadPacketPackageOnce("moduleDdz", ddz));
  EXPECT_TRUE(loadPacketPackageOnce("moduleDdzTwo", two));
  EXPECT_FALSE(loadPacketPackageOnce("moduleDdz", ddz));  // once per run
  // The three are CCard, pt_gc_play_card_req and pt_gc_two_play_req. pt_bc_message_not was there
  // already, and the row for 5148 gives a number its name without adding a definition.
  EXPECT_EQ(packetDefine.size(), lobbyCount + 3);  // CCard once, two packets
  EXPECT_EQ(packetDefine.at("pt_lc_verity_ticket_ack").size(), lobbyTicket);
  EXPECT_EQ(packetDefine.at("pt_bc_message_not").size(), 4u);  // replaced by the later package
  EXPECT_EQ(packetDefine.at("CCard").size(), 4u);
  EXPECT_EQ(opcodeReverse.at(5148), "pt_gc_two_complete_data_not");
  EXPECT_EQ(opcodeDefine.at("pt_gc_play_card_req"), 5001);
  // Loading the lobby again starts the tables afresh.
  loadLobbyPacketDefine();
  EXPECT_EQ(packetDefine.count("CCard"), 0u);
  EXPECT_TRUE(packetDefine.count("pt_bc_get_online_time_ramain_ack"));
  // This packet has a definition but no number, so a name found in packetDefine need not be in
  // opcodeDefine.
  EXPECT_EQ(opcodeDefine.count("pt_bc_get_online_time_ramain_ack"), 0u);
  // ... and forgets the loaded packages, so the next game start adds them again.
  EXPECT_TRUE(loadPacketPackageOnce("moduleDdz", ddz));
  EXPECT_TRUE(packetDefine.count("CCard"));
}

TEST_F(CodecTest, AnyBasePackageLoadsWithTheKeepAlive) {
  loadPacketDefine({{{"pt_xx_only_req", 1500, {req("a_", "int")}}}});
  EXPECT_EQ(opcodeDefine.at("pt_ping"), 1);
  EXPECT_EQ(opcodeReverse.at(2), "pt_pong");
  EXPECT_EQ(opcodeDefine.at("pt_xx_only_req"), 1500);
  EXPECT_EQ(packetDefine.count("pt_lc_verity_ticket_ack"), 0u);
  // The one packet given, plus pt_ping and pt_pong, which the load adds by itself.
  EXPECT_EQ(packetDefine.size(), 3u);
  auto p = roundTrip({{"opcode", "pt_xx_only_req"}, {"a_", 7}});
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["a_"], 7);
  loadLobbyPacketDefine();
  EXPECT_EQ(opcodeDefine.at("pt_ping"), 1);
  EXPECT_EQ(opcodeDefine.count("pt_xx_only_req"), 0u);
}

TEST_F(CodecTest, TablesKeepTheirInvariants) {
  // Drops the fixture's test packets, which refer to NoSuchRecord on purpose and would fail the
  // check on record types below.
  loadLobbyPacketDefine();
  for (const auto& [name, def] : packetDefine) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(def.empty());
    EXPECT_EQ(def[0].name, "opcode");
    EXPECT_EQ(def[0].type, "short");
    for (const auto& f : def)
      if (f.kind == FieldKind::Record) {
        EXPECT_TRUE(packetDefine.count(f.type)) << f.type;
      }
  }
  for (const auto& [name, number] : opcodeDefine) {
    // Also fails if two names share a number, because the reverse table can hold just one of them.
    EXPECT_EQ(opcodeReverse.at(number), name);
    EXPECT_TRUE(packetDefine.count(name));
    // The opcode field is a short, so a number outside this range could not travel unchanged.
    EXPECT_GE(number, -32768);
    EXPECT_LE(number, 32767);
  }
}

}  // namespace
