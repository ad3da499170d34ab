#pragma once
// The coin-pack list pop-up: the shop's coin packs as a row of cards
// ("interfaces/ShouChongItem") restricted to the pay methods the player can
// use, or, for a player low on coins who may still buy the first-recharge
// pack, that pack alone. No lobby operation opens it; a page that wants it
// builds it with its opening record {showtab, needOnce, typ, gotoShop,
// from} from the layout "interfaces/ShouChongMoney" (our choice of name).
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "moduleLobby/shop/ShopRules.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kSaledMoneyLayout = "interfaces/ShouChongMoney.ccbi";

class SaledMoneyLayer : public BaseView {
 public:
  SaledMoneyLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPressClose();
  void onPress1();
  void onPress2();
  void onPressConfirm();

  // The packs of the list view: copies with the pay type they were taken
  // for, by price (dearest first; cheapest first with needOnce).
  static Json listPacks(const Json& catalogue, const std::vector<PayMethod>& methods, int64_t chosenMid,
                        const std::string& chosenType, bool ios, bool needOnce);
  // Coins as the cards write them: in W above 10000 ("1.5W", "2W"), else in full.
  static std::string cardCoins(int64_t coins);

  // The cards' drag guard: a touch-down notes the row's position; a
  // touch-up buys only when the row moved at most 10 points and the last
  // touch lies in the visible area.
  void cardDown();
  bool cardTap() const;

  bool firstRechargeView = false;
  Json payitem;
  Json cards = Json::array();
  std::shared_ptr<engine::Label> labelphone1, labelPrice, labelMultiple, labelAward1, labelAward2;
  std::shared_ptr<engine::Node> awardList, awardIcon1, awardIcon2, node1, node2, sprite_shangcheng, sprite_nomoney_tip,
      new_sprite_shangcheng, new_sprite_nomoney_tip;
  engine::Vec2 lastTouch;
  // The touches over the row: a card buys only on a tap.
  shoprules::TapGuard tapGuard;

 private:
  void buildFirstRecharge(const Json& pack);
  void buildList();
  void payAndClose(const Json& pack, const std::string& type, int status);
  float downX_ = 0;
  std::vector<std::shared_ptr<LayoutOwner>> owners_;
};

class SaledMoneyLayerCtrller : public TypedCtrller<SaledMoneyLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
