#pragma once
// The standing offers' pop-ups: ShouChongLiBaoLayer (the first-recharge pack
// and the month card side by side, "interfaces/ShouChongLiBao"),
// OnceLiBaoLayer (the first-recharge pack alone, "interfaces/OnceLiBao"),
// both owned "ShouChongLiBaocontroll", and YueKaLayer (the month or week
// card, "interfaces/YueKa", owner "yueKacontroll").
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Sprite.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

// The text of a month-card award answer; "" for a code without one.
std::string monthCardAwardText(const Json& answer);

class LiBaoPopUp : public BaseView {
 public:
  using BaseView::BaseView;
  bool onPressBack() override;
  void onPressClose();
};

class ShouChongLiBaoLayer : public LiBaoPopUp {
 public:
  // once: the first-recharge pop-up alone (its own backgrounds, no card).
  ShouChongLiBaoLayer(std::string pageName, std::string moduleName, Json initParam, bool once = false);
  void onAssignVars() override;
  void onPressBuyShouChong();
  void onPressBuyYueKa();

  Json payitem;
  const bool once;
  std::shared_ptr<engine::ControlButton> btnBuyShouChong, btnBuyYueKa;
  std::shared_ptr<engine::Sprite> spriteShouChongBg, spriteYueKaBg, spriteTitleCard;
};

class OnceLiBaoLayer : public ShouChongLiBaoLayer {
 public:
  OnceLiBaoLayer(std::string pageName, std::string moduleName, Json initParam)
      : ShouChongLiBaoLayer(std::move(pageName), std::move(moduleName), std::move(initParam), true) {}
};

class YueKaLayer : public LiBaoPopUp {
 public:
  YueKaLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  void onInitView() override;
  void onPressBuy();

  Json boxInfo;
  std::shared_ptr<engine::ControlButton> btnBuy;
  std::shared_ptr<engine::Sprite> spriteBg, spriteLight1, spriteLight2;
};

// The double pop-up and the month-card pop-up show the month-card award
// answers while they are open; the first-recharge controller adds nothing.
class ShouChongLiaoLayerCtrller : public TypedCtrller<ShouChongLiBaoLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
};
class OnceLiaoLayerCtrller : public TypedCtrller<OnceLiBaoLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
class YueKaLayerCtrller : public TypedCtrller<YueKaLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
};
