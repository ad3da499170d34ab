/*
 * Turns the safe box's server answers into texts and runs the pop-ups that its host page opens. A
 * dialog checks what was typed, hands the request to the host or its lobby logic, and then has the
 * host put up a progress box. The answer comes back as a kind and a code, which replace that box
 * with a result box; if none arrives in time, the host's timer does the same with the time-out
 * code. The pop-ups hold their host weakly and look it up when a button is pressed, so a press
 * after the page has gone does nothing.
 */
#include "moduleLobby/account/SafeBox.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/Scale9Sprite.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "platform/Crypto.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

constexpr const char* kBoxBackground = "images/LieBiao/list_bg_shurujihuo.png";

// Layouts may lack a node, so a null pointer is accepted and ignored; callers pass outlets without
// testing them first.
void show(const std::shared_ptr<engine::Node>& n, bool on) {
  if (n) n->setVisible(on);
}

// A box that was not created reads as empty text, which then fails the length checks of the
// dialogs.
std::string textOf(const std::shared_ptr<engine::EditBox>& box) { return box ? box->getText() : ""; }

// A digit box of the safe box's dialogs in its place node.
std::shared_ptr<engine::EditBox> digitBox(const std::shared_ptr<engine::Node>& place, const char* holder, bool masked,
                                          int maxLen, int tag, EditBoxHandler handler) {
  // The maxLen given here does not replace the later checks: a shorter text still has to be
  // refused when the dialog is confirmed.
  return createEditBox(place, engine::Scale9Sprite::create(kBoxBackground), std::move(handler),
                       {{"strHolder", holder},
                        {"inputMode", "numeric"},
                        {"inputFlag", masked ? "password" : "sensitive"},
                        {"maxLen", maxLen},
                        {"tag", tag},
                        {"cFontSize", 28}});
}

// Gives null both when the page is gone and when the view is not a safe-box host, so callers need
// a single test. The result is a strong pointer that keeps the host alive while the caller works
// with it.
std::shared_ptr<SafeHostView> hostOf(const std::weak_ptr<BaseView>& v) {
  return std::dynamic_pointer_cast<SafeHostView>(v.lock());
}

}  // namespace

// The tags and codes here are also written as plain numbers in the dialogs, the panels and the
// text tables, so a value changed here has to be changed there too. The time-out, a double, goes
// in as the whole number 5.
Json safeConstData() {
  return {{"cPWDLength", cPWDLength},
          {"cPhoneNumLength", cPhoneNumLength},
          {"cSaveMoenyUnit", cSaveMoenyUnit},
          {"cOperateTimeout", int(cOperateTimeout)},
          {"cNodeInBarTag", 100},
          {"cNodeOutBarTag", 101},
          {"cNodeOutEditboxTag", 102},
          {"cNodeModifyEditbox1Tag", 103},
          {"cNodeModifyEditbox2Tag", 104},
          {"cNodeModifyEditbox3Tag", 105},
          {"cOperateSetPWDErrorFormat", -92},
          {"cOperateSetPWDErrorUnknown", -93},
          {"cOperateSetPWDSuccess", -94},
          {"cOperateGetPWDErrorParam", -95},
          {"cOperateGetPWDErrorDefault", -96},
          {"cOperateGetPWDErrorMsg", -97},
          {"cOperateGetPWDErrorPhone", -98},
          {"cOperateGetPWDSuccess", -99},
          {"cOperateResultErrorTimeout", cOperateResultErrorTimeout}};
}

