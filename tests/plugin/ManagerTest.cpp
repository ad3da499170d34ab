/*
 * Writes small plist files, lets the plugin manager load them, and compares its lists and switches
 * with the calls noted by a recording proxy. Loading goes from config.plist into the switches and
 * from the plugin list into the login, payment and SMS choices; the load methods then send
 * selected entries to the proxy. Environment, host system and SKIP_PLUGIN are globals, so tests
 * set them before the step that reads them. The last test fetches the online configuration from a
 * local HTTP server through the real client.
 */
#include <httplib.h>

#include "support/LocalHttpServer.h"

#include <atomic>
#include <mutex>

#include "PluginFakes.h"
#include "platform/HttpClient.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/util/UrlTable.h"

using namespace plugintest;

namespace {

// Attributes are texts, as in the file. Types 5 and 105 both enter the login list, but they are
// loaded by different rules; type 3 enters the payment map under its mid.
const Entry kGuest{{"name", "SessionGuest"}, {"type", "5"}, {"default", "1"}, {"order", "1"}};
const Entry kPhone{{"name", "SessionPhone"}, {"type", "5"}, {"order", "2"}};
const Entry kOwn{{"name", "SessionKorvalund"}, {"type", "105"}};
const Entry kAli{{"name", "IAPAlipay"}, {"type", "3"}, {"mid", "2"}};
const Entry kWx{{"name", "IAPWeixin"}, {"type", "3"}, {"mid", "111"}};

TEST_F(PluginFixture, ConstructionAsksTheVersionAndSwitchesTheEnvironment) {
  // Must be set before create(), because construction already passes the environment on, here as
  // 2.
  PLUGIN_ENV = ENV_MIRROR;
  auto m = MBPluginManager::create();
  EXPECT_EQ(m->frameworkVersion, 14081500);
  EXPECT_FALSE(m->m_bPlatformLogined);
  // This is the full list of calls in order: the version is asked first, then the environment is
  // switched.
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"getFrameworkVersion", "switchPluginXRunEnv:2"}));
}

TEST_F(PluginFixture, SkipPluginUsesTheSubstituteAndKeepsVersionZero) {
  SKIP_PLUGIN = true;
  auto other = std::make_shared<RecordingProxy>();
  PluginProxy::setSkipPluginFactory([other] { return other; });
  auto m = MBPluginManager::create();
  EXPECT_EQ(m->pluginProxy, other);
  EXPECT_EQ(m->frameworkVersion, 0);
  // Version 0 is not the substitute's answer: it is never asked.
  EXPECT_EQ(other->count("getFrameworkVersion"), 0);
  m->logEvent("paySuccess");  // below every gate: dropped
  EXPECT_TRUE(other->events.empty());
  EXPECT_TRUE(logged("Don't support this function now"));
}

TEST_F(PluginFixture, ListsComeFromThePluginFileInFileOrder) {
  write("config.plist", configPlist({}));
  write("plugins.plist",
        pluginList({kGuest, kAli, kPhone, kWx, kOwn, {{"name", "Social"}, {"type", "4"}}, {{"name", "X"}, {"type", "7"}, {"extra", "e"}}},
                   "com.qinghe.test"));
  auto m = MBPluginManager::create();
  m->loadPluginsConfig();
  EXPECT_EQ(m->packetName, "com.qinghe.test");
  // SessionGuest and SessionPhone are type 5 and SessionKorvalund is type 105; all three count as
  // logins.
  EXPECT_EQ(m->loginTypNum, 3);
  ASSERT_EQ(m->allLoginTypArr.size(), 3u);
  EXPECT_EQ(m->allLoginTypArr[0]["name"], "SessionGuest");
  EXPECT_EQ(m->allLoginTypArr[1]["name"], "SessionPhone");
  EXPECT_EQ(m->allLoginTypArr[2]["name"], "SessionKorvalund");
  EXPECT_EQ(m->allLoginTyp["SessionGuest"]["default"], "1");
  // An attribute the manager has no use for is kept with its entry.
  EXPECT_EQ(m->pluginConfigs["X"]["extra"], "e");
  // The mid texts become numbers, so the map is ordered by value.
  EXPECT_EQ(m->allIApTyp, (std::map<int64_t, std::string>{{2, "IAPAlipay"}, {111, "IAPWeixin"}}));
  EXPECT_EQ(m->IAPType, "IAPWeixin");  // nothing remembered: the last one
  // The whole file went to the host.
  EXPECT_EQ(proxy->pluginConfig["plugins"].size(), 7u);
  EXPECT_EQ(proxy->pluginConfig["game"][0]["PacketName"], "com.qinghe.test");
}

