#include "platform/Plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Property-list dates count seconds from 2001-01-01T00:00:00Z.
constexpr int64_t kPlistEpoch = 978307200;

std::string isoDate(int32_t sec) {
  std::time_t t = std::time_t(kPlistEpoch + sec);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

Json convert(plist_t node, int depth) {
  if (!node || depth > 256) return nullptr;
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      Json obj = Json::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return obj;
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        if (!val) {
          std::free(key);
          break;
        }
        if (key) obj[std::string(key)] = convert(val, depth + 1);
        std::free(key);
      }
      std::free(it);
      return obj;
    }
    case PLIST_ARRAY: {
      Json arr = Json::array();
      uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) arr.push_back(convert(plist_array_get_item(node, i), depth + 1));
      return arr;
    }
    case PLIST_STRING: {
      uint64_t len = 0;
      const char* s = plist_get_string_ptr(node, &len);
      return s ? std::string(s, size_t(len)) : std::string();
    }
    case PLIST_KEY: {
      char* s = nullptr;
      plist_get_key_val(node, &s);
      std::string out = s ? s : "";
      std::free(s);
      return out;
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // Stored as two's complement: negative integers come back above INT64_MAX.
      return static_cast<int64_t>(v);
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return v;
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return v != 0;
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return isoDate(sec);  // whole seconds: the fraction is dropped
    }
    case PLIST_DATA: {
      char* d = nullptr;
      uint64_t len = 0;
      plist_get_data_val(node, &d, &len);
      std::string out = d ? base64Encode(std::string_view(d, size_t(len))) : std::string();
      std::free(d);
      return out;
    }
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return v;
    }
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<Json> parsePlist(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
  if (!root) return std::nullopt;
  Json out = convert(root, 0);
  plist_free(root);
  return out;
}

std::optional<Json> readPlist(std::string_view path) {
  auto bytes = readAll(path);
  if (!bytes) {
    logError("plist: cannot read " + std::string(path));
    return std::nullopt;
  }
  auto j = parsePlist(*bytes);
  if (!j) logError("plist: " + std::string(path) + " is not a property list");
  return j;
}

}  // namespace platform
