#pragma once
// What both hosts of the safe box share (the safe-box scene and the personal
// centre's safe-box tab): the limits table constData, the texts of every
// answer, the password-recovery address, and the three pop-ups a host opens:
// the binding dialog (set the password with a phone), the recovery dialog
// (the password by SMS) and the progress or result box. A host shows one
// pop-up at a time; a progress box that is still open after 5 s gives way to
// the time-out result.
#include <memory>
#include <optional>
#include <string>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseView.h"

class LobbyLogic;

// ---- The limits and the answer codes (the host's constData)
inline constexpr int cPWDLength = 6;
inline constexpr int cPhoneNumLength = 11;
inline constexpr int64_t cSaveMoenyUnit = 10000;
inline constexpr double cOperateTimeout = 5;
inline constexpr int cOperateResultErrorTimeout = -100;
// The table handed to every pop-up as its data.
Json safeConstData();

// ---- Rules and texts
// Exactly n characters, each a decimal digit.
bool isDigits(const std::string& text, size_t n);
// The progress box's text for an operation key.
std::string safeProgressText(const std::string& key);
// The result box's text for a kind and code: the shared column first, then
// the kind's rows, else "未知错误".
std::string safeResultText(const std::string& kind, int code);
// The set-password answer's code as the result box shows it.
int setPwdResultCode(int ret);
// The recovery reply's code as the result box shows it; none when the reply
// holds no numeric result.
std::optional<int> recoveryResultCode(const std::optional<Json>& reply);
// The recovery address for the player, the phone typed and the ticket, signed.
std::string safeRecoveryUrl(const std::string& pid, const std::string& phone, const std::string& ticket);
// Sends the recovery request; onCode gets the mapped code of a reply with a
// numeric result, and nothing else happens otherwise (the progress box's
// time-out answers for it). Neither the ticket nor the signature is logged.
void requestSafePassword(LobbyLogic& lobby, const std::string& phone, std::function<void(int code)> onCode);

// Shows a box per development switch a test build may leave set
// ("CONFIG_USE_SOUND==false", "SKIP_PLUGIN==true", "SKIP_UPGRADE==true"),
// only in test mode.
void showDevelopmentSwitches();

// ---- The host view
class SafeHostView : public BaseView {
 public:
  using BaseView::BaseView;
  ~SafeHostView() override;

  // The lobby logic the pop-ups send through (null without one).
  virtual std::shared_ptr<LobbyLogic> lobby() const = 0;
  // The host controller's recovery request.
  virtual void getbackPwd(const std::string& phone) = 0;
  // The host controller's safe data (amount_, money_, isBindMobile_, history_).
  virtual const Json& safeData() const = 0;

  void showBindDialog();
  void showGetPasswordDialog();
  // kind "progress" with an operation key, or a result kind with its code.
  void showOperateProgress(const std::string& kind, const Json& keyOrCode);
  void timeout();
  void onPreRemovePage() override;

  Json constData = safeConstData();

 private:
  void stopProgressTimer();
  platform::TimerId progressTimer_ = 0;
};

// ---- The pop-ups
class SafeBindDialog : public BasePopup {
 public:
  SafeBindDialog(Json data, std::weak_ptr<BaseView> host);
  void onAssignVars() override;
  void onClosePopBox() override;
  void onPressBindAffirm();
  // The edit-box reactions (began / return) of box 1 to 3.
  void onBoxEvent(int box, const std::string& event);

  std::shared_ptr<engine::Node> nodeBindEditbox1Pos, nodeBindEditbox2Pos, nodeBindEditbox3Pos, btnAffirm;
  std::shared_ptr<engine::Sprite> sptBindTip1, sptBindTip2, sptBindTip3;
  std::shared_ptr<engine::Label> labelBindTip1, labelBindTip2, labelBindTip3;
  std::shared_ptr<engine::EditBox> editbox1, editbox2, editbox3;
};

class SafeGetPasswordDialog : public BasePopup {
 public:
  SafeGetPasswordDialog(Json data, std::weak_ptr<BaseView> host);
  void onAssignVars() override;
  void onPressGetPasswordAffirm();

  std::shared_ptr<engine::Node> nodeEditboxPos, btnAffirm;
  std::shared_ptr<engine::Label> labelBaoXianXiangInfo;
  std::shared_ptr<engine::EditBox> editbox;
};

class SafeOperateProgress : public BasePopup {
 public:
  SafeOperateProgress(Json data, std::weak_ptr<BaseView> host);
  void onAssignVars() override;
  void onClosePopBox() override;
  bool isProgress() const { return progress_; }

  std::shared_ptr<engine::Label> labelPop2Progress, labelPop2Result;

 private:
  bool progress_ = false;
};
