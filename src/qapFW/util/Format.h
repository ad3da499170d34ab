#pragma once
// Text, number and time formatting used by every screen and logic: money
// texts with 万 and 亿, exact decimal ids, local midnight, splitting and
// trimming, template placeholders, loading tips and UTF-8 character helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace qap {

// ---- Money and ids ---------------------------------------------------------
// Short money text: "1亿1万", "1.5万" (withDecimal), "1千" (withDecimal), "999".
// A text that does not read as a number comes back unchanged.
std::string numberChange(const Json& value, bool withDecimal = false);
std::string numberChange(int64_t value, bool withDecimal = false);

// Plain decimal digits of an id, exact for every 64-bit value.
std::string tostring64(int64_t value);
std::string tostring64(uint64_t value);
// A number or digit text; no value (and a console line) for anything else.
std::optional<std::string> tostring64(const Json& value);

// Above 100000: whole 万 ("12万"); otherwise the whole number. No value (and
// an error line "the value is not a number") for a value that is no number.
std::optional<std::string> NumberToWan(const Json& value);
// "1,234,567".
std::string toMonetary(int64_t value);
// "1.234G", "1.23M", "1.2K" or "999".
std::string formatSize(double bytes);
// "%.1f" of bytes / 1000, "K" appended when withUnit.
std::string formatSizeK(double bytes, bool withUnit);
// Rounded half up to `digits` decimals: floor(value * 10^digits + 0.5) / 10^digits.
double round(double value, int digits);

// ---- Time ------------------------------------------------------------------
// Epoch seconds of local midnight starting the day of `t` (default: now).
int64_t get00ofday(std::optional<int64_t> t = std::nullopt);
// "hh?mm?ss..." -> seconds (characters 3 and 6 are skipped whatever they are).
int64_t Time_TranslateStringToInt(std::string_view text);
// seconds -> "hh:mm:ss".
std::string Time_TranslateIntToString(int64_t seconds);

// ---- Texts -----------------------------------------------------------------
// Maximal runs of characters that are none of `separators`; empty runs dropped.
std::vector<std::string> split(std::string_view text, std::string_view separators = "/");
// Without leading and trailing blanks, tabs, line feeds, CR, VT and FF.
std::string trim(std::string_view text);
// For each name in order whose value is present: every "{name}" replaced by
// the value's text, literally. Numbers are written as whole numbers.
std::string supplant(std::string_view tmpl, const std::vector<std::string>& names, const Json& values);
// The text supplant inserts for a value.
std::string supplantValueText(const Json& value);
// Kind 1: a loading tip chosen by the current second; other kinds: "".
std::string getTipString(int kind);
// End position (1-based, 0 when none) of the last occurrence of `pattern`
// and the text after it (the whole text when none).
std::pair<size_t, std::string> string_last_of(std::string_view text, std::string_view pattern);
// The n-th (from 1) UTF-8 character; no value beyond the end.
std::optional<std::string> getCharFromStrByIndex(std::string_view text, size_t n);

// ---- Packed record texts ---------------------------------------------------
// "a,b|c,d" -> list; "0" -> empty list. Without names: the record texts;
// with names: records made by anyKey.
Json anystr(const std::vector<std::string>& names, std::string_view text);
// "1,2,x" -> {names[0]: 1, names[1]: 2} (a value that is no number stays absent).
Json anyKey(const std::vector<std::string>& names, std::string_view record);
// The same with "," between records and "-" between values.
Json anystr1(const std::vector<std::string>& names, std::string_view text);
Json anyKey1(const std::vector<std::string>& names, std::string_view record);
Json anyKeyformkey(const std::vector<std::string>& names, std::string_view record, std::string_view separator);
// "hi#01there#02" -> [{str:"hi",id:1},{str:"there",id:2},{str:"",id:-1}].
Json anystrface(std::string_view text);

// ---- UTF-8 -----------------------------------------------------------------
// Character helpers over UTF-8 byte strings. A character is a lead byte and
// the continuation bytes that follow it; a malformed sequence never swallows
// the bytes after it, so no helper ever splits a character. Reachable as
// `qap::UTF8.sub(...)`.
struct Utf8Helpers {
  // Byte length of the character starting with `lead`: 0 for none, 4 from
  // 240, 3 from 224, 2 from 192, else 1.
  static int chSize(std::optional<int> lead);
  // `count` characters starting with character `start` (from 1).
  static std::string sub(std::string_view text, size_t start = 1, size_t count = 7);
  static size_t length(std::string_view text);
  // Bytes of the character at byte offset `pos` (at least 1, at most what is left).
  static size_t charBytes(std::string_view text, size_t pos, int maxSize = 4);
};
inline constexpr Utf8Helpers UTF8{};

}  // namespace qap
