#pragma once
// The sign-in pop-up's views. SignInCalendarView draws the month calendar
// (day labels, signed stamps, make-up marks, gift boxes), the streak row
// with its bar, four boxes and award bubble, and the sign button; it owns
// the 5 s wait of every sign-in request. QianDaoLayerNew is the live
// three-tab pop-up (layout HuoDongTanChu): the today / big-gift / tomorrow
// panel, the make-up controls, the activity pictures and the notice list.
// QianDaoLayer is the older two-tab page with an announcement tab.
#include <memory>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

class SignInCalendarCtrller;
class QianDaoLayerNewCtrller;

class SignInCalendarView : public TypedView<SignInCalendarCtrller> {
 public:
  SignInCalendarView(std::string pageName, std::string moduleName, Json initParam);
  ~SignInCalendarView() override;

  // ---- Operations of the controller ----
  virtual void loadingAni();
  void unWaitingAni();
  void enableAllButton();
  virtual void initBaseInfo();
  virtual void changeQianDaoBtnState();
  void changeLianXuState();
  void changeGiftBoxState();
  void showQianDaoAni(int day);
  virtual void showDaLiBaoAni() {}
  void showLingQuAni(int days);
  virtual void showCardCount();

  // ---- Calendar ----
  void initDaily();
  void createDaily(int day, engine::Vec2 pos);
  void createQianDaoDay(int day, engine::Vec2 pos);
  void initLianXuDays();
  void changeYiLingQuState();
  // Box k (1..4) pressed.
  void onPressLianXu(int k);

  // The title of the sign button.
  static constexpr const char* kSignTitle = "签到";
  static constexpr const char* kMakeUpTitle = "补签";
  static constexpr double kWaitSeconds = 5.0;

  int ccbState = 0;
  std::shared_ptr<engine::Label> labelMonth, labelJinDu, labelDay, labelKeBuQian, labelBuQianKa, labelVipMoney;
  std::shared_ptr<engine::Label> labelMoney, labelCount, labelGift, labelGift1, labelDou;
  std::shared_ptr<engine::Node> nodeRiLi, nodeRiLiDay, nodeRiLiDay2, nodeRiLiDay3, ccbJiangLiInfo;
  std::shared_ptr<engine::ControlButton> btnQianDao;
  std::shared_ptr<engine::ControlButton> btnAward[4];
  std::shared_ptr<engine::Label> labelAward[4];
  std::shared_ptr<engine::Sprite> spriteBaoXiang[4], spriteYiLingQu[4];
  std::shared_ptr<engine::Sprite> spriteJinDu;
  bool waiting() const { return waitTimer_ != 0; }

 protected:
  std::shared_ptr<SignInCalendarCtrller> calendar() const;
  // Days after today in a second colour (the older page).
  virtual bool greyFutureDays() const { return false; }
  // The combined sign button: signs today, or with today signed makes up the latest missed day.
  virtual void onPressSignButton();
  platform::TimerId waitTimer_ = 0;
  std::vector<std::shared_ptr<engine::TouchListener>> touchListeners_;
};

class QianDaoLayerNew : public SignInCalendarView {
 public:
  QianDaoLayerNew(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  void onAddToScene() override;
  void onRemovePage() override;
  bool onPressBack() override;

  void initBaseInfo() override;
  void changeQianDaoBtnState() override;
  void showDaLiBaoAni() override { changeQianDaoState(); }
  void showCardCount() override;
  // The panel: today's sign-in (1), a claimable big gift (2) or tomorrow (3).
  void changeQianDaoState();
  void changeNodeState(int panel);
  void initMingTianJiangLi();
  int shownPanel() const { return panel_; }

  // ---- Tabs ----
  void initTabState();
  void onPressTab(engine::Node* sender, int event);
  void selectTab(int tab);

  // ---- Buttons ----
  void onPressQianDao();
  void onPressBuQian();
  void onPressDaLiBaoLingQu();
  void onPressKaPay();
  void onPressVipPay();
  void onPressGoGame();
  void onPressClose();
  // The combined button also asks for the month card's daily coins.
  void onPressSignButton() override;

  // ---- Tabs 2 and 3 ----
  void initActiveImg(const Json& slots);
  void initTableView(int type, const Json& list);
  void setNoticeDot(bool shown);
  // The live page's controller, which hands itself over when it runs.
  void setLive(const std::shared_ptr<QianDaoLayerNewCtrller>& c) { live_ = c; }

  int initTab = 1;
  int awardDay = -1;
  std::shared_ptr<engine::Node> nodeTab1, nodeTab2, nodeTab3, nodeTitle2, newGonggao, tabViewLayer;
  std::shared_ptr<engine::Label> labelTab1, labelTab2, labelTab3;
  std::shared_ptr<engine::Label> labelBuQianKa1, labelDay1, labelJinRiNum, labelDaLiBaoTip, labelMingRiTip, labelMingRiNum;
  std::shared_ptr<engine::ControlButton> btnBuQian, btnJinRiQianDao, btnDaLiBaoLingQu;
  std::shared_ptr<engine::Node> nodeJinRi, nodeDaLiBao, nodeMingRi, nodeJiangLiPos;
  std::shared_ptr<engine::Sprite> spriteImg1, spriteImg2;

 private:
  std::shared_ptr<QianDaoLayerNewCtrller> liveCtrl() const { return live_.lock(); }
  std::weak_ptr<QianDaoLayerNewCtrller> live_;
  int panel_ = 0;
};
