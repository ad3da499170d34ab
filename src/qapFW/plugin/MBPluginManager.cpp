// Plug-in manager: configuration files, plug-in lists and loading by kind,
// the online configuration, text replacement and logos.
#include "qapFW/plugin/MBPluginManager.h"

#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Plist.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

const char* kConfigPlist = "config.plist";
const char* kDefaultPluginList = "plugins.plist";
const char* kDefaultLogo = "images/DengLu/login_logo.png";

std::optional<int64_t> textNumber(const Json& rec, const char* key) {
  if (!has(rec, key)) return std::nullopt;
  auto d = textAsNumber(getString(rec, key));
  if (!d) return std::nullopt;
  return int64_t(*d);
}

std::string pluginListFile(int env) {
  if (env == ENV_TEST) return "plugins.t.plist";
  if (env == ENV_MIRROR) return "plugins.m.plist";
  return kDefaultPluginList;
}

}  // namespace

MBPluginManager::MBPluginManager() : distributions(distributionTable()) {
  m_bPlatformLogined = false;
  if (SKIP_PLUGIN) {
    pluginProxy = PluginProxy::makeSkipPluginProxy();
    frameworkVersion = 0;
  } else {
    pluginProxy = PluginProxy::getInstance();
    frameworkVersion = pluginProxy ? pluginProxy->getFrameworkVersion() : 0;
  }
  if (!pluginProxy) echoError("MBPluginManager: no native plug-in proxy");
  hasSocial = false;
  if (pluginProxy) pluginProxy->switchPluginXRunEnv(PLUGIN_ENV);
}

int64_t MBPluginManager::getFrameworkVersion() {
  if (pluginProxy) frameworkVersion = pluginProxy->getFrameworkVersion();
  return frameworkVersion;
}

std::string MBPluginManager::getDeviceIMEI() {
  if (hostOs() == HostOs::Ios || !pluginProxy) return "";
  return pluginProxy->getDeviceIMEI();
}

std::string MBPluginManager::getMacAddress() { return pluginProxy ? pluginProxy->getMacAddress() : ""; }

Json MBPluginManager::getDeviceInfo() {
  if (hostOs() == HostOs::Ios || !pluginProxy) return Json{{"imei", ""}, {"imsi", ""}, {"mac", ""}};
  return Json{{"imei", pluginProxy->getDeviceIMEI()},
              {"imsi", pluginProxy->getDeviceIMSI()},
              {"mac", pluginProxy->getMacAddress()}};
}

Json MBPluginManager::textRecord(const Json& record) {
  Json out = Json::object();
  if (!record.is_object()) return out;
  for (auto it = record.begin(); it != record.end(); ++it) out[it.key()] = asString(it.value());
  return out;
}

bool MBPluginManager::dist(std::string_view key) const { return switchOn(distributions, key); }
std::optional<int64_t> MBPluginManager::distNumber(std::string_view key) const {
  return switchNumber(distributions, key);
}
std::string MBPluginManager::distText(std::string_view key) const { return switchText(distributions, key); }

void MBPluginManager::loadConfigPlist() {
  std::string path = platform::fullPathForFilename(kConfigPlist);
  Json config = Json::object();
  if (path.empty()) {
    echoError("%s not found, the built-in switches stay", kConfigPlist);
  } else if (auto root = platform::readPlist(path)) {
    const Json& c = field(*root, "config");
    if (c.is_object()) config = c;
    else echoError("%s has no \"config\" dictionary", kConfigPlist);
  } else {
    echoError("%s is no property list", kConfigPlist);
  }
  overlayConfigPlist(distributions, config);
}

