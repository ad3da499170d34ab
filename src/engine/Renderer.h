#pragma once
// The one drawing interface of the engine. It draws textured and filled
// quads through an SDL_Renderer: the window's accelerated renderer, or a
// software renderer on a 32-bit surface (headless frames, render textures,
// screenshots), whose pixels are exact. Rotation, scaling, tint and alpha
// are always the SDL_Renderer's work.
//
// Nodes draw in world (design) coordinates; the renderer maps them to pixels
// with its world-to-pixel transform (a scale and a flip of the y axis).
//
// Recording: between beginRecording() and endRecording() the drawing calls
// only note what they would draw (no pixels change). The director records
// each frame first and draws it only when the record differs from the last
// drawn one, so a still frame costs a walk of the tree and nothing more.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Texture;

class Renderer {
 public:
  // `target` is drawn into by `sdl`. `worldToPixel` maps world points to
  // pixels of the target (top-left origin).
  Renderer(SDL_Renderer* sdl, SDL_Surface* target, const Transform& worldToPixel);
  // A target of `pixelWidth` x `pixelHeight` without a surface (a window).
  Renderer(SDL_Renderer* sdl, int pixelWidth, int pixelHeight, const Transform& worldToPixel);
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
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // Quads drawn since construction (benchmarks, tests).
  uint64_t drawCalls() const { return drawCalls_; }

  // ---- Recording ------------------------------------------------------------
  void beginRecording();
  // Ends a recording; true when it equals the previous one kept by
  // keepRecording() (the frame would look the same).
  bool endRecording();
  bool recording() const { return recording_; }
  // Keeps the finished recording as the one later frames compare with.
  void keepRecording();
  // Forgets the kept recording: the next frame compares unequal.
  void forgetRecording();
  // Draws the kept recording (the frame just recorded, once kept) without
  // walking the tree again; false, having drawn nothing, when an image it
  // names has gone or changed since. With `area` (pixels) only what lies
  // inside it is drawn again; the target keeps the rest.
  bool drawKept(const Rect* area = nullptr);
  size_t recordedCommands() const { return record_.size(); }

  // ---- Partial redraws ------------------------------------------------------
  // Whether the target keeps its pixels from one frame to the next (a
  // surface, or a window drawn by the software renderer); only such a target
  // is drawn again in part.
  void setRetainsPixels(bool retains) { retains_ = retains; }
  bool retainsPixels() const { return retains_; }
  // Between endRecording() and keepRecording(): the areas (whole pixels,
  // with a margin for rounded edges, none overlapping) in which the
  // finished recording differs from the kept one. False when the frame is
  // to be drawn whole: the target does not keep its pixels, nothing is kept
  // yet, the commands differ in number, kind, clip or clear colour, or the
  // change covers most of the target.
  bool changedAreas(std::vector<Rect>& areas) const;

 private:
  // One drawing call as recorded: what it draws, in pixels. Texture content
  // is named by its version, which no other texture content ever shares.
  struct Command {
    uint64_t texture = 0;
    std::array<float, 14> f{};  // transform (6), source (4), destination (4)
    uint32_t color = 0;
    uint32_t kind = 0;          // and flip bits
    uint32_t points = 0;        // triangle points, in pointPool_
    bool operator==(const Command&) const = default;
    // The recorded node-to-pixel transform.
    Transform transform() const {
      Transform m;
      m.a = f[0];
      m.b = f[1];
      m.c = f[2];
      m.d = f[3];
      m.tx = f[4];
      m.ty = f[5];
      return m;
    }
  };
  void note(uint32_t kind, uint64_t texture, const Transform& m, const Rect& a, const Rect& b, Color4B c);
  // The drawing itself, in pixel space (`m` maps node space to pixels).
  void blit(Texture& texture, const Rect& src, const Transform& m, const Rect& dst, Color4B tint, bool flipX, bool flipY);
  void fill(const Transform& m, const Rect& rect, Color4B color);
  void triangles(const Transform& m, const Vec2* points, size_t count, Color4B color);
  void applyClip();
  // Pixel bounds of a recorded command; `points` are its triangle points.
  static Rect commandBounds(const Command& c, const float* points);
  // Sets a pixel rectangle to a colour, without blending (a clear of part of the target).
  void clearArea(const Rect& area, Color4B color);
  // A filled pixel rectangle written straight into a software target; false
  // when the target is not one (the SDL renderer fills it then).
  bool fillSurface(const SDL_Rect& rect, Color4B color);

  SDL_Renderer* sdl_;
  SDL_Surface* target_;
  int width_ = 0, height_ = 0;
  Transform worldToPixel_;
  std::vector<Rect> clips_;  // pixel rectangles, already intersected
  uint64_t drawCalls_ = 0;

  bool recording_ = false;
  std::vector<Command> record_, kept_;
  std::vector<Texture*> recordTextures_, keptTextures_;  // each command's image (null: none)
  std::vector<float> pointPool_, keptPoints_;
  bool haveKept_ = false;
  bool retains_ = false;
};

}  // namespace engine
