#pragma once
// The safe-box scene (page SafeScene, layout BaoXianXiang): coins move
// between the coins carried and the safe box in steps of 10,000, the box's
// history is listed and its password changed, on four panels chosen by
// tabs. Deposits need VIP level 1 and a bound phone and are refused while a
// left game still runs; everything else the server decides. It hosts the
// safe box's pop-ups (SafeBox.h).
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/views/SafeBox.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kSafeScene = "SafeScene";

class SafeSceneCtrller;

class SafeScene : public TypedView<SafeSceneCtrller, LobbyLogic, SafeHostView> {
 public:
  SafeScene(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;
  void getbackPwd(const std::string& phone) override;
  std::shared_ptr<LobbyLogic> lobby() const override { return getLogic(); }

  // ---- Layout callbacks
  void onPressIn();
  void onPressOut();
  void onPressRecord();
  void onPressModify();
  void onPressSub();
  void onPressAdd();
  void onPressSave();
  void onPressVIP();
  void onPressRemove();
  void onPressGetPassword();
  void onPressModifyAffirm();

  // ---- What the controller calls
  void updateBaseView();
  void updateInLayer(int code);
  void updateOutLayer(int code);
  void updateRecordLayer(int code);
  void updateModifyLayer(int code);

  // The amount a panel's label shows (0 when it holds no number).
  static int64_t amountOf(const std::shared_ptr<engine::Label>& label);
  // A history time as the rows show it ("%Y-%m-%d %X", local time).
  static std::string historyTime(int64_t seconds);

  int vipLevel = 0;
  std::shared_ptr<engine::Node> initlayer;
  int tProgressBarUnit = 0;
  std::shared_ptr<engine::Slider> inSlider, outSlider;
  std::shared_ptr<engine::EditBox> outEditbox, modifyEditbox1, modifyEditbox2, modifyEditbox3;
  std::shared_ptr<engine::TableView> tabView;

  std::shared_ptr<engine::Node> inLayer, outLayer, recordLayer, modifyLayer;
  std::shared_ptr<engine::ControlButton> inItem, outItem, recordItem, modifyItem;
  std::shared_ptr<engine::Node> safeSlider;
  std::shared_ptr<engine::Label> labelCurrentMoney, labelSafeMoney, labelVipTip;
  std::shared_ptr<engine::ControlButton> btnVip;
  std::shared_ptr<engine::Label> labelSaveMoney, labelRemoveMoney;
  std::shared_ptr<engine::Node> nodeInBarPos, nodeOutBarPos, nodeOutEditboxPos;
  std::shared_ptr<engine::ControlButton> btnSaveSub, btnSaveAdd, btnSave, btnOutSub, btnOutAdd, btnOut;
  std::shared_ptr<engine::Node> nodeRecordTitlePos, nodeRecordTablePos;
  std::shared_ptr<engine::Node> nodeModifyEditbox1Pos, nodeModifyEditbox2Pos, nodeModifyEditbox3Pos;
  std::shared_ptr<engine::Label> labelModifyTip1, labelModifyTip2, labelModifyTip3;
  std::shared_ptr<engine::Sprite> sptModifyTip1, sptModifyTip2, sptModifyTip3;

 private:
  const Json& safeData() const;
  bool bound() const;
  void chooseTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::ControlButton>& tab);
  void resetLayer();
  void resetAmountPanel(bool deposit);
  void resetModifyPanel();
  void onSliderChanged(bool deposit);
  void onModifyBoxEvent(int box, const std::string& event);
  void rebuildHistory();
  std::shared_ptr<engine::Slider> makeSlider(const std::shared_ptr<engine::Node>& place, int tag);
};

class SafeSceneCtrller : public TypedCtrller<SafeScene, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  // The recovery request; its reply shows the result box "getbackPwd".
  void getbackPwd(const std::string& phone);
  // The set-password answer: its mapped code in the result box, then the
  // safe data again, whatever the code.
  void onSetPwdAck(const Json& message);

  // amount_, money_, isBindMobile_, history_.
  Json data = {{"amount_", 0}, {"money_", 0}, {"isBindMobile_", 0}, {"history_", Json::array()}};
};
