// Fuzz target: the property-list reader (XML and binary lists, as they come
// from the resources and from update packages). Every list that reads is
// written back as JSON, the way its values are then used.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Log.h"
#include "platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::setLogHandlers([](std::string_view) {}, [](std::string_view) {});
    return true;
  }();
  (void)quiet;
  auto json = platform::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
  if (json) (void)json->dump(-1, ' ', false, Json::error_handler_t::replace);
  return 0;
}
