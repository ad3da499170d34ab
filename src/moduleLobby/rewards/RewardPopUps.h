#pragma once
// The small reward pop-ups: the consecutive-login reward (DengLuJiangLiLayer,
// layout DengLuJiangLi: seven day slots, the VIP bonus and the claim), the
// relief pop-up (JiuJiLayer, layout JiuJi: the month card for a player short
// of coins and its daily award) and the daily must-do pop-up (MeiRiLayer,
// layout MeiRiBiZuo: the card-game list, the mini-game list, a quick game).
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/Json.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class DengLuJiangLiLayer : public BaseView {
 public:
  DengLuJiangLiLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAddToScene() override;
  bool onPressBack() override;
  // Draws the slots and the texts from the login award and the VIP record.
  void initBaseInfo(const Json& loginAward, const Json& vip);
  // One slot: day 1..7, today's count and the coins.
  void createdaynode(int day, int today, int64_t coins);

  std::shared_ptr<engine::Label> labelTitle, labelVipMoney, labelVipMoneyKa, labelLoginTotalDays, labelLoginMoney,
      labelNextLoginMoney;
  std::shared_ptr<engine::ControlButton> btnVipTu, btnVip, btnConfirm;
  std::shared_ptr<engine::Node> nodeDays;
  int64_t todayCoins = 0;
};

class DengLuJiangLiLayerCtrller : public TypedCtrller<DengLuJiangLiLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  Json ply_login_award2_, ply_vip_;
};

class JiuJiLayer : public BaseView {
 public:
  JiuJiLayer(std::string pageName, std::string moduleName, Json initParam);
  void onInitView() override;
  void onAddToScene() override;
  bool onPressBack() override;
  void initBaseInfo();
  void onPressMaShangLingQu();
  void onPressClose();
  // How many darkening layers the page put behind itself (one).
  int deepenLayers() const { return deepened_ ? 1 : 0; }

  std::shared_ptr<engine::ControlButton> btnMaShangLingQu;
  std::shared_ptr<engine::Node> spriteLingQuBg;

 private:
  bool deepened_ = false;
};

class JiuJiLayerCtrller : public TypedCtrller<JiuJiLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void pt_lc_get_zzyk_award_ack(const Json& packet);
  // The text of a month-card award reply.
  static std::string awardText(int ret, int64_t money);
};

class MeiRiLayer : public BaseView {
 public:
  MeiRiLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAddToScene() override;
  bool onPressBack() override;
  void onPressGoList(int type);
  void onPressGoGame();
  void close();
};

// The must-do pop-up's controller has no behaviour of its own.
class MeiRiLayerCtrller : public BaseCtrller {
 public:
  using BaseCtrller::BaseCtrller;
};