void MBPluginManager::loadPluginsConfig() {
  loadConfigPlist();
  IAPSmsType = "";
  IAPType = "";
  defaultIAPType = "";
  allIAPSmsType.clear();
  allIApTyp.clear();

  std::string file = pluginListFile(PLUGIN_ENV);
  std::string path = platform::fullPathForFilename(file);
  echoInfo("will load plugins from %s", path.empty() ? file : path);
  if (path.empty()) {
    echoInfo("%s not exists", file);
    file = kDefaultPluginList;
    path = platform::fullPathForFilename(file);
  }
  Json list = Json::object();
  if (auto root = path.empty() ? std::nullopt : platform::readPlist(path)) {
    if (root->is_object()) list = *root;
  }
  if (list.empty()) echoError("the plug-in list %s is missing or empty", file);

  packetName = DEFAULT_PACKAGE_NAME;
  const Json& game = field(list, "game");
  if (game.is_array() && !game.empty() && has(game[0], "PacketName")) packetName = asString(game[0]["PacketName"]);
  if (hostOs() == HostOs::Android) {
    if (auto channel = hostBridge().getChannelName()) packetName = *channel;
  }
  qap::session().getlogoPath(packetName);

  pluginConfigs = Json::object();
  pluginOrder.clear();
  allLoginTyp = Json::object();
  allLoginTypArr = Json::array();
  loginTypNum = 0;

  // -1: no pay method was ever chosen.
  const int64_t rememberedMid = platform::userDefaults().getInteger("UserPayMid", -1);
  bool rememberedFound = false;
  std::string lastIap;
  std::string markedDefaultIap, lastIapWithMid;
  std::optional<SmsPlugin> lastAdmitted;
  std::string lastSms;

  const Json& plugins = field(list, "plugins");
  if (!plugins.is_array()) echoError("the plug-in list %s has no plugins array", file);
  for (const Json& entry : plugins.is_array() ? plugins : Json::array()) {
    Json rec = textRecord(entry);
    std::string name = getString(rec, "name");
    std::string type = getString(rec, "type");
    if (name.empty()) {
      echoError("a plug-in entry without a name is skipped");
      continue;
    }
    if (!pluginConfigs.contains(name)) pluginOrder.push_back(name);
    pluginConfigs[name] = rec;
    auto mid = textNumber(rec, "mid");
    if (type == "3") {
      lastIap = name;
      if (mid) {
        allIApTyp[*mid] = name;
        lastIapWithMid = name;
        if (markedDefaultIap.empty() && textNumber(rec, "default") == 1) markedDefaultIap = name;
        if (*mid == rememberedMid) {
          IAPType = name;
          rememberedFound = true;
        }
      }
    } else if (type == "10") {
      lastSms = name;
      if (!mid) continue;
      auto simTyp = textNumber(rec, "SmsTyp");
      bool admitted = false;
      if (!simTyp) echoError("SMS plug-in %s has no SmsTyp and is not admitted", name);
      else if (*simTyp == 0 || *simTyp == -1) admitted = true;
      else if (*simTyp == 1) admitted = dist("yidong_sms");
      else if (*simTyp == 2) admitted = dist("liantong_sms");
      else if (*simTyp == 3) admitted = dist("dianxin_sms");
      if (!admitted) continue;
      SmsPlugin p;
      p.mid = *mid;
      p.pluginName = name;
      p.simTyp = *simTyp;
      p.needConfirm = int(textNumber(rec, "needConfirm").value_or(0));
      allIAPSmsType.push_back(p);
      lastAdmitted = p;
    } else if (type == "5" || type == "105") {
      allLoginTyp[name] = rec;
      allLoginTypArr.push_back(rec);
      ++loginTypNum;
    }
  }
  if (!rememberedFound) IAPType = lastIap;
  defaultIAPType = markedDefaultIap.empty() ? lastIapWithMid : markedDefaultIap;
  if (lastAdmitted) {
    IAPSmsType = lastAdmitted->pluginName;
    IAPSmsNeedConfirm = lastAdmitted->needConfirm;
  } else {
    IAPSmsType = lastSms;
  }

  Json iapLog = Json::object();
  for (auto& [m, n] : allIApTyp) iapLog[std::to_string(m)] = n;
  Json smsLog = Json::array();
  for (auto& p : allIAPSmsType)
    smsLog.push_back({{"mid", p.mid}, {"pluginName", p.pluginName}, {"simTyp", p.simTyp}, {"needConfirm", p.needConfirm}});
  echoInfo("allIApTyp: %s", iapLog.dump());
  echoInfo("allIAPSmsType: %s", smsLog.dump());
  if (pluginProxy) pluginProxy->setPluginConfig(list);
}

void MBPluginManager::loadPluginsOfKind(int kind, bool setPackage) {
  if (!pluginProxy) return;
  pluginProxy->switchPluginXRunEnv(PLUGIN_ENV);
  if (setPackage) pluginProxy->setPackageName(packetName);
  for (auto it = pluginConfigs.begin(); it != pluginConfigs.end(); ++it) {
    auto type = textNumber(*it, "type");
    if (!type || *type != kind) continue;
    echoInfo("Will load :%s as %d", it.key(), kind);
    pluginProxy->loadPlugin(it.key(), getString(*it, "type"));
  }
  pluginProxy->switchPluginXRunEnv(PLUGIN_ENV);
}

void MBPluginManager::loadSessionPlugins() { loadPluginsOfKind(kPluginSession, true); }

void MBPluginManager::loadPlatformPlugins() {
  if (pluginProxy) echoInfo("setPackageName %s", packetName);
  loadPluginsOfKind(kPluginPlatform, true);
}

void MBPluginManager::loadAnalysePlugins() { loadPluginsOfKind(kPluginAnalytics, false); }

void MBPluginManager::loadPlugins() {
  if (!pluginProxy) return;
  pluginProxy->switchPluginXRunEnv(PLUGIN_ENV);
  hasSocial = false;
  pluginProxy->setPackageName(qap::app().packageName());
  for (auto it = pluginConfigs.begin(); it != pluginConfigs.end(); ++it) {
    echoInfo("Will load :%s", it.key());
    auto type = textNumber(*it, "type");
    auto def = textNumber(*it, "default");
    if ((def && *def == 1) || (type && *type == kPluginSession)) pluginProxy->loadPlugin(it.key(), getString(*it, "type"));
    if (type && *type == kPluginSocial) hasSocial = true;
  }
  pluginProxy->switchPluginXRunEnv(PLUGIN_ENV);
}

