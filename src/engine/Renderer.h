#pragma once
// The one drawing interface of the engine. It draws textured and filled
// quads through an SDL_Renderer; every back end (window, headless surface,
// render texture) uses a software SDL_Renderer on a 32-bit surface, so all of
// them produce the same pixels.
//
// Nodes draw in world (design) coordinates; the renderer maps them to pixels
// with its world-to-pixel transform (a scale and a flip of the y axis).
#include <cstdint>
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Texture;

class Renderer {
 public:
  // `target` is drawn into by `sdl`. `worldToPixel` maps world points to
  // pixels of the target (top-left origin).
  Renderer(SDL_Renderer* sdl, SDL_Surface* target, const Transform& worldToPixel);
  ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The usual mapping of a design area of `designWidth` units onto a target
  // `pixelWidth` x `pixelHeight`: uniform scale, y flipped.
  static Transform designToPixel(float designWidth, int pixelWidth, int pixelHeight);

  void clear(Color4B color);

  // Draws `src` (texture pixels, top-left origin) of the texture onto the
  // node-space rectangle `dst` under `nodeToWorld`, modulated by `tint`
  // (colour and alpha). Flips mirror the image inside `dst`.
  void drawTexture(Texture& texture, const Rect& src, const Transform& nodeToWorld, const Rect& dst, Color4B tint,
                   bool flipX = false, bool flipY = false);
  // Fills a node-space rectangle (alpha-blended).
  void fillRect(const Transform& nodeToWorld, const Rect& rect, Color4B color);
  // Outline of a node-space rectangle, `thickness` world units wide.
  void strokeRect(const Transform& nodeToWorld, const Rect& rect, Color4B color, float thickness = 2);
  // Fills a triangle list given in node space (alpha-blended).
  void fillTriangles(const Transform& nodeToWorld, const std::vector<Vec2>& points, Color4B color);

  // Rectangular clipping in world coordinates; nested clips intersect.
  void pushClip(const Rect& worldRect);
  void popClip();
  bool clipped() const { return !clips_.empty(); }

  SDL_Renderer* sdl() const { return sdl_; }
  SDL_Surface* target() const { return target_; }
  const Transform& worldToPixel() const { return worldToPixel_; }
  int pixelWidth() const;
  int pixelHeight() const;
  // Quads drawn since construction (benchmarks, tests).
  uint64_t drawCalls() const { return drawCalls_; }

 private:
  void applyClip();

  SDL_Renderer* sdl_;
  SDL_Surface* target_;
  Transform worldToPixel_;
  std::vector<Rect> clips_;  // pixel rectangles, already intersected
  uint64_t drawCalls_ = 0;
};

}  // namespace engine
