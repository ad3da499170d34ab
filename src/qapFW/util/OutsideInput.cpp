/*
 * Screens values that come from servers or the keyboard before the client uses them. coinAmount
 * and keepAtMost work on JSON values and log what they refuse or cut, cleanTypedText drops the bad
 * parts of a text and keeps the rest, and the two name checks only answer yes or no.
 * cleanTypedText steps through its input by the lengths that utf8Length reports.
 */
#include "qapFW/util/OutsideInput.h"

#include <cctype>

#include "platform/FileUtils.h"
#include "qapFW/util/Log.h"

namespace qap {

std::optional<int64_t> coinAmount(const Json& value, std::string_view what) {
  auto v = toInt64(value);
  if (v && *v >= 0 && *v <= kMaxCoinAmount) return v;
  echoError("%s: coin amount %s out of range; not used", std::string(what), asString(value, "(none)"));
  return std::nullopt;
}

bool keepAtMost(Json& list, std::string_view what, size_t max) {
  if (!list.is_array() || list.size() <= max) return false;
  echoError("%s: %d entries, only the first %d kept", std::string(what), int64_t(list.size()), int64_t(max));
  list.erase(list.begin() + std::ptrdiff_t(max), list.end());
  return true;
}

namespace {

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return (unsigned char)s[k]; };
  const unsigned char c = b(i);
  // The lead byte alone gives the length: 0xE4 shifted right by 4 is 0xE, so three bytes. A
  // continuation byte such as 0x80 fits no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Tested before the continuation bytes are read, so b() stays inside the text.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (n == 2 && c < 0xC2) return 0;                          // overlong
  if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;      // overlong
  if (n == 3 && c == 0xED && b(i + 1) >= 0xA0) return 0;     // surrogate
  if (n == 4 && c == 0xF0 && b(i + 1) < 0x90) return 0;      // overlong
  if (n == 4 && (c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;  // past U+10FFFF
  return n;
}

}  // namespace

std::string cleanTypedText(std::string_view text, bool keepNewlines) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8Length(text, i);
    if (n == 0) {
      // Only one byte is skipped, so good text after a broken sequence survives: E4 41 loses the
      // E4 and keeps the A.
      ++i;
      continue;
    }
    const unsigned char c = (unsigned char)text[i];
    // The C1 characters U+0080 to U+009F are coded C2 80 to C2 9F; C2 A0, the no-break space, is
    // kept.
    const bool control = n == 1 ? (c < 0x20 || c == 0x7F) : (n == 2 && c == 0xC2 && (unsigned char)text[i + 1] < 0xA0);
    if (!control || (keepNewlines && c == '\n')) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

bool isCheckedWebAddress(std::string_view url) {
  auto scheme = [&](std::string_view s) {
    if (url.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  std::string_view rest;
  if (scheme("http://")) rest = url.substr(7);
  else if (scheme("https://")) rest = url.substr(8);
  else return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') return false;
  return true;
}

bool isPackagePicture(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  const std::string full = platform::fullPathForFilename(name);
  return !full.empty() && platform::fileExists(full);
}

}  // namespace qap
