#include "moduleLobby/home/DengLuShouJiLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/shared/PhoneRules.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/Log.h"

namespace {

bool isAsciiAlnum(unsigned char c) { return std::isalnum(c) && c < 128; }

}  // namespace

bool DengLuShouJiLayer::validPhone(const std::string& t) { return phonerules::validPhone(t); }

std::string DengLuShouJiLayer::passwordHint(const std::string& t) { return phonerules::passwordHint(t); }

std::string DengLuShouJiLayer::loginRefusal(const std::string& phone, const std::string& password) {
  if (phone.empty()) return "请输入11位手机号码，填写的手机号码不能为空！";
  if (!validPhone(phone)) return "你输入的手机号码不存在哦！";
  if (password.size() < 6 || password.size() > 12) return "输入的密码须在6-12位之间哦！";
  if (!std::all_of(password.begin(), password.end(), isAsciiAlnum)) return "请输入密码";
  return "";
}

std::string DengLuShouJiLayer::resetRefusal(const std::string& phone, const std::string& password, const std::string& code) {
  std::string why = loginRefusal(phone, password);
  if (why.empty() && code.empty()) why = "请输入验证码";
  return why;
}

std::string DengLuShouJiLayer::codeRefusal(const std::string& phone) {
  if (phone.empty()) return "请输入11位手机号码";
  if (!validPhone(phone)) return "手机号码格式有误";
  return "";
}

DengLuShouJiLayer::DengLuShouJiLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("node1", node1);
  declareOutlet("node2", node2);
  declareOutlet("input1", input1);
  declareOutlet("input3", input3);
  declareOutlet("input4", input4);
  declareOutlet("input5", input5);
  declareOutlet("input6", input6);
  declareOutlet("error1", error1);
  declareOutlet("error2", error2);
  declareOutlet("error4", error4);
  declareOutlet("error5", error5);
  declareOutlet("btnGetCode", btnGetCode);
  declareOutlet("labelGetCode", labelGetCode);
  declareOutlet("labelPhone1", labelPhone1);
  declareOutlet("labelPhone2", labelPhone2);
  declareCallback("onPressConfirm", &DengLuShouJiLayer::onPressConfirm);
  declareCallback("onPressMima", &DengLuShouJiLayer::onPressMima);
  declareCallback("onPressGetNumCode", &DengLuShouJiLayer::onPressGetNumCode);
  declareCallback("onPressMimaConfirm", &DengLuShouJiLayer::onPressMimaConfirm);
  declareCallback("onPressClose", &DengLuShouJiLayer::onPressClose);
  declareCallback("onPressOthers", &DengLuShouJiLayer::onPressOthers);
  declareCallback("onPressBack", [] {});
}

DengLuShouJiLayer::~DengLuShouJiLayer() { stopCountDown(); }

void DengLuShouJiLayer::onAssignVars() {
  auto lobby = lobbyLogic();
  const std::string text = SHOW_SIGNED && lobby ? "客服电话:" + lobby->contacts().phone : "";
  if (labelPhone1) labelPhone1->setString(text);
  if (labelPhone2) labelPhone2->setString(text);
}

void DengLuShouJiLayer::onAddToScene() {
  for (auto& hint : {error1, error2, error4, error5})
    if (hint) hint->setVisible(false);
  // Centred: the layout is a whole design screen with the panel in its
  // middle, so its own middle goes to the screen's middle.
  if (rootNode) {
    const auto& m = engine::director().metrics();
    const auto size = rootNode->getContentSize();
    const auto anchor = rootNode->getAnchorPoint();
    const float scale = rootNode->getScale();
    rootNode->setPosition(m.cx - size.width * scale * (0.5f - anchor.x), m.cy - size.height * scale * (0.5f - anchor.y));
  }
  if (node2) node2->setVisible(false);
  std::weak_ptr<BaseView> weak = weak_from_this();
  // The boxes are made one frame later, when the pop-up stands.
  platform::scheduler().scheduleOnce(0, [weak] {
    if (auto self = std::static_pointer_cast<DengLuShouJiLayer>(weak.lock())) self->makeBoxes();
  });
}

void DengLuShouJiLayer::makeBoxes() {
  if (inputphone) return;
  auto phoneHint = [](const std::shared_ptr<engine::Label>& hint) {
    return [hint](const std::string&, engine::EditBox* box) {
      if (hint) hint->setVisible(!validPhone(box->getText()));
    };
  };
  auto passwordHinter = [](const std::shared_ptr<engine::Label>& hint) {
    return [hint](const std::string&, engine::EditBox* box) {
      if (!hint) return;
      const std::string why = passwordHint(box->getText());
      hint->setVisible(!why.empty());
      if (!why.empty()) hint->setString(why);
    };
  };
  auto make = [](const std::shared_ptr<engine::Node>& host, EditBoxHandler handler, int maxLen, const char* mode,
                 const char* flag, const char* holder) {
    auto bg = engine::Scale9Sprite::create("images/DengLu/login_bg_input.png");
    auto box = createEditBox(host, bg, std::move(handler),
                             {{"maxLen", maxLen}, {"inputMode", mode}, {"inputFlag", flag}, {"strHolder", holder},
                              {"cFontSize", 40}});
    if (box && host) host->addChild(box);
    return box;
  };
  inputphone = make(input1, phoneHint(error1), 11, "phone", "sensitive", "请输入已绑定的手机号");
  inputpwd = make(input3, passwordHinter(error2), 12, "any", "password", "请输入6-12位密码");
  inputphone1 = make(input4, phoneHint(error4), 11, "phone", "sensitive", "请输入已注册的手机号");
  inputcode = make(input6, nullptr, 6, "numeric", "sensitive", "请输入验证码");
  inputpwd1 = make(input5, passwordHinter(error5), 12, "any", "password", "请输入新密码(6-12位)");
  if (inputphone) {
    auto saved = getSingleLocalData("bindphone");
    if (saved && saved->is_string() && validPhone(saved->get<std::string>())) inputphone->setText(saved->get<std::string>());
  }
}

