#pragma once
// The shop's controller: the pay method in use (remembered in the user
// defaults UserPayMid and UserPayType), the packs that method may buy, the
// purchase request, the daily limit text and the charge record. The view
// (ShopScene.h) draws what it holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseCtrller.h"

class ShopScene;
class LobbyShop;
namespace engine {
class Label;
}

// Opening records and tab kinds.
inline constexpr int kShopTabPacks = 0, kShopTabVip = 1, kShopTabRecord = 2;

class ShopSceneCtrller : public TypedCtrller<ShopScene> {
 public:
  ShopSceneCtrller(std::string pageName, std::string moduleName, Json initParam);

  void run() override;

  // The packs of the catalogue the method in use may buy (payitemslist).
  void checkPayType();
  // "Normal", "SMS", or none (the remembered method is not on this device).
  std::optional<std::string> selectPayType();
  // The purchase of the pack at that position (from 1) of payitemslist.
  void sendPluginPayRequest(int buyIndex);
  // The same steps for a pack with a method and type of the caller's (the
  // per-pack chooser); false when the SMS confirmation was opened.
  static bool payPack(const Json& pack, const std::optional<std::string>& type);
  // Puts the daily limit text on the label (asked once per page).
  void getMaxPayMoney(const std::shared_ptr<engine::Label>& label);
  // Loads and shows the charge record.
  void requestHTTShopHistory();
  // A method picked in the pad: remembered, and the tabs redrawn.
  void choosePayMethod(const PayMethod& method);

  // The shared pay-method list (the plug-in manager's, sorted in place).
  std::vector<PayMethod>& payTypelist();
  // The catalogue of the lobby logic (null until loaded).
  Json catalogue() const;

  int shopType = kShopTabPacks;
  int popType = 0;
  int64_t payMid = 0;
  std::string payType;
  bool isShowSelectPayMid = false;
  Json payitemslist = Json::array();
  struct {
    Json historylist;  // null until loaded
  } data;
  std::string maxMoney;

  static constexpr const char* kDefaultLimit = "每日最高限额（2000）元";

 private:
  void onShopData();
  void onSelectMid();
  void redrawPackTab();

  bool limitAsked_ = false;
  bool historyAsked_ = false;
  std::vector<std::weak_ptr<engine::Label>> limitLabels_;
  // Web replies find the controller through this while it lives.
  std::shared_ptr<ShopSceneCtrller*> token_ = std::make_shared<ShopSceneCtrller*>(this);
};

// The shop of the running lobby logic; null when none is installed.
LobbyShop* currentShop();
// The plug-in manager the shop pays through (the framework's when no shop).
MBPluginManager* shopPluginManager();
// A distribution switch of that manager.
bool shopSwitch(const char* key);
