#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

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

namespace {
// The lines a placeholder's name is written in: the file name without its
// folders and its extension, cut after '_', '-' or '.' into at most `lines`
// lines of about equal length.
std::vector<std::string> nameLines(const std::string& name, int lines) {
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  if (base.empty()) base.assign(1, '?');
  if (lines <= 1) return {base};
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t i = 0; i < base.size(); ++i)
    if (base[i] == '_' || base[i] == '-' || base[i] == '.') {
      parts.push_back(base.substr(from, i + 1 - from));
      from = i + 1;
    }
  if (from < base.size()) parts.push_back(base.substr(from));
  size_t target = (base.size() + size_t(lines) - 1) / size_t(lines);
  std::vector<std::string> out(1);
  for (auto& p : parts) {
    if (!out.back().empty() && out.back().size() + p.size() > target && int(out.size()) < lines) out.emplace_back();
    out.back() += p;
  }
  return out;
}
}  // namespace

void drawPlaceholder(Renderer& renderer, const DrawContext& ctx, const Size& size, const std::string& name) {
  if (size.empty()) return;
  auto a = [&](unsigned alpha) { return uint8_t(alpha * ctx.opacity / 255); };
  Rect r(0, 0, size.width, size.height);
  renderer.fillRect(ctx.transform, r, Color4B(150, 150, 150, a(150)));
  renderer.strokeRect(ctx.transform, r, Color4B(200, 40, 160, a(255)), std::clamp(std::min(size.width, size.height) / 40, 1.0f, 4.0f));

  // The name is rasterised at the size it has on the screen (pixels per node
  // unit), so that it stays legible in a small window: at least kMinPx
  // pixels high, on up to three lines when one would not fit the box.
  const Transform m = renderer.worldToPixel() * ctx.transform;
  const float ppu = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));  // pixels per node unit
  if (!(ppu > 0)) return;
  constexpr float kMinPx = 11, kMaxPx = 18;
  const float boxW = (size.width - 4) * ppu, boxH = (size.height - 4) * ppu;
  static auto& cache = *new std::unordered_map<std::string, TexturePtr>;  // lives to the end
  auto line = [&](const std::string& text, int px) -> const TexturePtr& {
    std::string key = text + '\n' + std::to_string(px);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, renderTextLine(text, "", float(px))).first;
    return it->second;
  };
  std::vector<TexturePtr> texts;
  float tw = 0, th = 0;
  for (int lines = 1; lines <= 3; ++lines) {
    int px = int(std::clamp(std::floor(boxH / (1.3f * float(lines))), kMinPx, kMaxPx));
    texts.clear();
    tw = th = 0;
    for (const auto& l : nameLines(name, lines)) {
      const TexturePtr& t = line(l, px);
      if (!t) continue;
      texts.push_back(t);
      tw = std::max(tw, float(t->width()));
      th += float(t->height());
    }
    if (tw <= boxW) break;
  }
  if (texts.empty()) return;
  // Only a box too small even for the smallest text shrinks it further.
  float k = std::min({1.0f, boxW / tw, boxH / th}) / ppu;  // node units per text pixel
  if (k <= 0) return;
  float y = (size.height + th * k) / 2;
  for (const auto& t : texts) {
    float w = float(t->width()) * k, h = float(t->height()) * k;
    y -= h;
    renderer.drawTexture(*t, Rect(0, 0, float(t->width()), float(t->height())), ctx.transform,
                         Rect((size.width - w) / 2, y, w, h), Color4B(255, 255, 255, a(255)));
  }
}

}  // namespace engine