void DengLuShouJiLayer::onPreRemovePage() { stopCountDown(); }

void DengLuShouJiLayer::stopCountDown() {
  if (serTimeHandler) platform::scheduler().cancel(serTimeHandler);
  serTimeHandler = 0;
}

void DengLuShouJiLayer::mobileSessionlogin(const std::string& phone, const std::string& code, const std::string& password,
                                           const std::string& flag) {
  lobbyHomeRoutes().userItemsLogin(
      {{"phonenumber", phone}, {"code", code}, {"password", password}, {"flag", flag}, {"sessionType", "SessionPhone"}});
}

void DengLuShouJiLayer::onPressConfirm() {
  const std::string phone = inputphone ? inputphone->getText() : "";
  const std::string pwd = inputpwd ? inputpwd->getText() : "";
  if (auto why = loginRefusal(phone, pwd); !why.empty()) {
    alertbox(why, 0);
    return;
  }
  mobileSessionlogin(phone, "", pwd, "login");
}

void DengLuShouJiLayer::onPressMima() {
  baseAudio().playSound("audio_menu");
  if (node1) node1->setVisible(false);
  if (node2) node2->setVisible(true);
  showtab = 2;
  if (inputphone && inputphone1 && validPhone(inputphone->getText())) inputphone1->setText(inputphone->getText());
}

void DengLuShouJiLayer::onPressGetNumCode() {
  const std::string phone = inputphone1 ? inputphone1->getText() : "";
  if (auto why = codeRefusal(phone); !why.empty()) {
    alertbox(why, 0);
    return;
  }
  auto lobby = lobbyLogic();
  LobbyShop* shop = lobby ? lobbyShopOf(*lobby) : nullptr;
  if (!shop) {
    echoInfo("getMoblieBindCode reset: no shop installed; no code asked for");
    return;
  }
  // A request that got no reply leaves the button as it is.
  std::weak_ptr<BaseView> weak = weak_from_this();
  shop->getMoblieBindCode(phone, "reset", [weak](const std::optional<Json>& reply) {
    if (!reply) return;
    if (auto self = std::static_pointer_cast<DengLuShouJiLayer>(weak.lock())) self->onCodeReply(*reply);
  });
}

void DengLuShouJiLayer::onCodeReply(const Json& reply) {
  if (!reply.is_object() || asInt64(reply.value("ret", Json(-1)), -1) != 0) {
    const Json msg = reply.is_object() ? reply.value("msg", Json("")) : Json("");
    alertbox(msg.is_string() && !msg.get<std::string>().empty() ? msg.get<std::string>() : "获取验证码失败", 0);
    return;
  }
  stopCountDown();
  codeSentAt_ = platform::wallTimeSeconds();
  if (btnGetCode) btnGetCode->setEnabled(false);
  if (labelGetCode) labelGetCode->setString("60");
  serTimeHandler = platform::scheduler().scheduleRepeat(1.0, [this](double) { countDown(); });
}

void DengLuShouJiLayer::countDown() {
  if (!phonerules::tickCodeCountdown(codeSentAt_, labelGetCode.get(), btnGetCode.get())) stopCountDown();
}

void DengLuShouJiLayer::onPressMimaConfirm() {
  const std::string phone = inputphone1 ? inputphone1->getText() : "";
  const std::string pwd = inputpwd1 ? inputpwd1->getText() : "";
  const std::string code = inputcode ? inputcode->getText() : "";
  if (auto why = resetRefusal(phone, pwd, code); !why.empty()) {
    alertbox(why, 0);
    return;
  }
  mobileSessionlogin(phone, code, pwd, "reset");
}

void DengLuShouJiLayer::onPressClose() {
  baseAudio().playSound("audio_menu");
  if (showtab == 2) {
    if (node2) node2->setVisible(false);
    if (node1) node1->setVisible(true);
    showtab = 1;
    return;
  }
  if (auto sm = SceneManager::current()) sm->removePopUp(kDengLuShouJiLayer);
}

void DengLuShouJiLayer::onPressOthers() {
  if (auto sm = SceneManager::current()) sm->removePopUp(kDengLuShouJiLayer);
  lobbyHomeRoutes().showLoginTypeLayer();
}

void DengLuShouJiLayer::clearPasswords() {
  if (inputpwd) inputpwd->setText("");
  if (inputpwd1) inputpwd1->setText("");
}

void DengLuShouJiLayerCtrller::run() {
  if (auto lobby = lobbyLogic())
    listen(lobby, "MSG_login_moblie_err", [this](const LogicEvent& e) { onSessionerrLogin(e); });
}

void DengLuShouJiLayerCtrller::onSessionerrLogin(const LogicEvent&) {
  if (auto v = getView()) v->clearPasswords();
}
