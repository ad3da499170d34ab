#pragma once
// Sets the device's time zone (TZ) for one scope and puts the old one back:
// the device's zone must not move the service's dates.
#include <cstdlib>
#include <ctime>
#include <string>

namespace rewardtest {

struct DeviceZone {
  explicit DeviceZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      had = true;
      saved = old;
    }
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~DeviceZone() {
    if (had) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  DeviceZone(const DeviceZone&) = delete;
  DeviceZone& operator=(const DeviceZone&) = delete;
  std::string saved;
  bool had = false;
};

}  // namespace rewardtest
