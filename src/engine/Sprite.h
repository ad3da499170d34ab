#pragma once
// Sprites show a rectangle of a texture at the rectangle's size (one texture
// pixel is one design unit). A sprite made from a missing image shows a
// labelled placeholder of the requested size (the rectangle's size, or the
// content size set later; kPlaceholderSize without either).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

constexpr float kPlaceholderSize = 64;

class Sprite : public Node {
 public:
  Sprite();
  static std::shared_ptr<Sprite> create();
  static std::shared_ptr<Sprite> create(const std::string& file);
  static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rect);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, const Rect& rect);
  static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
  // A frame from the sprite-frame cache (or the image file of that name).
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
  // Cell `index` of an image cut into `columns` x `rows` equal cells, counted
  // row by row from the top left. The image is a frame of the sprite-frame
  // cache of that name (also a rotated one) or else the image file.
  static std::shared_ptr<Sprite> createWithGridCell(const std::string& file, int columns, int rows, int index);

  // The whole texture (content size follows).
  void setTexture(TexturePtr texture);
  void setTexture(const std::string& file);
  // A rectangle of the current texture, in texture pixels (top-left origin);
  // rotated: the area holds the image turned a quarter turn (see SpriteFrame).
  void setTextureRect(const Rect& rect, bool rotated = false);
  void setSpriteFrame(SpriteFramePtr frame);
  void setDisplayFrame(SpriteFramePtr frame) { setSpriteFrame(std::move(frame)); }
  void setSpriteFrame(const std::string& frameName);
  // The frame shown now (texture and rectangle).
  SpriteFramePtr getSpriteFrame() const;
  bool isFrameDisplayed(const SpriteFramePtr& frame) const;

  const TexturePtr& getTexture() const { return texture_; }
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  bool isPlaceholder() const { return !texture_ || texture_->isPlaceholder(); }

  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  void draw(Renderer& renderer, const DrawContext& ctx) override;

 protected:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
  bool flipX_ = false;
  bool flipY_ = false;
};

// A parent for many sprites of one texture. It draws like a plain node (the
// software renderer gains nothing from batching); it exists so that layouts
// and screens can group the sprites of a sheet.
class SpriteBatchNode : public Node {
 public:
  static std::shared_ptr<SpriteBatchNode> create(const std::string& file, size_t capacity = 29);
  static std::shared_ptr<SpriteBatchNode> createWithTexture(TexturePtr texture, size_t capacity = 29);
  const TexturePtr& getTexture() const { return texture_; }
  void setTexture(TexturePtr t) { texture_ = std::move(t); }

 private:
  TexturePtr texture_;
};

// Draws the labelled stand-in for a missing image over `size` (node space).
void drawPlaceholder(Renderer& renderer, const DrawContext& ctx, const Size& size, const std::string& name);

using SpritePtr = std::shared_ptr<Sprite>;
using SpriteBatchNodePtr = std::shared_ptr<SpriteBatchNode>;

}  // namespace engine
