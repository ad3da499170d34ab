// Plug-in operations: login, pay, share, host pages, device facts and analytics.
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/logic/LogicEvent.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {
bool noProxy(const std::shared_ptr<PluginProxy>& p, const char* op) {
  if (p) return false;
  echoError("%s: no native plug-in proxy", op);
  return true;
}
}  // namespace

// ---- Login ---------------------------------------------------------------------

void MBPluginManager::sessionLogin(const std::string& type) {
  if (type.empty()) return;
  if (m_bPlatformLogined) sessionLogout();
  qap::session().prepareRelogin();
  sessionType = type;
  qap::session().setOnLogining(false);
  if (noProxy(pluginProxy, "sessionLogin")) return;
  if (dist("logoutwhenlogin")) pluginProxy->logout_login(type);
  else pluginProxy->login(type);
}

void MBPluginManager::sessionLogout() {
  m_bPlatformLogined = false;
  if (pluginProxy) pluginProxy->logout();
}

bool MBPluginManager::offersUserItemsLogin() { return pluginProxy && pluginProxy->offersUserItemsLogin(); }

void MBPluginManager::userItemsLogin(const Json& record) {
  if (!offersUserItemsLogin()) return;
  if (m_bPlatformLogined) sessionLogout();
  qap::session().prepareRelogin();
  sessionType = getString(record, "sessionType");
  qap::session().setOnLogining(false);
  // Every field goes to the host as text; the record holds the password, so
  // nothing of it is logged here.
  echoInfo("MBPluginManager:userItemsLogin");
  pluginProxy->userItemsLogin(textRecord(record));
}

// ---- Payment -------------------------------------------------------------------

Json MBPluginManager::payDictionary(const Json& order) {
  Json dict = Json::object();
  if (!order.is_object()) return dict;
  for (auto it = order.begin(); it != order.end(); ++it) {
    if (it.value().is_null()) continue;
    dict[it.key()] = asString(it.value());
  }
  return dict;
}

// Paying switched off for the channel: the player is told and no host is asked.
bool MBPluginManager::payBanned() {
  if (!dist("banedpay")) return false;
  qap::screens().unblockUI();
  qap::screens().qapMessageBox("支付尚未开放", "支付说明");
  return true;
}

void MBPluginManager::pay(const Json& order) {
  if (payBanned()) return;
  if (IAPType.empty()) {
    paySMS(order);
    return;
  }
  if (noProxy(pluginProxy, "pay")) return;
  s_pPurchase = pluginProxy->loadPlugin(IAPType, std::to_string(kPluginIAP));
  pluginProxy->pay(payDictionary(order));
}

void MBPluginManager::paySMS(const Json& order) {
  if (payBanned()) return;
  if (noProxy(pluginProxy, "paySMS")) return;
  if (!s_pPurchaseSms) s_pPurchaseSms = pluginProxy->loadPlugin(IAPSmsType, std::to_string(kPluginIAPSms));
  echoInfo("MBPluginManager:paySMS %s", dumpForLog(order));
  pluginProxy->paySMS(payDictionary(order));
}

void MBPluginManager::initHeadFace() {
  if (!noProxy(pluginProxy, "initHeadFace")) pluginProxy->initHeadFace();
}

// ---- Device and versions ---------------------------------------------------------

bool MBPluginManager::getSimStatue() { return pluginProxy && pluginProxy->getSimStatue(); }
Json MBPluginManager::getSimType() { return pluginProxy ? pluginProxy->getSimType() : Json(); }

Json MBPluginManager::getVersionInfo() {
  if (!pluginProxy) return Json{{"version_name", ""}, {"version_code", 0}};
  return Json{{"version_name", pluginProxy->getVersionName()},
              {"version_code", asInt64(pluginProxy->getVersionCode())}};
}

void MBPluginManager::StartPushSDK() {
  if (pluginProxy) pluginProxy->StartPushSDK();
}

// ---- Host pages ------------------------------------------------------------------

void MBPluginManager::confirmExit() {
  if (pluginProxy) pluginProxy->onExit();
}
void MBPluginManager::createToolbar() {
  if (pluginProxy && dist("toolbar")) pluginProxy->createToolbar();
}
void MBPluginManager::jumpToExtend(int page) {
  if (pluginProxy && dist("jumpToExtend")) pluginProxy->jumpToExtend(page);
}
void MBPluginManager::showPingCoo(int value) {
  if (pluginProxy && dist("showPingCoo")) pluginProxy->showPingCoo(value);
}
void MBPluginManager::enterSocial() {
  if (pluginProxy) pluginProxy->enterSocial();
}
void MBPluginManager::copyToClipboard(const std::string& text) {
  if (pluginProxy) pluginProxy->copyToClipboard(text);
}

