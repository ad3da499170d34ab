#pragma once
// A slider: a track, the filled part of it up to the value, and a thumb the
// player drags. Values run from the minimum to the maximum (0..1 by
// default); every change of the value sends a value-changed event.
#include <memory>
#include <string>

#include "engine/ClippingNode.h"
#include "engine/ControlButton.h"
#include "engine/Sprite.h"

namespace engine {

class Slider : public Control {
 public:
  Slider();
  static std::shared_ptr<Slider> create(const std::string& trackFile, const std::string& progressFile,
                                        const std::string& thumbFile);
  static std::shared_ptr<Slider> create(SpritePtr track, SpritePtr progress, SpritePtr thumb);

  // Clamped to the range; sends value changed when the value changes.
  void setValue(float v);
  float getValue() const { return value_; }
  void setMinimumValue(float v);
  void setMaximumValue(float v);
  float getMinimumValue() const { return min_; }
  float getMaximumValue() const { return max_; }

  const SpritePtr& getTrackSprite() const { return track_; }
  const SpritePtr& getProgressSprite() const { return progress_; }
  const SpritePtr& getThumbSprite() const { return thumb_; }

  bool isTouchInside(Vec2 worldPoint) const override;
  void needsLayout() override;

 protected:
  bool onTouchBegan(Touch& t) override;
  void onTouchMoved(Touch& t) override;
  void onTouchEnded(Touch& t) override;

 private:
  void setSprites(SpritePtr track, SpritePtr progress, SpritePtr thumb);
  float valueAtWorldPoint(Vec2 p) const;

  SpritePtr track_, progress_, thumb_;
  ClippingNodePtr progressClip_;
  float value_ = 0, min_ = 0, max_ = 1;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace engine
