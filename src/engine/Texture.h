#pragma once
// Images in memory. A Texture keeps its pixels as an RGBA surface (the
// source of truth) and makes the renderer's own copy on first draw. The
// TextureCache loads each image once through the resource search paths; an
// image that cannot be found or decoded becomes a placeholder texture, and
// the miss is logged once per name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  // Takes ownership of `surface` (converted to 32-bit ARGB when needed).
  // A null surface gives an empty placeholder texture.
  Texture(SDL_Surface* surface, std::string key, bool placeholder = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A texture of the given pixels (tightly packed RGBA, 4 bytes a pixel).
  static TexturePtr fromRgba(const uint8_t* rgba, int width, int height, std::string key = "");
  // The stand-in for an image that could not be loaded.
  static TexturePtr placeholder(const std::string& key);

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return Size(float(width_), float(height_)); }
  const std::string& key() const { return key_; }
  bool isPlaceholder() const { return placeholder_; }
  // True when every pixel is fully opaque: drawn without a tint's alpha, it
  // is copied instead of blended (much cheaper in the software renderer).
  bool isOpaque() const;
  // True, with the colour, when a small image (a mask's) is one colour
  // throughout: scaled up it is drawn as a filled rectangle, which costs
  // only the pixels it covers.
  bool isUniform(Color4B& color) const;
  SDL_Surface* surface() const { return surface_; }

  // Pixel at (x, y), top-left origin; transparent black outside.
  Color4B pixelAt(int x, int y) const;
  // Linear filtering when scaled (default) or nearest neighbour.
  void setAntiAlias(bool on);
  bool antiAlias() const { return antiAlias_; }
  // Call after writing into surface(): the renderer copies are made again.
  void markDirty();
  // Names the texture's current look (pixels and filtering); changes with
  // markDirty() and setAntiAlias(), and no other texture ever has the same.
  uint64_t version() const { return version_; }

  // The renderer's copy, made on first use (null when it cannot be made).
  SDL_Texture* sdlTexture(SDL_Renderer* renderer);
  // Drops the copy belonging to a renderer that is going away.
  void forgetRenderer(SDL_Renderer* renderer);

  // Drops every texture's copy for a renderer; call before destroying it.
  static void dropRendererCopies(SDL_Renderer* renderer);
  // Whether the pointer names a texture that still exists.
  static bool isLive(const Texture* texture);

 private:
  SDL_Surface* surface_ = nullptr;
  std::string key_;
  bool placeholder_ = false;
  bool antiAlias_ = true;
  int width_ = 0;
  int height_ = 0;
  uint64_t version_ = 0;
  mutable int opaque_ = -1;  // unknown until asked; reset by markDirty()
  mutable int uniform_ = -1;  // the same
  mutable uint32_t uniformPixel_ = 0;
  std::unordered_map<SDL_Renderer*, SDL_Texture*> copies_;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // The texture of an image file (a resource name or an absolute path).
  // Never null: a missing or broken file gives a placeholder keyed by the name;
  // a later call loads the real image once the file is there.
  TexturePtr addImage(const std::string& path);
  // The texture of an image, or null when it cannot be loaded (no placeholder).
  TexturePtr tryAddImage(const std::string& path);
  // Stores a texture made in code under a key (replacing one of that key).
  void addTexture(const std::string& key, TexturePtr texture);
  TexturePtr getTextureForKey(const std::string& key) const;
  void removeTexture(const TexturePtr& texture);
  void removeTextureForKey(const std::string& key);
  // Drops the textures that nothing outside the cache holds.
  size_t removeUnusedTextures();
  void removeAllTextures();
  size_t count() const { return textures_.size(); }

  // True when the image file exists and decodes (does not cache it).
  static bool imageExists(const std::string& path);
  // Resolves a resource name through the search paths; empty when not found.
  static std::string fullPath(const std::string& path);
  // Names whose loading failed and were logged (tests).
  const std::unordered_set<std::string>& missedNames() const { return missed_; }
  void clearMissedNames() { missed_.clear(); }

 private:
  std::unordered_map<std::string, TexturePtr> textures_;
  std::unordered_set<std::string> missed_;
};

inline TextureCache& textureCache() { return TextureCache::instance(); }

}  // namespace engine
