/*
 * Finds image names in text and reads image sizes, with functions that share no state and open no
 * files. stringLiterals cuts C++ source into literals with their lines, and classify, helped by
 * hasImageEnding, sorts one such text into a kind. expandPattern comes from the other side and
 * turns a compact pattern into full names to compare with. svgSize and pngSize work on a file's
 * contents and give an empty result when no size can be read.
 */
#include "art/ImageNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace art {

std::vector<Literal> stringLiterals(std::string_view s) {
  std::vector<Literal> out;
  int line = 1;
  size_t i = 0;
  auto advanceTo = [&](size_t end) {
    // Moves i and line together; a branch that set i directly would make later line numbers wrong.
    for (; i < end && i < s.size(); ++i) line += s[i] == '\n';
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      size_t end = s.find('\n', i);
      advanceTo(end == std::string_view::npos ? s.size() : end);
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      advanceTo(end == std::string_view::npos ? s.size() : end + 2);
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_') || s[i - 1] == '8' ||
                s[i - 1] == 'u' || s[i - 1] == 'U' || s[i - 1] == 'L')) {
      size_t open = s.find('(', i + 2);
      if (open == std::string_view::npos) break;
      // For R"x(...)x" the closing text is )x", so a quote or a plain )" in the body does not end
      // the literal.
      std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
      size_t end = s.find(close, open + 1);
      if (end == std::string_view::npos) end = s.size();
      out.push_back({std::string(s.substr(open + 1, end - open - 1)), line});
      advanceTo(std::min(s.size(), end + close.size()));
    } else if (c == '"') {
      int at = line;
      size_t j = i + 1;
      while (j < s.size() && s[j] != '"' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      // A backslash steps over two characters, so j can pass the end of s and is clamped here. An
      // unescaped newline also stops the scan, which limits the damage of an unclosed quote.
      out.push_back({std::string(s.substr(i + 1, std::min(j, s.size()) - i - 1)), at});
      advanceTo(j + 1);
    } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])))) {
      // A character literal; after a digit the quote is a digit separator.
      size_t j = i + 1;
      while (j < s.size() && s[j] != '\'' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      advanceTo(j + 1);
    } else {
      advanceTo(i + 1);
    }
  }
  return out;
}

bool hasImageEnding(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (std::string_view e : {".png", ".jpg", ".jpeg", ".svg"}) {
    // The strict comparison asks for something before the ending: "a.png" passes, ".png" alone
    // does not.
    if (lower.size() > e.size() && lower.ends_with(e)) return true;
  }
  return false;
}

NameKind classify(std::string_view s) {
  if (s.empty() || s.starts_with("http://") || s.starts_with("https://")) return NameKind::None;
  for (char ch : s) {
    // A space or other punctuation rules a text out, so a sentence that mentions images/x.png is
    // not taken for a name.
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '/' || ch == '-'))
      return NameKind::None;
  }
  if (s.starts_with("images/")) return hasImageEnding(s) ? NameKind::Image : NameKind::BuiltPrefix;
  if (hasImageEnding(s) && s.front() != '.') return NameKind::Piece;
  return NameKind::None;
}

std::vector<std::string> expandPattern(const std::string& pattern) {
  size_t open = pattern.find('{');
  size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
  if (close == std::string::npos) return {pattern};
  std::string head = pattern.substr(0, open), group = pattern.substr(open + 1, close - open - 1);
  std::vector<std::string> choices;
  size_t dots = group.find("..");
  // Digits on both sides of ".." make a range. Its numbers are printed without leading zeros, so
  // {01..03} gives 1, 2, 3; padded names need the comma form {01,02,03}.
  if (dots != std::string::npos && dots > 0 &&
      std::all_of(group.begin(), group.begin() + long(dots), ::isdigit) &&
      std::all_of(group.begin() + long(dots) + 2, group.end(), ::isdigit) && dots + 2 < group.size()) {
    int from = std::stoi(group.substr(0, dots)), to = std::stoi(group.substr(dots + 2));
    for (int n = from; n <= to; ++n) choices.push_back(std::to_string(n));
  } else {
    size_t start = 0;
    for (;;) {
      size_t comma = group.find(',', start);
      choices.push_back(group.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  std::vector<std::string> out;
  for (const auto& choice : choices) {
    // The recursion expands the groups to the right, so the last group changes fastest:
    // a{x,y}{1..2} gives ax1, ax2, ay1, ay2.
    for (const auto& rest : expandPattern(pattern.substr(close + 1))) out.push_back(head + choice + rest);
  }
  return out;
}

std::optional<std::pair<int, int>> svgSize(std::string_view text) {
  size_t open = text.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(open, text.find('>', open) - open);
  auto number = [&](std::string_view attr) -> std::optional<int> {
    size_t at = 0;
    while ((at = tag.find(attr, at)) != std::string_view::npos) {
      // Whitespace must precede the name, or the width in stroke-width="2" would be taken for the
      // image's width.
      bool separate = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
      at += attr.size();
      if (!separate) continue;
      size_t end = tag.find('"', at);
      std::string_view v = tag.substr(at, end - at);
      // Values such as "100%", "24px" or "12.5" are not whole pixel counts and give no size.
      if (v.empty() || !std::all_of(v.begin(), v.end(), ::isdigit)) return std::nullopt;
      return std::stoi(std::string(v));
    }
    return std::nullopt;
  };
  auto w = number("width=\""), h = number("height=\"");
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

std::optional<std::pair<int, int>> pngSize(std::string_view b) {
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height of 4 each.
  if (b.size() < 24 || !std::equal(kSig, kSig + 8, reinterpret_cast<const unsigned char*>(b.data())) ||
      b.substr(12, 4) != "IHDR")
    return std::nullopt;
  auto be32 = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    // The most significant byte comes first: 00 00 01 2C is 256 + 44 = 300.
    return int((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
  };
  return std::make_pair(be32(16), be32(20));
}

}  // namespace art
