/*
 * Joins the lines stored under a key into one text, from a JSON table read on first use and then
 * kept.
 */
#include "moduleLobby/popups/HelpContent.h"

#include "platform/FileUtils.h"
#include "qapFW/util/Log.h"

namespace {
constexpr const char* kFile = "tables/help_content.json";

const Json& texts() {
  static Json loaded;
  static bool tried = false;
  if (!tried) {
    // Set before reading, so a failed read is neither repeated nor logged again.
    tried = true;
    const std::string path = platform::fullPathForFilename(kFile);
    auto text = path.empty() ? std::nullopt : platform::readAll(path);
    auto j = text ? parseJson(*text) : std::nullopt;
    if (j && j->is_object()) loaded = *j;
    else echoError("helpContent: %s cannot be read; the help texts are empty", kFile);
  }
  return loaded;
}
}  // namespace

std::string helpContent(const std::string& key) {
  const Json& lines = field(texts(), key);
  std::string out;
  // The list ["a", "b"] gives "a\nb\n"; entries that are not strings are skipped.
  if (!lines.is_array()) return out;
  for (const Json& l : lines)
    if (l.is_string()) out += l.get<std::string>() + "\n";
  return out;
}
