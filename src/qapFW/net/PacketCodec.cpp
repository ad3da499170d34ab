#include "qapFW/net/PacketCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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
  if (auto* i = v.get_ptr<const Json::number_integer_t*>()) return uint64_t(*i);  // the usual case first; an unsigned value shares the bits
  if (v.is_null()) return 0;
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (auto i = toInt64(v)) return uint64_t(*i);
  if (auto u = toUInt64(v)) return *u;
  return 0;
}

// Big-endian writes at the end of a byte vector. The vector grows ahead of
// the writes; finish() cuts it to what was written.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& bytes) : b_(bytes), n_(bytes.size()) {}
  size_t length() const { return n_; }
  void finish() { b_.resize(n_); }
  void u8(uint8_t v) { *grow(1) = v; }
  void u16(uint16_t v) {
    uint8_t* p = grow(2);
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
  }
  void u32(uint32_t v) {
    uint8_t* p = grow(4);
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
  }
  void u64(uint64_t v) {
    u32(uint32_t(v >> 32));
    u32(uint32_t(v));
  }
  void bytes(const char* p, size_t n) {
    if (n) std::memcpy(grow(n), p, n);
  }

 private:
  uint8_t* grow(size_t k) {
    if (b_.size() - n_ < k) [[unlikely]]
      more(k);
    uint8_t* p = b_.data() + n_;
    n_ += k;
    return p;
  }
  [[gnu::noinline]] void more(size_t k) { b_.resize(std::max(b_.size() * 2, n_ + k + 256)); }
  std::vector<uint8_t>& b_;
  size_t n_;
};

// Encodes into a ByteBuffer's bytes and hands them back, read position kept.
template <class Fn>
bool writeInto(ByteBuffer& out, Fn&& fn) {
  const size_t pos = out.position();
  std::vector<uint8_t> bytes = out.takeBytes();
  Writer w(bytes);
  bool ok = fn(w);
  w.finish();
  out = ByteBuffer(std::move(bytes));
  out.setPosition(pos);
  return ok;
}

// Equality of two short texts (field names) without a library call.
inline bool sameText(const std::string& a, const std::string& b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  for (; n >= 8; n -= 8, p += 8, q += 8) {
    uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, q, 8);
    if (x != y) return false;
  }
  // The rest in 4-, 2- and 1-byte steps (a byte loop would become a call).
  if (n >= 4) {
    uint32_t x, y;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, q, 4);
    if (x != y) return false;
    p += 4, q += 4, n -= 4;
  }
  if (n >= 2) {
    uint16_t x, y;
    std::memcpy(&x, p, 2);
    std::memcpy(&y, q, 2);
    if (x != y) return false;
    p += 2, q += 2, n -= 2;
  }
  return n == 0 || *p == *q;
}

constexpr size_t kLevels = size_t(kMaxRecordDepth) + 2;

// One codec call: where secret ranges go (may be null), how deep the records
// nest, and the first scratch level of the call. A call made while another
// runs (from a log line's printer) takes levels above the running one's.
struct CodecCtx {
  explicit CodecCtx(std::vector<SecretRange>* s) : secrets(s), base(running++ * kLevels) {}
  ~CodecCtx() { --running; }
  CodecCtx(const CodecCtx&) = delete;
  CodecCtx& operator=(const CodecCtx&) = delete;

  std::vector<SecretRange>* secrets;
  int depth = 0;
  size_t base;
  static inline size_t running = 0;
};

bool encodeRecord(const PacketDefinition& def, const Json& record, int level, Writer& out, CodecCtx& ctx);
bool decodeRecord(ByteBuffer& in, const PacketDefinition& def, Json& out, CodecCtx& ctx);

bool writeLength(Writer& out, size_t n, const FieldDef& f, const char* what) {
  if (n > kMaxWireLength) {
    echoError("PACKET ERROR: %s of field %s is %d, more than %d; packet not sent", what, f.name, uint64_t(n),
              uint64_t(kMaxWireLength));
    return false;
  }
  out.u16(uint16_t(n));
  return true;
}

