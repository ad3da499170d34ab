/*
 * Runs the desktop proxies on a scheduler the tests move by hand, and checks when each answer
 * reaches the recording host and what it carries. Login, payment and head image requests start a
 * timer, and the answer then goes to the host directly or, when switched over, through the native
 * callbacks, which add delays of their own. Some tests put the plugin manager on top, to show that
 * it finds the proxy and passes requests through. The account index, socket list and answer route
 * are global, so they are set before a request and not carried into the next test.
 */
#include "PluginFakes.h"
#include "app/gap.h"
#include "app/plugin_gap.h"
#include "qapFW/plugin/NativeCallbacks.h"
#include "qapFW/util/UrlTable.h"

using namespace plugintest;

namespace {

// IS_USE_ID and the callback route would outlive a test, so TearDown puts both back to the state
// the tests start from.
class GapTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    platform::addSearchPath(std::string(DDZ_SOURCE_DIR) + "/res");
    IS_USE_ID = -1;
    // The three records differ only in socketIp, which lets a test tell which environment's record
    // was handed on.
    SOCKET_CONFIGS = Json::array({{{"socketType", "PacketSocket"}, {"lobbySocketConfig", {{"socketIp", "official"}, {"socketPort", "7200"}}}},
                                  {{"socketType", "PacketSocket"}, {"lobbySocketConfig", {{"socketIp", "test"}, {"socketPort", "7200"}}}},
                                  {{"socketType", "PacketSocket"}, {"lobbySocketConfig", {{"socketIp", "mirror"}, {"socketPort", "7200"}}}}});
    accounts = field(loadTestAccounts(), "accounts");
  }
  void TearDown() override {
    PluginFixture::TearDown();
    GapPluginProxy::setAnswerThroughCallbacks(false);
    IS_USE_ID = -1;
  }
  Json accounts;

  // Replaces the lookup of the working folder with a fixed answer, since the account depends on
  // that path. Otherwise the result would change with the place the tests are run from.
  std::shared_ptr<GapPluginProxy> gapIn(const std::string& folder) {
    auto g = std::make_shared<GapPluginProxy>();
    g->workingFolder = [folder] { return folder; };
    return g;
  }
  void advance(double s) { platform::scheduler().advance(s); }
};

TEST_F(GapTest, TestAccountsComeFromTheSettingsFile) {
  ASSERT_EQ(accounts.size(), 7u);
  for (const Json& a : accounts) {
    EXPECT_EQ(getString(a, "pid").size(), 16u);
    EXPECT_EQ(getString(a, "ticket").size(), 32u);
    EXPECT_EQ(getString(a, "port"), "7200");
  }
}

TEST_F(GapTest, LoginCompletesAfterTwoSecondsWithTheChosenAccount) {
  PLUGIN_ENV = ENV_TEST;
  auto g = gapIn("/home/u/ddz");
  g->login("SessionGuest");
  // 1.999 and then 0.002 step across the two-second mark, so the test does not depend on a sum of
  // doubles being exactly 2.
  advance(1.999);
  EXPECT_TRUE(host->sessionResults.empty());
  advance(0.002);
  ASSERT_EQ(host->sessionResults.size(), 1u);
  const Json& r = host->sessionResults[0];
  EXPECT_EQ(r["SessionResultCode"], 0);
  EXPECT_EQ(r["msg"], "登录成功");
  EXPECT_EQ(r["sessionInfo"], accounts[5]);  // IS_USE_ID -1: record 6
  ASSERT_EQ(host->socketConfigs.size(), 1u);
  EXPECT_EQ(host->socketConfigs[0]["lobbySocketConfig"]["socketIp"], "test");
  // The ticket reaches the host in the answer but must not show up in a log line.
  for (auto& line : logLines) EXPECT_EQ(line.find(getString(accounts[5], "ticket")), std::string::npos) << line;
}

