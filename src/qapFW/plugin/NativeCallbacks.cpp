#include "qapFW/plugin/NativeCallbacks.h"

#include "platform/Scheduler.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"

namespace {

// Decodes the host's text; the record may hold a ticket, so it is never logged.
std::optional<Json> decode(const char* name, std::string_view json) {
  auto record = parseJson(json);
  if (!record || !record->is_object()) {
    echoError("%s: the host's result is not a JSON record (%d bytes), dropped", name, int64_t(json.size()));
    return std::nullopt;
  }
  return record;
}

// The handler runs on a later tick, after the host's call has returned; the
// host object installed at that time receives it.
void handOn(double delay, Json record, void (qap::SessionHost::*handler)(const Json&)) {
  platform::scheduler().scheduleOnce(delay, [record = std::move(record), handler] {
    (qap::session().*handler)(record);
  });
}

}  // namespace

int onSessionResult(std::string_view json) {
  echoInfo("onSessionResult called by the host");
  if (auto record = decode("onSessionResult", json)) handOn(kSessionResultDelay, std::move(*record), &qap::SessionHost::onSessionResult);
  return 1;
}

int onPayResult(std::string_view json) {
  echoInfo("onPayResult called by the host");
  if (auto record = decode("onPayResult", json)) handOn(kPayResultDelay, std::move(*record), &qap::SessionHost::onPayResult);
  return 1;
}

int onHeadImageResult(std::string_view json) {
  echoInfo("onHeadImageResult called by the host");
  if (auto record = decode("onHeadImageResult", json)) qap::session().onHeadImageResult(*record);
  return 1;
}
