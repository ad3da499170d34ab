#include "qapFW/net/PacketCodec.h"

#include <charconv>

#include "platform/Log.h"
#include "qapFW/util/Log.h"

using platform::ByteBuffer;

namespace {

const Json kNull;

const Json& member(const Json& record, const std::string& name) {
  if (!record.is_object()) return kNull;
  auto it = record.find(name);
  return it == record.end() ? kNull : *it;
}

// Whole-number value of a field; 64-bit values keep every bit.
uint64_t wireBits(const Json& v) {
  if (v.is_null()) return 0;
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (auto i = toInt64(v)) return uint64_t(*i);
  if (auto u = toUInt64(v)) return *u;
  return 0;
}

// Where secret ranges go (may be null) and how deep the records nest.
struct CodecCtx {
  std::vector<SecretRange>* secrets;
  int depth = 0;
};

bool encodeRecord(const PacketDefinition& def, const Json& record, int level, ByteBuffer& out, CodecCtx& ctx);
bool decodeRecord(ByteBuffer& in, const PacketDefinition& def, Json& out, CodecCtx& ctx);

bool writeLength(ByteBuffer& out, size_t n, const FieldDef& f, const char* what) {
  if (n > kMaxWireLength) {
    echoError("PACKET ERROR: %s of field %s is %d, more than %d; packet not sent", what, f.name, uint64_t(n),
              uint64_t(kMaxWireLength));
    return false;
  }
  out.writeUInt16(uint16_t(n));
  return true;
}

bool writeText(ByteBuffer& out, const std::string& s, const FieldDef& f, CodecCtx& ctx) {
  if (!writeLength(out, s.size(), f, "length")) return false;
  if (f.isSecret && ctx.secrets) ctx.secrets->push_back({out.length(), s.size()});
  out.writeBytes(s);
  return true;
}

bool encodeOne(const FieldDef& f, const Json& v, ByteBuffer& out, CodecCtx& ctx) {
  switch (f.kind) {
    case FieldKind::Short:
    case FieldKind::UShort:
      out.writeUInt16(uint16_t(wireBits(v)));
      return true;
    case FieldKind::Int:
    case FieldKind::UInt:
      out.writeUInt32(uint32_t(wireBits(v)));
      return true;
    case FieldKind::Int64:
    case FieldKind::Guid:
      out.writeUInt64(wireBits(v));
      return true;
    case FieldKind::Float:
      return writeText(out, PacketCodec::floatText(v.is_null() ? 0.0 : asDouble(v)), f, ctx);
    case FieldKind::String:
      if (v.is_string()) return writeText(out, v.get_ref<const std::string&>(), f, ctx);
      return writeText(out, asString(v), f, ctx);
    case FieldKind::Char:
    case FieldKind::Byte:
      out.writeUInt8(uint8_t(wireBits(v)));
      return true;
    case FieldKind::Record: {
      auto it = packetDefine.find(f.type);
      if (it == packetDefine.end()) {
        echoError("!!!!!!!PACKET ERROR:no define structure:%s", f.type);
        return false;
      }
      platform::print("analyses " + f.name + " as " + f.type);
      // A record the sender left out is written with every field at its default.
      static const Json kEmpty = Json::object();
      return encodeRecord(it->second, v.is_object() ? v : kEmpty, 2, out, ctx);
    }
  }
  return false;
}

bool encodeField(const FieldDef& f, const Json& v, ByteBuffer& out, CodecCtx& ctx) {
  if (f.opt == FieldOption::Required) return encodeOne(f, v, out, ctx);
  if (f.opt != FieldOption::Repeated) return true;  // neither written nor read
  // A missing list is sent as an empty one.
  if (!v.is_array()) {
    out.writeUInt16(0);
    return true;
  }
  if (!writeLength(out, v.size(), f, "count")) return false;
  for (const auto& e : v)
    if (!encodeOne(f, e, out, ctx)) return false;
  return true;
}

int nestedOpcode(const Json& record) {
  const Json& op = member(record, "opcode");
  if (op.is_string()) {
    auto it = opcodeDefine.find(op.get_ref<const std::string&>());
    if (it != opcodeDefine.end()) return it->second;
  } else if (op.is_number() && op == 0) {
    return 0;
  }
  return 999;
}

bool encodeRecord(const PacketDefinition& def, const Json& record, int level, ByteBuffer& out, CodecCtx& ctx) {
  if (++ctx.depth > kMaxRecordDepth) {
    echoError("PACKET ERROR: records nested more than %d deep; packet not sent", kMaxRecordDepth);
    return false;
  }
  for (const auto& f : def) {
    if (f.isOpcode) {
      int number = 999;
      if (level == 1) {
        const Json& op = member(record, "opcode");
        auto it = op.is_string() ? opcodeDefine.find(op.get_ref<const std::string&>()) : opcodeDefine.end();
        if (it == opcodeDefine.end()) {
          echoError("!!!!!!!PACKET ERROR:no define opcode:%s", op.is_string() ? op.get<std::string>() : PacketCodec::dumpPacket(op));
          return false;
        }
        number = it->second;
      } else {
        number = nestedOpcode(record);
      }
      out.writeUInt16(uint16_t(number));
      continue;
    }
    if (!encodeField(f, member(record, f.name), out, ctx)) return false;
  }
  --ctx.depth;
  return true;
}

bool readLength(ByteBuffer& in, size_t& n) {
  uint16_t v;
  if (!in.readUInt16(v)) return false;
  n = v;
  return true;
}

bool readText(ByteBuffer& in, const FieldDef& f, std::string& s, CodecCtx& ctx) {
  size_t n = 0;
  if (!readLength(in, n)) return false;
  if (f.isSecret && ctx.secrets) ctx.secrets->push_back({in.position(), n});
  return in.readBytes(n, s);
}

// Reads one value; a field of an undefined record type stays absent (out untouched).
bool decodeOne(ByteBuffer& in, const FieldDef& f, Json& out, CodecCtx& ctx) {
  switch (f.kind) {
    case FieldKind::Short: {
      int16_t v;
      if (!in.readInt16(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::UShort: {
      uint16_t v;
      if (!in.readUInt16(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::Int: {
      int32_t v;
      if (!in.readInt32(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::UInt: {
      uint32_t v;
      if (!in.readUInt32(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::Int64:
    case FieldKind::Guid: {
      int64_t v;
      if (!in.readInt64(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::Float: {
      std::string s;
      if (!readText(in, f, s, ctx)) return false;
      if (auto d = PacketCodec::parseFloatText(s)) {
        out = *d;
      } else {
        echoError("PACKET ERROR: field %s holds no number: \"%s\"", f.name, f.isSecret ? std::string("**") : s);
      }
      return true;
    }
    case FieldKind::String: {
      std::string s;
      if (!readText(in, f, s, ctx)) return false;
      out = std::move(s);
      return true;
    }
    case FieldKind::Char: {
      int8_t v;
      if (!in.readInt8(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::Byte: {
      uint8_t v;
      if (!in.readUInt8(v)) return false;
      out = v;
      return true;
    }
    case FieldKind::Record: {
      auto it = packetDefine.find(f.type);
      if (it == packetDefine.end()) {
        echoError("!!!!!!!PACKET ERROR:no define structure:%s", f.type);
        return true;
      }
      Json rec = Json::object();
      if (!decodeRecord(in, it->second, rec, ctx)) return false;
      out = std::move(rec);
      return true;
    }
  }
  return false;
}

bool decodeList(ByteBuffer& in, const FieldDef& f, Json& out, CodecCtx& ctx) {
  size_t count = 0;
  if (!readLength(in, count)) return false;
  if (f.kind == FieldKind::Record && !packetDefine.count(f.type)) {
    echoError("!!!!!!!PACKET ERROR:no define structure:%s", f.type);
    return true;  // the elements cannot be read; the field stays absent
  }
  // Every element takes at least one byte: a count beyond the body is a short body.
  if (count > in.available()) return false;
  Json list = Json::array();
  for (size_t i = 0; i < count; ++i) {
    Json e;
    if (!decodeOne(in, f, e, ctx)) return false;
    list.push_back(std::move(e));
  }
  out = std::move(list);
  return true;
}

bool decodeRecord(ByteBuffer& in, const PacketDefinition& def, Json& out, CodecCtx& ctx) {
  if (++ctx.depth > kMaxRecordDepth) return false;
  for (const auto& f : def) {
    if (f.isOpcode) {
      int16_t number;
      if (!in.readInt16(number)) return false;
      auto it = opcodeReverse.find(number);
      if (it != opcodeReverse.end())
        out["opcode"] = it->second;
      else
        out["opcode"] = number;
      continue;
    }
    if (f.opt == FieldOption::Other) continue;
    Json v;
    bool ok = f.opt == FieldOption::Repeated ? decodeList(in, f, v, ctx) : decodeOne(in, f, v, ctx);
    if (!ok) return false;
    if (v.is_null()) continue;
    // A name listed twice keeps the later value, as a plain assignment would.
    auto at = out.find(f.name);
    if (at != out.end())
      *at = std::move(v);
    else
      out.emplace(f.name, std::move(v));
  }
  --ctx.depth;
  return true;
}

}  // namespace

std::string PacketCodec::floatText(double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return "0.000000";
  return std::string(buf, r.ptr);
}

std::optional<double> PacketCodec::parseFloatText(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return d;
}

bool PacketCodec::encodeValue(const FieldDef& field, const Json& value, ByteBuffer& out, std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return encodeOne(field, value, out, ctx);
}

bool PacketCodec::encodeProtos(const PacketDefinition& def, const Json& record, int level, ByteBuffer& out,
                               std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return encodeRecord(def, record, level, out, ctx);
}

bool PacketCodec::encode(const Json& packet, ByteBuffer& sendByte, std::vector<SecretRange>* secrets) {
  const Json& op = member(packet, "opcode");
  const std::string name = op.is_string() ? op.get<std::string>() : dumpPacket(op);
  auto it = op.is_string() ? packetDefine.find(name) : packetDefine.end();
  if (it == packetDefine.end()) {
    echoError("Unknown packet!encoding:%s", name);
    return false;
  }
  return encodeProtos(it->second, packet, 1, sendByte, secrets);
}

bool PacketCodec::PackPacket(const Json& packet, ByteBuffer& sendPack, std::vector<SecretRange>* secrets) {
  ByteBuffer sendByte;
  sendByte.reserve(64);
  std::vector<SecretRange> bodySecrets;
  if (!encode(packet, sendByte, secrets ? &bodySecrets : nullptr)) return false;
  const size_t len = sendByte.length();
  if (len > kMaxWireLength) {
    echoError("PACKET ERROR: body of %s is %d bytes, more than %d; packet not sent", asString(member(packet, "opcode")),
              uint64_t(len), uint64_t(kMaxWireLength));
    return false;
  }
  sendPack.clear();
  writeFrame(sendByte.data(), len, sendPack);
  if (secrets)
    for (auto r : bodySecrets) secrets->push_back({r.offset + kFrameHeaderSize, r.length});
  return true;
}

void PacketCodec::writeFrame(const uint8_t* body, size_t len, ByteBuffer& out) {
  uint8_t sum = 0;
  for (size_t i = 0; i < len; ++i) sum = uint8_t(sum + body[i]);
  out.reserve(out.length() + kFrameHeaderSize + len);
  out.writeUInt16(uint16_t(len));
  out.writeUInt16(uint16_t(len ^ PACKET_FRAME_MASK));
  out.writeUInt8(0);
  out.writeUInt8(sum);
  out.writeBytes(body, len);
}

bool PacketCodec::decodeValue(ByteBuffer& in, const FieldDef& field, Json& out, std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return decodeOne(in, field, out, ctx);
}

bool PacketCodec::decodeArray(ByteBuffer& in, const FieldDef& field, Json& out, std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return decodeList(in, field, out, ctx);
}

bool PacketCodec::decodeProtos(ByteBuffer& in, const PacketDefinition& def, Json& out, std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  if (!out.is_object()) out = Json::object();
  return decodeRecord(in, def, out, ctx);
}

std::optional<Json> PacketCodec::unPackPacket(ByteBuffer& body, std::vector<SecretRange>* secrets) {
  const size_t start = body.position();
  int16_t number;
  if (!body.readInt16(number)) return std::nullopt;
  auto rev = opcodeReverse.find(number);
  if (rev == opcodeReverse.end()) {
    platform::print("Unknown packet!" + std::to_string(number));
    return std::nullopt;
  }
  const std::string& name = rev->second;
  auto def = packetDefine.find(name);
  if (!opcodeDefine.count(name) || def == packetDefine.end()) {
    platform::print("Unknown packet!" + name);
    return std::nullopt;
  }
  body.setPosition(start);
  Json packet = Json::object();
  if (!decodeProtos(body, def->second, packet, secrets)) {
    echoError("PACKET ERROR: body of %s (%d bytes) is shorter than its definition; packet dropped", name,
              uint64_t(body.length() - start));
    return std::nullopt;
  }
  echoVerb("recv opcode :%d as %s", int(number), name);
  if (DEBUG >= 3) echoVerb("%s", dumpPacket(packet, 2));
  return packet;
}

std::string PacketCodec::maskedHex(const uint8_t* p, size_t n, const std::vector<SecretRange>& secrets, size_t base) {
  std::string s = ByteBuffer::toHex(p, n);
  // Byte i is the two digits at 3 * i.
  for (auto r : secrets)
    for (size_t i = r.offset; i < r.offset + r.length; ++i)
      if (i >= base && i - base < n) s.replace(3 * (i - base), 2, "**");
  return s;
}

std::string PacketCodec::dumpPacket(const Json& record, int indent) {
  return maskSecrets(record).dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json PacketCodec::maskSecrets(const Json& record) {
  if (record.is_array()) {
    Json out = Json::array();
    for (const auto& e : record) out.push_back(maskSecrets(e));
    return out;
  }
  if (!record.is_object()) return record;
  Json out = Json::object();
  for (auto it = record.begin(); it != record.end(); ++it) {
    if (isSecretFieldName(it.key()))
      out[it.key()] = "***";
    else
      out[it.key()] = maskSecrets(it.value());
  }
  return out;
}

void FrameReassembler::reset() {
  buffer_.clear();
  nInLen_ = 0;
  headerPending_ = false;
  ++generation_;
}

void FrameReassembler::feed(const uint8_t* data, size_t n, const BodyFn& onBody) {
  if (n) buffer_.append(data, n);
  const uint64_t gen = generation_;
  while (buffer_.available() > 0) {
    if (!headerPending_) {
      if (buffer_.available() < kFrameHeaderSize) {
        platform::print("--------------------NOT RECV FULL PACKAGE HEAD!------------" +
                        std::to_string(buffer_.available()));
        break;
      }
      uint16_t len = 0, guard = 0;
      uint8_t zero = 0, sum = 0;
      buffer_.readUInt16(len);  // read unsigned: a body may hold up to 65535 bytes
      buffer_.readUInt16(guard);
      buffer_.readUInt8(zero);
      buffer_.readUInt8(sum);
      nInLen_ = len;
      headerPending_ = true;
    }
    if (buffer_.available() < nInLen_) {
      platform::print("--------------------NOT RECV FULL PACKAGE------------" + std::to_string(buffer_.available()));
      break;
    }
    const uint8_t* body = buffer_.readPtr();
    const size_t len = nInLen_;
    buffer_.skip(len);
    headerPending_ = false;
    nInLen_ = 0;
    if (len < 2) continue;  // too short to hold a number
    bool go = onBody(body, len);
    if (!go || gen != generation_) return;  // stopped, or reset from inside the callback
  }
  if (buffer_.available() == 0)
    buffer_.clear();
  else
    buffer_.compact();
}
