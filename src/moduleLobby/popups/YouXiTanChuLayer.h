#pragma once
// The generic lobby pop-up (page YouXiTanChuLayer): one message whose type
// decides what confirming and closing do. Confirm runs the type's confirm
// action (type 1 starts a room fitting the player's coins) and the caller's
// callback, then closes; every way out (confirm, close button, back key,
// mask, replacement by a newer pop-up) runs the type's close action once:
// the coin offer 0.1 s later (2), the pack to the next VIP level (4), the
// promotion binding event (1003) or the offline game's coin outcome
// (1004 to 1006, 1008).
#include <functional>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kYouXiTanChuLayer = "YouXiTanChuLayer";

class YouXiTanChuLayer : public BaseView {
 public:
  YouXiTanChuLayer(std::string pageName, std::string moduleName, Json initParam);

  void onInitView() override;
  void onAddToScene() override;
  void onPressConfirm();
  void onPressClose();
  bool onPressBack() override;

  // Type 1's level by the player's coins: 3 above 50000, 2 above 10000, else 1.
  static int levelForCoins(int64_t coins);
  // Type 4's pack from a coin-pack list (an object or array of packs with a
  // price in yuan): the cheapest whose price reaches the yuan needed, else
  // the dearest; null for no packs.
  static Json vipPackFor(const Json& packs, double yuanNeeded);
  // The offline game's coin outcome of a type; null for other types.
  static const char* offlineOutcome(int type);

  int type = 0;
  std::shared_ptr<engine::Node> box;
  std::shared_ptr<engine::Label> labelTips, labelTitile;
  std::shared_ptr<engine::ControlButton> btnConfirm;

 private:
  // Removes this pop-up (not whatever else is registered under its name)
  // and runs the type's close action; a second call does nothing.
  void close();
  void runCloseAction();

  std::function<void()> cback_;
  bool closed_ = false;
};

class YouXiTanChuLayerCtrller : public TypedCtrller<YouXiTanChuLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