bool writeText(Writer& out, std::string_view s, const FieldDef& f, CodecCtx& ctx) {
  if (!writeLength(out, s.size(), f, "length")) return false;
  if (f.isSecret && ctx.secrets) ctx.secrets->push_back({out.length(), s.size()});
  out.bytes(s.data(), s.size());
  return true;
}

// The definition of a record type; null, with the error line, when there is none.
const PacketDefinition* recordDefinition(const FieldDef& f) {
  auto it = packetDefine.find(f.type);
  if (it != packetDefine.end()) return &it->second;
  echoError("!!!!!!!PACKET ERROR:no define structure:%s", f.type);
  return nullptr;
}

bool encodeNested(const FieldDef& f, const PacketDefinition& def, const Json& v, Writer& out, CodecCtx& ctx) {
  if (platform::printing()) platform::print("analyses " + f.name + " as " + f.type);
  // A record the sender left out is written with every field at its default.
  static const Json kEmpty = Json::object();
  return encodeRecord(def, v.is_object() ? v : kEmpty, 2, out, ctx);
}

// One value of a scalar type (f.kind is not Record).
bool encodeScalar(const FieldDef& f, const Json& v, Writer& out, CodecCtx& ctx) {
  switch (f.kind) {
    case FieldKind::Short:
    case FieldKind::UShort:
      out.u16(uint16_t(wireBits(v)));
      return true;
    case FieldKind::Int:
    case FieldKind::UInt:
      out.u32(uint32_t(wireBits(v)));
      return true;
    case FieldKind::Int64:
    case FieldKind::Guid:
      out.u64(wireBits(v));
      return true;
    case FieldKind::Float:
      return writeText(out, PacketCodec::floatText(v.is_null() ? 0.0 : asDouble(v)), f, ctx);
    case FieldKind::String:
      if (v.is_string()) return writeText(out, v.get_ref<const std::string&>(), f, ctx);
      return writeText(out, asString(v), f, ctx);
    case FieldKind::Char:
    case FieldKind::Byte:
      out.u8(uint8_t(wireBits(v)));
      return true;
    case FieldKind::Record:
      break;
  }
  return false;
}

bool encodeOne(const FieldDef& f, const Json& v, Writer& out, CodecCtx& ctx) {
  if (f.kind != FieldKind::Record) return encodeScalar(f, v, out, ctx);
  const PacketDefinition* def = recordDefinition(f);
  return def && encodeNested(f, *def, v, out, ctx);
}

bool encodeField(const FieldDef& f, const Json& v, Writer& out, CodecCtx& ctx) {
  if (f.opt == FieldOption::Required) return encodeOne(f, v, out, ctx);
  if (f.opt != FieldOption::Repeated) return true;  // neither written nor read
  // A missing list is sent as an empty one.
  if (!v.is_array()) {
    out.u16(0);
    return true;
  }
  if (!writeLength(out, v.size(), f, "count")) return false;
  if (f.kind != FieldKind::Record) {
    for (const auto& e : v)
      if (!encodeScalar(f, e, out, ctx)) return false;
    return true;
  }
  if (v.empty()) return true;
  const PacketDefinition* def = recordDefinition(f);
  if (!def) return false;
  for (const auto& e : v)
    if (!encodeNested(f, *def, e, out, ctx)) return false;
  return true;
}

int nestedOpcode(const Json& op) {
  if (op.is_string()) {
    auto it = opcodeDefine.find(op.get_ref<const std::string&>());
    if (it != opcodeDefine.end()) return it->second;
  } else if (op.is_number() && op == 0) {
    return 0;
  }
  return 999;
}

}  // namespace

