#include "qapFW/util/LocalData.h"

#include "platform/Crypto.h"
#include "platform/UserDefaults.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

// The salt's digest, computed once per salt value.
const std::string& saltDigest() {
  static std::string salt, digest;
  if (digest.empty() || salt != PUBLIC_KEY) {
    salt = PUBLIC_KEY;
    digest = platform::md5Hex(salt);
  }
  return digest;
}

// The stored text of a name, decoded and read by `read`: Json(-1) when nothing
// is stored, no value when the stored text is not Base64.
template <typename Read>
std::optional<Json> readStored(std::string_view name, Read read) {
  std::string stored = platform::userDefaults().getString(localDataKey(name), "");
  if (stored.empty()) return Json(-1);
  auto decoded = platform::base64Decode(stored);
  if (!decoded) return std::nullopt;
  return read(*decoded);
}

}  // namespace

std::string localDataKey(std::string_view name) {
  std::string text(name);
  text += saltDigest();
  return platform::md5Hex(text).substr(0, 10);
}

bool setLocalData(std::string_view name, const Json& value) {
  std::string text;
  try {
    text = value.dump();
  } catch (const std::exception&) {
    // Names and values stay out of the log.
    echoError("setLocalData: value cannot be written as JSON, not stored");
    return false;
  }
  setSingleLocalData(name, text);
  return true;
}

std::optional<Json> getLocalData(std::string_view name) {
  return readStored(name, [](const std::string& text) { return parseJson(text); });
}

void setSingleLocalData(std::string_view name, std::string_view text) {
  platform::userDefaults().setString(localDataKey(name), platform::base64Encode(text));
}

void setSingleLocalData(std::string_view name, int64_t number) { setSingleLocalData(name, std::to_string(number)); }

std::optional<Json> getSingleLocalData(std::string_view name) {
  return readStored(name, [](const std::string& text) { return std::optional<Json>(Json(text)); });
}
