#pragma once
// The frame and record codec. A frame is a 6-byte header (body length,
// length XOR PACKET_FRAME_MASK, a zero byte, the low 8 bits of the sum of the
// body bytes) followed by the body: one record encoded big-endian field by
// field as packetDefine lays it down, starting with the packet's number.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteBuffer.h"
#include "platform/Json.h"
#include "qapFW/net/PacketDefine.h"

inline constexpr size_t kFrameHeaderSize = 6;
// Lengths and counts on the wire are 16-bit and the servers read them as
// signed: a text, a float text, a list or a frame body holds at most 32767.
inline constexpr size_t kMaxWireLength = 0x7FFF;
// Nested records deeper than this are refused (a definition that contains itself).
inline constexpr int kMaxRecordDepth = 32;

// Byte range of a password or ticket value inside an encoded body or frame.
struct SecretRange {
  size_t offset = 0;
  size_t length = 0;
};

class PacketCodec {
 public:
  // Builds the frame of a packet into sendPack (cleared first): the body is
  // encoded in place behind the header. False, with an error line, when the
  // packet cannot be encoded; nothing is then sent and sendPack is empty.
  static bool PackPacket(const Json& packet, platform::ByteBuffer& sendPack, std::vector<SecretRange>* secrets = nullptr);
  // Appends the frame of a body: header, then the body. The caller keeps
  // the length within kMaxWireLength.
  static void writeFrame(const uint8_t* body, size_t len, platform::ByteBuffer& out);
  // Encodes the packet's body (the record at level 1) into sendByte.
  static bool encode(const Json& packet, platform::ByteBuffer& sendByte, std::vector<SecretRange>* secrets = nullptr);
  // Writes the record's fields in definition order; level 1 is the packet, 2 a nested record.
  static bool encodeProtos(const PacketDefinition& def, const Json& record, int level, platform::ByteBuffer& out,
                           std::vector<SecretRange>* secrets = nullptr);
  static bool encodeValue(const FieldDef& field, const Json& value, platform::ByteBuffer& out,
                          std::vector<SecretRange>* secrets = nullptr);

  // Decodes one frame body into a packet record; no value when the number or
  // name is unknown or the body is shorter than its definition needs.
  static std::optional<Json> unPackPacket(platform::ByteBuffer& body, std::vector<SecretRange>* secrets = nullptr);
  // Reads a record by its definition into out; false on a short body.
  static bool decodeProtos(platform::ByteBuffer& in, const PacketDefinition& def, Json& out,
                           std::vector<SecretRange>* secrets = nullptr);
  static bool decodeValue(platform::ByteBuffer& in, const FieldDef& field, Json& out,
                          std::vector<SecretRange>* secrets = nullptr);
  static bool decodeArray(platform::ByteBuffer& in, const FieldDef& field, Json& out,
                          std::vector<SecretRange>* secrets = nullptr);

  // The float text of the wire: fixed-point, six decimals, no exponent, '.'
  // whatever the locale.
  static std::string floatText(double v);
  // Parses a received float text; no value when it is not a decimal number
  // (also "nan" and "inf").
  static std::optional<double> parseFloatText(std::string_view text);

  // Hex text of bytes with the secret ranges shown as "**".
  static std::string maskedHex(const uint8_t* p, size_t n, const std::vector<SecretRange>& secrets, size_t base = 0);
  // A copy of a record with password and ticket values replaced by "***".
  static Json maskSecrets(const Json& record);
  // JSON text of a record for log lines: secrets masked, bytes that are not
  // UTF-8 replaced (never throws).
  static std::string dumpPacket(const Json& record, int indent = -1);
};

// Reassembles frames from the received byte stream. Each complete frame's
// body is handed to the callback; the callback returns false to stop (for
// example after its transport was closed). reset() drops everything held.
class FrameReassembler {
 public:
  using BodyFn = std::function<bool(const uint8_t* body, size_t length)>;

  void feed(const uint8_t* data, size_t n, const BodyFn& onBody);
  void reset();

  // The body length of a header read whose body is incomplete (0 when none).
  size_t nInLen() const { return headerPending_ ? nInLen_ : 0; }
  bool headerPending() const { return headerPending_; }
  size_t bufferedBytes() const { return buffer_.available(); }

 private:
  platform::ByteBuffer buffer_;
  size_t nInLen_ = 0;
  bool headerPending_ = false;
  uint64_t generation_ = 0;
};
