/*
 * Answers both reachability queries from two stored optionals, reading true while one is empty, so
 * each can be overridden alone.
 */
#include "platform/Reachability.h"

namespace platform {
namespace {
std::optional<bool> gInternet;
std::optional<bool> gWifi;
}  // namespace

bool isInternetReachable() { return gInternet.value_or(true); }
bool isWifiReachable() { return gWifi.value_or(true); }

void setReachabilityOverride(std::optional<bool> internet, std::optional<bool> wifi) {
  gInternet = internet;
  gWifi = wifi;
}

}  // namespace platform
