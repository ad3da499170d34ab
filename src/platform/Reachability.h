#pragma once
// Network reachability. On the desktop both the internet and the local Wi-Fi
// are reported available; tests may override the answers.
#include <optional>

namespace platform {

bool isInternetReachable();
bool isWifiReachable();
// Fixes the answers (tests); std::nullopt restores the desktop default.
void setReachabilityOverride(std::optional<bool> internet, std::optional<bool> wifi);

}  // namespace platform
