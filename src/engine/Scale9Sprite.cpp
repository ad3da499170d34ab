#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create() { return std::make_shared<Scale9Sprite>(); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  // A frame of a loaded sheet under that name comes first, as layouts name both.
  if (auto frame = spriteFrameCache().findSpriteFrame(file)) return createWithSpriteFrame(frame, capInsets);
  return createWithSpriteFrame(SpriteFrame::create(file), capInsets);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
  return createWithSpriteFrame(SpriteFrame::create(file, rect), capInsets);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets) {
  auto s = create();
  s->capInsets_ = capInsets;
  s->setSpriteFrame(std::move(frame));
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return createWithSpriteFrame(spriteFrameCache().getSpriteFrame(name), capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFramePtr frame) {
  frame_ = std::move(frame);
  Size original = getOriginalSize();
  if (isPlaceholder() && original.empty()) original = Size(kPlaceholderSize, kPlaceholderSize);
  // A size asked for before keeps; otherwise the image's own.
  if (getContentSize().empty()) setContentSize(original);
}

void Scale9Sprite::setCapInsets(const Rect& insets) { capInsets_ = insets; }

Size Scale9Sprite::getOriginalSize() const {
  if (!frame_) return Size();
  if (isPlaceholder()) return Size(kPlaceholderSize, kPlaceholderSize);
  return frame_->size();
}

bool Scale9Sprite::isPlaceholder() const { return !frame_ || !frame_->texture() || frame_->texture()->isPlaceholder(); }

void Scale9Sprite::draw(Renderer& renderer, const DrawContext& ctx) {
  if (!frame_) return;
  const Size& size = getContentSize();
  if (size.empty()) return;
  if (isPlaceholder()) {
    drawPlaceholder(renderer, ctx, size, frame_->texture() ? frame_->texture()->key() : "");
    return;
  }
  Texture& tex = *frame_->texture();
  // Slices are cut on the image as shown; a rotated frame's slices are found
  // in its turned area afterwards.
  const bool rotated = frame_->rotated();
  const Rect fr(rotated ? Vec2() : frame_->rect().origin, frame_->size());
  Rect c = capInsets_.equalsZero() ? Rect(fr.size.width / 3, fr.size.height / 3, fr.size.width / 3, fr.size.height / 3)
                                   : capInsets_;
  // Source slices (texture pixels, top-left origin).
  float l = std::clamp(c.origin.x, 0.0f, fr.size.width);
  float cw = std::clamp(c.size.width, 0.0f, fr.size.width - l);
  float r = fr.size.width - l - cw;
  float t = std::clamp(c.origin.y, 0.0f, fr.size.height);
  float ch = std::clamp(c.size.height, 0.0f, fr.size.height - t);
  float b = fr.size.height - t - ch;
  // Borders shrink when the box is smaller than both borders together.
  float kx = (l + r) > size.width && (l + r) > 0 ? size.width / (l + r) : 1;
  float ky = (t + b) > size.height && (t + b) > 0 ? size.height / (t + b) : 1;
  float srcX[3] = {fr.origin.x, fr.origin.x + l, fr.origin.x + l + cw};
  float srcW[3] = {l, cw, r};
  float srcY[3] = {fr.origin.y, fr.origin.y + t, fr.origin.y + t + ch};
  float srcH[3] = {t, ch, b};
  float dstW[3] = {l * kx, std::max(0.0f, size.width - (l + r) * kx), r * kx};
  float dstX[3] = {0, dstW[0], dstW[0] + dstW[1]};
  float dstH[3] = {t * ky, std::max(0.0f, size.height - (t + b) * ky), b * ky};
  // Node space grows upward: the top slice lies at the top of the box.
  float dstY[3] = {size.height - dstH[0], dstH[2], 0};
  Color4B tint(ctx.color, ctx.opacity);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (srcW[col] <= 0 || srcH[row] <= 0 || dstW[col] <= 0 || dstH[row] <= 0) continue;
      if (!rotated) {
        renderer.drawTexture(tex, Rect(srcX[col], srcY[row], srcW[col], srcH[row]), ctx.transform,
                             Rect(dstX[col], dstY[row], dstW[col], dstH[row]), tint);
        continue;
      }
      // Image point (u, v) lies at (H - v, u) of the area; the slice's box
      // (a, b) turns back onto the destination at (x + w - b, y + a).
      const Rect& area = frame_->rect();
      Rect src(area.origin.x + fr.size.height - srcY[row] - srcH[row], area.origin.y + srcX[col], srcH[row], srcW[col]);
      Transform back;
      back.a = 0; back.b = 1; back.c = -1; back.d = 0;
      back.tx = dstX[col] + dstW[col];
      back.ty = dstY[row];
      renderer.drawTexture(tex, src, ctx.transform * back, Rect(0, 0, dstH[row], dstW[col]), tint);
    }
}

}  // namespace engine
