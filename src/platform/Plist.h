#pragma once
// Property-list files (XML or binary) read into Json with libplist.
#include <optional>
#include <string_view>

#include "platform/Json.h"

namespace platform {

// dict -> object, array -> array, string -> text, integer -> exact signed
// 64-bit integer, real -> number, boolean -> bool, date -> ISO 8601 text in
// UTC ("2014-09-04T08:00:00Z"), data -> Base64 text, uid -> integer. No value
// (and a log line) when the file is missing or not a property list; a
// malformed list never stops the client (libplist 2.2 asserts on some, so
// binary lists are checked first).
//
// libplist 2.2 keeps an integer as 64 bits without its sign, so a value above
// INT64_MAX cannot be told from a negative one: it reads as the negative
// value, which keeps -1 and other negative settings right.
std::optional<Json> readPlist(std::string_view path);
std::optional<Json> parsePlist(std::string_view bytes);

}  // namespace platform
