#pragma once
// Two small lobby pop-ups. pingjiaLayer: the rating prompt; its three
// answers store when to ask again (setEvaluateTime), the first also opens
// the store's rating page through the platform's opener; closing it stores
// nothing. ThirdPartyAbout: the partner edition's about page: the version,
// the content provider, the partner's service contacts (settings,
// "partnerAbout" of res/settings/config.json) and a disclaimer.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kPingJiaLayer = "pingjiaLayer";
inline constexpr const char* kThirdPartyAbout = "ThirdPartyAbout";

class pingjiaLayer : public BaseView {
 public:
  pingjiaLayer(std::string pageName, std::string moduleName, Json initParam);

  void onPressbtn1();
  void onPressbtn2();
  void onPressbtn3();
  void onPressClose();
  bool onPressBack() override;

  std::string evaluateUrl;

 private:
  void answer(int choice);
};

class pingjiaLayerCtrller : public TypedCtrller<pingjiaLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};

class ThirdPartyAbout : public BaseView {
 public:
  ThirdPartyAbout(std::string pageName, std::string moduleName, Json initParam);

  // The seven lines of the page for the shown version and the partner's settings.
  static std::string aboutText(const std::string& version, const Json& partner);

  void onAssignVars() override;
  void onAddToScene() override;
  bool onPressBack() override;
  void onPressClose();

  std::shared_ptr<engine::Node> box;
  std::shared_ptr<engine::Label> content, title;
  std::shared_ptr<engine::ControlButton> btn_close;
};

class ThirdPartyAboutCtrller : public TypedCtrller<ThirdPartyAbout> {
 public:
  using TypedCtrller::TypedCtrller;
};
