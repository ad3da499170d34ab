#pragma once
// The cumulative-recharge pop-ups. ChongZhiJiangLiLayer ("interfaces/
// ChongZhiJiangLi", owner "ChongZhiJiangLi") shows the lowest open target of
// the recharge ladder, the player's total and the target's goods, claims the
// reward once the total reaches it, and otherwise sends the player to
// ChongZhiShangPinLayer ("interfaces/ChongZhiShangPin", owner
// "ChongZhiShangPin"), the shop's coin packs with the amount still missing.
#include <memory>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "moduleLobby/shop/ShopRules.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class ChongZhiJiangLiLayer : public BaseView {
 public:
  ChongZhiJiangLiLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPressClose();
  void onPressAward();
  // The target display, the claim and the claimed state of target T.
  void initBaseInfo();
  void getChongZhiJiangLiAward();
  void initgetAward(int64_t claimed);

  int64_t curAwardId = 0;
  int curAwardStatus = 1;
  std::shared_ptr<engine::Label> labelTitle, labelAwardDesc, labelTishi, labelContent;
  std::shared_ptr<engine::Node> nodeDaoju, btnConfirm, nodeBtn, gouSprite, gouBackSprite;

 private:
  std::vector<std::shared_ptr<LayoutOwner>> cells_;
  std::shared_ptr<ChongZhiJiangLiLayer*> token_ = std::make_shared<ChongZhiJiangLiLayer*>(this);
};

class ChongZhiJiangLiLayerCtrller : public TypedCtrller<ChongZhiJiangLiLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};

class ChongZhiShangPinLayer : public BaseView {
 public:
  ChongZhiShangPinLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;
  void onPressClose();
  // The buy button of cell n (from 1), built for the pack of that box id.
  void onPressChongZhi(int n, int64_t boxId);
  // The touches over the list: a cell's buy button buys only on a tap.
  std::shared_ptr<shoprules::TapGuard> tapGuard = std::make_shared<shoprules::TapGuard>();

  std::shared_ptr<engine::Label> lableTishi;
  std::shared_ptr<engine::Node> tabViewLayer;

 private:
  std::shared_ptr<engine::Node> cell(const Json& pack, int n);
  std::vector<std::shared_ptr<LayoutOwner>> cells_;
};

class ChongZhiShangPinLayerCtrller : public TypedCtrller<ChongZhiShangPinLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};

// The goods image of an item index: "images/DaoJu/daoju" + index + ".png"
// for a whole number from 0; "" for anything else (a server value that is
// no number names no file).
std::string goodsImage(const Json& itemIndex);