TEST_F(GapTest, PlayerFoldersPickDifferentAccounts) {
  struct Case {
    const char* folder;
    int useId;
    size_t account;  // 0-based record whose pid, ticket and nickname are used
  };
  // player2 picks record 0 and player5 record 3, while player1 picks the last of the seven.
  // player9 gets record 5, the same as no choice at all. With two player folders in the path the
  // result is that of player2. The last row has no player folder, so IS_USE_ID decides, counted
  // from 1: 3 means index 2.
  const Case cases[] = {{"/x/player1/run", -1, 6}, {"/x/player2", -1, 0}, {"/x/player5", -1, 3},
                        {"/x/player9", -1, 5},     {"/x/player3/player2", -1, 0}, {"/x", 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // The host is shared by all rows, so the earlier answer must go before the count of 1 is
    // checked.
    host->sessionResults.clear();
    IS_USE_ID = c.useId;
    gapIn(c.folder)->login("SessionGuest");
    advance(2);
    ASSERT_EQ(host->sessionResults.size(), 1u);
    const Json& info = host->sessionResults[0]["sessionInfo"];
    EXPECT_EQ(info["pid"], accounts[c.account]["pid"]);
    EXPECT_EQ(info["ticket"], accounts[c.account]["ticket"]);
    EXPECT_EQ(info["nickname"], accounts[c.account]["nickname"]);
  }
}

TEST_F(GapTest, PayAndHeadImageAnswerAfterOneSecond) {
  auto g = gapIn("/x");
  // The box id goes in as the text "305" under boxId and comes back as the number 305 under boxid.
  g->pay(Json{{"boxId", "305"}});
  g->paySMS(Json{{"boxId", "306"}});
  g->initHeadFace();
  advance(0.99);
  EXPECT_TRUE(host->payResults.empty());
  EXPECT_TRUE(host->headResults.empty());
  advance(0.02);
  ASSERT_EQ(host->payResults.size(), 2u);
  EXPECT_EQ(host->payResults[0]["PayResultCode"], 0);
  EXPECT_EQ(host->payResults[0]["msg"], "zhifu成功");
  EXPECT_EQ(host->payResults[0]["payInfo"]["boxid"], 305);
  EXPECT_EQ(host->payResults[1]["payInfo"]["boxid"], 306);
  EXPECT_EQ(host->payResults[1]["msg"], "zhifu成功");
  ASSERT_EQ(host->headResults.size(), 1u);
  EXPECT_EQ(host->headResults[0], (Json{{"PlatformResultCode", 0}, {"msg", "成功"}, {"url", "/data/download/zhaocaimao.png"}}));
}

TEST_F(GapTest, DeviceStartAnswersThroughTheNativeCallbacks) {
  // With this route the callback's delay comes on top of the proxy's own: head image 1 + 0 s,
  // payment 1 + 0.5 s, login 2 + 0.001 s. The steps below stop at 1.0, 1.5, 2.0 and 2.001 to catch
  // each one.
  GapPluginProxy::setAnswerThroughCallbacks(true);
  auto g = gapIn("/x");
  g->login("SessionGuest");
  g->pay(Json{{"boxId", "9"}});
  g->initHeadFace();
  advance(1.0);
  EXPECT_EQ(host->headResults.size(), 1u);  // handed on at once
  EXPECT_TRUE(host->payResults.empty());
  advance(0.5);
  EXPECT_EQ(host->payResults.size(), 1u);
  advance(0.5);
  EXPECT_TRUE(host->sessionResults.empty());
  advance(0.001);
  ASSERT_EQ(host->sessionResults.size(), 1u);
  EXPECT_EQ(host->sessionResults[0]["sessionInfo"], accounts[5]);
}

TEST_F(GapTest, GapAnswersAndTheManagerFindsItAsTheNativeProxy) {
  loadGap();
  // Cleared between the two calls, so that the value found afterwards must come from the second
  // loadGap.
  CONFIG_USE_SOUND = false;
  loadGap();
  EXPECT_TRUE(CONFIG_USE_SOUND);
  auto g = GapPluginProxy::getInstance();
  // Both lookups must give the same object, since the manager goes through the base class.
  EXPECT_EQ(PluginProxy::getInstance(), g);
  EXPECT_EQ(g->getFrameworkVersion(), 14081500);
  EXPECT_EQ(g->getSimType(), "1");
  EXPECT_TRUE(g->getSimStatue());
  EXPECT_EQ(g->getVersionCode(), WIN_VERSION_CODE);
  EXPECT_EQ(g->getDeviceIMEI(), "1111");
  EXPECT_EQ(g->getSDKVersion("IAPAlipay", "3"), "IAPAlipay:3");
  EXPECT_EQ(g->loadPlugin("IAPAlipay", "3")->pluginName, "IAPAlipay");
  EXPECT_TRUE(logged("Load MB Plugin:IAPAlipay"));

  // Our shipped configuration through gap: the desktop's lists and an SMS
  // method for gap's SIM type "1".
  platform::setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/res"});
  auto m = MBPluginManager::create();
  EXPECT_EQ(m->frameworkVersion, 14081500);
  m->loadPluginsConfig();
  m->loadPlugins();
  EXPECT_GE(m->loginTypNum, 2);
  EXPECT_TRUE(m->allLoginTyp.contains("SessionGuest"));
  // loadPlugins hands this package name to the proxy.
  EXPECT_EQ(g->packageName, "com.controller.pkg");
  auto& list = m->LoadpayList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().payTyp, "SMS");

  // A purchase through the manager is answered by gap a second later.
  m->pay(Json{{"boxId", 42}});
  advance(1);
  ASSERT_EQ(host->payResults.size(), 1u);
  EXPECT_EQ(host->payResults[0]["payInfo"]["boxid"], 42);
  // The handler writes into logLines so that logged() can find its answer. Time is not advanced in
  // between, so the answer has to come without a delay.
  UpgradeManager::init().registerScriptHandler([&](const std::string& t) { logLines.push_back("upgrade " + t); });
  EXPECT_TRUE(logged(R"(upgrade {"e":"success"})"));
}