void MBPluginManager::share(const std::optional<std::string>& imagePath, const std::string& text,
                            std::optional<int> kind) {
  if (noProxy(pluginProxy, "share")) return;
  if (frameworkVersion < kFrameworkAnalytics) pluginProxy->share(imagePath, text, std::nullopt);
  else pluginProxy->share(imagePath, text, kind.value_or(0));
}

bool MBPluginManager::offersCallPhone() { return pluginProxy && pluginProxy->offersCallPhone(); }

Json MBPluginManager::callPhone(const std::string& number) {
  if (!offersCallPhone()) return Json();
  return pluginProxy->callPhone(number);
}

// ---- Analytics -------------------------------------------------------------------

void MBPluginManager::logEventC(int kind, const std::string& event, const std::string& value) {
  if (frameworkVersion < kFrameworkAnalytics) {
    echoInfo("Don't support this function now");
    return;
  }
  if (!pluginProxy) {
    echoError("pluginProxy is nil now, please use manual method to log");
    return;
  }
  pluginProxy->logEvent(kind, event, value);
}

void MBPluginManager::logEvent(const std::string& event) { logEventC(0, event, ""); }
// Texts that are not valid UTF-8 are reported with U+FFFD in place of the bad
// bytes rather than failing the whole event.
void MBPluginManager::logEventKV(const std::string& event, const Json& map) {
  logEventC(1, event, map.dump(-1, ' ', false, Json::error_handler_t::replace));
}
void MBPluginManager::logEventDuration(const std::string& event, int64_t ms) {
  logEventC(2, event, std::to_string(ms));
}
void MBPluginManager::logEventLabelDuration(const std::string& event, const std::string& label, int64_t ms) {
  logEventC(3, event, Json{{"duration", ms}, {"label", label}}.dump());
}
void MBPluginManager::logEventBegin(const std::string& event) { logEventC(4, event, ""); }
void MBPluginManager::logEventEnd(const std::string& event) { logEventC(5, event, ""); }
void MBPluginManager::logEventLabelBegin(const std::string& event, const std::string& label) {
  logEventC(6, event, label);
}
void MBPluginManager::logEventLabelEnd(const std::string& event, const std::string& label) {
  logEventC(7, event, label);
}

int64_t MBPluginManager::nowMs() const { return pluginProxy ? pluginProxy->getMilliseconds() : 0; }

void MBPluginManager::setTimerStart(const std::string& event, const std::string* label) {
  if (!allTimers.is_object()) allTimers = Json::object();
  int64_t now = nowMs();
  echoInfo("............now is %d..............", now);
  Json& rec = allTimers[event];
  if (!rec.is_object()) rec = Json::object();
  if (label) rec["labels"][*label] = now;
  else rec["main"] = now;
}

std::optional<int64_t> MBPluginManager::timerStart(const std::string& event, const std::string* label) const {
  const Json& rec = field(allTimers, event);
  const Json& v = label ? field(field(rec, "labels"), *label) : field(rec, "main");
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<int64_t>();
}

void MBPluginManager::logEventLabelDurationMyBegin(const std::string& event) { setTimerStart(event, nullptr); }
void MBPluginManager::logEventMyBegin(const std::string& event) { setTimerStart(event, nullptr); }

void MBPluginManager::logEventLabelDurationMyEnd(const std::string& event, const std::string& label) {
  auto start = timerStart(event, nullptr);
  if (!start) return;
  int64_t now = nowMs();
  logEventLabelDuration(event, label, now - *start);
}

void MBPluginManager::logEventMyEnd(const std::string& event) {
  auto start = timerStart(event, nullptr);
  if (!start) return;
  int64_t now = nowMs();
  logEventKV(event, Json{{"__ct__", now - *start}});
}

void MBPluginManager::logEventLabelMyBegin(const std::string& event, const std::string& label) {
  setTimerStart(event, &label);
}

void MBPluginManager::logEventLabelMyEnd(const std::string& event, const std::string& label) {
  auto start = timerStart(event, &label);
  if (!start) return;
  int64_t now = nowMs();
  logEventKV(event + "_" + label, Json{{"__ct__", now - *start}});
}

void MBPluginManager::logEventDurationTable(const Json& table) {
  if (!table.is_object()) return;
  for (auto e = table.begin(); e != table.end(); ++e) {
    if (!e.value().is_object()) continue;
    for (auto l = e.value().begin(); l != e.value().end(); ++l)
      logEventKV(e.key() + "_" + l.key(), Json{{"__ct__", asInt64(l.value())}});
  }
}
