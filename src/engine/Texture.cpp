/*
 * Holds decoded images as 32-bit surfaces and hands out a copy for each renderer when one first
 * draws them. Whichever way a Texture is built, its constructor converts or replaces the surface,
 * so the pixel readers can rely on one format. A process-wide set of living textures lets a
 * renderer's copies be dropped everywhere, which must happen before that renderer is destroyed.
 * The cache maps names to shared textures: a lookup goes from the map to the search paths, then a
 * header check, then decoding, and ends in a placeholder when a step fails. Code that writes into
 * a surface must call markDirty() afterwards, because the uploaded copies and the cached pixel
 * answers are otherwise kept.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/ImageHeader.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {
// One counter serves all textures, so two textures never share a version. The first value given is
// 1, which leaves 0 for "none yet".
uint64_t nextVersion() {
  static uint64_t n = 0;
  return ++n;
}

// The set is never destroyed, so a texture released during static destruction at exit can still
// take itself out of it.
std::unordered_set<Texture*>& live() {
  static auto* s = new std::unordered_set<Texture*>;  // lives to the end
  return *s;
}

void ensureImageLib() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Every texture is kept as 32-bit ARGB so that all code reads one format.
SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // The input surface is used up in every case: returned as it is, or freed after conversion. If
  // the conversion fails the result is null, and the constructor turns that into a placeholder.
  SDL_FreeSurface(s);
  return c;
}

// A grey, half-transparent square with a dark frame and a cross: what an
// image the resources lack looks like wherever it is drawn.
SDL_Surface* makePlaceholderSurface() {
  const int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  Uint32 fill = SDL_MapRGBA(s->format, 150, 150, 150, 170);
  Uint32 edge = SDL_MapRGBA(s->format, 200, 40, 160, 255);
  SDL_FillRect(s, nullptr, fill);
  auto* px = static_cast<Uint32*>(s->pixels);
  // The pitch is in bytes and the pixels are 4 bytes each, so a pitch of 256 gives a step of 64
  // pixels per row.
  int pitch = s->pitch / 4;
  for (int i = 0; i < n; ++i) {
    // k runs over the two lines of frame thickness: rows and columns 0 and 1, and 63 and 62 on the
    // far sides.
    for (int k = 0; k < 2; ++k) {
      px[k * pitch + i] = edge;
      px[(n - 1 - k) * pitch + i] = edge;
      px[i * pitch + k] = edge;
      px[i * pitch + n - 1 - k] = edge;
    }
    px[i * pitch + i] = edge;
    px[i * pitch + n - 1 - i] = edge;
  }
  return s;
}
}  // namespace

// surface_ is declared before placeholder_ and so is initialised first; the placeholder flag
// therefore also covers a failed conversion. If even the placeholder surface cannot be made,
// surface_ stays null and the size stays 0 by 0, which is why the other methods test surface_.
Texture::Texture(SDL_Surface* surface, std::string key, bool placeholder)
    : surface_(toArgb(surface)), key_(std::move(key)), placeholder_(placeholder || !surface_), version_(nextVersion()) {
  if (!surface_) surface_ = makePlaceholderSurface();
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
  }
  live().insert(this);
}

Texture::~Texture() {
  live().erase(this);
  for (auto& [r, t] : copies_) SDL_DestroyTexture(t);
  if (surface_) SDL_FreeSurface(surface_);
}

TexturePtr Texture::fromRgba(const uint8_t* rgba, int width, int height, std::string key) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Rows are copied one at a time because the surface's pitch may be larger than width * 4, while
  // the source has no padding.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + size_t(y) * width * 4, size_t(width) * 4);
  return std::make_shared<Texture>(s, std::move(key));
}

TexturePtr Texture::placeholder(const std::string& key) { return std::make_shared<Texture>(nullptr, key, true); }

Color4B Texture::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
  // The index counts pixels, not bytes: with a pitch of 256, pixel (3, 2) is at 2 * 64 + 3 = 131.
  Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return Color4B(r, g, b, a);
}

void Texture::setAntiAlias(bool on) {
  if (antiAlias_ == on) return;
  antiAlias_ = on;
  // Filtering is part of the look that the version names. Existing copies only switch their scale
  // mode and are not uploaded again.
  version_ = nextVersion();
  for (auto& [r, t] : copies_) SDL_SetTextureScaleMode(t, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool Texture::isOpaque() const {
  if (opaque_ < 0) {
    // -1 means not looked at yet, 0 no, 1 yes. The scan starts from yes and the first pixel that
    // is not fully opaque ends both loops, so the cost is paid once until markDirty().
    opaque_ = surface_ != nullptr;
    if (surface_ && SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    for (int y = 0; surface_ && y < height_ && opaque_; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < width_; ++x)
        if ((row[x] >> 24) != 0xFF) {  // ARGB8888: alpha in the top byte
          opaque_ = 0;
          break;
        }
    }
    if (surface_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  }
  return opaque_ == 1;
}

bool Texture::isUniform(Color4B& color) const {
  constexpr int kLargest = 64;  // sides of the images looked at
  if (uniform_ < 0) {
    // Larger images and placeholders are recorded as not uniform without reading a pixel.
    uniform_ = surface_ != nullptr && width_ > 0 && height_ > 0 && width_ <= kLargest && height_ <= kLargest &&
               surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !placeholder_;
    if (uniform_) {
      if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
      uniformPixel_ = *static_cast<const Uint32*>(surface_->pixels);
      for (int y = 0; y < height_ && uniform_; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
        for (int x = 0; x < width_; ++x)
          if (row[x] != uniformPixel_) {
            uniform_ = 0;
            break;
          }
      }
      if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
  }
  if (uniform_ != 1) return false;
  // For example 0x80FF0000 gives red 255, green 0, blue 0, alpha 128. The caller's colour is left
  // untouched when the answer is false.
  const uint32_t p = uniformPixel_;  // ARGB8888
  color = Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
  return true;
}

// Pixels may have changed, so the cached answers and all uploaded copies go; the next sdlTexture()
// uploads again. The width and height are not read again.
void Texture::markDirty() {
  version_ = nextVersion();
  opaque_ = -1;
  uniform_ = -1;
  for (auto& [r, t] : copies_) SDL_DestroyTexture(t);
  copies_.clear();
}

// The texture keeps ownership of the returned copy, which is gone after markDirty(),
// forgetRenderer() or the destructor. A failed upload is not remembered, so the next call tries
// again.
SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
  if (!renderer || !surface_) return nullptr;
  auto it = copies_.find(renderer);
  if (it != copies_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface_);
  if (!t) {
    platform::logError(std::string("texture upload failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, antiAlias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  copies_[renderer] = t;
  return t;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
  auto it = copies_.find(renderer);
  if (it == copies_.end()) return;
  SDL_DestroyTexture(it->second);
  copies_.erase(it);
}

// The pointer is only compared and never followed, so it may be one whose texture has been
// deleted.
bool Texture::isLive(const Texture* texture) { return live().count(const_cast<Texture*>(texture)) != 0; }

// SDL frees a renderer's textures along with it, so entries left in copies_ would later be
// destroyed a second time. Going through the live set also reaches textures that the cache does
// not hold.
void Texture::dropRendererCopies(SDL_Renderer* renderer) {
  for (Texture* t : live()) t->forgetRenderer(renderer);
}

// ---- Cache ---------------------------------------------------------------------------

TextureCache& TextureCache::instance() {
  static TextureCache* c = new TextureCache;  // lives to the end
  return *c;
}

std::string TextureCache::fullPath(const std::string& path) {
  if (path.empty()) return "";
  std::string full = platform::fullPathForFilename(path);
  if (full.empty() || !platform::fileExists(full)) return "";
  return full;
}

bool TextureCache::imageExists(const std::string& path) {
  std::string full = fullPath(path);
  // The header check comes first here too; then the whole image is decoded and thrown away, so a
  // call costs as much as a load.
  if (full.empty() || !imageRefusal(full).empty()) return false;
  ensureImageLib();
  SDL_Surface* s = IMG_Load(full.c_str());
  if (!s) return false;
  SDL_FreeSurface(s);
  return true;
}

TexturePtr TextureCache::tryAddImage(const std::string& path) {
  auto it = textures_.find(path);
  // A cached placeholder does not count as a hit, so the file is tried again.
  if (it != textures_.end() && !it->second->isPlaceholder()) return it->second;
  std::string full = fullPath(path);
  if (full.empty()) return nullptr;
  // The header is read first: a picture claiming a huge size would take
  // gigabytes once decoded, so it is never decoded.
  if (std::string why = imageRefusal(full); !why.empty()) {
    // A name that addImage() has already recorded as missed is not reported again.
    if (!missed_.count(path)) platform::logWarning("image refused, not decoded: " + path + ": " + why);
    return nullptr;
  }
  ensureImageLib();
  SDL_Surface* s = IMG_Load(full.c_str());
  if (!s) return nullptr;
  auto tex = std::make_shared<Texture>(s, path);
  // The surface decoded but could not be converted; the constructor has already freed it, and
  // nothing is cached.
  if (tex->isPlaceholder()) return nullptr;
  // This replaces a placeholder in the map only. Whoever already holds the placeholder keeps it
  // until asking the cache again.
  textures_[path] = tex;
  return tex;
}

TexturePtr TextureCache::addImage(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    // A stand-in is replaced once the file has appeared (a finished download).
    if (!it->second->isPlaceholder() || fullPath(path).empty()) return it->second;
    if (auto tex = tryAddImage(path)) return tex;
    // A failed tryAddImage() leaves the map unchanged, so the iterator is still valid here.
    return it->second;
  }
  if (auto tex = tryAddImage(path)) return tex;
  // insert() reports true only for a name not yet in the set, which limits this warning to one per
  // name until clearMissedNames().
  if (missed_.insert(path).second) {
    bool found = !fullPath(path).empty();
    // The placeholder stands in, so the miss is a warning, not an error.
    platform::logWarning((found ? "image could not be decoded, drawn as a placeholder: "
                                : "image not found, drawn as a placeholder: ") +
                         (path.empty() ? std::string("(empty name)") : path));
  }
  auto ph = Texture::placeholder(path);
  textures_[path] = ph;
  return ph;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
  if (texture) textures_[key] = std::move(texture);
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

// Searches by pointer, since addTexture() may have stored the texture under a key other than its
// own key(). Only the first matching entry is removed.
void TextureCache::removeTexture(const TexturePtr& texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it)
    if (it->second == texture) {
      textures_.erase(it);
      return;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

size_t TextureCache::removeUnusedTextures() {
  size_t n = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A use count of 1 means that the map's own pointer is the last one.
    if (it->second.use_count() == 1) {
      it = textures_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

// Textures still held elsewhere live on, but a later addImage() of the same name loads a separate
// one.
void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
