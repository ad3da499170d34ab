// The entries' start-up order and the start from run() to the logged-in
// lobby against the local lobby server; the start without a server, after a
// failed update and in test mode; a payment through the desktop substitute
// reaching the plug-in manager's result handling and its pop-up.
#include "ctrl/CtrlFixture.h"
#include "peer/OnlineParamPeer.h"
#include "platform/HttpClient.h"
#include "qapFW/plugin/NativeCallbacks.h"
#include "qapFW/plugin/Distribution.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Log.h"

namespace ctrltest {
namespace {

TEST_F(CtrlTest, EntriesTakeTheirStepsInOrder) {
  startupTrace().clear();
  AppOptions o;
  desktopMain(o);
  EXPECT_EQ(startupTrace(), (std::vector<std::string>{"errorHook", "config", "version_control", "framework", "gap",
                                                      "qapFW.init", "URL", "searchPaths", "BaseLogic", "setVersion",
                                                      "setSocketConfig", "run"}));
  auto desktopController = gBaseLogic;
  auto rm = qap::services().resourceManager;

  // The device entry after the pre-installed scripts keeps the updater's
  // controller and resource manager, and installs the callbacks before run.
  startupTrace().clear();
  iosMain(o);
  EXPECT_EQ(startupTrace(), (std::vector<std::string>{"errorHook", "unload", "framework", "config", "qapFW.init",
                                                      "superLog", "URL", "BaseLogic", "setVersion", "callbacks",
                                                      "run"}));
  EXPECT_EQ(gBaseLogic, desktopController);
  EXPECT_EQ(qap::services().resourceManager, rm);
  EXPECT_FALSE(gBaseLogic->isDesktop);
  // "superLog" absent: no log file.
  EXPECT_FALSE(platform::folderExists(tmp.path() + "/log"));

  // After downloaded scripts the updater has cleared both: both are made anew.
  gBaseLogic->lobbyLogic->closeSocket();
  gBaseLogic.reset();
  qap::services().resourceManager.reset();
  iosMain(o);
  EXPECT_TRUE(gBaseLogic);
  EXPECT_NE(gBaseLogic, desktopController);
  EXPECT_TRUE(qap::services().resourceManager);
  EXPECT_NE(qap::services().resourceManager, rm);
}

// With "superLog" set the device start keeps a log file of its own, and the
// error hook writes there too.
TEST_F(CtrlTest, DeviceStartWithSuperLogWritesTheErrorHookToItsFile) {
  platform::UserDefaults::instance().setBool("superLog", true);
  AppOptions o;
  iosMain(o);
  ASSERT_FALSE(superLogFile.empty());
  EXPECT_EQ(superLogFile.rfind(tmp.path() + "/log/", 0), 0u) << superLogFile;
  reportUncaughtError("boom in a handler");
  const std::string rule(40, '-');
  auto first = std::find(logLines.begin(), logLines.end(), rule);
  ASSERT_NE(first, logLines.end());
  ASSERT_GE(logLines.end() - first, 4);
  EXPECT_NE(first[1].find("boom in a handler"), std::string::npos);
  EXPECT_EQ(first[2].rfind("stack traceback:", 0), 0u);
  EXPECT_EQ(first[3], rule);
  EXPECT_NE(platform::readAll(superLogFile).value_or("").find("boom in a handler"), std::string::npos);
  superLogFile.clear();
  superLog = false;
}

TEST_F(CtrlTest, DesktopStartLogsInAndShowsThePlayerOnTheLobbyPage) {
  auto& c = makeController();
  startPeer();
  c.run();
  EXPECT_EQ(c.MBPluginManager, qap::services().pluginManager);
  // The plug-in list set the package name, and the logo look-up judged it.
  EXPECT_EQ(c.packageName(), c.MBPluginManager->packetName);
  EXPECT_FALSE(c.packageName().empty());
  // The pages' switches come from the manager now.
  distributionTable()["novip"] = true;
  EXPECT_TRUE(qap::plugins().distribution("novip"));
  ASSERT_TRUE(frameUntil([&] { return c.lobbyLogic->userHasLogined(); }));
  EXPECT_EQ(currentPageName(), "LobbyScene");
  advance(0.2);
  const auto& account = gapAccount();
  EXPECT_TRUE(onScreen(account.nickname)) << ::testing::PrintToString(screenTexts());
  EXPECT_TRUE(onScreen(std::to_string(account.money)));

  auto& ud = platform::UserDefaults::instance();
  EXPECT_TRUE(ud.getBool("everLogin"));
  EXPECT_EQ(ud.getString("sessionType"), "SessionGuest");
  EXPECT_EQ(ud.getString("ply_guid_"), account.pid);
  EXPECT_EQ(ud.getString("ply_ticket_"), account.ticket.substr(0, 32));
  // The ticket never reaches a log line.
  EXPECT_FALSE(logged(account.ticket.substr(0, 32)));
  // Owner-only writable folder and user defaults are the entry's job; the
  // controller left "currGameInfo" and "chargeCancel" at "0".
  EXPECT_EQ(ud.getString("currGameInfo"), "0");
  EXPECT_EQ(ud.getString("chargeCancel"), "0");
}

TEST_F(CtrlTest, StartWithoutServerReportsThatItCannotConnect) {
  auto& c = makeController();
  ASSERT_NO_FATAL_FAILURE(runWithoutServer(c));
  EXPECT_FALSE(c.lobbyLogic->userHasLogined());
  EXPECT_NE(c.lastLobbyDialog.find("网络"), std::string::npos) << c.lastLobbyDialog;
  EXPECT_EQ(c.lobbyLogic->lobbyLink(), nullptr);
}

TEST_F(CtrlTest, RunAfterAFailedUpdateStartsOnlyTheOfflineGame) {
  auto router = std::make_shared<RecordingRouter>();
  auto& c = makeController(router);
  c.run(false);
  EXPECT_TRUE(c.lobbyLogic->state().isRobot());
  EXPECT_EQ(router->count("startRobotGame"), 1u);
  EXPECT_EQ(router->count("EnterLobby"), 0u);
  advance(16);
  EXPECT_FALSE(logged("startLazyDownload"));
  EXPECT_TRUE(c.MBPluginManager->payMidUse.empty());
}

TEST_F(CtrlTest, TestModeZeroShowsTheLobbyAndRunsTheTestFunctionInsteadOfTheRest) {
  auto router = std::make_shared<RecordingRouter>();
  auto& c = makeController(router);
  int ran = 0;
  IS_TEST_MODE = 0;
  start_test_function = [&] { ++ran; };
  c.run();
  ASSERT_EQ(router->count("EnterLobby"), 1u);
  EXPECT_EQ(field(router->last("EnterLobby")->args, "isFirstRun"), Json(true));
  advance(0.45);
  EXPECT_EQ(ran, 0);
  advance(0.1);
  EXPECT_EQ(ran, 1);
  advance(16);
  EXPECT_FALSE(logged("startLazyDownload"));  // steps 6 to 11 skipped
  start_test_function = nullptr;
}

// Without the updater's copy the start asks the web service for the online
// parameters; the lobby page waits for the answer and the parameters apply.
TEST_F(CtrlTest, StartFetchesTheOnlineParametersBeforeTheLobbyPage) {
  auto router = std::make_shared<RecordingRouter>();
  auto& c = makeController(router);
  c.initPluginManager();  // the plug-in list names the package
  const std::string name = c.packageName() + ".config2";
  ddzpeer::OnlineParamPeer web({{name, {{"qq", "from-web"}, {"disablematch", 1}}}});
  URL["GETFUNCTIONSTATUS"] = web.onlineParamTemplate();
  ONLINE_PARAM = nullptr;
  c.run();
  EXPECT_EQ(router->count("EnterLobby"), 0u);
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return router->count("EnterLobby") == 1; }));
  EXPECT_EQ(field(router->last("EnterLobby")->args, "isFirstRun"), Json(true));
  EXPECT_EQ(web.asked(), std::vector<std::string>{name});
  EXPECT_EQ(c.lobbyLogic->contacts().helpDesk, "from-web");
  EXPECT_FALSE(c.MBPluginManager->payMidUse.empty());
}

