/*
 * Runs the phone binding as a page with three panels, of which showType picks the visible one. A
 * number that passes numberRefusal can request an SMS code, and a good reply starts a countdown
 * that holds the code button. Confirming checks number, code and password in that order, sends the
 * digest, and the reply moves the page to panel 2 or 3 or leaves the form up with an alert.
 * Requests and timers hold the page only weakly, so an answer that comes after it has gone is
 * dropped.
 */
#include "moduleLobby/account/BangDingLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/shared/PhoneRules.h"
#include "platform/Crypto.h"
#include "platform/UserDefaults.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"

namespace {
// The range test comes first because isalnum depends on the locale for bytes from 128 up; with it,
// the bytes of a Chinese character never count as letters.
bool asciiAlnum(unsigned char c) { return c < 128 && std::isalnum(c); }
}  // namespace

// Serves the live label error2 only; onPressConfirm applies its own length and character test.
std::string BangDingLayer::passwordHint(const std::string& text) {
  // The phone login's rules, but an empty password is a short one here.
  return text.empty() ? "密码太短：密码必须6~12个字符，请重新设定" : phonerules::passwordHint(text);
}

// A missing or non-text setting is logged and gives "", so the bound text still shows, just
// without a site name.
std::string officialSite() {
  const Json& site = settingsSection("officialSite");
  if (!site.is_string()) echoError("BangDingLayer: the setting officialSite is missing; the bound text names no site");
  return site.is_string() ? site.get<std::string>() : std::string();
}

BangDingLayer::BangDingLayer(std::string pageName, std::string moduleName, Json initParam)
    : TypedView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  // Only the first element spells out std::pair; the braced ones after it take their type from it,
  // so all members in one such list must have the same type.
  for (auto [name, member] : {std::pair{"input1", &input1}, {"input2", &input2}, {"input3", &input3},
                              {"node1", &node1}, {"node2", &node2}, {"node3", &node3}, {"nodetishi", &nodetishi}})
    declareOutlet(name, *member);
  declareOutlet("btnGetCode", btnGetCode);
  for (auto [name, member] : {std::pair{"labelGetCode", &labelGetCode}, {"error1", &error1}, {"error2", &error2},
                              {"sucMsg", &sucMsg}, {"labelMobile", &labelMobile}, {"labelPhone1", &labelPhone1},
                              {"labelPhone2", &labelPhone2}, {"bindMsg", &bindMsg}})
    declareOutlet(name, *member);
  declareOutlet("spriteNoTipAgain", spriteNoTipAgain);
  declareCallback("onPressGetNumCode", &BangDingLayer::onPressGetNumCode);
  declareCallback("onPressConfirm", &BangDingLayer::onPressConfirm);
  declareCallback("onPressNoTipAgain", &BangDingLayer::onPressNoTipAgain);
  // onPressBack returns a bool, which the lambda drops; back and close lead to the same removal.
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressClose", [this] { onPressBack(); });
}

// Covers a page destroyed without onPreRemovePage; after that call the timer id is already 0 and
// this does nothing.
BangDingLayer::~BangDingLayer() { stopCountDown(); }

// Empty input gets its own text, and everything else wrong shares the format text: ten digits, a
// letter among them, or a first digit other than 1. The digits after the first are not checked for
// their value.
std::string BangDingLayer::numberRefusal(const std::string& p) {
  if (p.empty()) return "请输入11位手机号码";
  if (p.size() != 11 || !std::all_of(p.begin(), p.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }) ||
      p[0] != '1')
    return "手机号码格式有误";
  return "";
}

// Folding the case makes "AbC123" and "abc123" the same password. Whatever else sends this
// password has to fold it the same way, or the digests differ. Bytes from 128 up pass unchanged.
std::string BangDingLayer::passwordDigest(const std::string& password) {
  std::string lower = password;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return c < 128 ? char(std::tolower(c)) : char(c);
  });
  return platform::md5Hex(lower);
}

// The key holds the account's guid, so accounts on one device keep separate flags: guid 42 gives
// "Xin42_5". Without the logic it is "Xin_5".
std::string BangDingLayer::tipKey() const {
  auto l = getLogic();
  return "Xin" + (l ? asString(l->user().guid()) : std::string()) + "_5";
}

