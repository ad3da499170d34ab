#pragma once
// The player information pop-up: a small card with a seated player's
// level, nickname, coins, ingots, wins and losses, VIP badge and head
// image, a snapshot of the seat taken at opening.
#include <memory>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class InformationLayer : public BaseView {
 public:
  // initParam: the seat's record, {ply_data: the seat's player record,
  // headimage_: its head-image address} (GameLogic::showInformation).
  InformationLayer(std::string pageName, std::string moduleName, Json initParam);
  void onInitView() override;
  bool onPressBack() override;

  // "1万胜/3败".
  static std::string resultText(int64_t won, int64_t lost);

  std::shared_ptr<engine::Label> lableLevel, nickname, money, credits, result;
  std::shared_ptr<engine::Sprite> spriteVip, headicon;
};

// No behaviour of its own.
class InformationLayerCtrller : public TypedCtrller<InformationLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
