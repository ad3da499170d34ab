#include "engine/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/Texture.h"

namespace engine {

namespace {
SDL_Color sdlColor(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

bool outside(const Rect& px, int w, int h) {
  return px.getMaxX() <= 0 || px.getMaxY() <= 0 || px.getMinX() >= float(w) || px.getMinY() >= float(h);
}

// Whole pixels of an axis-aligned pixel rectangle: a pixel is covered when
// its centre is. Rounding the edges (not the corner and the size apart) makes
// quads that share an edge meet without a gap or an overlap, so the slices
// of a 9-slice sprite join seamlessly at any scale.
SDL_FRect snapped(const Rect& px) {
  float x0 = std::round(px.getMinX()), y0 = std::round(px.getMinY());
  float x1 = std::round(px.getMaxX()), y1 = std::round(px.getMaxY());
  return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target, const Transform& worldToPixel)
    : sdl_(sdl), target_(target), worldToPixel_(worldToPixel) {
  if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Transform Renderer::designToPixel(float designWidth, int pixelWidth, int pixelHeight) {
  float s = designWidth > 0 ? float(pixelWidth) / designWidth : 1;
  Transform t;
  t.a = s;
  t.d = -s;
  t.ty = float(pixelHeight);
  return t;
}

int Renderer::pixelWidth() const { return target_ ? target_->w : 0; }
int Renderer::pixelHeight() const { return target_ ? target_->h : 0; }

void Renderer::clear(Color4B color) {
  if (!sdl_) return;
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(sdl_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  applyClip();
}

void Renderer::drawTexture(Texture& texture, const Rect& src, const Transform& nodeToWorld, const Rect& dst, Color4B tint,
                           bool flipX, bool flipY) {
  if (!sdl_ || tint.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  Rect bounds = m.applyRect(dst);
  if (outside(bounds, pixelWidth(), pixelHeight())) return;
  SDL_Texture* tex = texture.sdlTexture(sdl_);
  if (!tex) return;
  ++drawCalls_;

  if (m.isAxisAligned()) {
    // The common case: a scaled, unrotated blit.
    SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
               int(std::lround(src.size.height))};
    SDL_FRect d = snapped(bounds);
    if (d.w <= 0 || d.h <= 0) return;
    bool fx = flipX != (m.a * (dst.size.width > 0 ? 1 : -1) < 0);
    bool fy = flipY != (m.d * (dst.size.height > 0 ? 1 : -1) > 0);
    int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_RenderCopyExF(sdl_, tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }

  // Rotated without skew (the usual case): a rotated blit about the centre.
  float ex = std::hypot(m.a, m.b), ey = std::hypot(m.c, m.d);
  if (ex > 0 && ey > 0 && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * ex * ey) {
    float angle = std::atan2(m.b, m.a);  // clockwise on screen, radians
    // Unmirrored, the node's y axis maps to the rotated screen "up".
    float upX = std::sin(angle), upY = -std::cos(angle);
    bool mirrorY = (m.c * upX + m.d * upY) < 0;
    Vec2 c = m.apply({dst.getMidX(), dst.getMidY()});
    float w = std::fabs(dst.size.width) * ex, h = std::fabs(dst.size.height) * ey;
    SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
               int(std::lround(src.size.height))};
    SDL_FRect d{c.x - w / 2, c.y - h / 2, w, h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrorY) ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_RenderCopyExF(sdl_, tex, &s, &d, double(angle) * 180.0 / 3.14159265358979323846, nullptr, SDL_RendererFlip(flip));
    return;
  }

  // Skewed: two textured triangles.
  float tw = float(texture.width()), th = float(texture.height());
  float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
  float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;  // v0 = top row
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  Vec2 bl = m.apply({dst.getMinX(), dst.getMinY()});
  Vec2 br = m.apply({dst.getMaxX(), dst.getMinY()});
  Vec2 tl = m.apply({dst.getMinX(), dst.getMaxY()});
  Vec2 tr = m.apply({dst.getMaxX(), dst.getMaxY()});
  SDL_Color c = sdlColor(tint);
  SDL_Vertex v[4] = {
      {{tl.x, tl.y}, c, {u0, v0}},
      {{tr.x, tr.y}, c, {u1, v0}},
      {{br.x, br.y}, c, {u1, v1}},
      {{bl.x, bl.y}, c, {u0, v1}},
  };
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(sdl_, tex, v, 4, idx, 6);
}

void Renderer::fillRect(const Transform& nodeToWorld, const Rect& rect, Color4B color) {
  if (!sdl_ || color.a == 0 || rect.size.width == 0 || rect.size.height == 0) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  Rect bounds = m.applyRect(rect);
  if (outside(bounds, pixelWidth(), pixelHeight())) return;
  ++drawCalls_;
  if (m.isAxisAligned()) {
    SDL_FRect d = snapped(bounds);
    if (d.w <= 0 || d.h <= 0) return;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(sdl_, &d);
    return;
  }
  fillTriangles(nodeToWorld,
                {{rect.getMinX(), rect.getMinY()}, {rect.getMaxX(), rect.getMinY()}, {rect.getMaxX(), rect.getMaxY()},
                 {rect.getMinX(), rect.getMinY()}, {rect.getMaxX(), rect.getMaxY()}, {rect.getMinX(), rect.getMaxY()}},
                color);
}

void Renderer::strokeRect(const Transform& nodeToWorld, const Rect& r, Color4B color, float t) {
  if (r.size.width <= 0 || r.size.height <= 0) return;
  t = std::min({t, r.size.width / 2, r.size.height / 2});
  fillRect(nodeToWorld, Rect(r.getMinX(), r.getMinY(), r.size.width, t), color);
  fillRect(nodeToWorld, Rect(r.getMinX(), r.getMaxY() - t, r.size.width, t), color);
  fillRect(nodeToWorld, Rect(r.getMinX(), r.getMinY() + t, t, r.size.height - 2 * t), color);
  fillRect(nodeToWorld, Rect(r.getMaxX() - t, r.getMinY() + t, t, r.size.height - 2 * t), color);
}

void Renderer::fillTriangles(const Transform& nodeToWorld, const std::vector<Vec2>& points, Color4B color) {
  if (!sdl_ || color.a == 0 || points.size() < 3) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  SDL_Color c = sdlColor(color);
  for (auto& p : points) {
    Vec2 q = m.apply(p);
    v.push_back(SDL_Vertex{{q.x, q.y}, c, {0, 0}});
  }
  ++drawCalls_;
  SDL_RenderGeometry(sdl_, nullptr, v.data(), int(v.size() / 3 * 3), nullptr, 0);
}

void Renderer::pushClip(const Rect& worldRect) {
  Rect px = worldToPixel_.applyRect(worldRect);
  // Whole pixels: a pixel is inside when its centre is.
  float x0 = std::round(px.getMinX()), y0 = std::round(px.getMinY());
  float x1 = std::round(px.getMaxX()), y1 = std::round(px.getMaxY());
  Rect r(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  if (!clips_.empty()) r = clips_.back().intersection(r);
  clips_.push_back(r);
  applyClip();
}

void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  if (!sdl_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  SDL_Rect c{int(r.origin.x), int(r.origin.y), std::max(1, int(r.size.width)), std::max(1, int(r.size.height))};
  SDL_RenderSetClipRect(sdl_, &c);
}

}  // namespace engine
