/*
 * Turns amounts, sizes, times and records into display text and back, and cuts UTF-8 text by
 * characters. Numbers held as Json are sorted by kind first, so that whole values stay exact and
 * doubles are cast only when in range. The record readers anystr and anystr1 split a text into
 * records, anyKeyformkey pairs the values with names by position, and numberOf decides what counts
 * as a number. Apart from the clock, the local time zone and LOADING_TIPS, results depend on the
 * arguments alone.
 */
#include "qapFW/util/Format.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace qap {

namespace {

// Money text of a non-negative whole amount.
std::string moneyText(uint64_t m, bool withDecimal) {
  // From here on withDecimal has no effect. 123456789 gives y = 1 and w = 23456789 / 10000 = 2345,
  // so "1亿2345万"; what remains below 10000 is dropped, and 100005000 is just "1亿".
  if (m >= 100000000ULL) {
    uint64_t y = m / 100000000ULL;
    uint64_t w = (m - y * 100000000ULL) / 10000ULL;
    std::string s = std::to_string(y) + "亿";
    if (w > 0) s += std::to_string(w) + "万";
    return s;
  }
  if (m >= 10000) {
    if (withDecimal) {
      // 12345 gives t = 12 and "1.2万"; 10500 gives t = 10 and "1万", without a zero decimal.
      uint64_t t = m / 1000;  // tenths of 万, the rest cut off
      if (t % 10 != 0) return std::to_string(t / 10) + "." + std::to_string(t % 10) + "万";
      return std::to_string(t / 10) + "万";
    }
    return std::to_string(m / 10000) + "万";
  }
  // Cuts rather than rounds: 1999 becomes "1千" with withDecimal and stays "1999" without it.
  if (m >= 1000 && withDecimal) return std::to_string(m / 1000) + "千";
  return std::to_string(m);
}

std::string shortDouble(double d) {
  char buf[64];
  // Up to 15 significant digits, with trailing zeros left out: 2.50 gives "2.5".
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// Byte length announced by a lead byte; `wide` admits the five- and six-byte
// forms of the old definition.
int sizeFromLead(int c, bool wide) {
  // Tests run from the highest lead byte down, so the first match is the right length. A stray
  // continuation byte (128 to 191) falls through to 1.
  if (wide && c >= 252) return 6;
  if (wide && c >= 248) return 5;
  if (c >= 240) return 4;
  if (c >= 224) return 3;
  if (c >= 192) return 2;
  return 1;
}

size_t charBytesAt(std::string_view text, size_t pos, bool wide) {
  // Zero is returned only at or past the end; inside the text the result is at least 1, which is
  // what lets the scanning loops below finish.
  if (pos >= text.size()) return 0;
  size_t n = size_t(sizeFromLead((unsigned char)text[pos], wide));
  // A character is its lead byte and the continuation bytes that follow.
  size_t k = 1;
  while (k < n && pos + k < text.size() && ((unsigned char)text[pos + k] & 0xC0) == 0x80) ++k;
  return k;
}

// Unlike split, this keeps empty pieces so that values stay in their positions: "1,,3" gives "1",
// "" and "3". An empty text gives one empty piece.
std::vector<std::string> cutKeepingEmpty(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    out.emplace_back(text);
    return out;
  }
  size_t start = 0;
  while (true) {
    size_t p = text.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, p - start));
    start = p + sep.size();
  }
  return out;
}

// A value text read as a number: exact integer when it is one.
Json numberOf(std::string_view item) {
  Json t = std::string(item);
  std::string s = trim(item);
  // A text without a point or exponent is tried as an integer first, because a double cannot hold
  // every integer above 2^53 exactly.
  bool integral = !s.empty() && s.find_first_of(".eE") == std::string::npos;
  if (integral) {
    if (auto i = toInt64(t)) return *i;
  }
  if (auto d = toDouble(t)) return *d;
  // Null tells callers that the text is no number.
  return nullptr;
}

}  // namespace

std::string numberChange(int64_t value, bool withDecimal) {
  // The subtraction is done unsigned because negating the smallest int64 would overflow. -12345
  // with decimals gives "-1.2万".
  if (value < 0) return "-" + moneyText(uint64_t(0) - uint64_t(value), withDecimal);
  return moneyText(uint64_t(value), withDecimal);
}

