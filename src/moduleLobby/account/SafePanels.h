#pragma once
// The four panels of the safe box (deposit, withdrawal, history, change of
// password) with their tabs, coin labels and VIP offer, as both hosts show
// them: the safe-box scene and the personal centre's safe-box tab. The host
// view declares the panels' outlets and callbacks through declare() and
// owns the object; the safe data live in the host's controller and come in
// through SafeHostView::safeData. listenSafeAnswers wires a controller to
// the six answers.
#include <functional>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "moduleLobby/account/SafeBox.h"

class BaseCtrller;
class CCBOwner;

class SafePanels {
 public:
  struct Options {
    // The history table fills historyLayer instead of nodeRecordTablePos,
    // with the operation words coloured.
    bool historyInLayer = false;
    // The amount sliders are made the first time the panels are prepared
    // and reused afterwards.
    bool slidersOnce = false;
  };
  SafePanels(SafeHostView& host, Options options) : host_(host), options_(options) {}

  // Declares the panels' outlets and callbacks on the host's layout owner.
  void declare(CCBOwner& owner);
  // Builds the panels (sliders, boxes, tips hidden) and chooses the deposit panel.
  void prepare(int vipLevel);
  // Takes a new VIP level: the VIP offer shows only at level 0.
  void followVipLevel(int level);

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

  // ---- The answers
  void updateBaseView();
  void updateInLayer(int code);
  void updateOutLayer(int code);
  void updateRecordLayer(int code);
  void updateModifyLayer(int code);

  // The amount a panel's label shows (0 when it holds no number).
  static int64_t amountOf(const std::shared_ptr<engine::Label>& label);
  // A history time as the rows show it ("%Y-%m-%d %X", local time).
  static std::string historyTime(int64_t seconds);

  SafeHostView& host() { return host_; }

  int vipLevel = 0;
  std::shared_ptr<engine::Node> initlayer;  // the active panel
  int tProgressBarUnit = 0;
  std::shared_ptr<engine::Slider> inSlider, outSlider;
  std::shared_ptr<engine::EditBox> outEditbox, modifyEditbox1, modifyEditbox2, modifyEditbox3;
  std::shared_ptr<engine::TableView> tabView;

  std::shared_ptr<engine::Node> inLayer, outLayer, recordLayer, modifyLayer, historyLayer;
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
  const Json& data() const { return host_.safeData(); }
  bool bound() const;
  void chooseTab(const std::shared_ptr<engine::Node>& panel, const std::shared_ptr<engine::ControlButton>& tab);
  void resetLayer();
  void resetAmountPanel(bool deposit);
  void resetModifyPanel();
  void onSliderChanged(bool deposit);
  void onModifyBoxEvent(int box, const std::string& event);
  void rebuildHistory();
  std::shared_ptr<engine::Slider> makeSlider(const std::shared_ptr<engine::Node>& place, int tag);

  SafeHostView& host_;
  Options options_;
};

// Registers the six safe-box answers on the controller: the safe data into
// data and the host's panels redrawn, each answer's result box, the
// set-password answer mapped and followed by the safe data request.
void listenSafeAnswers(BaseCtrller& c, const std::shared_ptr<LobbyLogic>& lobby, Json& data,
                       std::function<SafePanels*()> panels);
