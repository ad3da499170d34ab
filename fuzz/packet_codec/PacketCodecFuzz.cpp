// Fuzz target: the received byte stream, cut into chunks, through the frame
// reassembler and the packet decoder; every decoded packet is encoded again.
// The first byte of the input chooses the chunk sizes: 1 to 17 bytes, or,
// with its top bit set, steps of 512 bytes (big frames in few reads).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ByteBuffer.h"
#include "platform/Log.h"
#include "qapFW/net/PacketCodec.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "qapFW/net/PacketDefine.h"

namespace {

bool setUp() {
  platform::silencePrinter();
  loadLobbyPacketDefine();
  // Records that nest, repeat and refer to themselves or to nothing.
  addPacketPackage({{
      {"FuzzCard", PacketEntry::kNoOpcode, {req("c_", "char"), req("b_", "byte"), req("f_", "float")}},
      {"FuzzTree", PacketEntry::kNoOpcode, {req("v_", "ushort"), rep("kids_", "FuzzTree")}},
      {"pt_fuzz_all", 0x0F01,
       {req("s_", "short"), req("us_", "ushort"), req("i_", "int"), req("ui_", "uint"), req("l_", "int64"),
        req("g_", "guid"), req("f_", "float"), req("t_", "string"), req("c_", "char"), req("b_", "byte"),
        rep("cards_", "FuzzCard"), req("tree_", "FuzzTree"), req("missing_", "NoSuchType"), rep("gone_", "NoSuchType"),
        rep("ids_", "guid")}},
  }});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  const size_t chunk = data[0] & 0x80 ? size_t(data[0] & 0x7F) * 512 + 1 : size_t(data[0] % 17) + 1;
  ++data;
  --size;
  FrameReassembler reassembler;
  for (size_t off = 0; off < size; off += chunk) {
    const size_t n = off + chunk <= size ? chunk : size - off;
    reassembler.feed(data + off, n, [](const uint8_t* body, size_t len) {
      platform::ByteBuffer in(body, len);
      std::vector<SecretRange> secrets;
      auto packet = PacketCodec::unPackPacket(in, &secrets);
      (void)PacketCodec::maskedHex(body, len, secrets);
      if (packet) {
        (void)PacketCodec::dumpPacket(*packet);
        platform::ByteBuffer frame;
        if (PacketCodec::PackPacket(*packet, frame)) {
          platform::ByteBuffer again(frame.data() + kFrameHeaderSize, frame.length() - kFrameHeaderSize);
          (void)PacketCodec::unPackPacket(again);
        }
      }
      return true;
    });
  }
  return 0;
}