// Reads the opening parameter and the stored flag before the first drawPanel. A missing "from"
// counts as 0, which hides nodetishi.
void BangDingLayer::onAssignVars() {
  from = int(asInt64(field(initParam, "from"), 0));
  auto l = getLogic();
  const std::string phone = l ? "客服电话:" + l->contacts().phone : "";
  if (labelPhone1) labelPhone1->setString(phone);
  if (labelPhone2) labelPhone2->setString(phone);
  if (bindMsg && l)
    bindMsg->setString("成功绑定即可获赠" + std::to_string(l->phoneBinding().bindReward) + "金币，请输入手机号与密码");
  // Kept so that clearing the tick in onPressNoTipAgain can write back the value found at opening.
  tipFlag = platform::UserDefaults::instance().getString(tipKey(), "");
  if (nodetishi) nodetishi->setVisible(from == 1);
  drawPanel();
}

// Exactly one of the panels that exist is shown for a showType of 1 to 3. Panel 2 prints
// bindphone, so that must be set before the call, as the bind reply's handler does.
void BangDingLayer::drawPanel() {
  if (node1) node1->setVisible(showType == 1);
  if (node2) node2->setVisible(showType == 2);
  if (node3) node3->setVisible(showType == 3);
  if (showType == 2) {
    if (sucMsg)
      sucMsg->setString("已经成功绑定到手机" + bindphone + "，手机账号可以登录官网" + officialSite() + "了解更多精彩游戏！");
    if (labelMobile) labelMobile->setString(bindphone);
  }
}

void BangDingLayer::onAddToScene() {
  if (error1) error1->setVisible(false);
  if (error2) error2->setVisible(false);
  auto make = [](const std::shared_ptr<engine::Node>& host, EditBoxHandler handler, int maxLen, const char* mode,
                 const char* holder, const char* flag = "sensitive") {
    return createEditBox(host, engine::Scale9Sprite::create("images/LieBiao/list_bg_shurujihuo.png"), std::move(handler),
                         {{"maxLen", maxLen}, {"inputMode", mode}, {"strHolder", holder}, {"cFontSize", 32},
                          {"inputFlag", flag}});
  };
  // The handlers go to edit boxes that the page itself holds; a shared pointer in them could form
  // a cycle that keeps the page alive.
  std::weak_ptr<BaseView> weak = weak_from_this();
  phoneBox = make(input1, [weak](const std::string&, engine::EditBox* box) {
    auto self = std::static_pointer_cast<BangDingLayer>(weak.lock());
    if (self && self->error1 && box) self->error1->setVisible(!phonerules::validPhone(box->getText()));
  }, 11, "phone", "请输入11位手机号码");
  codeBox = make(input2, nullptr, 6, "numeric", "请输入验证码");
  // Without input3 there is no password box; onPressConfirm then reads an empty password and
  // refuses it.
  if (input3)
    passwordBox = make(input3, [weak](const std::string&, engine::EditBox* box) {
      auto self = std::static_pointer_cast<BangDingLayer>(weak.lock());
      if (!self || !self->error2 || !box) return;
      const std::string why = passwordHint(box->getText());
      self->error2->setVisible(!why.empty());
      if (!why.empty()) self->error2->setString(why);
    }, 12, "singleLine", "请输入6~12位密码", "password");  // a secret: dots on the screen
}

void BangDingLayer::onPreRemovePage() { stopCountDown(); }

bool BangDingLayer::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (auto sm = SceneManager::current()) sm->removePopUp(kBangDingLayer);
  return true;
}

// An id of 0 means no timer runs. Resetting it makes repeated calls harmless, which the reply, the
// last tick, the page removal and the destructor rely on.
void BangDingLayer::stopCountDown() {
  if (countdown_) platform::scheduler().cancel(countdown_);
  countdown_ = 0;
}

// The number is checked before anything is sent. Without a shop the press does nothing, and a call
// that ends with no reply shows nothing.
void BangDingLayer::onPressGetNumCode() {
  const std::string phone = phoneBox ? phoneBox->getText() : "";
  if (auto why = numberRefusal(phone); !why.empty()) return alertbox(why, 0);
  auto l = getLogic();
  LobbyShop* shop = l ? l->shop() : nullptr;
  if (!shop) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  shop->getMoblieBindCode(phone, "bind", [weak](const std::optional<Json>& reply) {
    auto self = std::static_pointer_cast<BangDingLayer>(weak.lock());
    if (self && reply) self->onCodeReply(*reply);
  });
}