TEST_F(GapTest, PluginGapUnderSkipPlugin) {
  // The URL table is global; the old value is put back at the end of the test.
  const Json savedFace = URL["DEFAULT_FACE"];
  URL["DEFAULT_FACE"] = "http://face.example/configured.png";
  // The factory and SKIP_PLUGIN must both be set before create(), which picks the proxy.
  installPluginGapFactory();
  SKIP_PLUGIN = true;
  auto m = MBPluginManager::create();
  ASSERT_TRUE(std::dynamic_pointer_cast<plugin_gap>(m->pluginProxy));
  // The manager does not take over the substitute's version: it keeps 0 although the proxy itself
  // answers 14061101.
  EXPECT_EQ(m->frameworkVersion, 0);
  EXPECT_EQ(m->pluginProxy->getFrameworkVersion(), 14061101);
  EXPECT_FALSE(m->getSimStatue());
  EXPECT_EQ(m->getSimType(), "1");  // gap's answer for a call plugin_gap lacks
  EXPECT_EQ(m->pluginProxy->getSDKVersion("A", "5"), "getSDKVersion:A:5");
  EXPECT_EQ(m->pluginProxy->getPluginVersion("A", "5"), "getPluginVersion:A:5");

  m->sessionLogin("SessionGuest");
  m->paySMS(Json{{"boxId", 7}});
  advance(1);
  ASSERT_EQ(host->payResults.size(), 1u);
  EXPECT_EQ(host->payResults[0]["msg"], "支付成功");
  EXPECT_TRUE(host->sessionResults.empty());
  advance(1);
  ASSERT_EQ(host->sessionResults.size(), 1u);
  // This login answers with one fixed account from the settings, not with one picked by folder or
  // IS_USE_ID.
  Json fixed = field(loadTestAccounts(), "pluginGapAccount");
  fixed["face"] = "http://face.example/configured.png";  // the configuration's default face
  EXPECT_EQ(host->sessionResults[0]["sessionInfo"], fixed);
  EXPECT_TRUE(host->socketConfigs.empty());  // the socket configuration stays
  URL["DEFAULT_FACE"] = savedFace;
}

TEST_F(GapTest, PhoneLoginOnTheDesktopNeverLogsThePassword) {
  auto m = MBPluginManager::create();
  // The proxy is swapped after creation, so the login below goes to gap and not to the fixture's
  // recorder.
  m->pluginProxy = gapIn("/x");
  m->userItemsLogin(Json{{"phonenumber", "13800000000"}, {"code", ""}, {"password", "pw-9981x"},
                         {"flag", "login"}, {"sessionType", "SessionPhone"}});
  advance(2);
  ASSERT_EQ(host->sessionResults.size(), 1u);
  EXPECT_EQ(m->sessionType, "SessionPhone");
  for (auto& line : logLines) EXPECT_EQ(line.find("pw-9981x"), std::string::npos) << line;
}

TEST_F(GapTest, NativeCallbacksHandOnAfterTheirDelays) {
  const std::string login = R"({"SessionResultCode":0,"sessionInfo":{"ticket":"T0P5ECRET"}})";
  EXPECT_EQ(onSessionResult(login), 1);
  // A failed login is handed on like a good one; only its code differs.
  EXPECT_EQ(onSessionResult(R"({"SessionResultCode":4})"), 1);
  EXPECT_EQ(onPayResult(R"({"PayResultCode":0,"payInfo":{"boxid":3}})"), 1);
  EXPECT_EQ(onHeadImageResult(R"({"PlatformResultCode":0,"url":"u"})"), 1);
  EXPECT_EQ(host->headResults.size(), 1u);  // at once
  EXPECT_TRUE(host->sessionResults.empty());
  advance(0.001);
  ASSERT_EQ(host->sessionResults.size(), 2u);  // both, in order
  EXPECT_EQ(host->sessionResults[1]["SessionResultCode"], 4);
  EXPECT_TRUE(host->payResults.empty());
  // 0.001 and 0.499 add up to the payment's half second.
  advance(0.499);
  EXPECT_EQ(host->payResults.size(), 1u);

  // Text that is not a JSON object still returns 1 but never reaches the host. "[1,2]" is valid
  // JSON, yet an array is refused as well, so the counts stay at 1 and 2 after both delays have
  // passed.
  EXPECT_EQ(onPayResult("not json"), 1);
  EXPECT_EQ(onSessionResult("[1,2]"), 1);
  advance(1);
  EXPECT_EQ(host->payResults.size(), 1u);
  EXPECT_EQ(host->sessionResults.size(), 2u);
  EXPECT_TRUE(logged("onPayResult: the host's result is not a JSON record"));
  for (auto& line : logLines) EXPECT_EQ(line.find("T0P5ECRET"), std::string::npos) << line;
}

}  // namespace