TEST_F(CtrlTest, NormalStartShowsTheLobbyThenLazyDownloadsAfter15Seconds) {
  auto router = std::make_shared<RecordingRouter>();
  auto& c = makeController(router);
  c.run();
  EXPECT_EQ(router->count("EnterLobby"), 1u);
  EXPECT_FALSE(c.MBPluginManager->payMidUse.empty());
  advance(14.9);
  EXPECT_FALSE(logged("startLazyDownload"));
  advance(0.2);
  EXPECT_TRUE(logged("startLazyDownload"));
}

// The rest of run: help contacts of the switches, the expression pack of
// this script version and the start data's sound choice.
TEST_F(CtrlTest, RunTakesHelpContactsExpressionPackAndStartData) {
  struct Bridge : HostBridge {
    std::optional<std::string> getStartData() override { return R"({"music":false})"; }
  };
  setHostBridge(std::make_shared<Bridge>());
  platform::UserDefaults::instance().setString("hasDownloadBiaoqing", SCRIPT_VERSION);
  distributionTable()["HELP_QQ"] = "800001";
  distributionTable()["CONFIG_PHONE"] = "400-000";
  distributionTable()["startdata"] = true;
  auto& c = makeController(std::make_shared<RecordingRouter>());
  c.run();
  EXPECT_EQ(c.lobbyLogic->contacts().helpDesk, "800001");
  EXPECT_EQ(HELP_QQ, "800001");
  EXPECT_EQ(c.lobbyLogic->contacts().phone, "400-000");
  EXPECT_TRUE(c.lobbyLogic->state().hasDownloadBiaoqing());
  EXPECT_EQ(baseAudio().fEffectVal, 0);
  EXPECT_EQ(baseAudio().fMusicVal, 0);
}

