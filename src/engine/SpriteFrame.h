#pragma once
// A sprite frame is a rectangle of a texture, in the texture's pixels with a
// top-left origin. Frames of a sprite sheet laid out as a grid are made with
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
  SpriteFrame(TexturePtr texture, const Rect& rect) : texture_(std::move(texture)), rect_(rect) {}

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

  const TexturePtr& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Size size() const { return rect_.size; }

 private:
  TexturePtr texture_;
  Rect rect_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
  // Every cell of a grid sheet, named prefix + index (prefix0, prefix1, ...).
  void addGridFrames(const std::string& imageFile, int columns, int rows, const std::string& prefix);
  // A JSON atlas: {"image": "file.png", "frames": {"name": [x, y, w, h], ...}}.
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
