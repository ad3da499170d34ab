// Fuzz target: JSON records as the client reads them from web-service
// replies and from its user defaults. The input is decoded as a reply (its
// masked log form, then every field through the record accessors) and, the
// same bytes, loaded as the user-defaults file, whose texts are also read
// the way stored local data is (Base64 of JSON).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/util/HttpRequest.h"

namespace {

std::string gDir, gFile;

// Every accessor a handler may use on a field.
void readField(const Json& obj, const std::string& key, const Json& v) {
  (void)toInt64(v);
  (void)toUInt64(v);
  (void)toDouble(v);
  (void)asInt(v);
  (void)asString(v);
  (void)asBool(v);
  (void)getInt64(obj, key);
  (void)getDouble(obj, key);
  (void)getString(obj, key);
  (void)getBool(obj, key);
}

// Walks the record, at most `budget` values deep and wide.
void walk(const Json& v, int depth, size_t& budget) {
  if (depth > 64 || budget == 0) return;
  --budget;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end() && budget > 0; ++it) {
      readField(v, it.key(), *it);
      walk(*it, depth + 1, budget);
    }
  } else if (v.is_array()) {
    for (const Json& e : v) {
      readField(Json(), "", e);
      walk(e, depth + 1, budget);
      if (budget == 0) break;
    }
  }
}

void readStoredData(const Json& record) {
  if (!record.is_object()) return;
  auto& store = platform::userDefaults();
  size_t budget = 256;
  for (auto it = record.begin(); it != record.end() && budget > 0; ++it, --budget) {
    (void)store.getInteger(it.key());
    (void)store.getFloat(it.key());
    (void)store.getBool(it.key());
    const std::string text = store.getString(it.key());
    if (auto decoded = platform::base64Decode(text)) {
      if (auto value = parseJson(*decoded)) {
        size_t inner = 1024;
        walk(*value, 0, inner);
      }
    }
  }
}

bool setUp() {
  platform::setLogHandlers([](std::string_view) {}, [](std::string_view) {});
  platform::setPrinter([](std::string_view) {});
  gDir = fuzzsupport::scratchFolder("json");
  gFile = gDir + "/UserDefault.json";
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A web-service reply.
  if (auto reply = parseJson(text)) {
    (void)maskSecrets(*reply, false).dump(-1, ' ', false, Json::error_handler_t::replace);
    (void)dumpForLog(*reply);
    size_t budget = 4096;
    walk(*reply, 0, budget);
  }

  // The same bytes as the stored user defaults, with and without a backup.
  for (const char* name : {".bak", ".tmp", ".corrupt", ""}) platform::removeFile(gFile + name);
  fuzzsupport::writeFile(gFile, text);
  if (size > 0 && data[0] == '{') fuzzsupport::writeFile(gFile + ".bak", "{\"k\":1}");
  platform::userDefaults().loadFrom(gFile);
  if (auto record = parseJson(text)) readStoredData(*record);
  platform::userDefaults().reset();
  return 0;
}