TEST_F(PluginFixture, RememberedPayMethodChoosesTheInAppPlugin) {
  // Nothing remembered: the last one, even when an entry serves mid 0.
  const Entry zero{{"name", "IAPZero"}, {"type", "3"}, {"mid", "0"}};
  // IAPZero comes first with mid 0, so code that took a missing preference for 0 would choose it
  // here and fail.
  auto m = loaded({zero, kAli});
  EXPECT_EQ(m->IAPType, "IAPAlipay");
  EXPECT_EQ(m->defaultIAPType, "IAPAlipay");

  Entry aliDefault = kAli;
  aliDefault["default"] = "1";
  write("plugins.plist", pluginList({aliDefault, kWx}));
  // 111 is the mid of IAPWeixin, so the remembered method wins over the entry marked as default.
  platform::userDefaults().setInteger("UserPayMid", 111);
  m->loadPluginsConfig();
  EXPECT_EQ(m->IAPType, "IAPWeixin");
  EXPECT_EQ(m->defaultIAPType, "IAPAlipay");  // marked default, whatever is remembered
  // No entry has mid 5. The choice is then the last payment entry again, not the one marked as
  // default.
  platform::userDefaults().setInteger("UserPayMid", 5);
  m->loadPluginsConfig();
  EXPECT_EQ(m->IAPType, "IAPWeixin");
}

TEST_F(PluginFixture, MissingEnvironmentListFallsBackAndPackageDefaults) {
  PLUGIN_ENV = ENV_TEST;
  // The test environment looks for plugins.t.plist first. Without it the ordinary list is read, so
  // the one login still appears, and a list without a package name gives com.default.pkg.
  auto m = loaded({kGuest});
  EXPECT_TRUE(logged("plugins.t.plist not exists"));
  EXPECT_EQ(m->loginTypNum, 1);
  EXPECT_EQ(m->packetName, "com.default.pkg");

  // Once the environment's own list exists it is used instead: two logins and its own package
  // name.
  write("plugins.t.plist", pluginList({kGuest, kPhone}, "com.test.env"));
  m->loadPluginsConfig();
  EXPECT_EQ(m->loginTypNum, 2);
  EXPECT_EQ(m->packetName, "com.test.env");
}

TEST_F(PluginFixture, AndroidChannelNameReplacesThePackage) {
  // Overrides only the channel name; the other calls keep the base class's behaviour.
  struct Bridge : HostBridge {
    std::optional<std::string> getChannelName() override { return std::string("com.channel"); }
  };
  setHostBridge(std::make_shared<Bridge>());
  setHostOs(HostOs::Android);
  auto m = loaded({}, {});
  EXPECT_EQ(m->packetName, "com.channel");
  // The bridge is global and would answer in later tests too.
  setHostBridge(nullptr);
}

