#pragma once
// The newbie tips (page XinShouTiShiLayer): one of eight tips by number, a
// title, a line of text and a button that leads straight to the feature (a
// two-player or wild-card room, a mini-game, the phone binding). A number
// other than 1 to 8 shows tip 1. A newer tip replaces the one shown.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kXinShouTiShiLayer = "XinShouTiShiLayer";

struct NewbieTip {
  const char* title;
  const char* text;
  const char* caption;  // null: the layout's
  enum Target { TwoPlayerRoom, WildCardRoom, MiniGame, PhoneBinding } target;
  int miniGameId;
};

class XinShouTiShiLayer : public BaseView {
 public:
  XinShouTiShiLayer(std::string pageName, std::string moduleName, Json initParam);

  // The tip number of a start record's num: 1 to 8 as given, anything else 1.
  static int tipNumber(const Json& num);
  static const NewbieTip& tip(int number);

  void onAssignVars() override;
  void onAddToScene() override;
  void onPressConfirm();
  void onPressClose();

  int typNum = 1;
  std::shared_ptr<engine::Label> labelTitle, labelDesc;
  std::shared_ptr<engine::ControlButton> btnConfirm;
  std::shared_ptr<engine::Node> box;
};

class XinShouTiShiLayerCtrller : public TypedCtrller<XinShouTiShiLayer> {
 public:
  XinShouTiShiLayerCtrller(std::string pageName, std::string moduleName, Json initParam);
  int num = 1;
};
