#pragma once
// Frame animations: a list of sprite frames shown one after another with a
// fixed delay per frame. The AnimationCache keeps animations under names for
// the life of the app (or until removed).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
 public:
  static AnimationPtr create(float delayPerFrame = 0.1f, int loops = 1);
  static AnimationPtr create(std::vector<SpriteFramePtr> frames, float delayPerFrame, int loops = 1);

  void addSpriteFrame(SpriteFramePtr frame) { frames_.push_back(std::move(frame)); }
  void addSpriteFrameWithFile(const std::string& imageFile);
  // Cell of a grid sheet (see SpriteFrame::gridCell).
  void addGridCell(TexturePtr texture, int columns, int rows, int index, const Rect& area = Rect());

  const std::vector<SpriteFramePtr>& frames() const { return frames_; }
  size_t frameCount() const { return frames_.size(); }
  float delayPerUnit() const { return delay_; }
  void setDelayPerUnit(float d) { delay_ = d; }
  int loops() const { return loops_; }
  void setLoops(int n) { loops_ = n; }
  // Seconds for one pass over the frames, times the loops.
  double duration() const { return double(delay_) * double(frames_.size()) * double(loops_ < 1 ? 1 : loops_); }
  // Whether Animate puts the sprite's first frame back when it stops.
  bool restoreOriginalFrame() const { return restore_; }
  void setRestoreOriginalFrame(bool r) { restore_ = r; }

 private:
  std::vector<SpriteFramePtr> frames_;
  float delay_ = 0.1f;
  int loops_ = 1;
  bool restore_ = false;
};

class AnimationCache {
 public:
  static AnimationCache& instance();
  void addAnimation(AnimationPtr animation, const std::string& name);
  AnimationPtr getAnimation(const std::string& name) const;  // null when absent
  void removeAnimation(const std::string& name);
  void removeAll();
  size_t count() const { return animations_.size(); }

 private:
  std::unordered_map<std::string, AnimationPtr> animations_;
};

inline AnimationCache& animationCache() { return AnimationCache::instance(); }

}  // namespace engine
