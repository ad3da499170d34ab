// Configuration globals, environments from the settings, and the URL table.
#include <cstdio>
#include <gtest/gtest.h>

#include "UtilTestSupport.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"

namespace {

using utiltest::ConsoleCapture;
using utiltest::TempDataDir;

// The configuration lives in globals that loadConfig and getURL fill from the settings folder and
// the user defaults. Each test changes one of these sources, loads again and checks the globals.
class UtilConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
    setSettingsFolder("");
  }
  void TearDown() override {
    setSettingsFolder("");
    // The test mode, the hook and the stored environment go first, because the loadConfig below
    // reads them again. getURL comes last, as it builds the table from the environment and bases
    // just loaded.
    IS_TEST_MODE.reset();
    registerTestStartFunction(nullptr);
    platform::userDefaults().remove("LAST_PLUGIN_ENV");
    loadConfig();
    getURL();
  }
  TempDataDir dir;
};

TEST_F(UtilConfigTest, EnvironmentFromLastPluginEnv) {
  struct Case {
    std::optional<int64_t> stored;
    int env;
  };
  // The stored number is the environment plus 10, so 11 is the test environment and 12 the mirror.
  // A bare 1 or 2, or 13 beyond the last one, falls back to the official environment.
  const Case cases[] = {{std::nullopt, ENV_OFFICIAL}, {10, ENV_OFFICIAL}, {11, ENV_TEST}, {12, ENV_MIRROR},
                        {1, ENV_OFFICIAL},           {2, ENV_OFFICIAL},  {13, ENV_OFFICIAL}};
  for (const auto& c : cases) {
    // The store keeps its value between cases, so a case without one has to remove the key.
    if (c.stored) platform::userDefaults().setInteger("LAST_PLUGIN_ENV", *c.stored);
    else platform::userDefaults().remove("LAST_PLUGIN_ENV");
    loadConfig();
    EXPECT_EQ(PLUGIN_ENV, c.env) << (c.stored ? *c.stored : -1);
    // Keeps the number as stored, even one that chose no environment such as 13, and is 0 when
    // nothing is stored.
    EXPECT_EQ(LAST_PLUGIN_ENV, c.stored.value_or(0));
  }
}

TEST_F(UtilConfigTest, SocketConfigsFromSettings) {
  ConsoleCapture cap;
  loadConfig();
  // The project's own settings must load without an error line; a failure prints the first line
  // caught.
  EXPECT_FALSE(cap.contains("[ERR]")) << (cap.lines.empty() ? "" : cap.lines[0]);
  ASSERT_EQ(SOCKET_CONFIGS.size(), 3u);
  for (int env = 0; env < 3; ++env) {
    const Json& c = SOCKET_CONFIGS[size_t(env)];
    EXPECT_EQ(c["socketType"], "PacketSocket");
    EXPECT_EQ(c["lobbySocketConfig"]["socketPort"], "7200");  // a text, not a number
    EXPECT_FALSE(c["lobbySocketConfig"]["socketIp"].get<std::string>().empty());
  }
  EXPECT_EQ(socketConfigOf(ENV_TEST)["lobbySocketConfig"]["socketIp"], "127.0.0.1");
  // An environment outside the known three gets the official configuration.
  EXPECT_EQ(socketConfigOf(7), socketConfigOf(ENV_OFFICIAL));
  // Only lengths and one leading character are compared, so a changed key of the same length still
  // passes here.
  EXPECT_EQ(PUBLIC_KEY.size(), 17u);
  EXPECT_EQ(signingKey("notice").size(), 12u);
  EXPECT_EQ(signingKey("mobileBind").size(), 22u);
  EXPECT_EQ(signingKey("mobileBind")[0], '#');
  EXPECT_EQ(signingKey("recovery").size(), 32u);
  EXPECT_EQ(envPluginListFile(ENV_MIRROR), "plugins.m.plist");
  EXPECT_EQ(envShowName(ENV_TEST), "测试环境");
  EXPECT_EQ(envVersionSuffix(ENV_OFFICIAL), "");
  EXPECT_EQ(envFromName("mirror"), ENV_MIRROR);
  // An unknown name gives no value, unlike an unknown number, which falls back to the official
  // environment.
  EXPECT_FALSE(envFromName("prod").has_value());
}