TEST_F(PluginFixture, SmsPluginsAreAdmittedByCarrierSwitch) {
  // SmsTyp decides who gets in: "0" and "-1" do so under either setting below, "1" needs
  // yidong_sms and "2" needs liantong_sms. Type "4" and a missing type stay out even though they
  // have a mid.
  const std::vector<Entry> sms = {
      {{"name", "SmsAny"}, {"type", "10"}, {"mid", "7"}, {"SmsTyp", "0"}},
      {{"name", "SmsMobile"}, {"type", "10"}, {"mid", "8"}, {"SmsTyp", "1"}, {"needConfirm", "1"}},
      {{"name", "SmsUnicom"}, {"type", "10"}, {"mid", "9"}, {"SmsTyp", "2"}},
      {{"name", "SmsDirect"}, {"type", "10"}, {"mid", "10"}, {"SmsTyp", "-1"}},
      {{"name", "SmsOdd"}, {"type", "10"}, {"mid", "11"}, {"SmsTyp", "4"}},
      {{"name", "SmsNoTyp"}, {"type", "10"}, {"mid", "12"}},
      {{"name", "SmsNoMid"}, {"type", "10"}},
  };
  auto names = [](const MBPluginManager& m) {
    std::vector<std::string> out;
    for (auto& p : m.allIAPSmsType) out.push_back(p.pluginName);
    return out;
  };
  auto m = loaded(sms, {{"yidong_sms", "1"}});
  EXPECT_EQ(names(*m), (std::vector<std::string>{"SmsAny", "SmsMobile", "SmsDirect"}));
  EXPECT_EQ(m->allIAPSmsType[1].needConfirm, 1);
  EXPECT_EQ(m->allIAPSmsType[1].simTyp, 1);
  EXPECT_EQ(m->IAPSmsType, "SmsDirect");  // the last admitted one
  // The flag belongs to the chosen entry: SmsDirect has no needConfirm, so the 1 of SmsMobile does
  // not carry over.
  EXPECT_EQ(m->IAPSmsNeedConfirm, 0);

  // Unicom switched on, China Mobile off (the overlay does not restore defaults).
  write("config.plist", configPlist({{"yidong_sms", "0"}, {"liantong_sms", "1"}}));
  // A reload builds the list anew. SmsMobile drops out and SmsUnicom comes in, while the two
  // entries that need no switch stay.
  m->loadPluginsConfig();
  EXPECT_EQ(names(*m), (std::vector<std::string>{"SmsAny", "SmsUnicom", "SmsDirect"}));

  // None admitted: the last SMS entry of the file, the confirmation flag kept.
  write("plugins.plist", pluginList({{{"name", "OnlyOdd"}, {"type", "10"}, {"mid", "3"}, {"SmsTyp", "3"}}, sms.back()}));
  m->loadPluginsConfig();
  EXPECT_TRUE(m->allIAPSmsType.empty());
  // SmsTyp "3" is not admitted either. The fallback takes the last SMS entry even though it has
  // neither a type nor a mid.
  EXPECT_EQ(m->IAPSmsType, "SmsNoMid");
  EXPECT_EQ(m->IAPSmsNeedConfirm, 0);
}

TEST_F(PluginFixture, LoadingByKind) {
  // One entry or more of each kind, with and without default "1", so that each load method can be
  // seen to leave the others alone.
  const std::vector<Entry> list = {kGuest, kOwn, {{"name", "Own2"}, {"type", "105"}, {"default", "1"}},
                                   {{"name", "Ana"}, {"type", "2"}}, {{"name", "Plat"}, {"type", "9"}},
                                   {{"name", "Soc"}, {"type", "4"}}, {{"name", "Push"}, {"type", "7"}, {"default", "1"}}};
  auto m = loaded(list);
  // Creation and loading have already made calls; without clearing them the exact lists below
  // could not match.
  proxy->calls.clear();
  m->loadSessionPlugins();
  // The environment is switched before and after the load, and the package name is set ahead of
  // the plugin. The two type 105 entries are not loaded on this path.
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"switchPluginXRunEnv:0", "setPackageName:com.default.pkg",
                                                    "loadPlugin:SessionGuest:5", "switchPluginXRunEnv:0"}));
  proxy->calls.clear();
  m->loadPlatformPlugins();
  EXPECT_EQ(proxy->count("loadPlugin:Plat:9"), 1);
  EXPECT_TRUE(logged("setPackageName com.default.pkg"));
  proxy->calls.clear();
  m->loadAnalysePlugins();
  // Analysis plugins are loaded between the same two switches, but without a package name.
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"switchPluginXRunEnv:0", "loadPlugin:Ana:2", "switchPluginXRunEnv:0"}));

  proxy->calls.clear();
  m->loadPlugins();
  EXPECT_EQ(proxy->calls.front(), "switchPluginXRunEnv:0");
  EXPECT_EQ(proxy->count("setPackageName:com.controller.pkg"), 1);
  EXPECT_EQ(proxy->count("loadPlugin:SessionGuest:5"), 1);
  EXPECT_EQ(proxy->count("loadPlugin:Own2:105"), 1);  // default 1
  EXPECT_EQ(proxy->count("loadPlugin:Push:7"), 1);
  EXPECT_EQ(proxy->count("loadPlugin:SessionKorvalund:105"), 0);  // type 105 is no kind 5
  // loadPlugins leaves analysis plugins to loadAnalysePlugins.
  EXPECT_EQ(proxy->count("loadPlugin:Ana:2"), 0);
  EXPECT_TRUE(m->hasSocial);
}

