#pragma once
// Recording fakes of the native proxy and of the plug-in host, and a fixture
// with its own resource folder, user defaults, clock and log capture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/PluginProxy.h"
#include "qapFW/util/Config.h"
#include "support/RecordingAppController.h"

namespace plugintest {

using Entry = std::map<std::string, std::string>;

inline std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

inline std::string plistDict(const Entry& e, const std::string& indent) {
  std::string s = indent + "<dict>\n";
  for (auto& [k, v] : e) s += indent + "  <key>" + xmlEscape(k) + "</key><string>" + xmlEscape(v) + "</string>\n";
  return s + indent + "</dict>\n";
}

inline std::string plistDocument(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" +
         body + "</plist>\n";
}

// config.plist with a "config" dictionary of texts.
inline std::string configPlist(const Entry& config) {
  return plistDocument("<dict>\n  <key>config</key>\n" + plistDict(config, "  ") + "</dict>\n");
}

// A plug-in list with the entries in order and an optional package name.
inline std::string pluginList(const std::vector<Entry>& plugins, const std::string& packetName = "") {
  std::string body = "<dict>\n  <key>plugins</key>\n  <array>\n";
  for (auto& e : plugins) body += plistDict(e, "    ");
  body += "  </array>\n";
  if (!packetName.empty()) body += "  <key>game</key>\n  <array>\n" + plistDict({{"PacketName", packetName}}, "    ") + "  </array>\n";
  return plistDocument(body + "</dict>\n");
}

class RecordingProxy : public PluginProxy {
 public:
  std::vector<std::string> calls;
  std::vector<Json> dicts;  // pay / paySMS / userItemsLogin dictionaries
  std::vector<std::tuple<int, std::string, std::string>> events;
  Json pluginConfig;
  int64_t version = 14081500;
  Json simType = "1";
  bool userItems = true;
  bool phone = true;
  int64_t millis = 0;
  std::string configString = "host-value";

  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }

  int64_t getFrameworkVersion() override { calls.push_back("getFrameworkVersion"); return version; }
  void switchPluginXRunEnv(int env) override { calls.push_back("switchPluginXRunEnv:" + std::to_string(env)); }
  void setPackageName(const std::string& name) override { calls.push_back("setPackageName:" + name); }
  void setPluginConfig(const Json& config) override { calls.push_back("setPluginConfig"); pluginConfig = config; }
  PluginHandle loadPlugin(const std::string& name, const std::string& kind) override {
    calls.push_back("loadPlugin:" + name + ":" + kind);
    auto h = std::make_shared<PluginProtocol>();
    h->pluginName = name;
    return h;
  }
  std::string getConfigStringParams(const std::string& g, const std::string& k, const std::string& d) override {
    calls.push_back("getConfigStringParams:" + g + ":" + k);
    return configString;
  }
  std::string getSDKVersion(const std::string& n, const std::string& t) override { return "sdk"; }
  std::string getPluginVersion(const std::string& n, const std::string& t) override { return "plugin"; }
  void login(const std::string& t) override { calls.push_back("login:" + t); }
  void logout_login(const std::string& t) override { calls.push_back("logout_login:" + t); }
  void logout() override { calls.push_back("logout"); }
  bool offersUserItemsLogin() override { return userItems; }
  void userItemsLogin(const Json& r) override { calls.push_back("userItemsLogin"); dicts.push_back(r); }
  void pay(const Json& d) override { calls.push_back("pay"); dicts.push_back(d); }
  void paySMS(const Json& d) override { calls.push_back("paySMS"); dicts.push_back(d); }
  void initHeadFace() override { calls.push_back("initHeadFace"); }
  std::string getDeviceIMEI() override { return "imei"; }
  std::string getDeviceIMSI() override { return "imsi"; }
  std::string getMacAddress() override { return "mac"; }
  bool getSimStatue() override { return true; }
  Json getSimType() override { return simType; }
  std::string getVersionName() override { return "3.3.2"; }
  Json getVersionCode() override { return "64"; }
  int64_t getMilliseconds() override { return millis; }
  std::string gb2utf8(const std::string& t) override { return t; }
  void StartPushSDK() override { calls.push_back("StartPushSDK"); }
  void onExit() override { calls.push_back("onExit"); }
  void createToolbar() override { calls.push_back("createToolbar"); }
  void jumpToExtend(int p) override { calls.push_back("jumpToExtend:" + std::to_string(p)); }
  void showPingCoo(int v) override { calls.push_back("showPingCoo:" + std::to_string(v)); }
  void enterSocial() override { calls.push_back("enterSocial"); }
  void share(const std::optional<std::string>& path, const std::string& text, std::optional<int> kind) override {
    calls.push_back("share:" + path.value_or("-") + ":" + text + ":" + (kind ? std::to_string(*kind) : "none"));
  }
  void copyToClipboard(const std::string& t) override { calls.push_back("copyToClipboard:" + t); }
  bool offersCallPhone() override { return phone; }
  Json callPhone(const std::string& n) override { calls.push_back("callPhone:" + n); return 1; }
  void logEvent(int kind, const std::string& name, const std::string& value) override {
    events.emplace_back(kind, name, value);
  }
};

