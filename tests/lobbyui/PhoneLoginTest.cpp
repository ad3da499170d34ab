/*
 * Checks the phone login pop-up in two ways: its input rules as plain static calls, and the pop-up
 * itself opened over the lobby page. The `open` helper brings the pop-up up and hands its view to
 * a test, which fills the text boxes and mostly calls the press handlers directly. Results are
 * read from the calls recorded in `routes`, from the view's nodes, or from requests that reach a
 * local web server. Web replies are handled through `answered`, which drives the HTTP client first
 * and the scheduler second.
 */
#include "LobbyUiFixture.h"

#include "moduleLobby/home/DengLuShouJiLayer.h"
#include "peer/WebPeer.h"
#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "support/TestShop.h"

namespace lobbyuitest {
namespace {

using V = DengLuShouJiLayer;

TEST(PhoneLoginRules, NumbersPasswordsAndCodes) {
  // Each refused number breaks one rule: a first digit other than 1, 10 digits, 12 digits, a
  // letter in eleventh place, nothing at all.
  for (auto [phone, ok] : {std::pair{"13800138000", true}, {"23800138000", false}, {"1380013800", false},
                           {"138001380001", false}, {"1380013800a", false}, {"", false}})
    EXPECT_EQ(V::validPhone(phone), ok) << phone;
  // Typing hints: the first rule broken, spaces before anything else.
  for (auto [pwd, hint] : {std::pair{"ab c", "密码不允许使用空格，请重新设定"}, {"", "密码只能使用英文与数字，请重新设定"},
                           {"abc!defg", "密码只能使用英文与数字，请重新设定"}, {"abc12", "密码太短：密码必须6~12个字符，请重新设定"},
                           {"abcdefghijk12", "密码太长：密码必须6~12个字符，请重新设定"}, {"abc123", ""}, {"密码密码", "密码只能使用英文与数字，请重新设定"}})
    EXPECT_EQ(V::passwordHint(pwd), hint) << pwd;
  // Login and reset refusals, in order.
  const std::string ok = "13800138000";
  // The phone is judged before the password, and the password's length before its characters. "ab
  // c1" has 5 characters, so it gets the length text although it also holds a space; "abc 123" has
  // 7, passes the length rule and is refused for the space.
  for (auto [phone, pwd, why] :
       {std::tuple{"", "abc123", "请输入11位手机号码，填写的手机号码不能为空！"}, {"23800138000", "abc123", "你输入的手机号码不存在哦！"},
        {ok.c_str(), "ab c1", "输入的密码须在6-12位之间哦！"}, {ok.c_str(), "", "输入的密码须在6-12位之间哦！"},
        {ok.c_str(), "abc 123", "请输入密码"}, {ok.c_str(), "abc123", ""}})
    EXPECT_EQ(V::loginRefusal(phone, pwd), why) << phone << " / " << pwd;
  EXPECT_EQ(V::resetRefusal(ok, "abc123", ""), "请输入验证码");
  // One character is enough for the code; its length is not judged here.
  EXPECT_EQ(V::resetRefusal(ok, "abc123", "1"), "");
  EXPECT_EQ(V::codeRefusal(""), "请输入11位手机号码");
  EXPECT_EQ(V::codeRefusal("23800138000"), "手机号码格式有误");
  EXPECT_EQ(V::codeRefusal(ok), "");
}

struct PhoneLoginTest : LobbyUiTest {
  void TearDown() override {
    // The HTTP client is shared by the whole process, so requests still open are cancelled before
    // the base fixture takes the lobby down.
    platform::httpClient().cancelAll();
    LobbyUiTest::TearDown();
  }
  // Waits until every web request has been answered, then runs the client's handling.
  bool answered() {
    const bool done = platform::httpClient().driveUntil([] { return platform::httpClient().activeCount() == 0; }, 5000);
    // Advancing by 0 runs work that is already due without moving scheduler time, so a countdown
    // does not tick here.
    platform::scheduler().advance(0);
    return done;
  }
  // Gives null when the pop-up did not open, is of another type or lacks its input boxes, so the
  // caller's ASSERT ends the test before a null view is used.
  std::shared_ptr<V> open() {
    enterLobby();
    openLobbyPopUp(kDengLuShouJiLayer, "interfaces/ZhangHaoDengLu.ccbi");
    frames(5);
    auto p = sm->popUp(kDengLuShouJiLayer);
    auto v = p ? std::dynamic_pointer_cast<V>(p->view) : nullptr;
    return v && v->inputphone && v->inputpwd1 ? v : nullptr;
  }
};

TEST_F(PhoneLoginTest, LoginSendsTheRecordAndLogsNothingTyped) {
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->error1->isVisible());
  v->inputphone->setText("13912345678");
  v->inputpwd->setText("secret99");
  screenshot("phone_login.png");
  v->onPressConfirm();
  ASSERT_EQ(routes->calls.size(), 1u);
  // The record is compared as dumped text, so an extra or missing field fails too. A password
  // login still carries the code field, empty.
  EXPECT_EQ(routes->calls[0], "userItemsLogin:" + Json({{"phonenumber", "13912345678"}, {"code", ""}, {"password", "secret99"},
                                                           {"flag", "login"}, {"sessionType", "SessionPhone"}})
                                                         .dump());
  // A refused password is not sent.
  routes->calls.clear();
  // Five characters, one below the minimum of six.
  v->inputpwd->setText("short");
  v->onPressConfirm();
  EXPECT_TRUE(routes->calls.empty());
  for (const auto& l : log.lines) {
    EXPECT_EQ(l.find("13912345678"), std::string::npos) << l;
    EXPECT_EQ(l.find("secret99"), std::string::npos) << l;
  }
}

TEST_F(PhoneLoginTest, PanesCloseBackAndLoginError) {
  auto v = open();
  ASSERT_TRUE(v);
  v->inputphone->setText("13912345678");
  v->onPressMima();
  EXPECT_EQ(v->showtab, 2);
  EXPECT_TRUE(v->node2->isVisible());
  EXPECT_FALSE(v->node1->isVisible());
  // Switching to the reset pane carries the typed number over.
  EXPECT_EQ(v->inputphone1->getText(), "13912345678");
  // The back key leaves it open; close on the reset pane goes back to the login pane.
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  EXPECT_TRUE(sm->hasPopUp(kDengLuShouJiLayer));
  v->onPressClose();
  EXPECT_EQ(v->showtab, 1);
  EXPECT_TRUE(sm->hasPopUp(kDengLuShouJiLayer));
  // A phone-login error empties both passwords and keeps the rest.
  v->inputpwd->setText("abc123");
  v->inputpwd1->setText("abc456");
  v->inputcode->setText("123456");
  lobby->dispatchLogicEvent("MSG_login_moblie_err", Json::object());
  EXPECT_EQ(v->inputpwd->getText(), "");
  EXPECT_EQ(v->inputpwd1->getText(), "");
  EXPECT_EQ(v->inputcode->getText(), "123456");
  EXPECT_EQ(v->inputphone1->getText(), "13912345678");
  // The code box takes at most 6 characters, the password boxes 12.
  v->inputcode->setText("12345678");
  // 14 letters go in and 12 stay.
  v->inputpwd->setText("abcdefghijklmn");
  EXPECT_EQ(v->inputcode->getText().size(), 6u);
  EXPECT_EQ(v->inputpwd->getText().size(), 12u);
  // The login pane is showing again, so this close removes the pop-up instead of switching panes.
  v->onPressClose();
  EXPECT_FALSE(sm->hasPopUp(kDengLuShouJiLayer));
}

TEST_F(PhoneLoginTest, CodeCountdownFollowsTheWallClock) {
  // The code request goes to the shop's web service on the local server,
  // which refuses it first.
  ddzpeer::WebPeer web;
  ASSERT_TRUE(web.listening());
  // The URL table must point at the local server before the button is tapped, or the request would
  // go elsewhere.
  web.pointUrlTable();
  testutil::TestShop shop(lobby);
  web.set("phoneCode", {{"ret", 3}, {"msg", "请求太频繁"}});
  double now = 1000;
  platform::setWallClock([&] { return now; });
  auto v = open();
  ASSERT_TRUE(v);
  v->onPressMima();
  v->inputphone1->setText("13912345678");
  tapNode(v->btnGetCode);
  ASSERT_TRUE(answered());
  auto asked = web.last("/web/get/phone/code");
  EXPECT_EQ(asked.params["phone"], "13912345678");
  EXPECT_EQ(asked.params["flag"], "reset");
  EXPECT_TRUE(asked.signatureOk);
  // A refusal leaves the button enabled.
  EXPECT_TRUE(v->btnGetCode->isEnabled());
  web.set("phoneCode", {{"ret", 0}, {"msg", "验证码已发送"}});
  v->onPressGetNumCode();
  ASSERT_TRUE(answered());
  EXPECT_EQ(web.count("/web/get/phone/code"), 2u);
  EXPECT_FALSE(v->btnGetCode->isEnabled());
  EXPECT_EQ(v->labelGetCode->getString(), "60");
  // Clock and scheduler move together: the scheduler makes the tick happen, the clock decides the
  // number. Ten seconds after the start at 1000 the label reads 60 - 10 = 50.
  for (int i = 0; i < 10; ++i) {
    now += 1;
    platform::scheduler().advance(1);
  }
  EXPECT_EQ(v->labelGetCode->getString(), "50");
  // Time passes in the background: the next tick counts from the clock.
  now += 45;
  // A single tick after a jump to 1055: 55 seconds have passed, so 5 remain. Counting ticks would
  // have given 49.
  platform::scheduler().advance(1);
  EXPECT_EQ(v->labelGetCode->getString(), "5");
  // The clock is now at 1065, past the 60 seconds, so the tick ends the countdown rather than
  // showing a negative number.
  now += 10;
  platform::scheduler().advance(1);
  EXPECT_EQ(v->labelGetCode->getString(), "重新获取");
  EXPECT_TRUE(v->btnGetCode->isEnabled());
  sm->removePopUp(kDengLuShouJiLayer);
  platform::setWallClock({});
}

}  // namespace
}  // namespace lobbyuitest
