#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Texture.h"

namespace engine {

namespace {
SDL_Color sdlColor(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Pixel coordinates beyond this (or not finite, from a bad size, scale or
// position) are never handed on: converting them to whole pixels would
// overflow. What reaches that far is drawn as nothing.
constexpr float kMaxPixel = 1.0e6f;

bool saneCoord(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxPixel; }

bool sane(const Rect& px) {
  return saneCoord(px.origin.x) && saneCoord(px.origin.y) && saneCoord(px.size.width) && saneCoord(px.size.height) &&
         saneCoord(px.getMaxX()) && saneCoord(px.getMaxY());
}

// Also true for a rectangle that cannot be drawn (see kMaxPixel).
bool outside(const Rect& px, int w, int h) {
  return !sane(px) || px.getMaxX() <= 0 || px.getMaxY() <= 0 || px.getMinX() >= float(w) || px.getMinY() >= float(h);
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

enum : uint32_t { kClear = 1, kTexture, kFill, kTriangles, kPushClip, kPopClip };
constexpr uint32_t kFlipXBit = 1u << 8, kFlipYBit = 1u << 9;

uint32_t packed(Color4B c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* target, const Transform& worldToPixel)
    : sdl_(sdl), target_(target), worldToPixel_(worldToPixel) {
  if (target_) {
    width_ = target_->w;
    height_ = target_->h;
  }
  if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight, const Transform& worldToPixel)
    : sdl_(sdl), target_(nullptr), width_(pixelWidth), height_(pixelHeight), worldToPixel_(worldToPixel) {
  if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// ---- Recording ----------------------------------------------------------------------

void Renderer::beginRecording() {
  recording_ = true;
  record_.clear();
  recordTextures_.clear();
  pointPool_.clear();
  clips_.clear();
}

bool Renderer::endRecording() {
  recording_ = false;
  clips_.clear();
  return haveKept_ && record_ == kept_ && pointPool_ == keptPoints_;
}

void Renderer::keepRecording() {
  std::swap(record_, kept_);
  std::swap(recordTextures_, keptTextures_);
  std::swap(pointPool_, keptPoints_);
  haveKept_ = true;
}

void Renderer::forgetRecording() {
  kept_.clear();
  keptTextures_.clear();
  keptPoints_.clear();
  haveKept_ = false;
}

Rect Renderer::commandBounds(const Command& c, const float* points) {
  const auto& f = c.f;
  const Transform m = c.transform();
  switch (c.kind & 0xFF) {
    case kTexture:
      return m.applyRect(Rect(f[10], f[11], f[12], f[13]));
    case kFill:
      return m.applyRect(Rect(f[6], f[7], f[8], f[9]));
    case kTriangles: {
      if (c.points == 0 || !points) return Rect();
      Vec2 q = m.apply({points[0], points[1]});
      float x0 = q.x, x1 = q.x, y0 = q.y, y1 = q.y;
      for (uint32_t i = 1; i < c.points; ++i) {
        q = m.apply({points[2 * i], points[2 * i + 1]});
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
      }
      return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    default:
      return Rect();
  }
}

bool Renderer::changedAreas(std::vector<Rect>& areas) const {
  areas.clear();
  if (!retains_ || !haveKept_ || recording_ || record_.size() != kept_.size() || width_ <= 0 || height_ <= 0)
    return false;
  // What changed, each piece cut to the clip it is drawn in (the clip
  // commands are the same in both records, or the frame is drawn whole).
  std::vector<Rect> clips;
  std::vector<Rect> pieces;
  size_t pr = 0, pk = 0;
  for (size_t i = 0; i < record_.size(); ++i) {
    const Command& a = record_[i];
    const Command& b = kept_[i];
    const uint32_t kind = a.kind & 0xFF;
    bool differs = !(a == b) || recordTextures_[i] != keptTextures_[i];
    if (!differs && kind == kTriangles)
      differs = !std::equal(pointPool_.begin() + long(pr), pointPool_.begin() + long(pr + 2 * a.points),
                            keptPoints_.begin() + long(pk));
    if (differs) {
      if (kind != (b.kind & 0xFF) || kind == kClear || kind == kPushClip || kind == kPopClip) return false;
      const float* ap = kind == kTriangles ? pointPool_.data() + pr : nullptr;
      const float* bp = kind == kTriangles ? keptPoints_.data() + pk : nullptr;
      for (Rect r : {commandBounds(a, ap), commandBounds(b, bp)}) {
        if (!sane(r)) return false;
        if (!clips.empty()) r = r.intersection(clips.back());
        if (!r.size.empty()) pieces.push_back(r);
      }
    }
    if (kind == kPushClip) clips.push_back(Rect(a.f[6], a.f[7], a.f[8], a.f[9]));
    if (kind == kPopClip && !clips.empty()) clips.pop_back();
    if ((a.kind & 0xFF) == kTriangles) pr += 2 * size_t(a.points);
    if ((b.kind & 0xFF) == kTriangles) pk += 2 * size_t(b.points);
  }
  // Whole pixels, with room for the rounding of edges and the soft edges of
  // turned images; pieces that meet are joined.
  constexpr float kMargin = 2;
  for (const Rect& p : pieces) {
    float x0 = std::max(0.0f, std::floor(p.getMinX()) - kMargin), y0 = std::max(0.0f, std::floor(p.getMinY()) - kMargin);
    float x1 = std::min(float(width_), std::ceil(p.getMaxX()) + kMargin);
    float y1 = std::min(float(height_), std::ceil(p.getMaxY()) + kMargin);
    if (x1 <= x0 || y1 <= y0) continue;
    Rect r(x0, y0, x1 - x0, y1 - y0);
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t k = 0; k < areas.size(); ++k) {
        if (areas[k].intersectsRect(r)) {
          r = areas[k].unionWith(r);
          areas.erase(areas.begin() + long(k));
          joined = true;
          break;
        }
      }
    }
    areas.push_back(r);
  }
  // Many pieces become one; a change over most of the target is drawn
  // whole (culling would save little).
  constexpr size_t kMostPieces = 8;
  if (areas.size() > kMostPieces) {
    Rect all = areas.front();
    for (const Rect& r : areas) all = all.unionWith(r);
    areas.assign(1, all);
  }
  float covered = 0;
  for (const Rect& r : areas) covered += r.size.width * r.size.height;
  if (covered > 0.6f * float(width_) * float(height_)) {
    areas.clear();
    return false;
  }
  return true;
}

void Renderer::clearArea(const Rect& area, Color4B color) {
  SDL_Rect r{int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)};
  if (r.w <= 0 || r.h <= 0) return;
  if (target_ && target_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target_)) {
    SDL_RenderFlush(sdl_);
    SDL_FillRect(target_, &r, SDL_MapRGBA(target_->format, color.r, color.g, color.b, color.a));
    return;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(sdl_, &r);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool Renderer::drawKept(const Rect* area) {
  if (!sdl_ || recording_ || !haveKept_ || keptTextures_.size() != kept_.size()) return false;
  // Every image must still be the one recorded (nothing in between ran, but
  // a node may have drawn a texture it then let go).
  for (size_t i = 0; i < kept_.size(); ++i)
    if (keptTextures_[i] && (!Texture::isLive(keptTextures_[i]) || keptTextures_[i]->version() != kept_[i].texture))
      return false;
  clips_.clear();
  // A part: every clip is kept inside it, and what lies outside it is skipped.
  const size_t base = area ? 1 : 0;
  if (area) clips_.push_back(*area);
  applyClip();
  auto skipped = [&](const Command& c, const float* points) {
    if (!area) return false;
    if (clips_.back().size.empty()) return true;
    return !commandBounds(c, points).intersectsRect(clips_.back());
  };
  size_t point = 0;
  for (size_t i = 0; i < kept_.size(); ++i) {
    const Command& c = kept_[i];
    const auto& f = c.f;
    const Transform m = c.transform();
    Rect a(f[6], f[7], f[8], f[9]), b(f[10], f[11], f[12], f[13]);
    Color4B color(uint8_t(c.color), uint8_t(c.color >> 8), uint8_t(c.color >> 16), uint8_t(c.color >> 24));
    switch (c.kind & 0xFF) {
      case kClear:
        if (area)
          clearArea(*area, color);
        else
          clear(color);
        break;
      case kTexture:
        if (!skipped(c, nullptr))
          blit(*keptTextures_[i], a, m, b, color, (c.kind & kFlipXBit) != 0, (c.kind & kFlipYBit) != 0);
        break;
      case kFill:
        if (!skipped(c, nullptr)) fill(m, a, color);
        break;
      case kTriangles: {
        const float* pts = keptPoints_.data() + point;
        if (!skipped(c, pts)) {
          std::vector<Vec2> v(c.points);
          for (uint32_t k = 0; k < c.points; ++k) v[k] = Vec2(pts[2 * k], pts[2 * k + 1]);
          triangles(m, v.data(), v.size(), color);
        }
        point += 2 * size_t(c.points);
        break;
      }
      case kPushClip:
        clips_.push_back(area ? a.intersection(clips_.back()) : a);
        applyClip();
        break;
      case kPopClip:
        if (clips_.size() > base) clips_.pop_back();
        applyClip();
        break;
      default:
        break;
    }
  }
  clips_.clear();
  applyClip();
  return true;
}

void Renderer::note(uint32_t kind, uint64_t texture, const Transform& m, const Rect& a, const Rect& b, Color4B c) {
  Command& cmd = record_.emplace_back();
  cmd.kind = kind;
  cmd.texture = texture;
  cmd.f = {m.a, m.b, m.c, m.d, m.tx, m.ty, a.origin.x, a.origin.y, a.size.width, a.size.height,
           b.origin.x, b.origin.y, b.size.width, b.size.height};
  cmd.color = packed(c);
}

Transform Renderer::designToPixel(float designWidth, int pixelWidth, int pixelHeight) {
  float s = designWidth > 0 ? float(pixelWidth) / designWidth : 1;
  Transform t;
  t.a = s;
  t.d = -s;
  t.ty = float(pixelHeight);
  return t;
}

void Renderer::clear(Color4B color) {
  if (recording_) {
    note(kClear, 0, Transform(), Rect(), Rect(), color);
    recordTextures_.push_back(nullptr);
    return;
  }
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
  if ((!sdl_ && !recording_) || tint.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  if (outside(m.applyRect(dst), pixelWidth(), pixelHeight())) return;
  if (recording_) {
    note(kTexture | (flipX ? kFlipXBit : 0) | (flipY ? kFlipYBit : 0), texture.version(), m, src, dst, tint);
    recordTextures_.push_back(&texture);
    return;
  }
  blit(texture, src, m, dst, tint, flipX, flipY);
}

void Renderer::blit(Texture& texture, const Rect& src, const Transform& m, const Rect& dst, Color4B tint, bool flipX,
                    bool flipY) {
  Rect bounds = m.applyRect(dst);
  if (!sane(bounds) || !sane(src)) return;
  // A one-colour image (a dimming mask stretched over the screen) is a
  // filled rectangle: SDL's scaled blit would stretch it whole even where a
  // clip leaves little of it.
  Color4B texel;
  if (m.isAxisAligned() && texture.isUniform(texel)) {
    auto mod = [](uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255); };
    Color4B c(mod(texel.r, tint.r), mod(texel.g, tint.g), mod(texel.b, tint.b), mod(texel.a, tint.a));
    if (c.a > 0) fill(m, dst, c);
    return;
  }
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
    // An opaque image at full alpha covers what is below: a copy does.
    SDL_SetTextureBlendMode(tex, tint.a == 255 && texture.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // the turned corners stay see-through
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
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(sdl_, tex, v, 4, idx, 6);
}

void Renderer::fillRect(const Transform& nodeToWorld, const Rect& rect, Color4B color) {
  if ((!sdl_ && !recording_) || color.a == 0 || rect.size.width == 0 || rect.size.height == 0) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  if (outside(m.applyRect(rect), pixelWidth(), pixelHeight())) return;
  if (recording_) {
    note(kFill, 0, m, rect, Rect(), color);
    recordTextures_.push_back(nullptr);
    return;
  }
  fill(m, rect, color);
}

void Renderer::fill(const Transform& m, const Rect& rect, Color4B color) {
  Rect bounds = m.applyRect(rect);
  ++drawCalls_;
  if (m.isAxisAligned()) {
    SDL_FRect d = snapped(bounds);
    // A node placed or sized by a bad number (NaN, infinity) draws nothing.
    if (!sane(Rect(d.x, d.y, d.w, d.h)) || !(d.w > 0) || !(d.h > 0)) return;
    if (fillSurface(SDL_Rect{int(d.x), int(d.y), int(d.w), int(d.h)}, color)) return;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(sdl_, &d);
    return;
  }
  const Vec2 corners[6] = {{rect.getMinX(), rect.getMinY()}, {rect.getMaxX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMaxY()}, {rect.getMinX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMaxY()}, {rect.getMinX(), rect.getMaxY()}};
  --drawCalls_;  // counted once, by the triangles
  triangles(m, corners, 6, color);
}

// SDL's software renderer blends a filled rectangle a pixel at a time
// through generic code (about 10 ms for a dimmed 1920 x 1080 screen); the
// same blend, written for the one pixel format of our surfaces, lets the
// compiler vectorise it. The pixels are those SDL gives: each channel
// d * (255 - a) / 255 + c * a / 255, in whole numbers.
bool Renderer::fillSurface(const SDL_Rect& rect, Color4B color) {
  if (!target_ || target_->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target_)) return false;
  SDL_Rect r = rect;
  SDL_Rect bounds{0, 0, target_->w, target_->h};
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    bounds = SDL_Rect{int(c.origin.x), int(c.origin.y), std::max(1, int(c.size.width)), std::max(1, int(c.size.height))};
    SDL_Rect all{0, 0, target_->w, target_->h};
    if (!SDL_IntersectRect(&bounds, &all, &bounds)) return true;
  }
  if (!SDL_IntersectRect(&r, &bounds, &r)) return true;
  SDL_RenderFlush(sdl_);  // what was queued lies below this fill
  if (color.a == 255) {
    SDL_FillRect(target_, &r, SDL_MapRGBA(target_->format, color.r, color.g, color.b, 255));
    return true;
  }
  // Each channel in a 16-bit lane; x / 255 for x up to 255 * 255 is
  // (x + 1 + (x >> 8)) >> 8 exactly.
  const uint32_t a = color.a, inva = 255 - a;
  const uint32_t add = a << 24 | (uint32_t(color.r) * a / 255) << 16 | (uint32_t(color.g) * a / 255) << 8 |
                       (uint32_t(color.b) * a / 255);
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + size_t(y) * target_->pitch) + r.x;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), k = _mm_set1_epi16(short(inva));
    const __m128i addv = _mm_unpacklo_epi8(_mm_set1_epi32(int(add)), zero);
    auto blend = [&](__m128i half) {
      __m128i m = _mm_mullo_epi16(half, k);
      m = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
      return _mm_add_epi16(m, addv);
    };
    for (; x + 4 <= r.w; x += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i lo = blend(_mm_unpacklo_epi8(p, zero)), hi = blend(_mm_unpackhi_epi8(p, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < r.w; ++x) {
      uint32_t p = row[x], out = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        uint32_t v = ((p >> sh) & 0xFF) * inva;
        out |= (((v + 1 + (v >> 8)) >> 8) + ((add >> sh) & 0xFF)) << sh;
      }
      row[x] = out;
    }
  }
  return true;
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
  if ((!sdl_ && !recording_) || color.a == 0 || points.size() < 3) return;
  if (!clips_.empty() && clips_.back().size.empty()) return;
  Transform m = worldToPixel_ * nodeToWorld;
  if (recording_) {
    note(kTriangles, 0, m, Rect(), Rect(), color);
    recordTextures_.push_back(nullptr);
    record_.back().points = uint32_t(points.size());
    for (auto& p : points) {
      pointPool_.push_back(p.x);
      pointPool_.push_back(p.y);
    }
    return;
  }
  triangles(m, points.data(), points.size(), color);
}

void Renderer::triangles(const Transform& m, const Vec2* points, size_t count, Color4B color) {
  std::vector<SDL_Vertex> v;
  v.reserve(count);
  SDL_Color c = sdlColor(color);
  for (size_t i = 0; i < count; ++i) {
    Vec2 q = m.apply(points[i]);
    if (!saneCoord(q.x) || !saneCoord(q.y)) return;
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
  // Kept to the target (a clip never needs more), so that every clip holds
  // whole pixels an int can take; a clip from bad numbers shows nothing.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
    r = Rect(0, 0, 0, 0);
  } else {
    float cx0 = std::clamp(x0, -1.0f, float(width_) + 1), cy0 = std::clamp(y0, -1.0f, float(height_) + 1);
    float cx1 = std::clamp(x1, -1.0f, float(width_) + 1), cy1 = std::clamp(y1, -1.0f, float(height_) + 1);
    r = Rect(cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0));
  }
  if (!clips_.empty()) r = clips_.back().intersection(r);
  clips_.push_back(r);
  if (recording_) {
    note(kPushClip, 0, Transform(), r, Rect(), Color4B(0, 0, 0, 0));
    recordTextures_.push_back(nullptr);
  }
  applyClip();
}

void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  if (recording_) {
    note(kPopClip, 0, Transform(), Rect(), Rect(), Color4B(0, 0, 0, 0));
    recordTextures_.push_back(nullptr);
  }
  applyClip();
}

void Renderer::applyClip() {
  if (!sdl_ || recording_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  SDL_Rect c{int(r.origin.x), int(r.origin.y), std::max(1, int(r.size.width)), std::max(1, int(r.size.height))};
  SDL_RenderSetClipRect(sdl_, &c);
}

}  // namespace engine