TEST_F(UtilConfigTest, MissingOrBadSettingsFallBackWithALogLine) {
  // No settings files at all.
  setSettingsFolder(dir.str());
  {
    // The capture lives for this one load, so the message checks further down cannot match its
    // lines.
    ConsoleCapture cap;
    loadConfig();
    EXPECT_TRUE(cap.contains("settings file config.json not found"));
    EXPECT_TRUE(cap.contains("settings file keys.json not found"));
  }
  // Addresses and ports have built-in values, so the client can still be configured without any
  // settings file.
  EXPECT_EQ(socketConfigOf(ENV_TEST)["lobbySocketConfig"]["socketIp"], "127.0.0.1");
  EXPECT_EQ(socketConfigOf(ENV_TEST)["lobbySocketConfig"]["socketPort"], "7200");
  EXPECT_TRUE(PUBLIC_KEY.empty());  // secrets have no built-in value

  // A file that is no JSON object.
  platform::writeAll(dir.str() + "/config.json", "{ not json");
  {
    ConsoleCapture cap;
    loadConfig();
    EXPECT_TRUE(cap.contains("is not a JSON object"));
  }

  // One bad entry costs only its environment.
  platform::writeAll(dir.str() + "/config.json", R"({"environments": {
      "official": {"lobbyHost": "10.1.1.1", "login": "http://a.example/", "pay": "http://b.example/",
                   "web": "http://c.example/", "activity": "http://d.example/"},
      "test": {"lobbyHost": "10.2.2.2", "login": "http://no-slash.example", "pay": "http://b.example/",
               "web": "http://c.example/"}}})");
  {
    ConsoleCapture cap;
    loadConfig();
    EXPECT_TRUE(cap.contains("environment test has a bad entry"));
    EXPECT_TRUE(cap.contains("environment mirror missing"));
  }
  EXPECT_EQ(socketConfigOf(ENV_OFFICIAL)["lobbySocketConfig"]["socketIp"], "10.1.1.1");
  EXPECT_EQ(socketConfigOf(ENV_TEST)["lobbySocketConfig"]["socketIp"], "127.0.0.1");
  EXPECT_EQ(envBases(ENV_OFFICIAL).login2, "http://a.example/");
  // Even with its entry refused, the test environment takes its activity base from the official
  // one that was read.
  EXPECT_EQ(envBases(ENV_TEST).activity, "http://d.example/");

  // A test environment without an activity base of its own uses the
  // official one; with one (the local server's), its own.
  const char* both = R"({"environments": {
      "official": {"lobbyHost": "10.1.1.1", "login": "http://a.example/", "pay": "http://b.example/",
                   "web": "http://c.example/", "activity": "http://d.example/"},
      "test": {"lobbyHost": "10.2.2.2", "login": "http://a.example/", "pay": "http://b.example/",
               "web": "http://c.example/"%s}}})";
  char text[1024];
  // The template's %s stands just before the closing braces. The inserted text brings its own
  // comma, so filling in nothing leaves valid JSON as well.
  std::snprintf(text, sizeof text, both, "");
  platform::writeAll(dir.str() + "/config.json", text);
  loadConfig();
  EXPECT_EQ(envBases(ENV_TEST).activity, "http://d.example/");
  std::snprintf(text, sizeof text, both, R"(, "activity": "http://e.example/act/")");
  platform::writeAll(dir.str() + "/config.json", text);
  loadConfig();
  EXPECT_EQ(envBases(ENV_TEST).activity, "http://e.example/act/");
  // The test environment's own base must not change the official one.
  EXPECT_EQ(envBases(ENV_OFFICIAL).activity, "http://d.example/");
}

TEST_F(UtilConfigTest, TablesAndTestHook) {
  loadConfig();
  EXPECT_EQ(CONFIG_GAME_USE_ITEMS.count(4), 0u);
  EXPECT_EQ(CONFIG_GAME_USE_ITEMS.size(), 13u);
  EXPECT_EQ(LOADING_TIPS.size(), 5u);
  EXPECT_EQ(MAIN_GAME_ID, 10);
  EXPECT_EQ(SCRIPT_VERSION, "38009");

  int called = 0;
  registerTestStartFunction([&] { ++called; });
  loadConfig();
  // Registering alone is not enough: without a value in IS_TEST_MODE, loadConfig leaves the
  // function empty.
  EXPECT_FALSE(start_test_function);
  // Zero is enough, because it counts whether a value is set, not which one.
  IS_TEST_MODE = 0;
  loadConfig();
  // Ends the test here if the function is empty, before the next line would call it.
  ASSERT_TRUE(start_test_function);
  start_test_function();
  EXPECT_EQ(called, 1);
}

