#pragma once
// Off-screen drawing: a node drawn into an RGBA image, which can be saved as
// PNG or JPEG or shown by a sprite.
//
//   auto rt = RenderTexture::create(w, h);
//   rt->beginWithClear(0, 0, 0, 0);
//   rt->visit(*node);   // as many nodes as wanted, in world coordinates
//   rt->end();
//   rt->saveToFile(path);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Renderer;

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // A target of width x height pixels, one pixel a design unit; null when
  // the size is not positive.
  static std::shared_ptr<RenderTexture> create(int width, int height);

  void begin();
  void beginWithClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Draws a node and its subtree at its place in the world (its parents'
  // transforms included); the image shows world (0,0)-(width,height).
  void visit(Node& node);
  // Draws a node and its subtree by its own transform only, as if it had no
  // parent.
  void visitAlone(Node& node);
  void end();

  // Draws one node so that its content rectangle fills the image (the node
  // is moved for the drawing and put back); the image is the node's size.
  static std::shared_ptr<RenderTexture> renderNode(Node& node);

  // Saves as PNG, or as JPEG when `png` is false; false when it cannot be
  // written.
  bool saveToFile(const std::string& path, bool png = true) const;
  // The image's pixels (RGBA, rows top to bottom).
  std::vector<uint8_t> readRgba() const;
  Color4B pixelAt(int x, int y) const;  // top-left origin
  // A texture of the current image, for a sprite.
  TexturePtr texture() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  struct SDL_Surface* surface_ = nullptr;
  struct SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

// Saves an SDL surface as PNG (or JPEG); false on failure (logged).
bool saveSurface(struct SDL_Surface* surface, const std::string& path, bool png = true);

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
