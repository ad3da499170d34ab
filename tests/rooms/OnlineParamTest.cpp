// Online parameters: every key and its gate, and where the record comes from
// (the updater's copy or the web service of the local server).
#include "peer/OnlineParamPeer.h"
#include "platform/HttpClient.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"
#include "app/gap.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "rooms/RoomsFixture.h"
#include "support/RecordingAppController.h"

namespace roomstest {
namespace {

// Feeds parameter records to the lobby logic and checks what they leave in its contacts and
// features, in the distribution table and in global switches. Some tests pass a record straight to
// analyseOnlineParam; others go through getFunctionStatus, which takes the updater's copy or asks
// the web service, applies the result and then enters the lobby. Version code, test mode and the
// parameter records are globals, so SetUp and TearDown set and restore them around each test.
class OnlineParamTest : public RoomsTest {
 protected:
  // The package's version code and pay list come from the plug-in manager
  // over the desktop substitute.
  void SetUp() override {
    RoomsTest::SetUp();
    savedVersion = WIN_VERSION_CODE;
    WIN_VERSION_CODE = 120;
    manager->pluginProxy = std::make_shared<GapPluginProxy>();
    qap::services().pluginManager = manager;
  }
  void TearDown() override {
    WIN_VERSION_CODE = savedVersion;
    ONLINE_PARAM = nullptr;
    debugOnlineParamList = nullptr;
    IS_TEST_MODE.reset();
    qap::services().app.reset();
    RoomsTest::TearDown();
  }
  // A missing key reads as null, which equals neither true nor false, so a check against false
  // also proves that the key is present.
  static Json sw(const char* key) { return distributionTable().value(key, Json()); }
  std::shared_ptr<MBPluginManager> manager = MBPluginManager::create();
  int savedVersion = 0;
};

TEST_F(OnlineParamTest, KeysForEveryPackage) {
  SHOW_SIGNED = false;  // as the package-name check may leave it
  // Seeded so that the later check for false shows an untouched value; an absent key would read as
  // null.
  distributionTable()["disablezjh"] = false;
  lobby->analyseOnlineParam({{"qq", "10001"}, {"weixin", "ddz_help"}, {"hideSigned", 0}, {"telMar", 1},
                             {"defaultminigameid", "108"}, {"MajongURL", "https://dl.example.com/mj.apk"},
                             {"NiuNiuURL", "javascript:alert(1)"}, {"disablematch", 1}, {"disablezjh", 1},
                             {"needSaled", 2}, {"monthCard", 1}, {"oldLaiZi", 1}, {"autoPopup", "1"},
                             {"hasnewminegame", 1}, {"jihuoma", 1}, {"vip", 1}});
  EXPECT_EQ(lobby->contacts().helpDesk, "10001");
  EXPECT_EQ(lobby->contacts().weixin, "ddz_help");
  EXPECT_TRUE(SHOW_SIGNED);
  EXPECT_TRUE(IS_TELMAR);
  EXPECT_EQ(lobby->defaultMiniGameId(), 108);
  EXPECT_EQ(lobby->otherGames().MajongURL, "https://dl.example.com/mj.apk");
  EXPECT_EQ(lobby->otherGames().NiuNiuURL, "");  // only web addresses are kept
  EXPECT_TRUE(log.has("NiuNiuURL is no http or https address"));
  EXPECT_EQ(sw("disablematch"), true);
  EXPECT_EQ(sw("disablezjh"), false);  // 1 acts only behind the version gate
  EXPECT_EQ(sw("needSaled"), true);
  EXPECT_EQ(sw("noMonthCard"), true);
  EXPECT_EQ(sw("noMonthCardTmp"), true);
  EXPECT_EQ(sw("noMergeOldLaizi"), true);
  EXPECT_NE(sw("noAutoPopup"), true);  // a text "1" is not the number 1
  EXPECT_EQ(sw("hasnewminegame"), true);
  // No ver_codes: nothing of the second table.
  EXPECT_EQ(lobby->features().ver_codes, 0);
  EXPECT_EQ(lobby->features().jihuoma, 0);
  EXPECT_EQ(lobby->features().vip, 0);
  // TearDown does not reset this global, so the test puts it back itself.
  IS_TELMAR = false;
}

TEST_F(OnlineParamTest, TheVersionGate) {
  // The gate opens once the package's version code reaches ver_codes: with 120 here, 119 is
  // refused while 120 and 121 pass.
  const Json record = {{"ver_codes", 120}, {"vip", 1},          {"disablematch", 2},   {"disablezjh", 1},
                       {"kuaisuerren", 1}, {"payMidDefault", "x"}, {"noPayList", Json::array()}, {"youxigonggao", 1},
                       {"nojumpToExtend", 1}, {"forceusesimtyp", 2}, {"evaluate", 1}};
  struct Case {
    int64_t version;
    bool applied;
  };
  for (const Case c : {Case{119, false}, Case{120, true}, Case{121, true}}) {
    SCOPED_TRACE(c.version);
    resetDistributionTable();
    distributionTable()["disablezjh"] = false;
    // Starts as the opposite of what nojumpToExtend produces, so the check below sees a real
    // change when the gate opens and none when it stays shut.
    distributionTable()["jumpToExtend"] = true;
    lobby = LobbyLogic::create(rooms, rooms);  // no switch left on by the case before
    WIN_VERSION_CODE = int(c.version);
    const Json payListBefore = sw("noPayList");
    lobby->analyseOnlineParam(record);
    EXPECT_EQ(sw("noPayList"), payListBefore);  // an empty list changes nothing
    // ver_codes itself is stored even when the gate is shut; only the keys behind it are held
    // back.
    EXPECT_EQ(lobby->features().ver_codes, 120);
    EXPECT_EQ(lobby->features().vip, c.applied ? 1 : 0);
    EXPECT_EQ(sw("novip") == true, c.applied);
    EXPECT_EQ(sw("disablematch") == true, c.applied);  // 2 hides matches only behind the gate
    EXPECT_EQ(sw("disablezjh") == true, c.applied);
    EXPECT_EQ(sw("noyouxigonggao") == true, c.applied);
    EXPECT_EQ(sw("jumpToExtend") == false, c.applied);
    if (!c.applied) continue;
    EXPECT_EQ(sw("nQuickErRen"), 30);
    // The record's text "x" is no number, and the switch ends up as -3.
    EXPECT_EQ(sw("payMidDefault"), -3);
    EXPECT_EQ(sw("forceusesimtyp"), 2);
    EXPECT_EQ(sw("noevaluate"), true);
    EXPECT_EQ(lobby->evaluateSwitch(), 1);
  }
  struct Quick {
    Json value;
    int64_t expected;
  };
  // A kuaisuerren of 1 acts as a plain "on" and gives 30, also when it comes as text; 45 is kept
  // as it is and "abc" gives 0. The version code is still 121 from the last case above, so a
  // ver_codes of 1 passes the gate.
  for (const auto& q : {Quick{45, 45}, Quick{"abc", 0}, Quick{"1", 30}}) {
    lobby->analyseOnlineParam({{"ver_codes", 1}, {"kuaisuerren", q.value}});
    EXPECT_EQ(sw("nQuickErRen"), q.expected) << q.value;
  }
}

TEST_F(OnlineParamTest, TestModeOverridesTheRecord) {
  IS_TEST_MODE = 1;
  // Both records carry qq and the debug list's value wins; disablematch stands only in the debug
  // list and is applied too.
  debugOnlineParamList = {{"disablematch", 1}, {"qq", "dev"}};
  lobby->analyseOnlineParam({{"qq", "10001"}});
  EXPECT_EQ(lobby->contacts().helpDesk, "dev");
  EXPECT_EQ(sw("disablematch"), true);
}

TEST_F(OnlineParamTest, TheUpdatersCopyMeansNoRequest) {
  ONLINE_PARAM = {{"qq", "from-updater"}};
  EXPECT_FALSE(manager->payMidUseBuilt);
  lobby->getFunctionStatus();
  EXPECT_EQ(lobby->contacts().helpDesk, "from-updater");
  // Nothing is in flight and the lobby has been entered by the time the call returns, so this path
  // needs no driving of the HTTP client.
  EXPECT_EQ(platform::httpClient().activeCount(), 0u);
  EXPECT_TRUE(manager->payMidUseBuilt);
  EXPECT_EQ(app->count("EnterLobby", {{"isFirstRun", true}}), 1u);
}

TEST_F(OnlineParamTest, FetchedFromTheWebService) {
  ddzpeer::OnlineParamPeer web({{"com.ddz.test.config2", {{"qq", "from-web"}, {"disablematch", 1}}}});
  URL["GETFUNCTIONSTATUS"] = web.onlineParamTemplate();
  auto controller = std::make_shared<testutil::RecordingAppController>();
  controller->package = "com.ddz.test";
  qap::services().app = controller;
  EXPECT_FALSE(manager->payMidUseBuilt);
  lobby->getFunctionStatus();
  EXPECT_EQ(app->count("EnterLobby"), 0u);  // the start waits for the answer
  // The answer arrives only while the client is driven, so the contacts may be read only after
  // this wait.
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return app->count("EnterLobby") == 1; }));
  // The service is asked for the package name with ".config2" added: "com.ddz.test" becomes
  // "com.ddz.test.config2".
  EXPECT_EQ(web.asked(), (std::vector<std::string>{"com.ddz.test.config2"}));
  EXPECT_EQ(lobby->contacts().helpDesk, "from-web");
  EXPECT_TRUE(manager->payMidUseBuilt);

  // The service's -1 (no parameters) applies nothing; the start goes on.
  controller->package = "com.other";
  lobby->getFunctionStatus();
  // The count runs on from the first fetch, so 2 means one more entry.
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return app->count("EnterLobby") == 2; }));
  EXPECT_EQ(lobby->contacts().helpDesk, "from-web");
}

}  // namespace
}  // namespace roomstest