std::string numberChange(const Json& value, bool withDecimal) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // Text that is not a number is returned untouched. Otherwise the call below passes a number,
    // so the recursion goes one level deep.
    if (!toDouble(value)) return s;
    Json n = numberOf(s);
    if (n.is_null()) return s;
    return numberChange(n, withDecimal);
  }
  // Asked before the signed case, so that amounts above the int64 range keep their size.
  if (value.is_number_unsigned()) return moneyText(value.get<uint64_t>(), withDecimal);
  if (value.is_number_integer()) return numberChange(value.get<int64_t>(), withDecimal);
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d)) return shortDouble(d);
    // A whole double takes the integer path; the bound stays just under the int64 limit, so the
    // cast is defined.
    if (d == std::trunc(d) && std::fabs(d) < 9.2e18) return numberChange(int64_t(d), withDecimal);
    std::string sign = d < 0 ? "-" : "";
    double m = std::fabs(d);
    // A unit text takes whole amounts only; below the units the number is
    // written as it is.
    if (m >= 10000 || (m >= 1000 && withDecimal)) {
      // Beyond this bound, a little under 2^64, the cast to uint64_t would no longer be defined.
      if (m >= 1.8e19) return sign + shortDouble(m);
      return sign + moneyText(uint64_t(m), withDecimal);
    }
    return sign + shortDouble(m);
  }
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return "";
}

std::string tostring64(int64_t value) { return std::to_string(value); }
std::string tostring64(uint64_t value) { return std::to_string(value); }

std::optional<std::string> tostring64(const Json& value) {
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (std::isfinite(d) && std::fabs(d) < 1.8e19) {
      // The fraction is cut toward zero: 3.9 gives "3" and -3.9 gives "-3".
      if (d >= 0) return std::to_string(uint64_t(d));
      return std::to_string(int64_t(d));
    }
  }
  if (value.is_string()) {
    // Unsigned is tried first for texts too large for int64; negative texts are left to the signed
    // attempt.
    if (auto u = toUInt64(value)) return std::to_string(*u);
    if (auto i = toInt64(value)) return std::to_string(*i);
  }
  platform::print("has error tostring64, num is not number");
  return std::nullopt;
}

std::optional<std::string> NumberToWan(const Json& value) {
  if (!value.is_number()) {
    echoError("the value is not a number");
    return std::nullopt;
  }
  if (value.is_number_integer() || value.is_number_unsigned()) {
    if (value.is_number_unsigned() || value.get<int64_t>() > 100000) {
      uint64_t u = value.is_number_unsigned() ? value.get<uint64_t>() : uint64_t(value.get<int64_t>());
      // The limit itself is not shortened: 100000 stays as it is, while 123456 gives "12万". An
      // unsigned value that fails this test is small enough for the int64 read below.
      if (u > 100000) return std::to_string(u / 10000) + "万";
    }
    return std::to_string(value.get<int64_t>());
  }
  double d = value.get<double>();
  if (d > 100000) return shortDouble(std::floor(d / 10000)) + "万";
  // Rounds down, not toward zero: 12.7 gives "12" and -12.7 gives "-13".
  return shortDouble(std::floor(d));
}

std::string toMonetary(int64_t value) {
  std::string digits = std::to_string(value);
  std::string sign;
  // The sign is taken off before grouping; left in, "-123456" would come out as "-,123,456".
  // Working on the text also avoids negating the smallest int64.
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 has seven, so before
    // the second and the fifth, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return sign + out;
}

std::string formatSize(double bytes) {
  char buf[64];
  // Units are powers of 1000 and a limit itself stays in the smaller unit: 1000 gives "1000", 1500
  // gives "1.5K" and 1000000 gives "1000.0K".
  if (bytes > 1e9) std::snprintf(buf, sizeof buf, "%.3fG", bytes / 1e9);
  else if (bytes > 1e6) std::snprintf(buf, sizeof buf, "%.2fM", bytes / 1e6);
  else if (bytes > 1000) std::snprintf(buf, sizeof buf, "%.1fK", bytes / 1000);
  else std::snprintf(buf, sizeof buf, "%lld", (long long)bytes);
  return buf;
}

std::string formatSizeK(double bytes, bool withUnit) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", bytes / 1000);
  return std::string(buf) + (withUnit ? "K" : "");
}