// The fields of a definition in name order: `all` lists every field (equal
// names in definition order), `last` each name once, at its last field. With
// it a record's members and a definition's fields meet in one ordered walk,
// and a decoded record is filled in key order.
struct FieldOrder {
  size_t size = 0;  // length of the definition it was made for
  std::vector<uint16_t> all;
  std::vector<uint16_t> last;
};

namespace {

[[gnu::noinline]] const FieldOrder& makeOrder(const PacketDefinition& def) {
  static const FieldOrder kNone;
  if (def.empty()) return kNone;
  auto o = std::make_shared<FieldOrder>();
  o->size = def.size();
  for (size_t i = 0; i < def.size(); ++i) o->all.push_back(uint16_t(i));
  std::stable_sort(o->all.begin(), o->all.end(), [&](uint16_t a, uint16_t b) { return def[a].name < def[b].name; });
  for (size_t k = 0; k < o->all.size(); ++k) {
    if (k + 1 < o->all.size() && def[o->all[k]].name == def[o->all[k + 1]].name) continue;
    o->last.push_back(o->all[k]);
  }
  def.front().order = o;
  return *o;
}

inline const FieldOrder& orderOf(const PacketDefinition& def) {
  if (!def.empty()) {
    const FieldOrder* held = def.front().order.get();
    if (held && held->size == def.size()) return *held;
  }
  return makeOrder(def);
}

// Whether a sorts after b (byte order, as the record's keys are kept).
inline bool textAfter(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return __builtin_bswap64(x) > __builtin_bswap64(y);
  }
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x > y;
  }
  return a.size() > b.size();
}

// Points vals[i] at the record's member named as field i (kNull when absent),
// walking the record's keys and the sorted field names side by side.
void collectMembers(const PacketDefinition& def, const FieldOrder& order, const Json& record, const Json** vals) {
  for (size_t i = 0; i < def.size(); ++i) vals[i] = &kNull;
  if (!record.is_object() || record.empty()) return;
  const auto& obj = record.get_ref<const Json::object_t&>();
  auto it = obj.begin();
  const std::string* prevName = nullptr;
  const Json* prevVal = &kNull;
  for (uint16_t idx : order.all) {
    const std::string& name = def[idx].name;
    if (prevName && sameText(*prevName, name)) {  // a name listed twice
      vals[idx] = prevVal;
      continue;
    }
    prevName = &name;
    prevVal = &kNull;
    while (it != obj.end()) {
      const std::string& key = it->first;
      // Usually the record holds exactly the defined fields: test equality first.
      if (sameText(key, name)) {
        prevVal = vals[idx] = &it->second;
        ++it;
        break;
      }
      if (textAfter(key, name)) break;
      ++it;
    }
  }
}

// Scratch entries for the record open at a level: one block per level,
// kept for reuse. Moving blocks keeps their storage, so the blocks of the
// outer records stay where they are while deeper levels are added.
template <class T>
T* scratch(size_t level, size_t n) {
  static std::vector<std::vector<T>> blocks;
  if (level >= blocks.size()) blocks.resize(level + 1);
  auto& b = blocks[level];
  if (b.size() < n) b.resize(n);
  return b.data();
}

bool encodeRecord(const PacketDefinition& def, const Json& record, int level, Writer& out, CodecCtx& ctx) {
  if (++ctx.depth > kMaxRecordDepth) {
    echoError("PACKET ERROR: records nested more than %d deep; packet not sent", kMaxRecordDepth);
    return false;
  }
  const Json** vals = scratch<const Json*>(ctx.base + size_t(ctx.depth), def.size());
  collectMembers(def, orderOf(def), record, vals);
  for (size_t i = 0; i < def.size(); ++i) {
    const FieldDef& f = def[i];
    const Json& v = *vals[i];
    if (f.isOpcode) {
      int number = 999;
      if (level == 1) {
        auto it = v.is_string() ? opcodeDefine.find(v.get_ref<const std::string&>()) : opcodeDefine.end();
        if (it == opcodeDefine.end()) {
          echoError("!!!!!!!PACKET ERROR:no define opcode:%s", v.is_string() ? v.get<std::string>() : PacketCodec::dumpPacket(v));
          return false;
        }
        number = it->second;
      } else {
        number = nestedOpcode(v);
      }
      out.u16(uint16_t(number));
      continue;
    }
    if (!encodeField(f, v, out, ctx)) return false;
  }
  --ctx.depth;
  return true;
}