void MBPluginManager::refreshConfig() {
  if (!dist("onlineConfig")) return;
  m_bLastOnlineConfig = false;
  std::string url = supplantUrl(urlTemplate("GETFUNCTIONSTATUS"), {"pName"}, Json{{"pName", packetName + ".config"}});
  echoInfo("checking url is: %s", url);
  std::weak_ptr<MBPluginManager> weak = weak_from_this();
  auto done = [weak](const platform::HttpResponse& r) {
    auto self = weak.lock();
    if (!self) return;
    if (!r.ok()) {
      echoError("online configuration: %s, status %d", r.eventName(), int64_t(r.status));
      return;
    }
    auto json = parseJson(r.body);
    if (!json) {
      echoError("online configuration: the reply is no JSON");
      return;
    }
    self->m_strOnlineConfig = std::move(*json);
    self->m_bLastOnlineConfig = true;
  };
  platform::httpClient().get(url, 20.0, done);
}

bool MBPluginManager::getConfigParams(const std::string& ignored, const std::string& key, bool def) {
  if (!dist("onlineConfig") || !m_strOnlineConfig) return def;
  const Json& cfg = *m_strOnlineConfig;
  if (cfg.is_number() && asInt64(cfg) == -1) return def;
  if (!has(cfg, key)) return def;
  const Json& v = field(cfg, key);
  if (v.is_number()) return v.get<double>() == 1;
  if (v.is_string()) {
    auto d = textAsNumber(v.get<std::string>());
    return d && *d == 1;
  }
  return false;
}

std::string MBPluginManager::getConfigStringParams(const std::string& group, const std::string& key,
                                                   const std::string& def) {
  if (!dist("onlineConfig") || !pluginProxy) return def;
  return pluginProxy->getConfigStringParams(group, key, def);
}

std::string MBPluginManager::replaceText(const std::string& text) {
  const Json& pairs = field(distributions, "textstr");
  if (!pairs.is_object()) return text;
  std::string out = text;
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    const std::string& from = it.key();
    std::string to = asString(it.value());
    if (from.empty()) continue;
    size_t pos = 0;
    while ((pos = out.find(from, pos)) != std::string::npos) {
      out.replace(pos, from.size(), to);
      pos += to.size();
    }
  }
  return out;
}

namespace {
// The full path of the image file a switch names; no value when the switch
// holds no file name or the file is not there.
std::optional<std::string> logoOf(const Json& table, const std::string& switchKey) {
  const Json& v = field(table, switchKey);
  if (!v.is_string() || v.get<std::string>().empty()) return std::nullopt;
  std::string path = platform::fullPathForFilename(v.get<std::string>());
  if (path.empty() || !platform::fileExists(path)) return std::nullopt;
  return path;
}
}  // namespace

std::string MBPluginManager::getLogoFile(const std::string& switchKey) {
  return logoOf(distributions, switchKey).value_or(kDefaultLogo);
}

bool MBPluginManager::replacelogo(const std::string& switchKey,
                                  const std::function<void(const std::string& path)>& setImage) {
  auto path = logoOf(distributions, switchKey);
  if (!path) return false;
  if (setImage) setImage(*path);
  return true;
}

// ---- Page framework adapter --------------------------------------------------

namespace {
class ManagerHooks : public qap::Plugins {
 public:
  explicit ManagerHooks(std::weak_ptr<MBPluginManager> m) : m_(std::move(m)) {}
  void logEventBegin(const std::string& key) override {
    if (auto m = m_.lock()) m->logEventBegin(key);
  }
  void logEventEnd(const std::string& key) override {
    if (auto m = m_.lock()) m->logEventEnd(key);
  }
  int64_t frameworkVersion() override {
    auto m = m_.lock();
    return m ? m->frameworkVersion : 0;
  }
  bool distribution(const std::string& name) override {
    auto m = m_.lock();
    return m && m->dist(name);
  }
  void confirmExit() override {
    if (auto m = m_.lock()) m->confirmExit();
  }
  std::vector<PluginInfo> plugins() override {
    std::vector<PluginInfo> out;
    auto m = m_.lock();
    if (!m || !m->pluginProxy) return out;
    for (const std::string& name : m->pluginOrder) {
      std::string type = getString(field(m->pluginConfigs, name), "type");
      out.push_back({name, m->pluginProxy->getSDKVersion(name, type), m->pluginProxy->getPluginVersion(name, type)});
    }
    return out;
  }

 private:
  std::weak_ptr<MBPluginManager> m_;
};
}  // namespace

std::shared_ptr<qap::Plugins> makePluginHooks(std::weak_ptr<MBPluginManager> manager) {
  return std::make_shared<ManagerHooks>(std::move(manager));
}
