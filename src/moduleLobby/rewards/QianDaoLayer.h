#pragma once
// The older two-tab sign-in page (layout QianDao): the same calendar as the
// live pop-up on tab 1 and one announcement on tab 2; one sign button that
// signs today or, with today signed, makes up the latest missed day; the
// make-up cards are bought in its own pay box (QianDaoKa).
#include <memory>
#include <string>

#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"
#include "moduleLobby/rewards/QianDaoLayerNew.h"

class QianDaoLayer : public SignInCalendarView {
 public:
  QianDaoLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  void onInitView() override;
  void onAddToScene() override;
  bool onPressBack() override;
  void loadingAni() override;

  void switchTab(int tab);
  // Tab 2's texts from the announcement record (null: the placeholders).
  void updateHuoDongInfo(const Json& ance);
  void onPressClose();
  // The pay box of a make-up card pack.
  void showCardPayBox(const Json& pack);
  // The announcement the controller holds (shown on tab 2).
  void setAnnouncement(const Json& ance) { ance_ = ance; }

  int initTab = 1;
  std::shared_ptr<engine::ControlButton> btnTab1, btnTab2, btnBuyItem;
  std::shared_ptr<engine::Node> nodeTab1, nodeTab2;
  std::shared_ptr<engine::Label> labelTab1, labelTab2, labelTitle, labelContent, labelDate;

 protected:
  bool greyFutureDays() const override { return true; }

 private:
  Json ance_;
};

class QianDaoLayerCtrller : public SignInCalendarCtrller {
 public:
  using SignInCalendarCtrller::SignInCalendarCtrller;
  void run() override;
  void buQianKaPayResult(const Json& message) override;
  void getQianDaoKaPayInfo() override;
  void requestHTTGongGao();
  void onGongGao(const std::optional<Json>& reply);
  Json anceInfo;

 protected:
  void afterDaysRequest() override { requestHTTGongGao(); }
  // The older page has no notice mark to set at its start.
  void afterStart() override {}
  void onTodaySigned() override;
  bool claimEffects() const override { return false; }
  bool signInBurst() const override { return false; }

 private:
  std::shared_ptr<QianDaoLayer> oldView() const;
};