TEST_F(PluginFixture, TextsAndLogos) {
  write("logo.png", "png");
  auto m = loaded({}, {{"replace_text", "斗地主:掼蛋|金币:豆"}, {"logodating", "logo.png"}, {"logoloading", "gone.png"}});
  // Each pair of the replace_text value works on every occurrence: 金币 stands twice in the text and
  // both become 豆.
  EXPECT_EQ(m->replaceText("斗地主送金币，金币多多"), "掼蛋送豆，豆多多");
  EXPECT_EQ(m->getLogoFile("logodating"), dir.file("logo.png"));
  // The configured file gone.png does not exist, so the built-in image is used. A key that is not
  // configured ends at the same image.
  EXPECT_EQ(m->getLogoFile("logoloading"), "images/DengLu/login_logo.png");
  EXPECT_EQ(m->getLogoFile("logodenglu"), "images/DengLu/login_logo.png");
  std::string shown;
  EXPECT_TRUE(m->replacelogo("logodating", [&](const std::string& p) { shown = p; }));
  EXPECT_EQ(shown, dir.file("logo.png"));
  // The callback runs only when the configured file exists. Here it returns false and shown keeps
  // the earlier path.
  EXPECT_FALSE(m->replacelogo("logoloading", [&](const std::string& p) { shown = "changed"; }));
  EXPECT_EQ(shown, dir.file("logo.png"));
}

TEST_F(PluginFixture, DeviceFactsDifferOnIos) {
  auto m = MBPluginManager::create();
  EXPECT_EQ(m->getDeviceInfo(), (Json{{"imei", "imei"}, {"imsi", "imsi"}, {"mac", "mac"}}));
  // The host system is read at each call, so the manager made before this line already answers
  // differently.
  setHostOs(HostOs::Ios);
  EXPECT_EQ(m->getDeviceInfo(), (Json{{"imei", ""}, {"imsi", ""}, {"mac", ""}}));
  EXPECT_EQ(m->getDeviceIMEI(), "");
  // Only the combined record blanks the address on iOS; asking for it directly still returns the
  // proxy's value.
  EXPECT_EQ(m->getMacAddress(), "mac");
  EXPECT_EQ(m->getVersionInfo(), (Json{{"version_name", "3.3.2"}, {"version_code", 64}}));
}

TEST_F(PluginFixture, PageFrameworkHooksReadTheManager) {
  auto m = loaded({kWx, kGuest, kAli}, {{"novip", "1"}, {"disableMoblileBind", "true"}});
  auto hooks = makePluginHooks(m);
  EXPECT_EQ(hooks->frameworkVersion(), 14081500);
  EXPECT_TRUE(hooks->distribution("novip"));
  // The file's "1" became a boolean for novip, but "true" stays a text, and this key is on only
  // for a boolean true.
  EXPECT_FALSE(hooks->distribution("disableMoblileBind"));
  auto list = hooks->plugins();
  ASSERT_EQ(list.size(), 3u);
  // An alphabetical order would put IAPAlipay first, so this shows that the hooks keep the order
  // of the file.
  EXPECT_EQ(list[0].name, "IAPWeixin");  // file order
  EXPECT_EQ(list[2].name, "IAPAlipay");
  EXPECT_EQ(list[0].sdkVersion, "sdk");
  // The hooks must not keep the manager alive; they have to notice that it is gone and give
  // neutral answers.
  m.reset();
  EXPECT_EQ(hooks->frameworkVersion(), 0);  // a dropped manager answers nothing
  EXPECT_TRUE(hooks->plugins().empty());
}

