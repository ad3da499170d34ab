#pragma once
// A 9-slice sprite: the image is cut into a 3 x 3 grid by the cap insets; the
// corners keep their size, the edges stretch along one axis and the centre
// along both, so the sprite can take any preferred size. The cap insets are
// the stretchable centre rectangle in the image's pixels (top-left origin);
// the zero rectangle means the middle third in both directions.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
 public:
  Scale9Sprite();
  static std::shared_ptr<Scale9Sprite> create();
  // `file`: a frame of the sprite-frame cache of that name, else the image file.
  static std::shared_ptr<Scale9Sprite> create(const std::string& file);
  static std::shared_ptr<Scale9Sprite> create(const std::string& file, const Rect& capInsets);
  // `rect` selects part of the image; cap insets are relative to that part.
  static std::shared_ptr<Scale9Sprite> create(const std::string& file, const Rect& rect, const Rect& capInsets);
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets = Rect());
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

  void setSpriteFrame(SpriteFramePtr frame);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }
  // The preferred size is the content size.
  void setPreferredSize(const Size& s) { setContentSize(s); }
  const Size& getPreferredSize() const { return getContentSize(); }
  // The image's own size.
  Size getOriginalSize() const;
  bool isPlaceholder() const;

  void draw(Renderer& renderer, const DrawContext& ctx) override;

 private:
  SpriteFramePtr frame_;
  Rect capInsets_;
};

using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

}  // namespace engine