bool readText(ByteBuffer& in, const FieldDef& f, std::string& s, CodecCtx& ctx) {
  uint16_t n = 0;
  if (!in.readUInt16(n)) return false;
  if (f.isSecret && ctx.secrets) ctx.secrets->push_back({in.position(), n});
  return in.readBytes(n, s);
}

// Reads one scalar value into out (f.kind is not Record); a float text that
// holds no number leaves out untouched.
bool decodeScalar(ByteBuffer& in, const FieldDef& f, Json& out, CodecCtx& ctx) {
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
    case FieldKind::Record:
      break;
  }
  return false;
}

// A nested record into out (left partly filled when the body is short).
bool decodeNested(ByteBuffer& in, const PacketDefinition& def, Json& out, CodecCtx& ctx) {
  out = Json::object();
  return decodeRecord(in, def, out, ctx);
}

// Reads one value; a field of an undefined record type stays absent (out untouched).
bool decodeOne(ByteBuffer& in, const FieldDef& f, Json& out, CodecCtx& ctx) {
  if (f.kind != FieldKind::Record) return decodeScalar(in, f, out, ctx);
  const PacketDefinition* def = recordDefinition(f);
  return !def || decodeNested(in, *def, out, ctx);
}

bool decodeList(ByteBuffer& in, const FieldDef& f, Json& out, CodecCtx& ctx) {
  const PacketDefinition* def = nullptr;
  if (f.kind == FieldKind::Record) {
    def = recordDefinition(f);
    if (!def) return true;  // the elements cannot be read: nothing is read, the field stays absent
  }
  int16_t count = 0;
  if (!in.readInt16(count)) return false;
  Json list = Json::array();
  // A count read as negative is an empty list.
  if (count > 0) {
    // Every element takes at least one byte: a count beyond the body is a short body.
    if (size_t(count) > in.available()) return false;
    auto& elems = list.get_ref<Json::array_t&>();
    elems.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      Json& e = elems.emplace_back();
      if (!(def ? decodeNested(in, *def, e, ctx) : decodeScalar(in, f, e, ctx))) return false;
    }
  }
  out = std::move(list);
  return true;
}

bool decodeRecord(ByteBuffer& in, const PacketDefinition& def, Json& out, CodecCtx& ctx) {
  if (++ctx.depth > kMaxRecordDepth) return false;
  // Values are read in wire order into scratch slots (all null between
  // records), then moved into the record in key order.
  Json* vals = scratch<Json>(ctx.base + size_t(ctx.depth), def.size());
  bool ok = true;
  for (size_t i = 0; i < def.size() && ok; ++i) {
    const FieldDef& f = def[i];
    if (f.isOpcode) {
      int16_t number;
      ok = in.readInt16(number);
      if (!ok) break;
      auto it = opcodeReverse.find(number);
      if (it != opcodeReverse.end())
        vals[i] = it->second;
      else
        vals[i] = number;
      continue;
    }
    if (f.opt == FieldOption::Other) continue;
    ok = f.opt == FieldOption::Repeated ? decodeList(in, f, vals[i], ctx) : decodeOne(in, f, vals[i], ctx);
  }
  if (!ok) {
    for (size_t i = 0; i < def.size(); ++i) vals[i] = nullptr;
    return false;
  }
  auto& obj = out.get_ref<Json::object_t&>();
  const bool fresh = obj.empty();
  const FieldOrder& order = orderOf(def);
  // A name listed twice keeps the later value, as a plain assignment would.
  // Moving a value out leaves its slot null for the next record. Into a fresh
  // record the names go from the last in key order to the first, each placed
  // before the first key: one comparison each, no search.
  for (auto k = order.last.rbegin(); k != order.last.rend(); ++k) {
    Json& v = vals[*k];
    if (v.is_null()) continue;
    if (fresh)
      obj.emplace_hint(obj.begin(), def[*k].name, std::move(v));
    else
      obj.insert_or_assign(def[*k].name, std::move(v));
  }
  if (order.last.size() != def.size())
    for (size_t i = 0; i < def.size(); ++i) vals[i] = nullptr;  // the earlier fields of a name listed twice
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
  if (!std::isfinite(d)) return std::nullopt;  // "nan" and "inf" are no decimal numbers
  return d;
}

