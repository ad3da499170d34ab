#pragma once
// 32-bit operations over digit arrays (used by the frame codec), hex and
// base-2 texts, and unsigned 64-bit integers as pairs of 32-bit words.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace qap {

// 32 digits of 1 or 0; index 0 is the most significant (weight 2^31).
using BitDigits = std::array<int, 32>;

struct BitOps {
  // The weights 2^(31 - i) for index i.
  std::array<uint32_t, 32> data32{};
  constexpr BitOps() {
    for (int i = 0; i < 32; ++i) data32[size_t(i)] = uint32_t(1) << (31 - i);
  }

  // A fraction is dropped; a negative number gives all 0, 2^32 - 1 or more all 1.
  BitDigits d2b(double number) const;
  uint32_t b2d(const BitDigits& digits) const;
  // Each writes a console line naming itself first.
  uint32_t _xor(double a, double b) const;
  uint32_t _and(double a, double b) const;
  uint32_t _or(double a, double b) const;
  uint32_t _not(double a) const;
  // Counts from 1 to 31 shift; any other count gives 0.
  uint32_t _rshift(double a, int count) const;
  uint32_t _lshift(double a, int count) const;
  // One console line of the 32 digits.
  void print(const BitDigits& digits) const;
};
inline constexpr BitOps bit{};

// Each byte as two upper-case hexadecimal digits.
std::string hex(std::string_view bytes);
// A positive whole number as base-2 digits; any other value unchanged.
Json unsigned_ten2two(const Json& value);
// Bitwise and of two non-negative whole numbers and its base-2 text; value 0
// with an empty text when the result is 0 or an argument is negative or not whole.
struct AndResult {
  uint64_t value = 0;
  std::string bits;
};
AndResult unsigned_andop(const Json& a, const Json& b);

namespace extensions {

// Unsigned 64-bit integer as a low and a high 32-bit word.
struct BigNumber {
  uint32_t l = 0;
  uint32_t h = 0;

  BigNumber() = default;
  explicit BigNumber(uint32_t low) : l(low) {}
  BigNumber(uint32_t low, uint32_t high) : l(low), h(high) {}
  static BigNumber fromUInt64(uint64_t v) { return BigNumber(uint32_t(v), uint32_t(v >> 32)); }

  uint64_t toUInt64() const { return (uint64_t(h) << 32) | l; }
  // l + h * 2^32 as a number (exact below 2^53).
  double toNumber() const { return double(l) + double(h) * 4294967296.0; }
  // "0x" + 16 upper-case hexadecimal digits.
  std::string toHexString() const;

  BigNumber copy() const { return *this; }
  BigNumber band(const BigNumber& o) const { return {l & o.l, h & o.h}; }
  BigNumber bor(const BigNumber& o) const { return {l | o.l, h | o.h}; }
  BigNumber bxor(const BigNumber& o) const { return {l ^ o.l, h ^ o.h}; }
  BigNumber bnot() const { return {~l, ~h}; }
  BigNumber neg() const { return bnot().add(BigNumber(1)); }
  BigNumber add(const BigNumber& o) const;
  BigNumber sub(const BigNumber& o) const;
  BigNumber mul(uint64_t count) const;
  // 0 to 63 places; larger counts give 0.
  BigNumber shl(unsigned count) const;
  BigNumber shr(unsigned count) const;

  bool eq(const BigNumber& o) const { return h == o.h && l == o.l; }
  bool ne(const BigNumber& o) const { return !eq(o); }
  bool gt(const BigNumber& o) const { return h != o.h ? h > o.h : l > o.l; }
  bool ge(const BigNumber& o) const { return !lt(o); }
  bool lt(const BigNumber& o) const { return o.gt(*this); }
  bool le(const BigNumber& o) const { return !gt(o); }
  bool operator==(const BigNumber& o) const { return eq(o); }
};

}  // namespace extensions

}  // namespace qap
