#pragma once
// The shop: the full-screen page "interfaces/ShangDianNew" (owner
// "shopControll") with its coin, prop, VIP and charge-record tabs. The pack
// table shows the packs of the method in use in rows of three cells
// ("interfaces/ShangDianDaoJu"); the record table one charge record a row
// ("interfaces/ShangDianJiLu"); the pad ("interfaces/DaoJuZhiFu") changes
// the method. The VIP tab (ShopVipTab.cpp) shows the level, its progress,
// the ten-level strip and the privileges of a level, and the month-card
// button. The controller (ShopSceneCtrller.h) holds the data.
#include <memory>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "moduleLobby/shop/ShopSceneCtrller.h"
#include "moduleLobby/shop/ShopRules.h"
#include "qapFW/ui/TypedView.h"

namespace engine {
class TableView;
class LabelAtlas;
}  // namespace engine

class ShopScene : public TypedView<ShopSceneCtrller> {
 public:
  ShopScene(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  bool onPressBack() override;

  // ---- Tabs (sound: a press of the tab button; the controller redraws without)
  void onPressCoin(bool sound = true);
  void onPressProerty(bool sound = true);
  void onPressChargeRecord();
  void onPressVip();
  void onPressKeFu();
  void onPressSelectPayType();
  // The areas of a tab kind (0 packs, 1 VIP, 2 records).
  void showAreas(int kind);
  // The pay-method area, its limit text and the method icon.
  void showPayType();
  // The coins of the player in the digit label.
  void formatUserMoney();
  // Fills a table layer: kind 0 packs in rows of three, 2 records.
  void initTableView(const std::shared_ptr<engine::Node>& layer, int kind, const Json& list);
  void showRecords(const Json& list);

  // ---- VIP tab (ShopVipTab.cpp)
  void loadvippageInfo();
  void initVip();
  void initVipBtnList(int level);
  void initVipDescList(int level);
  void initLiBao();
  void onPressLeft();
  void onPressRight();
  void onPressBuyVip();
  void onPressvipSelect(int level);

  // A tap on a cell's buy image or a press of its buy button (position from 1).
  void onBuyImage(int position);
  void onBuyButton(int position);

  int propType = -1;  // 0 after the coins tab, 1 after the props tab; -1 before
  int SelectVip = 1;
  int loadVipPage = 0;
  int vipbtnPageid = 1;
  std::vector<std::shared_ptr<engine::Node>> selecttabList;
  // The touches over the pack table: a cell's image and button buy only on a tap.
  std::shared_ptr<shoprules::TapGuard> tapGuard = std::make_shared<shoprules::TapGuard>();
  // While the pay-method pad is open the pack table takes no touches.
  bool padOpen = false;
  void setPadOpen(bool open);

  // Outlets.
  std::shared_ptr<engine::Node> shopSlider, coinItem, proertyItem, vipItem, chargeRecordItem, coinDi, liBiaoNode,
      vipNode, tabViewLayer, tabViewLayer2, layerZhiFu, nodeSelectZhiFu, nodeMoneyNumber, kefuItem, spriteBg,
      spriteBg2, spriteVipDi, nodeLiBao, viptabBode, vipmiaoshuNode, nodePosion1, nodePosion2;
  std::shared_ptr<engine::ControlButton> buttonSelt;
  std::shared_ptr<engine::Sprite> spriteItem, spriteGold, vipSpriteRate;
  std::shared_ptr<engine::Label> labelText, labelText2, labelPhone, vip1, vip2, labelVipMoneyDesc, vipRate,
      labelVipTip;
  std::shared_ptr<engine::LabelAtlas> moneyLabel;

  // The full width of the VIP bar (its image's width).
  static constexpr float kVipBarWidth = 423, kVipBarHeight = 22;
  // The coin digits: 24 by 34 points each, "0" first.
  static constexpr const char* kMoneyDigits = "images/DaTing/lobby_pic_shuzi.png";

 private:
  void moveSlider(const std::shared_ptr<engine::Node>& under);
  void fillPackTab(bool coins);
  void refreshMethodIcon();
  std::shared_ptr<engine::Node> packRow(const Json& list, int row);
  std::shared_ptr<engine::Node> recordRow(const Json& record);
  // Owners of the cells shown (a new fill drops the old ones).
  std::vector<std::shared_ptr<LayoutOwner>> cellOwners_;
  // Owners of the level strip's tabs: they live as long as the strip, not
  // as long as a pack or record fill.
  std::vector<std::shared_ptr<LayoutOwner>> vipTabOwners_;
  std::shared_ptr<engine::TableView> packTable_;
};

// An icon from a server address into a sprite that is still shown; only
// http and https addresses are fetched; alive answers whether the cell the
// sprite belongs to still shows that address.
void setShopIcon(const std::shared_ptr<engine::Sprite>& sprite, const std::string& url, std::function<bool()> alive);

// Watches every touch over a list that buys with a guard its view keeps: a
// listener ahead of the list's controls that lets each touch pass on, so a
// buy control pressed at the end of a touch asks guard->lastWasTap().
void watchListTaps(const std::shared_ptr<engine::Node>& list, std::weak_ptr<shoprules::TapGuard> guard);