bool PacketCodec::encodeValue(const FieldDef& field, const Json& value, ByteBuffer& out, std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return writeInto(out, [&](Writer& w) { return encodeOne(field, value, w, ctx); });
}

bool PacketCodec::encodeProtos(const PacketDefinition& def, const Json& record, int level, ByteBuffer& out,
                               std::vector<SecretRange>* secrets) {
  CodecCtx ctx{secrets};
  return writeInto(out, [&](Writer& w) { return encodeRecord(def, record, level, w, ctx); });
}

namespace {

// The packet's definition; null, with the error line, for an unknown name.
const PacketDefinition* packetDefinition(const Json& packet) {
  const Json& op = member(packet, "opcode");
  auto it = op.is_string() ? packetDefine.find(op.get_ref<const std::string&>()) : packetDefine.end();
  if (it == packetDefine.end()) {
    echoError("Unknown packet!encoding:%s", op.is_string() ? op.get<std::string>() : PacketCodec::dumpPacket(op));
    return nullptr;
  }
  return &it->second;
}

}  // namespace

bool PacketCodec::encode(const Json& packet, ByteBuffer& sendByte, std::vector<SecretRange>* secrets) {
  const PacketDefinition* def = packetDefinition(packet);
  return def && encodeProtos(*def, packet, 1, sendByte, secrets);
}

bool PacketCodec::PackPacket(const Json& packet, ByteBuffer& sendPack, std::vector<SecretRange>* secrets) {
  const PacketDefinition* def = packetDefinition(packet);
  if (!def) return false;
  // The body is encoded behind room for the header, which is filled in after.
  std::vector<uint8_t> bytes = sendPack.takeBytes();
  bytes.clear();
  bytes.resize(kFrameHeaderSize);
  Writer w(bytes);
  CodecCtx ctx{secrets};
  const size_t firstSecret = secrets ? secrets->size() : 0;
  bool ok = encodeRecord(*def, packet, 1, w, ctx);
  w.finish();
  const size_t len = bytes.size() - kFrameHeaderSize;
  if (ok && len > kMaxWireLength) {
    echoError("PACKET ERROR: body of %s is %d bytes, more than %d; packet not sent", asString(member(packet, "opcode")),
              uint64_t(len), uint64_t(kMaxWireLength));
    ok = false;
  }
  if (!ok) {
    if (secrets) secrets->resize(firstSecret);
    bytes.clear();
    sendPack = ByteBuffer(std::move(bytes));
    return false;
  }
  uint8_t sum = 0;
  for (size_t i = kFrameHeaderSize; i < bytes.size(); ++i) sum = uint8_t(sum + bytes[i]);
  const uint16_t guard = uint16_t(len ^ PACKET_FRAME_MASK);
  bytes[0] = uint8_t(len >> 8);
  bytes[1] = uint8_t(len);
  bytes[2] = uint8_t(guard >> 8);
  bytes[3] = uint8_t(guard);
  bytes[4] = 0;
  bytes[5] = sum;
  sendPack = ByteBuffer(std::move(bytes));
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
