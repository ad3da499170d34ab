#pragma once
// The service's calendar day. Day-based rules (the sign-in calendar, its
// date key, what counts as today) follow the service's time zone, a fixed
// offset from UTC set in config.json ("serviceTimeZone"), so that the client
// and the servers agree on the date whatever zone each machine runs in.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Json.h"

namespace serviceday {

inline constexpr int kDefaultUtcOffsetMinutes = 480;  // UTC+8, China Standard Time
// The times a date is given for: 1970-01-01 to 9999-12-31 (UTC).
inline constexpr int64_t kEarliestTime = 0;
inline constexpr int64_t kLatestTime = 253402300799;

struct Date {
  int year = 1970, month = 1, day = 1;
  bool operator==(const Date&) const = default;
};

// The date of a Unix time at a UTC offset; none for a time outside the range above.
std::optional<Date> dateAt(int64_t epochSeconds, int utcOffsetMinutes);
// The offset a settings section gives ({"utcOffsetMinutes": n}, n within
// ±14 h); the default, with a log line, for a missing or bad value.
int offsetOf(const Json& section);
// The offset of the client's loaded settings.
int utcOffsetMinutes();
// The service date of a Unix time; a time out of range is logged and gives 1970-01-01.
Date serviceDate(int64_t epochSeconds);
// "%m/%d/%y" of the service date, whatever the locale (what "%x" gives in
// the C locale): the form of the day keys the lobby stores.
std::string shortDateText(int64_t epochSeconds);

}  // namespace serviceday
