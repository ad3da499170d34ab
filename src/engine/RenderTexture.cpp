/*
 * Draws node trees through a software SDL renderer into a 32-bit surface in memory, then saves,
 * reads or copies that surface. Drawing may still be queued in SDL, so the methods that take
 * pixels out flush first. A usual pass clears, visits nodes and ends; without a clear, new drawing
 * goes over the old.
 */
#include "engine/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "engine/Renderer.h"
#include "platform/Log.h"

namespace engine {

bool saveSurface(SDL_Surface* surface, const std::string& path, bool png) {
  if (!surface || path.empty()) return false;
  int rc = png ? IMG_SavePNG(surface, path.c_str()) : IMG_SaveJPG(surface, path.c_str(), 90);
  if (rc != 0) {
    platform::logError("image could not be saved: " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) {
    SDL_FillRect(surface_, nullptr, 0);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
  }
  if (!sdl_) platform::logError(std::string("render texture could not be made: ") + SDL_GetError());
  renderer_ = std::make_unique<Renderer>(sdl_, surface_, Renderer::designToPixel(float(width), width, height));
}

// Order matters: the wrapper uses the SDL renderer, cached texture copies belong to it, and it
// draws into the surface, which therefore goes last.
RenderTexture::~RenderTexture() {
  renderer_.reset();
  if (sdl_) {
    Texture::dropRendererCopies(sdl_);
    SDL_DestroyRenderer(sdl_);
  }
  if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto rt = std::make_shared<RenderTexture>(width, height);
  // A constructor cannot return failure, so a missing SDL renderer is turned into null here.
  if (!rt->sdl_) return nullptr;
  return rt;
}

void RenderTexture::begin() {}

void RenderTexture::beginWithClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { renderer_->clear(Color4B(r, g, b, a)); }

void RenderTexture::visit(Node& node) {
  DrawContext ctx;
  // The node applies its own transform in its visit, so the context starts from the parent's.
  // Ancestors' opacity is not taken over; it starts at 255.
  if (Node* p = node.getParent()) ctx.transform = p->getNodeToWorldTransform();
  node.visit(*renderer_, ctx);
}

void RenderTexture::visitAlone(Node& node) {
  DrawContext ctx;
  node.visit(*renderer_, ctx);
}

void RenderTexture::end() {
  if (sdl_) SDL_RenderFlush(sdl_);
}

std::shared_ptr<RenderTexture> RenderTexture::renderNode(Node& node) {
  const Size& s = node.getContentSize();
  // Fractional sizes round up, so 100.2 gives 101 pixels; an empty size gives null.
  auto rt = create(int(std::ceil(s.width)), int(std::ceil(s.height)));
  if (!rt) return nullptr;
  rt->beginWithClear(0, 0, 0, 0);
  // Undo the node's own placement so that its content fills the image.
  DrawContext ctx;
  // The inverse stands in as the parent transform and cancels the node's position, scale and
  // rotation without changing them.
  ctx.transform = node.getNodeToParentTransform().inverse();
  node.visit(*rt->renderer_, ctx);
  rt->end();
  return rt;
}

bool RenderTexture::saveToFile(const std::string& path, bool png) const {
  if (sdl_) SDL_RenderFlush(sdl_);
  return saveSurface(surface_, path, png);
}

std::vector<uint8_t> RenderTexture::readRgba() const {
  std::vector<uint8_t> out;
  if (!surface_) return out;
  if (sdl_) SDL_RenderFlush(sdl_);
  SDL_Surface* c = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return out;
  out.resize(size_t(width_) * height_ * 4);
  // Rows are copied singly because the surface's pitch may exceed width times 4; the result has no
  // padding, so 3 by 2 pixels give 24 bytes.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.data() + size_t(y) * width_ * 4, static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(width_) * 4);
  SDL_FreeSurface(c);
  return out;
}

Color4B RenderTexture::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
  if (sdl_) SDL_RenderFlush(sdl_);
  // The pitch is in bytes, hence the division by 4 for 32-bit pixels.
  Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return Color4B(r, g, b, a);
}

TexturePtr RenderTexture::texture() const {
  if (!surface_) return nullptr;
  if (sdl_) SDL_RenderFlush(sdl_);
  // The duplicate keeps later drawing here out of the texture.
  return std::make_shared<Texture>(SDL_DuplicateSurface(surface_), "render-texture");
}

}  // namespace engine