double round(double value, int digits) {
  double scale = std::pow(10.0, digits);
  // Halves go up, toward positive infinity: with no digits 2.5 gives 3 and -2.5 gives -2. Negative
  // digits round to tens or hundreds.
  return std::floor(value * scale + 0.5) / scale;
}

int64_t get00ofday(std::optional<int64_t> t) {
  std::time_t when = std::time_t(t ? *t : platform::epochSeconds());
  std::tm tm{};
  localtime_r(&when, &tm);
  tm.tm_hour = 0;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  // Lets mktime work out whether daylight saving applies at midnight, which can differ from the
  // given moment on a change day.
  tm.tm_isdst = -1;
  return int64_t(std::mktime(&tm));
}

int64_t Time_TranslateStringToInt(std::string_view text) {
  auto digitsAt = [&](size_t from, size_t len) -> int64_t {
    // substr throws when it starts beyond the end, so a missing part is answered with 0 here.
    if (from >= text.size()) return 0;
    return asInt64(Json(std::string(text.substr(from, len))), 0);
  };
  // Parts are read at fixed places and the separators are not checked: "01:02:03" gives 3600 + 120
  // + 3 = 3723, and "01:02" gives 3720.
  return digitsAt(0, 2) * 3600 + digitsAt(3, 2) * 60 + digitsAt(6, std::string_view::npos);
}

std::string Time_TranslateIntToString(int64_t seconds) {
  char buf[64];
  // Hours are not wrapped at a day: 90000 seconds gives "25:00:00".
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds % 3600 / 60),
                (long long)(seconds % 60));
  return buf;
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    // Each character of separators cuts by itself and runs of them count as one, so ",a,,b" cut at
    // "," gives "a" and "b". Without separators the whole text is one piece.
    size_t b = separators.empty() ? i : text.find_first_not_of(separators, i);
    if (b == std::string_view::npos) break;
    size_t e = separators.empty() ? std::string_view::npos : text.find_first_of(separators, b);
    if (e == std::string_view::npos) e = text.size();
    out.emplace_back(text.substr(b, e - b));
    i = e;
  }
  return out;
}

std::string trim(std::string_view text) {
  const char* ws = " \t\n\r\v\f";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(ws);
  return std::string(text.substr(b, e - b + 1));
}

std::string supplantValueText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_float()) {
    // Cut toward zero before the range test, so 2.9 is inserted as "2".
    double d = std::trunc(value.get<double>());
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) return std::to_string(int64_t(d));
    return shortDouble(d);
  }
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return value.dump();
}

std::string supplant(std::string_view tmpl, const std::vector<std::string>& names, const Json& values) {
  std::string out(tmpl);
  for (const auto& name : names) {
    const Json& v = field(values, name);
    // A null value leaves its placeholder standing in the text.
    if (v.is_null()) continue;
    std::string ph = "{" + name + "}";
    std::string text = supplantValueText(v);
    std::string next;
    size_t start = 0;
    while (true) {
      size_t p = out.find(ph, start);
      if (p == std::string::npos) break;
      next.append(out, start, p - start);
      next += text;  // inserted literally, never scanned again for this name
      start = p + ph.size();
    }
    next.append(out, start, std::string::npos);
    // The next name works on this result, so a placeholder brought in by an earlier value is
    // replaced if its name comes later in the list.
    out.swap(next);
  }
  return out;
}

std::string getTipString(int kind) {
  if (kind != 1 || LOADING_TIPS.empty()) return "";
  int64_t now = platform::epochSeconds();
  int64_t n = int64_t(LOADING_TIPS.size());
  // The tip changes with the clock second: with 5 tips, second 12 shows index 2. Adding n keeps
  // the index from going negative for a clock before the epoch.
  return LOADING_TIPS[size_t(((now % n) + n) % n)];
}

std::pair<size_t, std::string> string_last_of(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return {0, std::string(text)};
  size_t p = text.rfind(pattern);
  if (p == std::string_view::npos) return {0, std::string(text)};
  // The position returned is one past the match: "/" in "a/b/c" is last found at 3, giving 4 and
  // "c". Zero therefore always means no match.
  size_t end = p + pattern.size();
  return {end, std::string(text.substr(end))};
}

