#pragma once
// The settings pop-up (page SetupLayer), opened over the card table: two
// volume sliders, sound effects (tag 1) and music (tag 2). Each move reaches
// the audio manager at once; closing it (its button, the back key, the mask)
// saves both volumes to the user defaults.
#include <memory>
#include <string>

#include "engine/Slider.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kSetupLayer = "SetupLayer";

class SetupLayer : public BaseView {
 public:
  SetupLayer(std::string pageName, std::string moduleName, Json initParam);

  void onInitView() override;
  void onAddToScene() override;
  bool onPressBack() override;
  // A slider's value changed: tag 1 the effects, tag 2 the music.
  void onSliderChanged(engine::Node* slider);

  std::shared_ptr<engine::Node> box, shezhiBack, holderSlider1, holderSlider2;
  std::shared_ptr<engine::Slider> slider1, slider2;

 private:
  std::shared_ptr<engine::Slider> makeSlider(const std::shared_ptr<engine::Node>& holder, int tag, double value);
  bool closed_ = false;
};

class SetupLayerCtrller : public TypedCtrller<SetupLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
