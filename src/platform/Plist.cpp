#include "platform/Plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Property-list dates count seconds from 2001-01-01T00:00:00Z.
constexpr int64_t kPlistEpoch = 978307200;

std::string isoDate(int32_t sec) {
  std::time_t t = std::time_t(kPlistEpoch + sec);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

Json convert(plist_t node, int depth) {
  if (!node || depth > 256) return nullptr;
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      Json obj = Json::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return obj;
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        if (!val) {
          std::free(key);
          break;
        }
        if (key) obj[std::string(key)] = convert(val, depth + 1);
        std::free(key);
      }
      std::free(it);
      return obj;
    }
    case PLIST_ARRAY: {
      Json arr = Json::array();
      uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) arr.push_back(convert(plist_array_get_item(node, i), depth + 1));
      return arr;
    }
    case PLIST_STRING: {
      uint64_t len = 0;
      const char* s = plist_get_string_ptr(node, &len);
      return s ? std::string(s, size_t(len)) : std::string();
    }
    case PLIST_KEY: {
      char* s = nullptr;
      plist_get_key_val(node, &s);
      std::string out = s ? s : "";
      std::free(s);
      return out;
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // Stored as two's complement: negative integers come back above INT64_MAX.
      return static_cast<int64_t>(v);
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return v;
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return v != 0;
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return isoDate(sec);  // whole seconds: the fraction is dropped
    }
    case PLIST_DATA: {
      char* d = nullptr;
      uint64_t len = 0;
      plist_get_data_val(node, &d, &len);
      std::string out = d ? base64Encode(std::string_view(d, size_t(len))) : std::string();
      std::free(d);
      return out;
    }
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return v;
    }
    default:
      return nullptr;
  }
}

// ---- Binary lists: dictionary keys checked before libplist walks them -------
//
// libplist 2.2 aborts the process (an assertion in plist_get_key_val) on a
// dictionary key that holds a NUL, which a binary list can carry in an ASCII
// or UTF-16 string. The object table is scanned here first and such a list is
// refused. Every lookup is O(1) after linear set-up, so a crafted table of
// overlapping objects costs no more than its own length.
class BinaryKeyCheck {
 public:
  explicit BinaryKeyCheck(std::string_view bytes)
      : p_(reinterpret_cast<const uint8_t*>(bytes.data())), n_(bytes.size()) {}

  // False when some dictionary key holds a NUL or cannot be read, and when
  // the tables themselves cannot be read (libplist refuses such lists too).
  bool keysAreSound() {
    constexpr size_t kTrailer = 32;
    if (n_ < 8 + kTrailer) return false;
    const uint8_t* t = p_ + n_ - kTrailer;
    offSize_ = t[6];
    refSize_ = t[7];
    const uint64_t count = be(t + 8, 8), table = be(t + 24, 8);
    end_ = n_ - kTrailer;
    if (offSize_ == 0 || offSize_ > 8 || refSize_ == 0 || refSize_ > 8) return false;
    if (table >= end_ || count == 0 || count > (end_ - table) / offSize_) return false;
    table_ = size_t(table);
    count_ = size_t(count);

    buildNulIndex();
    badKey_.assign(count_, 0);
    for (size_t i = 0; i < count_; ++i) badKey_[i] = !keySound(i);

    // hits_[q]: how many refs at q, q - refSize, q - 2 refSize... name a bad
    // key, so that any run of refs is checked with one subtraction.
    hits_.assign(end_, 0);
    for (size_t q = 0; q + refSize_ <= end_; ++q) {
      uint64_t r = be(p_ + q, refSize_);
      uint32_t here = r < count_ && badKey_[size_t(r)] ? 1 : 0;
      hits_[q] = here + (q >= refSize_ ? hits_[q - refSize_] : 0);
    }
    for (size_t i = 0; i < count_; ++i) {
      size_t at = objectAt(i);
      if (at >= end_ || (p_[at] & 0xF0) != 0xD0) continue;
      size_t pos = at + 1, entries = 0;
      if (!length(p_[at], pos, entries)) return false;
      if (entries == 0) continue;
      if (entries > (end_ - pos) / refSize_ / 2) return false;  // keys run off the object area
      const size_t last = pos + (entries - 1) * refSize_;
      const uint32_t before = pos >= refSize_ ? hits_[pos - refSize_] : 0;
      if (hits_[last] != before) return false;
    }
    return true;
  }

