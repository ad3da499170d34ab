// Encode and decode throughput of the packet codec for a typical lobby
// packet and for a game packet holding 20 cards. Counters: packets/s and
// bytes per frame.
#include <benchmark/benchmark.h>

#include "platform/ByteBuffer.h"
#include "platform/Log.h"
#include "qapFW/net/PacketCodec.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "qapFW/net/PacketDefine.h"

namespace {

void setUpTables() {
  // The initialiser of a local static runs once per process, so the tables are filled by the first
  // benchmark that needs them and not added again by the later ones.
  static bool done = [] {
    platform::silencePrinter();
    loadLobbyPacketDefine();
    // A game packet in the shape the game packages use: a chair and 20 cards.
    addPacketPackage({{
        {"CCard", PacketEntry::kNoOpcode,
         {req("m_nColor", "char"), req("m_nValue", "char"), req("m_nCard_Baovalue", "char")}},
        {"pt_bc_bench_cards_not", 5990,
         {req("cChairID", "char"), req("nScore", "int"), rep("vecCards", "CCard")}},
    }});
    return true;
  }();
  (void)done;
}

// The player id 100200300400 is over 4,294,967,295, so the packet includes a number that does not
// fit 32 bits.
Json lobbyPacket() {
  Json items = Json::array();
  for (int i = 0; i < 5; ++i)
    items.push_back({{"index_", i}, {"num_", 10 * i}, {"name_", "道具"}, {"url_", "http://img.example/item.png"}});
  return {{"opcode", "pt_lc_send_user_data_change_not"},
          {"ply_lobby_data_",
           {{"ply_guid_", 100200300400LL},
            {"nickname_", "玩家昵称"},
            {"sex_", 1},
            {"money_", 123456789LL},
            {"gift_", 12},
            {"won_", 345},
            {"lost_", 210},
            {"param_2_", 7}}},
          {"ply_items_", items},
          {"ply_vip_", {{"level_", 3}, {"status_", 1}, {"login_award_", 2000}, {"remain_due_days_", 20}}}};
}

// The opcode and the keys have to match the table entry made in setUpTables(). Colours cycle
// through 0 to 3 and values through 3 to 15, so the card with i = 13 has colour 1 and value 3
// again.
Json cardsPacket() {
  Json cards = Json::array();
  for (int i = 0; i < 20; ++i)
    cards.push_back({{"m_nColor", i % 4}, {"m_nValue", 3 + i % 13}, {"m_nCard_Baovalue", 3 + i % 13}});
  return {{"opcode", "pt_bc_bench_cards_not"}, {"cChairID", 1}, {"nScore", 3}, {"vecCards", cards}};
}

// The packet arrives ready-made and the tables are set up before the loop, so building the JSON is
// not timed; one buffer serves all iterations.
void encode(benchmark::State& state, const Json& packet) {
  setUpTables();
  platform::ByteBuffer frame;
  for (auto _ : state) {
    bool ok = PacketCodec::PackPacket(packet, frame);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["packets/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/frame"] = double(frame.length());
}

void decode(benchmark::State& state, const Json& packet) {
  setUpTables();
  platform::ByteBuffer frame;
  // Packed once outside the loop; every iteration then feeds these same bytes, a whole frame at a
  // time, to one reassembler.
  PacketCodec::PackPacket(packet, frame);
  const std::vector<uint8_t> bytes = frame.bytes();
  FrameReassembler r;
  size_t got = 0;
  for (auto _ : state) {
    r.feed(bytes.data(), bytes.size(), [&](const uint8_t* body, size_t len) {
      platform::ByteBuffer in(body, len);
      auto p = PacketCodec::unPackPacket(in);
      got += p.has_value();
      benchmark::DoNotOptimize(p);
      return true;
    });
  }
  // Each feed has to yield exactly one decoded packet. If the reassembler handed over no body, or
  // unPackPacket() returned nothing, the totals differ and the benchmark reports an error instead
  // of a misleading rate.
  if (got != size_t(state.iterations())) state.SkipWithError("a frame did not decode");
  state.counters["packets/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/frame"] = double(bytes.size());
}

void BM_EncodeLobbyPacket(benchmark::State& s) { encode(s, lobbyPacket()); }
void BM_DecodeLobbyPacket(benchmark::State& s) { decode(s, lobbyPacket()); }
void BM_Encode20CardPacket(benchmark::State& s) { encode(s, cardsPacket()); }
void BM_Decode20CardPacket(benchmark::State& s) { decode(s, cardsPacket()); }

BENCHMARK(BM_EncodeLobbyPacket);
BENCHMARK(BM_DecodeLobbyPacket);
BENCHMARK(BM_Encode20CardPacket);
BENCHMARK(BM_Decode20CardPacket);

}  // namespace
