/*
 * Overrides a few answers of the desktop proxy and registers the factory that makes such proxies;
 * login and payment still run through the base class's delayed delivery.
 */
#include "app/plugin_gap.h"

#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

std::string plugin_gap::getSDKVersion(const std::string& name, const std::string& type) {
  return "getSDKVersion:" + name + ":" + type;
}

std::string plugin_gap::getPluginVersion(const std::string& name, const std::string& type) {
  return "getPluginVersion:" + name + ":" + type;
}

// One fixed account with the configuration's default face; the socket
// configuration stays as it is.
void plugin_gap::login(const std::string& sessionType) {
  Json account = field(loadTestAccounts(), "pluginGapAccount");
  if (!account.is_object()) {
    // A null session makes the delivery answer with result code 1 after the usual delay, so the
    // caller still hears back.
    deliverLogin(Json(), false);
    return;
  }
  // An empty default leaves the account's own face untouched.
  if (std::string face = asString(field(URL, "DEFAULT_FACE")); !face.empty()) account["face"] = face;
  deliverLogin(account, false);
}

void plugin_gap::paySMS(const Json& dict) { deliverPay(dict, "支付成功"); }

void plugin_gap::logEvent(int kind, const std::string& name, const std::string& value) {
  echoInfo("%d", kind);
  echoInfo("%s", name);
  echoInfo("%s", value);
}

void installPluginGapFactory() {
  PluginProxy::setSkipPluginFactory([] { return plugin_gap::create(); });
}
