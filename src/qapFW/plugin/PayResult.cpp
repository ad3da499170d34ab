// Payment results: what every pay result does in the framework before the
// follow-up registered by the lobby decides what the player sees.
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Log.h"

void MBPluginManager::onPayResult(const Json& result) {
  auto readCode = toInt64(field(result, "PayResultCode"));
  if (!readCode) echoError("onPayResult: the result has no PayResultCode; handled as a failure");
  PayOutcome outcome{readCode.value_or(-1), getString(result, "msg"), result};

  qap::screens().unblockUI();
  logEventLabelDurationMyEnd("payDuration", "res" + std::to_string(outcome.code));
  qap::app().setInPayBox(0);
  if (outcome.code != 0) createToolbar();
  else logEvent("paySuccess");
  if (payFollowUp_) payFollowUp_(*this, outcome);
  else echoInfo("onPayResult: no follow-up registered (code %d)", outcome.code);
}
