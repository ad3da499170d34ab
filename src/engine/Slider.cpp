#include "engine/Slider.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {

Slider::Slider() {}

std::shared_ptr<Slider> Slider::create(const std::string& trackFile, const std::string& progressFile,
                                       const std::string& thumbFile) {
  return create(Sprite::create(trackFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

std::shared_ptr<Slider> Slider::create(SpritePtr track, SpritePtr progress, SpritePtr thumb) {
  auto s = std::make_shared<Slider>();
  s->setSprites(std::move(track), std::move(progress), std::move(thumb));
  return s;
}

void Slider::setSprites(SpritePtr track, SpritePtr progress, SpritePtr thumb) {
  track_ = track ? std::move(track) : Sprite::create();
  progress_ = progress ? std::move(progress) : Sprite::create();
  thumb_ = thumb ? std::move(thumb) : Sprite::create();
  progressClip_ = ClippingNode::create();
  progressClip_->setAnchorPoint({0, 0});
  Node::addChild(track_, 0);
  progressClip_->addChild(progress_);
  Node::addChild(progressClip_, 1);
  Node::addChild(thumb_, 2);
  needsLayout();
}

void Slider::setMinimumValue(float v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  setValue(value_);
}

void Slider::setMaximumValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
}

void Slider::setValue(float v) {
  v = std::clamp(v, min_, max_);
  bool changed = v != value_;
  value_ = v;
  needsLayout();
  if (changed) sendActionsForControlEvents(kControlEventValueChanged);
}

void Slider::needsLayout() {
  if (!track_) return;
  Size size = track_->getContentSize();
  Size thumbSize = thumb_->getContentSize();
  Size full(size.width, std::max(size.height, thumbSize.height));
  Node::setContentSize(full);
  float midY = full.height / 2;
  track_->setAnchorPoint({0.5f, 0.5f});
  track_->setPosition(full.width / 2, midY);
  float frac = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
  Size p = progress_->getContentSize();
  progress_->setAnchorPoint({0, 0.5f});
  progress_->setPosition((full.width - p.width) / 2, p.height / 2);
  progressClip_->setContentSize(Size(p.width, p.height));
  progressClip_->setPosition(0, midY - p.height / 2);
  progressClip_->setClippingRect(Rect(0, 0, (full.width - p.width) / 2 + p.width * frac, p.height));
  thumb_->setAnchorPoint({0.5f, 0.5f});
  thumb_->setPosition(full.width * frac, midY);
  thumb_->setColor(getState() == ControlState::Highlighted ? Color3B(200, 200, 200) : Color3B::white());
}

float Slider::valueAtWorldPoint(Vec2 p) const {
  Vec2 local = convertToNodeSpace(p);
  float w = getContentSize().width;
  float frac = w > 0 ? std::clamp(local.x / w, 0.0f, 1.0f) : 0;
  return min_ + frac * (max_ - min_);
}

bool Slider::isTouchInside(Vec2 worldPoint) const {
  // The track and the thumb, with a little room around the thumb.
  if (containsWorldPoint(worldPoint)) return true;
  return thumb_ && thumb_->containsWorldPoint(worldPoint);
}

bool Slider::onTouchBegan(Touch& t) {
  if (!Control::onTouchBegan(t)) return false;
  setValue(valueAtWorldPoint(t.location));
  return true;
}

void Slider::onTouchMoved(Touch& t) {
  if (!pushed_ || !enabled_) return;
  setValue(valueAtWorldPoint(t.location));
}

void Slider::onTouchEnded(Touch& t) {
  if (!pushed_) return;
  setValue(valueAtWorldPoint(t.location));
  pushed_ = false;
  setHighlighted(false);
}

}  // namespace engine
