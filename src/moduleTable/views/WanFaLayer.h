#pragma once
// The offline rule choice: two buttons over the offline table before a game
// against the robot engine, the classic game or the game with wild cards
// (through the wild-card rules notice). It only starts the offline game.
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class WanFaLayer : public BaseView {
 public:
  WanFaLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAddToScene() override;
  // The chooser stays until a button is pressed: a tap beside it does nothing.
  bool onPressBack() override { return true; }
  void onPressCommon();
  void onPressLaizi();
};

// No behaviour of its own.
class WanFaLayerCtrller : public TypedCtrller<WanFaLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