// The application controller's session handlers and the screens in one
// recording object.
class RecordingHost : public qap::SessionHost, public qap::Screens {
 public:
  std::vector<std::string> calls;
  std::vector<Json> sessionResults, payResults, headResults, socketConfigs;
  std::vector<std::pair<std::string, std::string>> messageBoxes;

  void onSessionResult(const Json& r) override { sessionResults.push_back(r); }
  void onPayResult(const Json& r) override { payResults.push_back(r); }
  void onHeadImageResult(const Json& r) override { headResults.push_back(r); }
  void setSocketConfig(const Json& c) override { socketConfigs.push_back(c); }
  void prepareRelogin() override { calls.push_back("prepareRelogin"); }
  void getlogoPath(const std::string&) override {}  // the logo look-up is not what these tests follow
  void showTopTips(const std::string& text) override { calls.push_back("showTopTips:" + text); }
  void setOnLogining(bool v) override { calls.push_back(std::string("setOnLogining:") + (v ? "1" : "0")); }
  void unblockUI() override { calls.push_back("unblockUI"); }
  void qapMessageBox(const std::string& t, const std::string& title) override { messageBoxes.emplace_back(t, title); }

  bool has(const std::string& call) const {
    for (auto& c : calls)
      if (c == call) return true;
    return false;
  }
};

// The application controller of these tests: its package, its download
// folder and an open pay box.
inline std::shared_ptr<testutil::RecordingAppController> controller() {
  auto app = std::make_shared<testutil::RecordingAppController>();
  app->package = "com.controller.pkg";
  app->download = "/data/download/";
  app->payBox = 1;
  return app;
}

// Own resource folder (search path), user defaults, virtual clock, fresh
// switch table and configuration globals, and the log lines of the test.
class PluginFixture : public ::testing::Test {
 protected:
  testutil::TempDir dir;
  std::shared_ptr<RecordingProxy> proxy = std::make_shared<RecordingProxy>();
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  std::shared_ptr<testutil::RecordingAppController> app = controller();
  std::vector<std::string> logLines;
  std::vector<std::string> savedPaths;

  void SetUp() override {
    savedPaths = platform::searchPaths();
    platform::setSearchPaths({dir.path()});
    platform::userDefaults().loadFrom(dir.file("UserDefault.json"));
    platform::scheduler().reset();
    resetDistributionTable();
    distributionTable();
    PLUGIN_ENV = ENV_OFFICIAL;
    SKIP_PLUGIN = false;
    SHOW_SIGNED = false;
    MAIN_GAME_ID = 10;
    DEFAULT_PACKAGE_NAME = "com.default.pkg";
    setHostOs(HostOs::Desktop);
    qap::reset();
    PluginProxy::setInstance(proxy);
    qap::services().app = app;
    qap::services().session = host;
    qap::services().screens = host;
    platform::setPrinter([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    platform::setPrinter(nullptr);
    qap::reset();
    platform::setSearchPaths(savedPaths);
    platform::scheduler().reset();
    platform::userDefaults().reset();
    resetDistributionTable();
  }

  void write(const std::string& name, const std::string& text) { ASSERT_TRUE(platform::writeAll(dir.file(name), text)); }

  std::shared_ptr<MBPluginManager> loaded(const std::vector<Entry>& plugins, const Entry& config = {}) {
    write("config.plist", configPlist(config));
    write("plugins.plist", pluginList(plugins));
    auto m = MBPluginManager::create();
    m->loadPluginsConfig();
    return m;
  }

  bool logged(const std::string& needle) const {
    for (auto& l : logLines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
};

}  // namespace plugintest
