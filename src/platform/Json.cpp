/*
 * Converts loosely typed JSON values to numbers, texts and booleans, and keeps deeply nested text
 * away from the parser. The to* functions do the numeric conversion and give no value when it
 * fails; the numeric as* functions then put the default in its place. The get* functions look the
 * key up through field() first, which yields a shared null for a missing key, so an absent field
 * takes the same path as a null one. parseJson() measures the nesting before the library sees the
 * text.
 */
#include "platform/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace {

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view trimmed(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(ws);
  // A text of blanks alone stops here; substr() with npos as its start would throw.
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// The number text without blanks around it and without a leading '+'
// (from_chars takes none); no value when nothing number-like remains.
std::optional<std::string_view> numberText(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') {
    s.remove_prefix(1);
    // After the plus is dropped, from_chars would read "+-5" as -5, so a second sign is refused
    // here.
    if (s.empty() || s.front() == '-') return std::nullopt;
  }
  return s;
}

template <typename T>
std::optional<T> parseInteger(std::string_view text) {
  auto t = numberText(text);
  if (!t) return std::nullopt;
  std::string_view s = *t;
  T out{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed: "12abc" stops at 'a' and gives no value. A number too large
  // for T fails through ec, and so does "-1" for an unsigned T.
  if (ec == std::errc() && p == s.data() + s.size()) return out;
  return std::nullopt;
}

std::optional<double> parseFloat(std::string_view text) {
  auto t = numberText(text);
  if (!t) return std::nullopt;
  std::string_view s = *t;
  double out{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars accepts "inf" and "nan" as doubles; isfinite() turns them away.
  if (ec == std::errc() && p == s.data() + s.size() && std::isfinite(out)) return out;
  return std::nullopt;
}

// A float as a whole number, when it lies within the int64 range.
std::optional<int64_t> truncToInt64(double d) {
  // The bounds are 2^63 and -2^63. The upper one is excluded because the largest int64 is 2^63 -
  // 1, the lower one is itself a valid int64. Casting a double outside this range is undefined.
  if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return std::nullopt;
  return int64_t(std::trunc(d));
}

// One lasting null, so that field() can return a reference even when there is nothing to refer to.
const Json& nullJson() {
  static const Json n;
  return n;
}

}  // namespace

std::optional<int64_t> toInt64(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer: return v.get<int64_t>();
    case Json::value_t::number_unsigned: {
      uint64_t u = v.get<uint64_t>();
      if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return int64_t(u);
    }
    case Json::value_t::number_float: return truncToInt64(v.get<double>());
    case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // The integer parse comes first to stay exact: "9007199254740993" would lose its last digit
      // as a double. "12.7" falls through to the float and gives 12; "9223372036854775808"
      // overflows here, becomes 2^63 as a float and is then refused.
      if (auto i = parseInteger<int64_t>(s)) return i;
      if (auto d = parseFloat(s)) return truncToInt64(*d);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

std::optional<uint64_t> toUInt64(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_unsigned: return v.get<uint64_t>();
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      if (auto u = parseInteger<uint64_t>(s)) return u;
      break;
    }
    default: break;
  }
  // Signed integers, floats, booleans and texts that are no plain unsigned number come through
  // here. The text "12.7" gives 12, while "-3" is read as -3 and refused by the sign test.
  auto i = toInt64(v);
  if (i && *i >= 0) return uint64_t(*i);
  return std::nullopt;
}

std::optional<double> toDouble(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return v.get<double>();
    case Json::value_t::boolean: return v.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::string: return parseFloat(v.get_ref<const std::string&>());
    default: return std::nullopt;
  }
}

int64_t asInt64(const Json& v, int64_t def) { return toInt64(v).value_or(def); }
uint64_t asUInt64(const Json& v, uint64_t def) { return toUInt64(v).value_or(def); }
int asInt(const Json& v, int def) {
  auto i = toInt64(v);
  // A value outside int gives the default instead of wrapping: 3000000000 yields def where int has
  // 32 bits.
  if (!i || *i > std::numeric_limits<int>::max() || *i < std::numeric_limits<int>::min()) return def;
  return int(*i);
}
double asDouble(const Json& v, double def) { return toDouble(v).value_or(def); }

std::string asString(const Json& v, std::string_view def) {
  switch (v.type()) {
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::number_integer: return std::to_string(v.get<int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
    case Json::value_t::number_float: {
      double d = v.get<double>();
      // Makes 5.0 print as "5", where dump() would write "5.0". The limit lies below 2^53, so the
      // cast to int64 is exact; larger or fractional values keep the form dump() gives them.
      if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return std::to_string(int64_t(d));
      return v.dump();
    }
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::null:
    case Json::value_t::discarded: return std::string(def);
    // Records, lists and binary values as their JSON text; a text inside
    // that is not UTF-8 is shown with replacement characters, never thrown on.
    default: return v.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

bool asBool(const Json& v, bool def) {
  switch (v.type()) {
    case Json::value_t::boolean: return v.get<bool>();
    case Json::value_t::null:
    case Json::value_t::discarded: return def;
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      if (s.empty() || s == "false") return false;
      // Numeric texts count by value, so "0.0" and " 0 " are false too. A text that is no number,
      // such as "no", is true.
      if (auto d = parseFloat(s)) return *d != 0.0;
      return true;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return v.get<double>() != 0.0;
    // Objects and lists are true even when empty.
    default: return true;
  }
}

// The reference points into obj or to the shared null, so it must not outlive obj.
const Json& field(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullJson();
  auto it = obj.find(key);
  return it == obj.end() ? nullJson() : *it;
}

// A key that is present with a null value counts as absent.
bool has(const Json& obj, std::string_view key) { return !field(obj, key).is_null(); }

int64_t getInt64(const Json& obj, std::string_view key, int64_t def) { return asInt64(field(obj, key), def); }
uint64_t getUInt64(const Json& obj, std::string_view key, uint64_t def) { return asUInt64(field(obj, key), def); }
int getInt(const Json& obj, std::string_view key, int def) { return asInt(field(obj, key), def); }
double getDouble(const Json& obj, std::string_view key, double def) { return asDouble(field(obj, key), def); }
std::string getString(const Json& obj, std::string_view key, std::string_view def) {
  return asString(field(obj, key), def);
}
bool getBool(const Json& obj, std::string_view key, bool def) { return asBool(field(obj, key), def); }

int jsonNestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and brackets after it are
      // not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Deepest is limit + 1 at this point, which is enough for the caller's "greater than" test.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Unmatched closing brackets are ignored; a negative depth would hide the nesting of what
      // follows.
      --depth;
    }
  }
  return deepest;
}

std::optional<Json> parseJson(std::string_view text) {
  if (jsonNestingDepth(text) > kMaxJsonDepth) {
    platform::logError("json: a document nested deeper than " + std::to_string(kMaxJsonDepth) +
                       " levels is refused (" + std::to_string(text.size()) + " bytes)");
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value. That case is not
  // logged here, unlike the depth refusal above.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}
