/*
 * Loads one JSON file into the global chat tables and answers lookups in them by 1-based number. A
 * received chat text goes through readChatText, which finds the tag, parses the number and checks
 * it against the loaded table, so numbered chat is dropped until loadChatTables has succeeded.
 * Outside text is cut by clipChatText before it is logged.
 */
#include "moduleTable/logics/ChatTables.h"

#include <charconv>

#include "platform/FileUtils.h"
#include "qapFW/logic/MediaTables.h"
#include "qapFW/util/Log.h"

Json phrasetable = Json::array();
Json facetable = Json::array();
Json paytable = Json::array();

namespace {

constexpr const char* kTablesFile = "tables/chat_tables.json";
std::string gFolder;
bool gLoaded = false;

// An empty list passes. Other element types are refused here because entry reads with
// get<std::string>, which throws on them.
bool listOfTexts(const Json& j) {
  if (!j.is_array()) return false;
  for (const auto& e : j)
    if (!e.is_string()) return false;
  return true;
}

std::string entry(const Json& table, int number) {
  // Zero must be refused before the subtraction, which would wrap it to the largest size_t.
  if (number < 1 || size_t(number) > table.size()) return "";
  return table[size_t(number - 1)].get<std::string>();
}

// Length of a well-formed UTF-8 character at pos, 0 when the bytes there are none.
size_t utf8CharAt(std::string_view s, size_t pos) {
  auto b = static_cast<unsigned char>(s[pos]);
  // The top bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A continuation
  // byte such as 0x94 fits no case and gives 0.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || pos + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

bool loadChatTables() {
  // Only a successful load sets the flag, so after a failure the next call reads the file again.
  if (gLoaded) return true;
  std::string path = platform::fullPathForFilename(kTablesFile);
  auto text = path.empty() ? std::nullopt : platform::readAll(path);
  std::optional<Json> j = text ? parseJson(*text) : std::nullopt;
  if (!j || !j->is_object()) {
    echoError("chat tables %s missing or not a JSON object: no table chat", kTablesFile);
    return false;
  }
  const Json& phrases = field(*j, "phrasetable");
  const Json& faces = field(*j, "facetable");
  const Json& pays = field(*j, "paytable");
  const Json& anis = field(*j, "anipaytable");
  // All four tables are checked before the first global is written, so a bad file changes none of
  // them.
  if (!listOfTexts(phrases) || !listOfTexts(faces) || !listOfTexts(pays) || !anis.is_object()) {
    echoError("chat tables %s: a table is missing or not a list of texts", kTablesFile);
    return false;
  }
  phrasetable = phrases;
  facetable = faces;
  paytable = pays;
  gFolder = getString(*j, "folder", "images/BiaoQing/");
  if (!anipaytable.is_object()) anipaytable = Json::object();
  // Merged key by key: animations already present under other names stay, and those of the same
  // name are replaced.
  for (auto it = anis.begin(); it != anis.end(); ++it) anipaytable[it.key()] = it.value();
  gLoaded = true;
  return true;
}

void resetChatTables() {
  phrasetable = facetable = paytable = Json::array();
  gFolder.clear();
  gLoaded = false;
}

std::optional<std::string> chatPhrase(int number) {
  std::string p = entry(phrasetable, number);
  if (p.empty()) return std::nullopt;
  return p;
}

std::string faceImage(int number) {
  std::string f = entry(facetable, number);
  // A missing picture stays "" and does not become the bare folder path.
  return f.empty() ? f : gFolder + f;
}

std::string payImage(int number) {
  std::string f = entry(paytable, number);
  return f.empty() ? f : gFolder + f;
}

int faceCount() { return int(facetable.size()); }
int payCount() { return int(paytable.size()); }

std::string chatText(std::string_view tag, int number) { return std::string(tag) + std::to_string(number); }

std::optional<int> chatKindOf(std::string_view text) {
  if (text.substr(0, kChatTagBytes) == kChatTagFace) return kChatKindFace;
  if (text.substr(0, kChatTagBytes) == kChatTagPhrase) return kChatKindPhrase;
  if (text.substr(0, kChatTagBytes) == kChatTagInput) return kChatKindInput;
  if (text.substr(0, kChatTagBytes) == kChatTagPayAni) return kChatKindPayAni;
  return std::nullopt;
}

std::optional<ChatNotice> readChatText(std::string_view text) {
  auto kind = chatKindOf(text);
  if (!kind) {
    echoInfo("chat text without a known tag dropped: \"%s\"", clipChatText(text));
    return std::nullopt;
  }
  if (*kind == kChatKindInput) return ChatNotice{*kind, 0};
  // The tag matched, so the text has at least 8 bytes and substr cannot throw.
  std::string_view digits = text.substr(kChatTagBytes);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars accepts a minus sign and stops quietly at other characters, hence the sign and end
  // tests: "-3" and "3x" are both dropped. A number too large for int shows in ec.
  if (digits.empty() || digits[0] == '-' || digits[0] == '+' || ec != std::errc() || end != digits.data() + digits.size()) {
    echoError("chat text without a number dropped: \"%s\"", clipChatText(text));
    return std::nullopt;
  }
  int limit = *kind == kChatKindFace ? faceCount() : *kind == kChatKindPhrase ? int(phrasetable.size()) : payCount();
  if (n < 1 || n > limit) {
    echoError("chat number %d outside the table (1..%d) dropped", n, limit);
    return std::nullopt;
  }
  return ChatNotice{*kind, n};
}

std::optional<int> readChatProp(const Json& packet, int parcelIndex) {
  if (getInt(packet, "index_") != parcelIndex) return std::nullopt;
  int n = getInt(packet, "amount_");
  if (n < 1 || n > payCount()) {
    echoError("paid expression %d outside the table (1..%d) dropped", n, payCount());
    return std::nullopt;
  }
  return n;
}

std::string clipChatText(std::string_view text, size_t chars) {
  std::string out;
  size_t pos = 0;
  for (size_t count = 0; pos < text.size() && count < chars; ++count) {
    size_t n = utf8CharAt(text, pos);
    if (n == 0) {
      out += '?';
      ++pos;
    } else {
      out.append(text.substr(pos, n));
      pos += n;
    }
  }
  // With chars at 24, a text of 30 characters gives 24 and the ellipsis, and one of exactly 24 is
  // returned whole.
  if (pos < text.size()) out += "…";
  return out;
}