TEST_F(CtrlTest, WithoutNetworkOnlyTheNoNetworkDialogAsksThePlayer) {
  auto router = std::make_shared<RecordingRouter>();
  auto& c = makeController(router);
  qap::services().resourceManager->netState = false;
  c.run();
  // The page comes without its first-run login; the dialog is the question.
  ASSERT_EQ(router->count("EnterLobby"), 1u);
  EXPECT_EQ(field(router->last("EnterLobby")->args, "isFirstRun"), Json(false));
  EXPECT_EQ(c.lastLobbyDialog, "登录失败，请尝试重新登录或进入单机游戏");
}

// A payment through the desktop substitute reaches the plug-in manager's
// result handling (the pay box flag cleared) and its success pop-up; on the
// device start the result also passes the native callback's 0.5 s.
TEST_F(CtrlTest, PaymentThroughTheDesktopSubstituteReachesTheResultAndItsPopUp) {
  for (bool viaCallback : {false, true}) {
    SCOPED_TRACE(viaCallback ? "native callback" : "direct");
    GapPluginProxy::setAnswerThroughCallbacks(viaCallback);
    auto& c = makeController();
    startPeer();  // a login during the test goes to our own server
    c.run();
    advance(0.5);
    c.setInPayBox(1);
    c.MBPluginManager->IAPType = "IAPAlipay";
    c.MBPluginManager->pay({{"boxId", 7}, {"goodsName", "金币"}, {"saleMoney", 6}});
    advance(kGapPayDelay - 0.05);
    EXPECT_EQ(c.inPayBox(), 1);
    advance(viaCallback ? kPayResultDelay + 0.1 : 0.1);
    EXPECT_EQ(c.inPayBox(), 0);
    EXPECT_TRUE(onScreen("支付成功")) << ::testing::PrintToString(screenTexts());
    EXPECT_FALSE(logged("no application controller"));
    c.lobbyLogic->closeSocket();
    qap::reset();
    gBaseLogic.reset();
    loadGap();
    installPluginGapFactory();
    qapFWInit();
  }
}

}  // namespace
}  // namespace ctrltest