std::optional<std::string> getCharFromStrByIndex(std::string_view text, size_t n) {
  if (n == 0) return std::nullopt;
  size_t pos = 0;
  for (size_t i = 1; pos < text.size(); ++i) {
    // Characters are counted from 1, and five- and six-byte forms are accepted here, unlike in
    // Utf8Helpers::sub and length.
    size_t len = charBytesAt(text, pos, true);
    if (i == n) return std::string(text.substr(pos, len));
    pos += len;
  }
  return std::nullopt;
}

Json anyKeyformkey(const std::vector<std::string>& names, std::string_view record, std::string_view separator) {
  Json rec = Json::object();
  auto values = cutKeepingEmpty(record, separator);
  // Stops at the shorter of the two lists. A value that is no number leaves its name out without
  // shifting the rest: "5,x,7" for a, b, c sets a = 5 and c = 7.
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    Json n = numberOf(values[i]);
    if (!n.is_null()) rec[names[i]] = n;
  }
  return rec;
}

Json anyKey(const std::vector<std::string>& names, std::string_view record) { return anyKeyformkey(names, record, ","); }
Json anyKey1(const std::vector<std::string>& names, std::string_view record) { return anyKeyformkey(names, record, "-"); }

namespace {
Json anystrWith(const std::vector<std::string>& names, std::string_view text, std::string_view recordSep,
                std::string_view valueSep) {
  Json list = Json::array();
  // The text "0" stands for no records. An empty text is different: it still yields one item.
  if (text == "0") return list;
  for (const auto& record : cutKeepingEmpty(text, recordSep)) {
    // Without names the records stay plain texts; with a and b, "1,2|3,4" cut at "|" and "," gives
    // {a: 1, b: 2} and {a: 3, b: 4}.
    if (names.empty()) list.push_back(record);
    else list.push_back(anyKeyformkey(names, record, valueSep));
  }
  return list;
}
}  // namespace

Json anystr(const std::vector<std::string>& names, std::string_view text) { return anystrWith(names, text, "|", ","); }
Json anystr1(const std::vector<std::string>& names, std::string_view text) { return anystrWith(names, text, ",", "-"); }

Json anystrface(std::string_view text) {
  Json list = Json::array();
  size_t start = 0;
  while (true) {
    size_t p = text.find('#', start);
    if (p == std::string_view::npos) break;
    Json rec = {{"str", std::string(text.substr(start, p - start))}};
    // The two characters after "#" are the id: "hi#12yo" gives {"str": "hi", "id": 12}, then "yo"
    // with id -1. If they are no number, the record has no id but they are still skipped.
    Json id = numberOf(text.substr(p + 1, 2));
    if (!id.is_null()) rec["id"] = id;
    list.push_back(rec);
    // Held to the text's size because "#" may stand closer than two characters to the end, where
    // the next substr would throw.
    start = std::min(text.size(), p + 3);
  }
  // The closing record is added even when no text is left, so the list is never empty.
  list.push_back({{"str", std::string(text.substr(start))}, {"id", -1}});
  return list;
}

int Utf8Helpers::chSize(std::optional<int> lead) {
  return lead ? sizeFromLead(*lead, false) : 0;
}

size_t Utf8Helpers::charBytes(std::string_view text, size_t pos, int maxSize) {
  // A maxSize above 4 only switches on the five- and six-byte forms; it does not otherwise cap the
  // length.
  return charBytesAt(text, pos, maxSize > 4);
}

std::string Utf8Helpers::sub(std::string_view text, size_t start, size_t count) {
  size_t pos = 0;
  // Characters count from 1, and a start of 0 acts like 1. A start beyond the last character
  // leaves pos at the end, which gives an empty text.
  for (size_t i = 1; i < start && pos < text.size(); ++i) pos += charBytesAt(text, pos, false);
  size_t end = pos;
  for (size_t i = 0; i < count && end < text.size(); ++i) end += charBytesAt(text, end, false);
  return std::string(text.substr(pos, end - pos));
}

size_t Utf8Helpers::length(std::string_view text) {
  size_t n = 0;
  // A stray continuation byte counts as a character of its own.
  for (size_t pos = 0; pos < text.size(); pos += charBytesAt(text, pos, false)) ++n;
  return n;
}

}  // namespace qap
