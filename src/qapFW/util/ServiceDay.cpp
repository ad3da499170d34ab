/*
 * Turns a Unix time into a calendar date in the service's time zone, independent of the machine's
 * own zone. serviceDate reads the offset from the settings on each call and passes it to dateAt,
 * which does the arithmetic; shortDateText formats the result. A bad offset or time is logged and
 * replaced by a default, so these two return a date in either case.
 */
#include "qapFW/util/ServiceDay.h"

#include <cstdio>

#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace serviceday {

std::optional<Date> dateAt(int64_t epochSeconds, int utcOffsetMinutes) {
  if (epochSeconds < kEarliestTime || epochSeconds > kLatestTime) return std::nullopt;
  // The range check above is on the UTC time, so the local date may fall just outside it: time 0
  // at -60 minutes gives 1969-12-31.
  const int64_t local = epochSeconds + int64_t(utcOffsetMinutes) * 60;
  // Days since 1970-01-01 to a Gregorian date (era-based, valid for every
  // day of the range; a day before 1970 at a negative offset included).
  int64_t z = (local >= 0 ? local / 86400 : (local - 86399) / 86400) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Years are counted from 1 March, which puts the leap day last. For 1970-01-01 doy is 306 and mp
  // is 10, giving day 1, month 1 and a year one above the March-based 1969.
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return Date{year, month, day};
}

int offsetOf(const Json& section) {
  const Json& v = field(section, "utcOffsetMinutes");
  if (v.is_number_integer()) {
    const int64_t m = v.get<int64_t>();
    if (m >= -14 * 60 && m <= 14 * 60) return int(m);
  }
  echoError("service time zone: no valid utcOffsetMinutes in the settings (%s); UTC+8 is used",
            v.is_null() ? std::string("none") : v.dump());
  return kDefaultUtcOffsetMinutes;
}

int utcOffsetMinutes() {
  const Json& section = settingsSection("serviceTimeZone");
  // An absent section means the default without a log line; a section present without a usable
  // offset is logged by offsetOf.
  if (section.is_null()) return kDefaultUtcOffsetMinutes;
  return offsetOf(section);
}

Date serviceDate(int64_t epochSeconds) {
  if (auto d = dateAt(epochSeconds, utcOffsetMinutes())) return *d;
  echoError("service day: the time %lld is out of range", static_cast<long long>(epochSeconds));
  return Date{};
}

std::string shortDateText(int64_t epochSeconds) {
  const Date d = serviceDate(epochSeconds);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, ((d.year % 100) + 100) % 100);
  return buf;
}

}  // namespace serviceday
