/*
 * Does 32-bit logic by turning each operand into digits with d2b, packing them back into a word
 * with b2d and applying the machine operator, so operands are first floored and clamped to 0 to
 * 2^32 - 1. Apart from that, wholeOf screens JSON numbers for the base-2 helpers. The 64-bit pair
 * type adds and subtracts word by word, and multiplies and shifts through one uint64_t.
 */
#include "qapFW/util/Bits.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/Log.h"

namespace qap {

BitDigits BitOps::d2b(double number) const {
  BitDigits d{};
  if (!(number > 0)) return d;  // negative or NaN: all 0
  double left = std::floor(number);
  // Clamped before the cast below, since converting a double beyond the range of uint32_t is
  // undefined.
  if (left >= 4294967295.0) {
    d.fill(1);
    return d;
  }
  uint32_t n = uint32_t(left);
  for (int i = 0; i < 32; ++i) d[size_t(i)] = (n & data32[size_t(i)]) ? 1 : 0;
  return d;
}

// Inverse of d2b: 5 has a 1 at indexes 29 and 31, whose weights 4 and 1 add up to 5 again. A digit
// other than 1 adds nothing.
uint32_t BitOps::b2d(const BitDigits& digits) const {
  uint32_t n = 0;
  for (int i = 0; i < 32; ++i) {
    if (digits[size_t(i)] == 1) n += data32[size_t(i)];
  }
  return n;
}

uint32_t BitOps::_xor(double a, double b) const {
  platform::print("============bit:_xor===============");
  return b2d(d2b(a)) ^ b2d(d2b(b));
}

uint32_t BitOps::_and(double a, double b) const {
  platform::print("============bit:_and===============");
  return b2d(d2b(a)) & b2d(d2b(b));
}

uint32_t BitOps::_or(double a, double b) const {
  platform::print("============bit:_or===============");
  return b2d(d2b(a)) | b2d(d2b(b));
}

uint32_t BitOps::_not(double a) const {
  platform::print("============bit:_not===============");
  return ~b2d(d2b(a));
}

uint32_t BitOps::_rshift(double a, int count) const {
  platform::print("============bit:_rshift===============");
  // A count of 0 gives 0 too, not the operand. Shifting a 32-bit word by 32 or more would be
  // undefined.
  if (count < 1 || count > 31) return 0;
  return b2d(d2b(a)) >> count;
}

uint32_t BitOps::_lshift(double a, int count) const {
  platform::print("============bit:_lshift===============");
  if (count < 1 || count > 31) return 0;
  return b2d(d2b(a)) << count;
}

void BitOps::print(const BitDigits& digits) const {
  std::string line;
  for (int v : digits) line += char('0' + (v ? 1 : 0));
  platform::print(line);
}

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Read as unsigned char so that a byte of 128 or more cannot give a negative index.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

namespace {

// Puts the lowest bit in front each round: 6 grows as "0", "10", "110". Zero gives an empty text,
// so both callers handle 0 beforehand.
std::string base2(uint64_t n) {
  std::string s;
  while (n) {
    s.insert(s.begin(), char('0' + (n & 1)));
    n >>= 1;
  }
  return s;
}

// A non-negative whole number, exactly; no value otherwise.
std::optional<uint64_t> wholeOf(const Json& v) {
  // Tested before the signed case, where a value above 2^63 - 1 would not fit int64_t.
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < 0) return std::nullopt;
    return uint64_t(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The bound lies just under 2^64, which keeps the cast in range; 5.0 passes as 5, 5.5 does
    // not.
    if (!std::isfinite(d) || d < 0 || d != std::trunc(d) || d >= 1.8e19) return std::nullopt;
    return uint64_t(d);
  }
  return std::nullopt;
}

}  // namespace

Json unsigned_ten2two(const Json& value) {
  auto n = wholeOf(value);
  if (!n || *n == 0) return value;
  return base2(*n);
}

AndResult unsigned_andop(const Json& a, const Json& b) {
  auto x = wholeOf(a), y = wholeOf(b);
  if (!x || !y) return {};
  uint64_t r = *x & *y;
  if (r == 0) return {};
  return {r, base2(r)};
}

namespace extensions {

std::string BigNumber::toHexString() const {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%08X%08X", unsigned(h), unsigned(l));
  return buf;
}

BigNumber BigNumber::add(const BigNumber& o) const {
  // The sum is taken in 64 bits so that bit 32 holds the carry: 0xFFFFFFFF + 1 leaves low word 0
  // and carry 1. Overflow of the high word wraps.
  uint64_t low = uint64_t(l) + o.l;
  uint32_t carry = uint32_t(low >> 32);
  return {uint32_t(low), uint32_t(h + o.h + carry)};
}

BigNumber BigNumber::sub(const BigNumber& o) const {
  // The borrow is needed when the low word would wrap: {l 0, h 1} minus 1 gives {l 0xFFFFFFFF, h
  // 0}.
  uint32_t borrow = l < o.l ? 1 : 0;
  return {uint32_t(l - o.l), uint32_t(h - o.h - borrow)};
}

BigNumber BigNumber::mul(uint64_t count) const { return fromUInt64(toUInt64() * count); }

BigNumber BigNumber::shl(unsigned count) const {
  if (count > 63) return {};
  return fromUInt64(toUInt64() << count);
}

BigNumber BigNumber::shr(unsigned count) const {
  if (count > 63) return {};
  return fromUInt64(toUInt64() >> count);
}

}  // namespace extensions

}  // namespace qap