// The size is counted in bytes and tested first. With n = 6, "12345" fails on length and "12a456"
// on its third character; a full-width digit takes several bytes, none of them in '0' to '9', so
// it fails as well.
bool isDigits(const std::string& text, size_t n) {
  return text.size() == n && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string safeProgressText(const std::string& key) {
  static const std::map<std::string, std::string> texts = {
      {"bind", "正在绑定手机号，请稍后..."},   {"getpwd", "正在处理，请稍后..."},
      {"his", "正在获取数据，请稍后..."},      {"modify", "正在获取数据，请稍后..."},
      {"remove", "正在取出金币，请稍后..."},   {"save", "正在存入金币，请稍后..."}};
  auto it = texts.find(key);
  // An unknown or empty key falls back to the general "being processed" text, so a new operation
  // works without a row of its own.
  return it == texts.end() ? "正在处理，请稍后..." : it->second;
}

std::string safeResultText(const std::string& kind, int code) {
  // These codes hold for whatever kind is passed. They start at -92, clear of the small codes 0 to
  // -4 in the table below; a per-kind row with a code from this range would never be reached.
  static const std::map<int, std::string> shared = {
      {-92, "输入格式有误"}, {-93, "设置失败"},       {-94, "成功"},
      {-95, "设置失败"},     {-96, "设置失败"},       {-97, "短信发送失败"},
      {-98, "手机号与绑定手机号不一致"},              {-99, "已发送短信,请查收"},
      {-100, "操作失败,网络超时"}};
  // The same small code means different things per answer, hence the pair as key: -3 is a refused
  // non-VIP for updateInLayer but a wrong password for updateOutLayer.
  static const std::map<std::pair<std::string, int>, std::string> byKind = {
      {{"onSetPwdAck", 0}, "成功"},
      {{"getbackPwd", 0}, "成功"},
      {{"updateInLayer", 0}, "存入成功"},
      {{"updateInLayer", -1}, "未知错误"},
      {{"updateInLayer", -2}, "存入金额有误"},
      {{"updateInLayer", -3}, "非VIP用户不能存入"},
      {{"updateInLayer", -4}, "您正在游戏中,无法存取金币!请游戏结束后再尝试。"},
      {{"updateOutLayer", 0}, "领取成功"},
      {{"updateOutLayer", -1}, "您正在游戏中,无法存取金币!\n请游戏结束后再尝试。"},
      {{"updateOutLayer", -2}, "取出金额有误"},
      {{"updateOutLayer", -3}, "取现密码有误"},
      {{"updateRecordLayer", 0}, "成功获取记录"},
      {{"updateRecordLayer", -1}, "记录为空"},
      {{"updateModifyLayer", 0}, "修改成功"},
      {{"updateModifyLayer", -1}, "未知错误"},
      {{"updateModifyLayer", -2}, "原密码有误"}};
  if (auto it = shared.find(code); it != shared.end()) return it->second;
  if (auto it = byKind.find({kind, code}); it != byKind.end()) return it->second;
  return "未知错误";
}

// Moves the raw answer into the shared range, since the kind onSetPwdAck has a row for 0 alone. A
// raw -1 becomes -93 and reads "设置失败"; unmapped it would end as "未知错误". Other values pass through
// unchanged.
int setPwdResultCode(int ret) {
  switch (ret) {
    case 0: return -94;
    case -2: return -92;
    case -1: return -93;
    default: return ret;
  }
}

std::optional<int> recoveryResultCode(const std::optional<Json>& reply) {
  if (!reply || !reply->is_object() || !reply->contains("result")) return std::nullopt;
  auto value = toInt64((*reply)["result"]);
  // Keeps the narrowing in the default branch from changing a value: 4294967197 cut to 32 bits
  // would be -99, the code for a message that was sent.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  // The order of the raw codes differs from that of the shown ones, so this can't be replaced by
  // an offset: -1 gives -96, while -3 gives -97.
  switch (*value) {
    case 0: return -99;
    case -2: return -98;
    case -3: return -97;
    case -1: return -96;
    case -4: return -95;
    default: return int(*value);
  }
}

std::string safeRecoveryUrl(const std::string& pid, const std::string& phone, const std::string& ticket) {
  // The digest covers these fields in exactly this order and spelling, with the key last. The key
  // goes into the digest but is not among the address parameters below.
  const std::string sign =
      platform::md5Hex("pid=" + pid + "&phoneno=" + phone + "&ticket=" + ticket + "&Key=" + signingKey("recovery"));
  return supplantUrl(urlTemplate("SAFTGETPWD"), {"pid", "phoneno", "ticket", "signMsg"},
                     {{"pid", pid}, {"phoneno", phone}, {"ticket", ticket}, {"signMsg", sign}});
}

void requestSafePassword(LobbyLogic& lobby, const std::string& phone, std::function<void(int code)> onCode) {
  const std::string pid = asString(lobby.user().guid());
  echoInfo("safe box: password recovery asked for player %s", pid);
  // The lobby is read before the request starts and is not captured, so the reply may come after
  // it is gone. Whatever onCode itself refers to has to be guarded by the caller.
  HTTPGetdataRequest(safeRecoveryUrl(pid, phone, lobby.user().ticket()), 0,
                     [onCode = std::move(onCode)](const std::optional<Json>& reply) {
                       auto code = recoveryResultCode(reply);
                       if (!code) {
                         echoError("safe box: the password recovery gave no result");
                         return;
                       }
                       if (onCode) onCode(*code);
                     });
}

void showDevelopmentSwitches() {
  // The flag is tested for being set before it is read; unset counts as not in test mode.
  if (!IS_TEST_MODE || !*IS_TEST_MODE) return;
  if (!CONFIG_USE_SOUND) qapMessageBox("CONFIG_USE_SOUND==false", "notic");
  if (SKIP_PLUGIN) qapMessageBox("SKIP_PLUGIN==true", "notic");
  if (SKIP_UPGRADE) qapMessageBox("SKIP_UPGRADE==true", "notic");
}

// ---- The host view

SafeHostView::~SafeHostView() { stopProgressTimer(); }

// An id of 0 stands for no timer. Resetting it makes repeated calls harmless, which matters
// because page removal, the destructor and each new box call this.
void SafeHostView::stopProgressTimer() {
  if (progressTimer_) platform::scheduler().cancel(progressTimer_);
  progressTimer_ = 0;
}

// Ends the timer when the page is removed, which can be earlier than the destructor if something
// still holds the view.
void SafeHostView::onPreRemovePage() { stopProgressTimer(); }

void SafeHostView::showBindDialog() {
  auto dialog = std::make_shared<SafeBindDialog>(constData, weak_from_this());
  showPopBoxCCB("interfaces/BaoXianXiangMiMa.ccbi", dialog, true);
}

void SafeHostView::showGetPasswordDialog() {
  auto dialog = std::make_shared<SafeGetPasswordDialog>(constData, weak_from_this());
  showPopBoxCCB("interfaces/BaoXianXiangTanKuang1.ccbi", dialog, true);
}

void SafeHostView::showOperateProgress(const std::string& kind, const Json& keyOrCode) {
  // Kind and code must be in the table before the box is made, because its constructor takes the
  // table by value and reads the type from it.
  constData["type"] = kind;
  constData["ret"] = keyOrCode;
  const bool progress = kind == "progress";
  auto box = std::make_shared<SafeOperateProgress>(constData, weak_from_this());
  // Drops the timer of the previous progress box, so at most one runs per host. A result box
  // leaves no timer behind.
  stopProgressTimer();
  showPopBoxCCB("interfaces/BaoXianXiangTanKuang2.ccbi", box, !progress);
  if (!progress) return;
  std::weak_ptr<BaseView> weakSelf = weak_from_this();
  // Weak, so that a waiting timer does not keep a closed box alive. The pointer also identifies
  // the box that this timer was started for.
  std::weak_ptr<LayoutOwner> weakBox = box;
  progressTimer_ = platform::scheduler().scheduleOnce(cOperateTimeout, [weakSelf, weakBox] {
    auto self = std::static_pointer_cast<SafeHostView>(weakSelf.lock());
    if (!self) return;
    // This timer has fired, so its id is cleared before timeout() opens the next box and would try
    // to cancel it.
    self->progressTimer_ = 0;
    auto open = weakBox.lock();
    // The time-out shows only if the very box it was started for is still open; an answer or
    // another pop-up in between has replaced it.
    if (open && self->currentPopBox == open) self->timeout();
  });
}

// The kind "timeout" has no rows of its own; the text comes from the shared code -100.
void SafeHostView::timeout() { showOperateProgress("timeout", cOperateResultErrorTimeout); }

// ---- Binding dialog

SafeBindDialog::SafeBindDialog(Json data, std::weak_ptr<BaseView> host)
    : BasePopup("SafeBindDialog", std::move(data), std::move(host)) {
  declareOutlet("nodeBindEditbox1Pos", nodeBindEditbox1Pos);
  declareOutlet("nodeBindEditbox2Pos", nodeBindEditbox2Pos);
  declareOutlet("nodeBindEditbox3Pos", nodeBindEditbox3Pos);
  declareOutlet("btnAffirm", btnAffirm);
  declareOutlet("sptBindTip1", sptBindTip1);
  declareOutlet("sptBindTip2", sptBindTip2);
  declareOutlet("sptBindTip3", sptBindTip3);
  declareOutlet("labelBindTip1", labelBindTip1);
  declareOutlet("labelBindTip2", labelBindTip2);
  declareOutlet("labelBindTip3", labelBindTip3);
  declareCallback("onPressBindAffirm", &SafeBindDialog::onPressBindAffirm);
}

void SafeBindDialog::onAssignVars() {
  for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{sptBindTip1, sptBindTip2, sptBindTip3,
                                                                           labelBindTip1, labelBindTip2, labelBindTip3})
    show(n, false);
  // Builds one handler per box with its number bound in, so that onBoxEvent can serve the three
  // boxes.
  auto handler = [this](int box) {
    return [this, box](const std::string& event, engine::EditBox*) { onBoxEvent(box, event); };
  };
  editbox1 = digitBox(nodeBindEditbox1Pos, "请输入新密码", true, cPWDLength, 103, handler(1));
  editbox2 = digitBox(nodeBindEditbox2Pos, "请确认密码", true, cPWDLength, 104, handler(2));
  editbox3 = digitBox(nodeBindEditbox3Pos, "请输入手机号", false, cPhoneNumLength, 105, handler(3));
}

