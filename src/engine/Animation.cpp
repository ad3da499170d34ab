/*
 * Builds lists of frames with their timing and keeps finished ones under names, handing out shared
 * pointers to the stored object rather than copies.
 */
#include "engine/Animation.h"

namespace engine {

AnimationPtr Animation::create(float delayPerFrame, int loops) {
  auto a = std::make_shared<Animation>();
  a->delay_ = delayPerFrame;
  a->loops_ = loops;
  return a;
}

AnimationPtr Animation::create(std::vector<SpriteFramePtr> frames, float delayPerFrame, int loops) {
  auto a = create(delayPerFrame, loops);
  // Null frames are dropped, so frameCount() and duration() cover only the frames kept: {a, null,
  // b} counts as 2.
  for (auto& f : frames)
    if (f) a->frames_.push_back(std::move(f));
  return a;
}

void Animation::addSpriteFrameWithFile(const std::string& imageFile) { addSpriteFrame(SpriteFrame::create(imageFile)); }

void Animation::addGridCell(TexturePtr texture, int columns, int rows, int index, const Rect& area) {
  if (auto f = SpriteFrame::gridCell(std::move(texture), columns, rows, index, area)) addSpriteFrame(std::move(f));
}

AnimationCache& AnimationCache::instance() {
  static AnimationCache* c = new AnimationCache;  // lives to the end
  return *c;
}

void AnimationCache::addAnimation(AnimationPtr animation, const std::string& name) {
  // A null animation leaves an entry already under the name as it is; any other replaces it.
  if (animation) animations_[name] = std::move(animation);
}

AnimationPtr AnimationCache::getAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second;
}

// Whoever still holds the pointer keeps the animation alive after its entry goes.
void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }
void AnimationCache::removeAll() { animations_.clear(); }

}  // namespace engine
