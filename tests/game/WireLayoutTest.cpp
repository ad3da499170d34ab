// The game packets whose wire layout is fixed, written out here field by
// field (order and width) with the fixed packet numbers, and checked against
// the client's package, against the tables the local server encodes with
// (the process-wide tables as the ddz-peer program loads them: the lobby's
// package, then the game's) by walking encoded bytes, and against the robot
// engine's numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdz/robot/EventId.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "platform/ByteBuffer.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"

namespace gametest {
namespace {

struct WireField {
  const char* name;
  const char* type;  // char, short, int, string, or a record's name
  bool repeated = false;
};
struct WireRecord {
  const char* name;
  int number;  // -1: a nested record, or a packet whose number is not fixed
  std::vector<WireField> fields;
};

const std::vector<WireRecord>& fixedLayouts() {
  static const std::vector<WireRecord> table = {
      {"CCard", -1, {{"m_nColor", "char"}, {"m_nValue", "char"}, {"m_nCard_Baovalue", "char"}}},
      {"CCardsType", -1, {{"m_nTypeBomb", "int"}, {"m_nTypeNum", "int"}, {"m_nTypeValue", "int"}}},
      {"TaskItem",
       -1,
       {{"task_id_", "int"},
        {"task_desc_", "string"},
        {"task_mission_", "string"},
        {"task_money_type_", "int"},
        {"task_money_", "int"},
        {"task_rate_", "char"}}},
      {"pt_gc_game_start_not",
       -1,
       {{"nGameMoney", "int"}, {"nCardNum", "int"}, {"nLordPos", "int"}, {"cLordCard", "CCard"}, {"nSerialID", "int"}}},
      {"pt_cg_send_card_ok_ack", -1, {{"nSerialID", "int"}}},
      {"pt_gc_refresh_card_not", -1, {{"cChairID", "char"}, {"vecCards", "CCard", true}}},
      {"pt_gc_call_score_req", -1, {{"nScore", "int"}, {"nSerialID", "int"}}},
      {"pt_cg_call_score_ack", 5108, {{"nScore", "int"}, {"nSerialID", "int"}}},
      {"pt_bc_get_online_time_ramain_ack", -1, {{"remain_", "int"}, {"total_", "int"}}},
  };
  return table;
}

// The packet numbers that are fixed, beside those of the layouts above.
const std::map<std::string, int>& fixedNumbers() {
  static const std::map<std::string, int> numbers = {
      {"pt_cg_play_card_ack", 5105}, {"pt_cg_call_score_ack", 5108},   {"pt_cg_rob_lord_ack", 5110},
      {"pt_cb_ready_req", 7308},     {"pt_cb_chat_req", 7311},         {"pt_cb_change_table_req", 7313},
      {"pt_cb_send_prop_req", 7338}, {"pt_gc_two_complete_data_not", 5148}};
  return numbers;
}

const WireRecord* layoutOf(const std::string& name) {
  for (const auto& r : fixedLayouts())
    if (name == r.name) return &r;
  return nullptr;
}

// A sample value for every field of a layout, distinct per field.
Json sample(const WireRecord& r, int& seed) {
  Json rec = Json::object();
  for (const WireField& f : r.fields) {
    const std::string type = f.type;
    auto one = [&]() -> Json {
      ++seed;
      if (type == "char") return seed % 100;
      if (type == "short") return 1000 + seed;
      if (type == "int") return 100000 + seed;
      if (type == "string") return "t" + std::to_string(seed);
      const WireRecord* nested = layoutOf(type);
      return nested ? sample(*nested, seed) : Json();
    };
    if (f.repeated) {
      Json list = Json::array();
      list.push_back(one());
      list.push_back(one());
      rec[f.name] = list;
    } else {
      rec[f.name] = one();
    }
  }
  return rec;
}

// Walks the encoded bytes of a record by the layout: each record starts
// with its 16-bit opcode, then its fields in order and width.
void walk(platform::ByteBuffer& in, const WireRecord& r, const Json& expected) {
  SCOPED_TRACE(r.name);
  int16_t opcode = 0;
  ASSERT_TRUE(in.readInt16(opcode));
  if (r.number >= 0) {
    EXPECT_EQ(opcode, r.number);
  }
  for (const WireField& f : r.fields) {
    SCOPED_TRACE(f.name);
    const std::string type = f.type;
    auto readOne = [&](const Json& want) {
      if (type == "char") {
        uint8_t v = 0;
        ASSERT_TRUE(in.readUInt8(v));
        EXPECT_EQ(int(v), want.get<int>());
      } else if (type == "short") {
        int16_t v = 0;
        ASSERT_TRUE(in.readInt16(v));
        EXPECT_EQ(int(v), want.get<int>());
      } else if (type == "int") {
        int32_t v = 0;
        ASSERT_TRUE(in.readInt32(v));
        EXPECT_EQ(int64_t(v), want.get<int64_t>());
      } else if (type == "string") {
        uint16_t n = 0;
        ASSERT_TRUE(in.readUInt16(n));
        std::string s;
        ASSERT_TRUE(in.readBytes(n, s));
        EXPECT_EQ(s, want.get<std::string>());
      } else {
        const WireRecord* nested = layoutOf(type);
        ASSERT_TRUE(nested);
        walk(in, *nested, want);
      }
    };
    if (f.repeated) {
      uint16_t count = 0;
      ASSERT_TRUE(in.readUInt16(count));
      ASSERT_EQ(count, expected[f.name].size());
      for (const Json& e : expected[f.name]) readOne(e);
    } else {
      readOne(expected[f.name]);
    }
  }
}

TEST(WireLayoutTest, TheClientsPackageHasTheFixedLayoutsAndNumbers) {
  std::map<std::string, const PacketEntry*> entries;
  for (const PacketEntry& e : ddzPacketPackage().entries) entries[e.name] = &e;
  for (const WireRecord& r : fixedLayouts()) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(entries.count(r.name));
    const PacketEntry& e = *entries[r.name];
    if (r.number >= 0) {
      EXPECT_EQ(e.number, r.number);
    }
    ASSERT_EQ(e.fields.size(), r.fields.size());
    for (size_t i = 0; i < r.fields.size(); ++i) {
      EXPECT_EQ(e.fields[i].name, r.fields[i].name);
      EXPECT_EQ(e.fields[i].type, r.fields[i].type);
      EXPECT_EQ(e.fields[i].option, r.fields[i].repeated ? "repeated" : "required");
    }
  }
  for (const auto& [name, number] : fixedNumbers()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(entries.count(name));
    EXPECT_EQ(entries[name]->number, number);
  }
}

TEST(WireLayoutTest, TheServersTablesEncodeTheFixedLayoutsInOrderAndWidth) {
  // The ddz-peer program's tables: the lobby's package, then the game's.
  loadLobbyPacketDefine();
  loadPacketPackageOnce(kDdzModule, ddzPacketPackage());
  for (const auto& [name, number] : fixedNumbers()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(opcodeDefine[name], number);
    EXPECT_EQ(opcodeReverse[number], name);
  }
  int seed = 0;
  for (const WireRecord& r : fixedLayouts()) {
    if (r.name[0] != 'p') continue;  // the nested records are walked inside the packets
    SCOPED_TRACE(r.name);
    Json packet = sample(r, seed);
    packet["opcode"] = r.name;
    platform::ByteBuffer out;
    ASSERT_TRUE(PacketCodec::encode(packet, out));
    platform::ByteBuffer in = out;
    in.setPosition(0);
    ASSERT_NO_FATAL_FAILURE(walk(in, r, packet));
    EXPECT_EQ(in.available(), 0u);
  }
}

TEST(WireLayoutTest, TheRobotEngineTakesTheFixedNumbers) {
  EXPECT_EQ(EVENT_ID.pt_cg_play_card_ack, fixedNumbers().at("pt_cg_play_card_ack"));
  EXPECT_EQ(EVENT_ID.pt_cg_call_score_ack, fixedNumbers().at("pt_cg_call_score_ack"));
  EXPECT_EQ(EVENT_ID.pt_cg_rob_lord_ack, fixedNumbers().at("pt_cg_rob_lord_ack"));
  EXPECT_EQ(EVENT_ID.pt_cb_ready_req, fixedNumbers().at("pt_cb_ready_req"));
  EXPECT_EQ(EVENT_ID.cb_change_table_req, fixedNumbers().at("pt_cb_change_table_req"));
  EXPECT_EQ(EVENT_ID.cb_chat_req, fixedNumbers().at("pt_cb_chat_req"));
  EXPECT_EQ(EVENT_ID.cb_send_prop_req, fixedNumbers().at("pt_cb_send_prop_req"));
}

}  // namespace
}  // namespace gametest
