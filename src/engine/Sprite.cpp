#include "engine/Sprite.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Label.h"
#include "engine/Renderer.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = create();
  s->setTexture(textureCache().addImage(file));
  return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
  auto s = create();
  s->texture_ = textureCache().addImage(file);
  s->setTextureRect(rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  auto s = create();
  s->setTexture(std::move(texture));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, const Rect& rect) {
  auto s = create();
  s->texture_ = std::move(texture);
  s->setTextureRect(rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
  auto s = create();
  s->setSpriteFrame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrame(spriteFrameCache().getSpriteFrame(name));
}

std::shared_ptr<Sprite> Sprite::createWithGridCell(const std::string& file, int columns, int rows, int index) {
  if (auto frame = spriteFrameCache().findSpriteFrame(file); frame && frame->texture() && !frame->texture()->isPlaceholder()) {
    return createWithSpriteFrame(SpriteFrame::gridCell(frame, columns, rows, index));
  }
  auto tex = textureCache().addImage(file);
  if (tex->isPlaceholder()) {
    auto s = create();
    s->setTexture(tex);
    return s;
  }
  return createWithSpriteFrame(SpriteFrame::gridCell(tex, columns, rows, index));
}

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  if (!texture_) {
    rect_ = Rect();
    setContentSize(Size());
    return;
  }
  rect_ = Rect(0, 0, float(texture_->width()), float(texture_->height()));
  rotated_ = false;
  if (texture_->isPlaceholder()) {
    // Keep a size asked for earlier; otherwise the stand-in size.
    if (getContentSize().empty()) setContentSize(Size(kPlaceholderSize, kPlaceholderSize));
    return;
  }
  setContentSize(rect_.size);
}

void Sprite::setTexture(const std::string& file) { setTexture(textureCache().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
  rect_ = rect;
  rotated_ = rotated;
  setContentSize(rotated ? Size(rect.size.height, rect.size.width) : rect.size);
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
  if (!frame) return;
  texture_ = frame->texture();
  if (texture_ && texture_->isPlaceholder() && frame->rect().size.empty()) {
    setTexture(texture_);
    return;
  }
  setTextureRect(frame->rect(), frame->rotated());
}

void Sprite::setSpriteFrame(const std::string& frameName) { setSpriteFrame(spriteFrameCache().getSpriteFrame(frameName)); }

SpriteFramePtr Sprite::getSpriteFrame() const {
  if (!texture_) return nullptr;
  return std::make_shared<SpriteFrame>(texture_, rect_, rotated_);
}

bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const {
  return frame && frame->texture() == texture_ && frame->rect() == rect_ && frame->rotated() == rotated_;
}

void Sprite::draw(Renderer& renderer, const DrawContext& ctx) {
  if (!texture_) return;
  const Size& s = getContentSize();
  if (texture_->isPlaceholder()) {
    drawPlaceholder(renderer, ctx, s, texture_->key());
    return;
  }
  Color4B tint(ctx.color, ctx.opacity);
  if (!rotated_) {
    renderer.drawTexture(*texture_, rect_, ctx.transform, Rect(0, 0, s.width, s.height), tint, flipX_, flipY_);
    return;
  }
  // The area holds the image turned clockwise: draw the area into a box of
  // its own shape (H x W) and turn that box back onto the content, mapping
  // box point (a, b) to content point (W - b, a). Flips act on the content.
  float W = s.width, H = s.height;
  Transform back;
  back.a = 0; back.b = 1; back.c = -1; back.d = 0; back.tx = W; back.ty = 0;
  Transform flip = Transform::scaling(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  flip.tx = flipX_ ? W : 0;
  flip.ty = flipY_ ? H : 0;
  renderer.drawTexture(*texture_, rect_, ctx.transform * flip * back, Rect(0, 0, H, W), tint);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file, size_t capacity) {
  return createWithTexture(textureCache().addImage(file), capacity);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(TexturePtr texture, size_t) {
  auto b = std::make_shared<SpriteBatchNode>();
  b->texture_ = std::move(texture);
  return b;
}

void drawPlaceholder(Renderer& renderer, const DrawContext& ctx, const Size& size, const std::string& name) {
  if (size.empty()) return;
  auto a = [&](unsigned alpha) { return uint8_t(alpha * ctx.opacity / 255); };
  Rect r(0, 0, size.width, size.height);
  renderer.fillRect(ctx.transform, r, Color4B(150, 150, 150, a(150)));
  renderer.strokeRect(ctx.transform, r, Color4B(200, 40, 160, a(255)), std::clamp(std::min(size.width, size.height) / 40, 1.0f, 4.0f));
  // The file's own name, without folders, fitted into the box.
  static auto& labels = *new std::unordered_map<std::string, TexturePtr>;  // lives to the end
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) base.assign(1, '?');
  auto it = labels.find(base);
  if (it == labels.end()) it = labels.emplace(base, renderTextLine(base, "", 18)).first;
  const TexturePtr& text = it->second;
  if (!text) return;
  float tw = float(text->width()), th = float(text->height());
  float k = std::min({1.0f, (size.width - 4) / tw, (size.height - 4) / th});
  if (k <= 0) return;
  Rect dst((size.width - tw * k) / 2, (size.height - th * k) / 2, tw * k, th * k);
  renderer.drawTexture(*text, Rect(0, 0, tw, th), ctx.transform, dst, Color4B(255, 255, 255, a(255)));
}

}  // namespace engine
