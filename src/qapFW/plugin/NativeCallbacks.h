#pragma once
// The three callbacks through which the native host answers. Each logs that
// it fired (never the record: it may carry a ticket), decodes the JSON text
// and returns 1 to the host. The login result reaches the application controller (qap::session()) after a
// one-shot timer of 0.001 s, the pay result after 0.5 s, the head-image
// result at once. Text that is not a JSON object is logged and dropped.
#include <string_view>

inline constexpr double kSessionResultDelay = 0.001;
inline constexpr double kPayResultDelay = 0.5;

int onSessionResult(std::string_view json);
int onPayResult(std::string_view json);
int onHeadImageResult(std::string_view json);