// A reply without "ret" counts as -1, a failure. The server's message is preferred over the
// general text, and the button stays usable for another try.
void BangDingLayer::onCodeReply(const Json& reply) {
  if (asInt64(field(reply, "ret"), -1) != 0) {
    const std::string msg = getString(reply, "msg");
    return alertbox(msg.empty() ? "获取验证码失败" : msg, 0);
  }
  // Cancelled before a new timer starts, because countdown_ holds one id and overwriting it would
  // leave the old timer running.
  stopCountDown();
  if (btnGetCode) btnGetCode->setEnabled(false);
  if (labelGetCode) labelGetCode->setString("60");
  // The tick gets this start time rather than a count of ticks, so late ticks need no counter to
  // be corrected here.
  codeAt_ = platform::wallTimeSeconds();
  std::weak_ptr<BaseView> weak = weak_from_this();
  countdown_ = platform::scheduler().scheduleRepeat(1.0, [weak](double) {
    if (auto self = std::static_pointer_cast<BangDingLayer>(weak.lock())) self->countDown();
  });
}

// A false result says the wait is over, and only then is the timer dropped.
void BangDingLayer::countDown() {
  if (!phonerules::tickCodeCountdown(codeAt_, labelGetCode.get(), btnGetCode.get())) stopCountDown();
}

void BangDingLayer::onPressConfirm() {
  const std::string phone = phoneBox ? phoneBox->getText() : "";
  if (auto why = numberRefusal(phone); !why.empty()) return alertbox(why, 0);
  const std::string code = codeBox ? codeBox->getText() : "";
  if (code.empty()) return alertbox("请输入验证码", 0);
  const std::string password = passwordBox ? passwordBox->getText() : "";
  // Sizes are in bytes, which equal characters here since only ASCII letters and digits pass:
  // "abc12" is refused for its 5, "abc123" passes.
  if (password.size() < 6 || password.size() > 12 ||
      !std::all_of(password.begin(), password.end(), [](unsigned char c) { return asciiAlnum(c); }))
    return alertbox("请输入6-12位数字或字母组成的密码", 0);
  auto l = getLogic();
  LobbyShop* shop = l ? l->shop() : nullptr;
  if (!shop) return;
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The number is captured by value, so the one stored later is the one that was sent, even if the
  // box is edited while the request runs.
  shop->userMoblieBind(phone, code, passwordDigest(password), "bind", [weak, phone](const std::optional<Json>& reply) {
    auto self = std::static_pointer_cast<BangDingLayer>(weak.lock());
    if (!self || !reply) return;
    // Set before the handler, which saves and prints it on success and clears it on a plain
    // failure.
    self->bindphone = phone;
    self->onBindReply(*reply);
  });
}

// Result 0 stores the number, shows panel 2 and tells the rest of the lobby; 1 shows panel 3
// without storing anything; any other value, or none, keeps the form and raises an alert.
void BangDingLayer::onBindReply(const Json& reply) {
  const int64_t ret = asInt64(field(reply, "ret"), -1);
  auto l = getLogic();
  if (ret == 0) {
    showType = 2;
    setSingleLocalData("bindphone", bindphone);
    drawPanel();
    if (l) {
      l->sendReloadUserData();
      l->notePhoneBinding(true, bindphone, std::nullopt);
      l->dispatchLogicEvent("MSG_change_bind_btn", {{"rst", 1}});
      l->dispatchLogicEvent("MSG_change_freecoinNewhint_btn", {{"rst", 1}});
      l->app().coinAnimation(LobbyApp::CoinAnimation::Drop, Json());
    }
    return;
  }
  if (ret == 1) {
    showType = 3;
    drawPanel();
    return;
  }
  bindphone.clear();
  const std::string msg = getString(reply, "msg");
  alertbox(msg.empty() ? "绑定失败" : msg, 0);
}

// The sprite's visibility is the tick itself. Setting it stores "no"; clearing it puts tipFlag
// back. With an empty flag at opening, two presses store "no" and then "" again.
void BangDingLayer::onPressNoTipAgain() {
  if (!spriteNoTipAgain) return;
  const bool ticked = spriteNoTipAgain->isVisible();
  spriteNoTipAgain->setVisible(!ticked);
  platform::UserDefaults::instance().setString(tipKey(), ticked ? tipFlag : "no");
}