// Starting to type removes old marks, and "return" judges the text: a tick for a good one, the
// hint label for a bad one.
void SafeBindDialog::onBoxEvent(int box, const std::string& event) {
  if (event == "began") {
    if (box == 1) {
      show(sptBindTip1, false);
      show(labelBindTip1, false);
    } else if (box == 2) {
      for (const auto& n : std::initializer_list<std::shared_ptr<engine::Node>>{sptBindTip2, labelBindTip2, sptBindTip3,
                                                                               labelBindTip3})
        show(n, false);
    } else {
      show(sptBindTip3, false);
      show(labelBindTip3, false);
    }
    return;
  }
  if (event != "return") return;
  const std::string one = textOf(editbox1), two = textOf(editbox2), three = textOf(editbox3);
  if (box == 1) {
    const bool ok = isDigits(one, cPWDLength);
    show(sptBindTip1, ok);
    show(labelBindTip1, !ok);
  } else if (box == 2) {
    // The confirmation is compared only once both texts have full length; before that neither mark
    // appears.
    if (one.size() == size_t(cPWDLength) && isDigits(two, cPWDLength)) {
      show(sptBindTip2, two == one);
      show(labelBindTip2, two != one);
    }
  } else {
    const bool ok = isDigits(three, cPhoneNumLength);
    show(sptBindTip3, ok);
    show(labelBindTip3, !ok);
  }
}

