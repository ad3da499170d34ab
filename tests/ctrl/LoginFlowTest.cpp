// The login flow: the login at start, every session result code through
// onSessionResult, the success guards and the persisted identity.
#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "moduleLobby/core/LobbyShop.h"
#include "platform/HttpClient.h"
#include "qapFW/plugin/NativeCallbacks.h"
#include "qapFW/util/LocalData.h"

namespace ctrltest {
namespace {

class LoginFlowTest : public RoutedCtrlTest {
 protected:
  LoginFlowTest() { loadPlugins = true; }
  static Json success(const std::string& ticket = std::string(40, 't'), Json extra = Json::object()) {
    Json info = {{"pid", "1000000000000001"}, {"nickname", "甲"}, {"ticket", ticket}, {"sex", "1"},
                 {"ip", "10.0.0.9"},          {"port", 7300}};
    info.update(extra);
    return {{"SessionResultCode", 0}, {"msg", ""}, {"sessionInfo", info}};
  }
};

TEST_F(LoginFlowTest, SuccessBuildsTheUserRecordStoresTheIdentityAndConnects) {
  c().MBPluginManager->sessionType = "SessionGuest";
  c().onSessionResult(success());
  const Json& u = c().lobbyLogic->user().record();
  EXPECT_EQ(u["ply_guid_"], "1000000000000001");  // as received, no double on the way
  EXPECT_EQ(u["ply_ticket_"], std::string(32, 't'));
  EXPECT_EQ(u["ply_sex"], 1);
  EXPECT_EQ(u["ply_age"], 18);
  EXPECT_EQ(u["ply_Level"], 0);
  EXPECT_EQ(u["ply_face"], getString(DEFAULT.URL, "DEFAULT_FACE"));
  EXPECT_EQ(c().ply_guid_, "1000000000000001");
  EXPECT_TRUE(c().onLogining);
  EXPECT_TRUE(c().MBPluginManager->m_bPlatformLogined);
  EXPECT_NE(c().lobbyLogic->lobbyLink(), nullptr);  // the lobby connection started
  // The desktop keeps the configured endpoint; the device takes the result's.
  EXPECT_EQ(c().socketConfig, socketConfigOf(ENV_TEST));

  auto& ud = platform::UserDefaults::instance();
  EXPECT_EQ(ud.getString("ply_guid_"), "1000000000000001");
  EXPECT_EQ(ud.getString("ply_nickname_"), "甲");
  EXPECT_EQ(ud.getString("ply_ticket_"), std::string(32, 't'));
  EXPECT_TRUE(ud.getBool("everLogin"));
  EXPECT_EQ(ud.getString("sessionType"), "SessionGuest");
  EXPECT_FALSE(logged(std::string(32, 't')));
}

TEST_F(LoginFlowTest, RecordFieldsFromTheResult) {
  struct Case {
    const char* name;
    Json extra;
    std::string ticket;
    std::function<void(const Json& user)> check;
  };
  platform::UserDefaults::instance().setString("1000000000000001_faceUrl", "http://x/stored.png");
  const std::vector<Case> cases = {
      {"short ticket used whole", Json::object(), std::string(20, 'a'),
       [](const Json& u) { EXPECT_EQ(u["ply_ticket_"], std::string(20, 'a')); }},
      {"age not a number", {{"age", "old"}}, "t", [](const Json& u) { EXPECT_EQ(u["ply_age"], 18); }},
      {"age given", {{"age", "30"}}, "t", [](const Json& u) { EXPECT_EQ(u["ply_age"], 30); }},
      {"sex not a number", {{"sex", "m"}}, "t", [](const Json& u) { EXPECT_FALSE(u.contains("ply_sex")); }},
      {"face of the result", {{"face", "http://x/f.png"}}, "t",
       [](const Json& u) { EXPECT_EQ(u["ply_face"], "http://x/f.png"); }},
      {"stored face", Json::object(), "t", [](const Json& u) { EXPECT_EQ(u["ply_face"], "http://x/stored.png"); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    c().onLogining = false;
    c().SessionResultLastTime = 0;
    c().onSessionResult(success(k.ticket, k.extra));
    k.check(c().lobbyLogic->user().record());
  }
}

TEST_F(LoginFlowTest, DeviceStartTakesTheLobbyEndpointOfTheResult) {
  c().isDesktop = false;
  c().onSessionResult(success());
  EXPECT_EQ(c().socketConfig, (Json{{"socketType", "PacketSocket"},
                                    {"lobbySocketConfig", {{"socketIp", "10.0.0.9"}, {"socketPort", "7300"}}}}));
}

TEST_F(LoginFlowTest, RepeatedAndCancelledResultsAreDropped) {
  // 100 s and 102 s: the second is ignored by the interval check. Only the
  // wall clock moves, so the lobby connection each success starts stays as it is.
  wallOffset = 100;
  c().onSessionResult(success());
  const int64_t first = c().SessionResultLastTime;
  c().onLogining = false;
  wallOffset += 2;
  c().onSessionResult(success("second"));
  EXPECT_EQ(c().SessionResultLastTime, first);
  EXPECT_EQ(c().lobbyLogic->user().record()["ply_ticket_"], std::string(32, 't'));

  // 100 s and 103 s: it passes the check but the first is still being processed.
  c().onLogining = true;
  wallOffset += 1;
  c().onSessionResult(success("third"));
  EXPECT_EQ(c().SessionResultLastTime, first + 3);
  EXPECT_EQ(c().lobbyLogic->user().record()["ply_ticket_"], std::string(32, 't'));

  // Cancelled: dropped; the next login attempt starts uncancelled.
  c().onLogining = false;
  c().onPressCancelLogin();
  EXPECT_TRUE(c().isInCancelLogin);
  wallOffset += 3;
  c().onSessionResult(success("fourth"));
  EXPECT_NE(c().lobbyLogic->user().record()["ply_ticket_"], "fourth");
  c().prepareRelogin();
  EXPECT_FALSE(c().isInCancelLogin);
  EXPECT_TRUE(c().sceneManager->inBlockUI);
  wallOffset += 3;
  c().onSessionResult(success("fifth"));
  EXPECT_EQ(c().lobbyLogic->user().record()["ply_ticket_"], "fifth");
}

TEST_F(LoginFlowTest, EveryOtherResultCode) {
  EventLog events(*c().lobbyLogic, {"MSG_userName_rst_send", "MSG_login_moblie_err"});
  auto& ud = platform::UserDefaults::instance();

  // 4: the wait layer goes; 5: nothing.
  c().sceneManager->blockUI();
  c().onSessionResult({{"SessionResultCode", 4}});
  EXPECT_FALSE(c().sceneManager->inBlockUI);
  c().onSessionResult({{"SessionResultCode", 5}});
  EXPECT_TRUE(router->calls.empty());

  // 7 without lobby data: only the stored nickname and the event.
  c().onSessionResult({{"SessionResultCode", 7}, {"sessionInfo", {{"nickname", "乙"}}}});
  EXPECT_EQ(ud.getString("ply_nickname_"), "乙");
  ASSERT_EQ(events.names(), std::vector<std::string>{"MSG_userName_rst_send"});
  // 7 with lobby data: the record's nickname too.
  c().lobbyLogic->user().replace({{"ply_lobby_data_", {{"nickname_", "甲"}}}});
  c().onSessionResult({{"SessionResultCode", 7}, {"sessionInfo", {{"nickname", "丙"}}}});
  EXPECT_EQ(c().lobbyLogic->user().record()["ply_lobby_data_"]["nickname_"], "丙");

  // -100: alert with the message and the phone pop-up's event.
  c().onSessionResult({{"SessionResultCode", -100}, {"msg", "验证码错误"}, {"sessionInfo", {{"phone", "1"}}}});
  advance(0.1);
  EXPECT_TRUE(onScreen("验证码错误"));
  EXPECT_EQ(events.events.back().name, "MSG_login_moblie_err");
  EXPECT_EQ(events.events.back().message, (Json{{"phone", "1"}}));

  // 3: achievements reset, the lobby page again, a new login wait, then no wait layer.
  c().lobbyLogic->playerFacts().noteAchievement(1, Json::object());
  c().onSessionResult({{"SessionResultCode", 3}});
  EXPECT_TRUE(c().lobbyLogic->playerFacts().achievements().empty());
  EXPECT_EQ(router->count("EnterLobby"), 1u);
  EXPECT_FALSE(c().sceneManager->inBlockUI);
}

TEST_F(LoginFlowTest, PasswordResetShowsItsConfirmBox) {
  c().onSessionResult({{"SessionResultCode", 10}});
  advance(0.1);
  EXPECT_TRUE(onScreen("重置密码成功")) << ::testing::PrintToString(screenTexts());
}

TEST_F(LoginFlowTest, FailedLoginShowsTheChoiceAndTheDialogUnlessSwitchedOff) {
  c().onSessionResult({{"SessionResultCode", 1}, {"msg", "账号被冻结"}});
  EXPECT_EQ(router->count("showLoginTypeLayer"), 1u);
  EXPECT_EQ(c().lastLobbyDialog, "账号被冻结");
  c().lastLobbyDialog.clear();
  c().onSessionResult({{"SessionResultCode", 2}});
  EXPECT_EQ(c().lastLobbyDialog, "登录失败，请尝试重新登录或进入单机游戏");

  // Switched off: the wait layer with its cancel button stays.
  c().lastLobbyDialog.clear();
  c().MBPluginManager->distributions["showloginfaildialog"] = false;
  c().onSessionResult({{"SessionResultCode", 2}});
  EXPECT_TRUE(c().lastLobbyDialog.empty());
  EXPECT_TRUE(c().sceneManager->inBlockUI);

  // After a cancel, failures are dropped too.
  c().onPressCancelLogin();
  c().onSessionResult({{"SessionResultCode", 2}});
  EXPECT_EQ(router->count("showLoginTypeLayer"), 3u);
}

TEST_F(LoginFlowTest, CheckLoginUsesTheRememberedTypeOrTheAutomaticChoice) {
  auto& ud = platform::UserDefaults::instance();
  // First start: the guest login 0.1 s later.
  c().checkLogin();
  EXPECT_EQ(c().MBPluginManager->sessionType, "");
  advance(0.15);
  EXPECT_EQ(c().MBPluginManager->sessionType, "SessionGuest");

  // A remembered type that is loaded logs in with it at once; the updater's
  // step timers are reported then, once.
  ud.setBool("everLogin", true);
  ud.setString("sessionType", "SessionPhone");
  StartUpdater = {{"LOGIN_STEP_DURA", {{"UpdaterTotal", 1200}}}, {"DOWNLOADING", Json::object()}};
  c().checkLogin();
  EXPECT_EQ(c().MBPluginManager->sessionType, "SessionPhone");
  EXPECT_TRUE(StartUpdater.is_null());

  // One that is no longer loaded falls back to the automatic choice.
  ud.setString("sessionType", "SessionGone");
  c().MBPluginManager->sessionType.clear();
  c().checkLogin();
  advance(0.15);
  EXPECT_EQ(c().MBPluginManager->sessionType, "SessionGuest");

  // Store review: the choice opens at once, no login.
  ud.setBool("everLogin", false);
  c().MBPluginManager->distributions["checkapple"] = true;
  c().MBPluginManager->sessionType.clear();
  c().checkLogin();
  advance(0.15);
  EXPECT_EQ(c().MBPluginManager->sessionType, "");
  EXPECT_EQ(router->count("showLoginTypeLayer"), 1u);
}

// Two login results through the native callback in one tick are both
// handed on, in order, each by its own 0.001 s timer.
TEST_F(LoginFlowTest, TwoCallbackResultsInOneTickAreHandedOnInOrder) {
  EventLog events(*c().lobbyLogic, {"MSG_userName_rst_send"});
  onSessionResult(R"({"SessionResultCode":7,"sessionInfo":{"nickname":"一"}})");
  onSessionResult(R"({"SessionResultCode":7,"sessionInfo":{"nickname":"二"}})");
  EXPECT_TRUE(events.events.empty());
  platform::scheduler().advance(0.002);
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].message["sessionInfo"]["nickname"], "一");
  EXPECT_EQ(events.events[1].message["sessionInfo"]["nickname"], "二");
}

TEST_F(LoginFlowTest, PhoneLoginRemembersTheBoundNumber) {
  c().MBPluginManager->sessionType = "SessionPhone";
  Json r = success("t", {{"phonenumber", "13800000000"}});
  r["phone"] = 1;
  c().onSessionResult(r);
  EXPECT_EQ(getSingleLocalData("bindphone"), Json("13800000000"));
}

// The login notice waits under the login's wait layer; its cancel button
// cancels the login like the login wait's own.
TEST_F(LoginFlowTest, LoginNoticeWaitLayerCancelsTheLogin) {
  auto* shop = lobbyShopOf(*c().lobbyLogic);
  ASSERT_TRUE(shop);
  URL["GONGGAO"] = "http://127.0.0.1:1/notice";  // no answer needed: the player cancels first
  shop->requestHTTGongGao(1);
  auto& sm = *c().sceneManager;
  ASSERT_TRUE(sm.inBlockUI);
  std::shared_ptr<engine::ControlButton> cancel;
  std::function<void(const engine::Node&)> find = [&](const engine::Node& n) {
    for (const auto& child : n.getChildren()) {
      if (auto b = std::dynamic_pointer_cast<engine::ControlButton>(child)) cancel = b;
      find(*child);
    }
  };
  find(*sm.blockUILayer);
  ASSERT_NO_FATAL_FAILURE(tapNode(cancel));
  EXPECT_FALSE(sm.inBlockUI);
  EXPECT_TRUE(c().isInCancelLogin);
  platform::httpClient().cancelAll();
}

}  // namespace
}  // namespace ctrltest
