#pragma once
// The mini-game coin packs pop-up ("interfaces/ChongZhiYouxibi", owner
// "addMiniGameMoneyCtrller"): the four dearest packs of the normal payment
// with their card-counter and emoticon gifts, in cells of
// "interfaces/ChongZhiYouxibi1". A buy pays at once and the pop-up stays.
#include <memory>
#include <string>
#include <vector>

#include "moduleLobby/shop/ShopRules.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class addMiniGameMoneyLayer : public BaseView {
 public:
  addMiniGameMoneyLayer(std::string pageName, std::string moduleName, Json initParam);
  bool onPressBack() override;
  void onPressClose();
  // Builds the cells for these records (they replace the cells shown).
  void showCells(const Json& pageConfig);
  void onPressConfirm(const Json& cell);
  // The touches over the row: a cell's button buys only on a tap.
  std::shared_ptr<shoprules::TapGuard> tapGuard = std::make_shared<shoprules::TapGuard>();

  std::shared_ptr<engine::Node> scrollShopItem, fuzuView;

 private:
  std::vector<std::shared_ptr<LayoutOwner>> cells_;
  bool watched_ = false;
};

class addMiniGameMoneyLayerCtrller : public TypedCtrller<addMiniGameMoneyLayer> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  // The cell records of the four dearest normal packs (pageConfig).
  static Json buildPageConfig(const Json& payItemNormal);
  // Coins as the cells write them: in 万 above 10000 ("10万", "1.5万"), else in full.
  static std::string coinText(int64_t coins);
  Json pageConfig = Json::array();

 private:
  void rebuild();
};