TEST_F(UtilConfigTest, UrlTablePerEnvironment) {
  loadConfig();
  // Set after loadConfig, which would otherwise overwrite it from the user defaults.
  PLUGIN_ENV = ENV_TEST;
  Json& table = getURL();
  // getURL, URL and DEFAULT.URL must be one object, so that code holding any of them sees a
  // rebuild.
  EXPECT_EQ(&table, &URL);
  EXPECT_EQ(&URL, &DEFAULT.URL);
  EXPECT_EQ(URL.size(), 57u);  // 56 templates and DEFAULT_FACE
  EXPECT_TRUE(URL.contains("DEFAULT_FACE"));
  EnvBases test = envBases(ENV_TEST), official = envBases(ENV_OFFICIAL);
  // The settings point the test environment's activity service at the local server.
  EXPECT_EQ(test.activity, "http://127.0.0.1:7280/activity/");
  EXPECT_NE(test.activity, official.activity);
  // rfind with position 0 looks at the start only, so this asks whether the address begins with
  // the activity base.
  EXPECT_EQ(URL["HUODONG"].get<std::string>().rfind(test.activity, 0), 0u);
  EXPECT_EQ(URL["NEWHUODONG"].get<std::string>().rfind(test.activity, 0), 0u);
  EXPECT_EQ(URL["SHOPITEMS"], test.pay + "shop/box/list");
  EXPECT_EQ(URL["Feedback"], test.login1 + "new/gateway/feedback");
  EXPECT_EQ(URL["MOBILE_BIND_USER"], test.login2 + "new/gateway/phone/login");
  EXPECT_EQ(test.login1, test.login2);
  EXPECT_EQ(URL["Match_Info"], test.web + "/get/match/info");
  EXPECT_EQ(URL["GONGGAOCOMMON"], test.login1 + "new/gateway/ance?pn=");
  EXPECT_EQ(URL["AWARDEVALUATE"], URL["EVARETURN"]);

  // A rebuild changes the table in place: holders see the new addresses,
  // a copy taken earlier keeps the old one.
  std::string copy = URL["SHOPITEMS"];
  PLUGIN_ENV = ENV_MIRROR;
  getURL();
  // Read through the reference taken before the rebuild, which must already show the mirror's
  // address.
  EXPECT_EQ(table["SHOPITEMS"], envBases(ENV_MIRROR).pay + "shop/box/list");
  EXPECT_EQ(copy, test.pay + "shop/box/list");
  // No such environment, so the table is built from the official bases.
  PLUGIN_ENV = 5;
  getURL();
  EXPECT_EQ(URL["SHOPITEMS"], official.pay + "shop/box/list");
  EXPECT_EQ(urlTemplate("NO_SUCH"), "");
}

TEST_F(UtilConfigTest, UrlFillingEncodesValues) {
  loadConfig();
  getURL();
  std::string t = urlTemplate("CDKAWARD");
  // "sign" is among the names but has no value, so its placeholder stays in the text. In the cdk
  // value the characters & = # { } are encoded, so it can neither add a parameter nor have its own
  // {gameid} filled in.
  std::string filled = supplantUrl(t, {"pid", "ticket", "cdk", "gameid", "sign"},
                                   Json{{"pid", 123456789012345LL}, {"ticket", "t k"}, {"cdk", "A&sign=x#{gameid}"},
                                        {"gameid", 10}});
  EXPECT_NE(filled.find("uid=123456789012345&ticket=t%20k&giftkey=A%26sign%3Dx%23%7Bgameid%7D&gameid=10&sign={sign}"),
            std::string::npos)
      << filled;
  // Without a list of names the values given are filled in, and {y} stays. The character is
  // encoded by its three UTF-8 bytes, E4 B8 AD.
  EXPECT_EQ(supplantUrl("a?x={x}&y={y}", Json{{"x", "中"}}), "a?x=%E4%B8%AD&y={y}");
  // Numbers go in as supplant writes them: whole, without a decimal point.
  EXPECT_EQ(supplantUrl("m={m}", Json{{"m", 600.0}}), "m=600");
}

}  // namespace