void SafeBindDialog::onPressBindAffirm() {
  // Checked again in full, since the button can be pressed without a "return" event from the
  // boxes. The first failing check shows its hint and nothing is sent.
  const std::string one = textOf(editbox1), two = textOf(editbox2), three = textOf(editbox3);
  if (!isDigits(one, cPWDLength)) return show(labelBindTip1, true);
  // The first password has already passed the digit check, so equality alone proves the second one
  // valid too.
  if (two != one) return show(labelBindTip2, true);
  if (!isDigits(three, cPhoneNumLength)) return show(labelBindTip3, true);
  auto host = hostOf(relateView);
  if (!host) return;
  if (auto lobby = host->lobby()) lobby->reqSocketSafeSetPassWord(one, three);
  host->showOperateProgress("progress", "bind");
}

void SafeBindDialog::onClosePopBox() {
  baseAudio().playSound("audio_menu");
  BasePopup::onClosePopBox();
}

// ---- Recovery dialog

SafeGetPasswordDialog::SafeGetPasswordDialog(Json data, std::weak_ptr<BaseView> host)
    : BasePopup("SafeGetPasswordDialog", std::move(data), std::move(host)) {
  declareOutlet("nodeEditboxPos", nodeEditboxPos);
  declareOutlet("btnAffirm", btnAffirm);
  declareOutlet("labelBaoXianXiangInfo", labelBaoXianXiangInfo);
  declareCallback("onPressGetPasswordAffirm", &SafeGetPasswordDialog::onPressGetPasswordAffirm);
}