 private:
  static uint64_t be(const uint8_t* q, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = (v << 8) | q[i];
    return v;
  }

  // Offset of object i, or end_ when it lies past the object area. An offset
  // into the header is libplist's to read like any other.
  size_t objectAt(size_t i) const {
    uint64_t off = be(p_ + table_ + i * offSize_, offSize_);
    return off < end_ ? size_t(off) : end_;
  }

  // The element count of an object whose marker is `marker`, read at pos
  // (a count of 15 continues in an integer object); pos moves past it.
  bool length(uint8_t marker, size_t& pos, size_t& out) const {
    out = marker & 0x0F;
    if (out != 0x0F) return true;
    if (pos >= end_ || (p_[pos] & 0xF0) != 0x10 || (p_[pos] & 0x0F) > 3) return false;
    const size_t width = size_t(1) << (p_[pos] & 0x0F);
    if (width > end_ - pos - 1) return false;
    const uint64_t v = be(p_ + pos + 1, width);
    if (v > end_) return false;  // more than the file holds
    out = size_t(v);
    pos += 1 + width;
    return true;
  }

  // nextNul_[i]: first NUL byte at or after i; nextNulPair_[i]: first 16-bit
  // zero at i, i + 2, i + 4... (end_ when none).
  void buildNulIndex() {
    nextNul_.assign(end_ + 2, end_);
    nextNulPair_.assign(end_ + 2, end_);
    for (size_t i = end_; i-- > 0;) {
      nextNul_[i] = p_[i] == 0 ? i : nextNul_[i + 1];
      nextNulPair_[i] = (i + 1 < end_ && p_[i] == 0 && p_[i + 1] == 0) ? i : nextNulPair_[i + 2];
    }
  }

  // A string object that may serve as a key: false when it holds a NUL or
  // cannot be read whole. Objects of other kinds are libplist's to judge.
  bool keySound(size_t i) const {
    size_t at = objectAt(i);
    if (at >= end_) return true;
    const uint8_t kind = p_[at] & 0xF0;
    if (kind != 0x50 && kind != 0x60) return true;
    size_t pos = at + 1, units = 0;
    if (!length(p_[at], pos, units)) return false;
    const size_t width = kind == 0x60 ? 2 : 1;
    if (units > (end_ - pos) / width) return false;
    const size_t stop = pos + units * width;
    return kind == 0x50 ? nextNul_[pos] >= stop : nextNulPair_[pos] >= stop;
  }

  const uint8_t* p_;
  size_t n_, end_ = 0, table_ = 0, count_ = 0, offSize_ = 0, refSize_ = 0;
  std::vector<size_t> nextNul_, nextNulPair_;
  std::vector<uint8_t> badKey_;
  std::vector<uint32_t> hits_;
};

bool isBinaryList(std::string_view bytes) { return bytes.substr(0, 8) == "bplist00"; }

}  // namespace

std::optional<Json> parsePlist(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  if (isBinaryList(bytes) && !BinaryKeyCheck(bytes).keysAreSound()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
  if (!root) return std::nullopt;
  Json out = convert(root, 0);
  plist_free(root);
  return out;
}

std::optional<Json> readPlist(std::string_view path) {
  auto bytes = readAll(path);
  if (!bytes) {
    logError("plist: cannot read " + std::string(path));
    return std::nullopt;
  }
  auto j = parsePlist(*bytes);
  if (!j) logError("plist: " + std::string(path) + " is not a property list");
  return j;
}

}  // namespace platform
