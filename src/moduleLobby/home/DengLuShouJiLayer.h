#pragma once
// The phone login (pop-up DengLuShouJiLayer): a login pane with the phone
// number and password, and a reset pane that sets a new password with an
// SMS code. What the player typed is checked here and a valid login or reset
// goes to the native phone login as a record of texts; nothing the player
// typed is written to the log.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "platform/Scheduler.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class DengLuShouJiLayer : public BaseView {
 public:
  DengLuShouJiLayer(std::string pageName, std::string moduleName, Json initParam);
  ~DengLuShouJiLayer() override;

  // ---- Input rules
  static bool validPhone(const std::string& text);
  // The hint for a typed password, "" when it is valid.
  static std::string passwordHint(const std::string& text);
  // Why a login or a reset is refused, "" when it may go.
  static std::string loginRefusal(const std::string& phone, const std::string& password);
  static std::string resetRefusal(const std::string& phone, const std::string& password, const std::string& code);
  static std::string codeRefusal(const std::string& phone);

  // ---- Page hooks and callbacks
  void onAssignVars() override;
  void onAddToScene() override;
  void onPreRemovePage() override;
  bool onPressBack() override { return true; }  // the pop-up stays
  void onPressConfirm();
  void onPressMima();
  void onPressGetNumCode();
  void onPressMimaConfirm();
  void onPressClose();
  void onPressOthers();
  void mobileSessionlogin(const std::string& phone, const std::string& code, const std::string& password,
                          const std::string& flag);
  // A reply to the code request.
  void onCodeReply(const Json& reply);
  void countDown();
  // After a phone-login error both password boxes are emptied.
  void clearPasswords();

  int showtab = 1;
  std::shared_ptr<engine::Node> node1, node2, input1, input3, input4, input5, input6;
  std::shared_ptr<engine::Label> error1, error2, error4, error5, labelGetCode, labelPhone1, labelPhone2;
  std::shared_ptr<engine::ControlButton> btnGetCode;
  std::shared_ptr<engine::EditBox> inputphone, inputpwd, inputphone1, inputcode, inputpwd1;
  platform::TimerId serTimeHandler = 0;

 private:
  void makeBoxes();
  void stopCountDown();
  double codeSentAt_ = 0;
};

class DengLuShouJiLayerCtrller : public TypedCtrller<DengLuShouJiLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void onSessionerrLogin(const LogicEvent& e);
};
