#pragma once
// Checks of what comes from outside the client (servers, pushed records,
// typed text) before the client keeps, shows or sends it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace qap {

// The largest coin amount the client takes from a server.
constexpr int64_t kMaxCoinAmount = 1'000'000'000'000'000;
// The most entries a list from a service keeps.
constexpr size_t kMaxServiceListEntries = 1000;

// A coin amount within 0 .. kMaxCoinAmount; no value (logged with `what`)
// for anything else.
std::optional<int64_t> coinAmount(const Json& value, std::string_view what);

// Cuts a list (a JSON array) to its first `max` entries, with a log line
// naming `what`; true when it was cut.
bool keepAtMost(Json& list, std::string_view what, size_t max = kMaxServiceListEntries);

// Typed text as it may be sent: invalid UTF-8 sequences and control
// characters (NUL, C0 and DEL, C1; a line break is kept when `keepNewlines`)
// are dropped.
std::string cleanTypedText(std::string_view text, bool keepNewlines = true);

// A web address from a service that may be opened, fetched or shown in the
// web view: http:// or https://, a host, and no blank, control character,
// quote, angle bracket or backslash anywhere (such text could break the
// request or the page it is put into).
bool isCheckedWebAddress(std::string_view url);

// A picture named by a server that is one of the client's own (installed or
// from a package): a relative name on the search paths, with no "..", no
// absolute path and no web address.
bool isPackagePicture(std::string_view name);

}  // namespace qap