void SafeGetPasswordDialog::onAssignVars() {
  // No handler here: this dialog has no marks beside its box and judges the number when the button
  // is pressed.
  editbox = digitBox(nodeEditboxPos, "请输入手机号", false, cPhoneNumLength, 0, nullptr);
  auto host = hostOf(relateView);
  auto lobby = host ? host->lobby() : nullptr;
  if (SHOW_SIGNED && lobby && labelBaoXianXiangInfo)
    labelBaoXianXiangInfo->setString("客服QQ：" + lobby->contacts().helpDesk + "       客服电话：" +
                                     lobby->contacts().phone);
}

void SafeGetPasswordDialog::onPressGetPasswordAffirm() {
  baseAudio().playSound("audio_menu");
  const std::string phone = textOf(editbox);
  // A number of the wrong length, say 10 digits, is cleared and reported in a message box, while
  // this dialog stays without a request sent.
  if (phone.size() != size_t(cPhoneNumLength)) {
    if (editbox) editbox->setText("");
    qapMessageBox("请输入正确的手机号", "手机号有误");
    return;
  }
  auto host = hostOf(relateView);
  if (!host) return;
  host->getbackPwd(phone);
  host->showOperateProgress("progress", "getpwd");
}

// ---- Progress and result box

SafeOperateProgress::SafeOperateProgress(Json data, std::weak_ptr<BaseView> host)
    : BasePopup("SafeOperateProgress", std::move(data), std::move(host)) {
  declareOutlet("labelPop2Progress", labelPop2Progress);
  declareOutlet("labelPop2Result", labelPop2Result);
  // Reads this->data because the parameter of the same name has been moved into the base class by
  // now.
  progress_ = getString(this->data, "type", "") == "progress";
}

void SafeOperateProgress::onAssignVars() {
  show(labelPop2Progress, false);
  show(labelPop2Result, false);
  // The field has two forms: an operation key such as "save" for a progress box, a numeric code
  // for a result box.
  const Json ret = field(data, "ret");
  if (progress_) {
    if (labelPop2Progress) {
      labelPop2Progress->setString(safeProgressText(ret.is_string() ? ret.get<std::string>() : ""));
      labelPop2Progress->setVisible(true);
    }
    return;
  }
  if (labelPop2Result) {
    labelPop2Result->setString(safeResultText(getString(data, "type", ""), int(asInt64(ret, 0))));
    labelPop2Result->setVisible(true);
  }
}

void SafeOperateProgress::onClosePopBox() {
  baseAudio().playSound("audio_menu");
  BasePopup::onClosePopBox();
}