// ---- Online configuration over a real local HTTP server ------------------------

class ConfigServer : public testsupport::LocalHttpServer {
 public:
  // Requests are handled on the server's thread while the test runs on its own, so lastParam is
  // guarded by the mutex and fail is atomic. The route is set up before start().
  ConfigServer() {
    svr.Get("/get/online/param", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mu);
        lastParam = req.get_param_value("paramname");
      }
      if (fail) {
        res.status = 500;
        return;
      }
      res.set_content(R"({"gift":1,"shop":"1","other":2})", "application/json");
    });
    start();
  }
  // Stops the server here, while lastParam and fail still exist. They are destroyed before the
  // base class's destructor runs, and the handler uses both.
  ~ConfigServer() override { stop(); }
  std::string param() {
    std::lock_guard<std::mutex> lock(mu);
    return lastParam;
  }
  std::string lastParam;
  std::atomic<bool> fail{false};
};

TEST_F(PluginFixture, OnlineConfigurationIsFetchedOnlyWhenSwitchedOn) {
  ConfigServer server;
  // {pName} is filled in by the manager with the package name followed by ".config".
  URL["GETFUNCTIONSTATUS"] = "http://127.0.0.1:" + std::to_string(server.port) + "/get/online/param?paramname={pName}";
  auto m = loaded({}, {{"onlineConfig", "0"}});
  m->packetName = "com.pkg";
  m->refreshConfig();
  // With the switch off no request is even started, and the reads below return the caller's
  // default.
  EXPECT_EQ(platform::httpClient().activeCount(), 0u);
  EXPECT_FALSE(m->getConfigParams("", "gift", false));
  EXPECT_EQ(m->getConfigStringParams("g", "k", "def"), "def");

  // This key needs a boolean true; a text such as "1" set here directly would leave it off.
  m->distributions["onlineConfig"] = true;
  m->refreshConfig();
  EXPECT_TRUE(logged("checking url is: "));
  EXPECT_FALSE(m->getConfigParams("", "gift", false));  // not there yet: the default
  // The answer arrives only while the client is driven, so this runs it until the manager marks
  // the configuration as loaded.
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return m->m_bLastOnlineConfig; }));
  EXPECT_EQ(server.param(), "com.pkg.config");
  EXPECT_TRUE(m->getConfigParams("", "gift", false));
  EXPECT_TRUE(m->getConfigParams("", "shop", false));
  // Only 1 and "1" mean on. The value 2 reads as off even with a default of true, because the
  // default applies only to a missing name such as the next one.
  EXPECT_FALSE(m->getConfigParams("", "other", true));
  EXPECT_TRUE(m->getConfigParams("", "missing", true));
  // Text parameters come from the host and not from the fetched record, but they too depend on the
  // onlineConfig switch.
  EXPECT_EQ(m->getConfigStringParams("g", "k", "def"), "host-value");

  // A failed fetch keeps what was loaded.
  server.fail = true;
  m->refreshConfig();
  // The flag is cleared as soon as a refresh starts, before any answer has come in.
  EXPECT_FALSE(m->m_bLastOnlineConfig);
  // The flag never turns true after a failure, so the wait is for the request itself to end.
  platform::httpClient().driveUntil([&] { return platform::httpClient().activeCount() == 0; });
  EXPECT_FALSE(m->m_bLastOnlineConfig);
  EXPECT_TRUE(m->getConfigParams("", "gift", false));
}

}  // namespace
