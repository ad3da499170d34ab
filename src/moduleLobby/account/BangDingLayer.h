#pragma once
// The phone binding (page BangDingLayer, layout ShouJiBangDing): an
// eleven-digit number, an SMS code (60 s between requests) and a login
// password bind the account to the phone. The password goes out only as the
// MD5 of its lower-cased text and is never logged or kept; the number is
// kept as the local data "bindphone" for the phone login.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kBangDingLayer = "BangDingLayer";
// The web site named in the bound panel: the setting "officialSite".
std::string officialSite();

class LobbyLogic;
class BangDingLayerCtrller;

class BangDingLayer : public TypedView<BangDingLayerCtrller, LobbyLogic> {
 public:
  BangDingLayer(std::string pageName, std::string moduleName, Json initParam);
  ~BangDingLayer() override;
  // The live hint of the password box ("" when the password is good).
  static std::string passwordHint(const std::string& text);
  void onAssignVars() override;
  void onAddToScene() override;
  void onPreRemovePage() override;
  bool onPressBack() override;
  void onPressGetNumCode();
  void onPressConfirm();
  void onPressNoTipAgain();
  void onCodeReply(const Json& reply);
  void onBindReply(const Json& reply);
  void countDown();
  void drawPanel();

  // ---- Rules
  // The first failing number rule's text, "" for a valid number.
  static std::string numberRefusal(const std::string& phone);
  // The digest sent for a password: MD5 of its lower-cased text.
  static std::string passwordDigest(const std::string& password);

  int showType = 1;
  std::string bindphone;
  int from = 0;
  std::string tipFlag;  // the newbie-tip flag read at opening
  std::shared_ptr<engine::Node> input1, input2, input3, node1, node2, node3, nodetishi;
  std::shared_ptr<engine::ControlButton> btnGetCode;
  std::shared_ptr<engine::Label> labelGetCode, error1, error2, sucMsg, labelMobile, labelPhone1, labelPhone2, bindMsg;
  std::shared_ptr<engine::Sprite> spriteNoTipAgain;
  std::shared_ptr<engine::EditBox> phoneBox, codeBox, passwordBox;

 private:
  void stopCountDown();
  std::string tipKey() const;
  platform::TimerId countdown_ = 0;
  double codeAt_ = 0;
};

class BangDingLayerCtrller : public TypedCtrller<BangDingLayer, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
};
