#pragma once
// A sprite frame is a rectangle of a texture, in the texture's pixels with a
// top-left origin. A rotated frame lies in its sheet turned a quarter turn
// clockwise: its rectangle is the area it covers in the texture, and the
// image it shows is that area turned back (so it is rect.height wide and
// rect.width high). Frames of a sprite sheet laid out as a grid are made with
// gridCell. The SpriteFrameCache keeps frames under names.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame;
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrame {
 public:
  SpriteFrame(TexturePtr texture, const Rect& rect, bool rotated = false)
      : texture_(std::move(texture)), rect_(rect), rotated_(rotated) {}

  // A frame of the whole texture, or of a rectangle of it.
  static SpriteFramePtr create(TexturePtr texture);
  static SpriteFramePtr create(TexturePtr texture, const Rect& rect);
  static SpriteFramePtr create(const std::string& imageFile);
  static SpriteFramePtr create(const std::string& imageFile, const Rect& rect);
  // Cell `index` (counted from 0, left to right, then top to bottom) of a grid
  // of `columns` x `rows` equal cells laid over `area` of the texture (the
  // whole texture when `area` is the zero rectangle). Cell sizes are whole
  // pixels: the area's width / columns and height / rows, rounded down.
  static SpriteFramePtr gridCell(TexturePtr texture, int columns, int rows, int index, const Rect& area = Rect());
  // Cell `index` of a frame's image cut into `columns` x `rows` (counted on
  // the image as shown, also for a rotated frame).
  static SpriteFramePtr gridCell(const SpriteFramePtr& frame, int columns, int rows, int index);

  const TexturePtr& texture() const { return texture_; }
  // The area in the texture.
  const Rect& rect() const { return rect_; }
  bool rotated() const { return rotated_; }
  // The size of the image shown.
  Size size() const { return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size; }

 private:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
  // Every cell of a grid sheet, named prefix + index (prefix0, prefix1, ...).
  void addGridFrames(const std::string& imageFile, int columns, int rows, const std::string& prefix);
  // A JSON atlas: {"image": "file.png", "frames": {"name": [x, y, w, h], ...}};
  // a fifth entry true marks a frame stored rotated ([x, y, w, h] is then the
  // area it covers in the image).
  // Returns the number of frames added; 0 (logged) for a missing or bad file.
  int addSpriteFramesWithFile(const std::string& jsonFile);
  // The frame of a name; when no frame has that name, a frame of the whole
  // image file of that name (placeholder when missing), so that layouts may
  // name plain image files as frames.
  SpriteFramePtr getSpriteFrame(const std::string& name);
  SpriteFramePtr findSpriteFrame(const std::string& name) const;  // null when absent
  void removeSpriteFrame(const std::string& name);
  size_t removeUnusedSpriteFrames();
  void removeAll();

 private:
  std::unordered_map<std::string, SpriteFramePtr> frames_;
};

inline SpriteFrameCache& spriteFrameCache() { return SpriteFrameCache::instance(); }

}  // namespace engine
