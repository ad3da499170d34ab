/*
 * Opens fonts from in-memory copies of their files and keeps drawn label texts in a
 * least-recently-used cache. The cache pairs a list, newest first, with a hash index of iterators
 * into it, so each change must touch both and the byte total. Label looks a text up with find and,
 * on a miss, draws it and calls insert, which ends by trimming to the limits.
 */
#include "engine/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

TTF_Font* openFontFile(const std::string& file, int pointSize) {
  // Leaked on purpose: fonts stay open to the end of the run, and their
  // bytes must outlive them.
  static auto* data = new std::unordered_map<std::string, std::unique_ptr<std::vector<uint8_t>>>;
  static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>;
  static auto* failed = new std::unordered_set<std::string>;
  auto key = std::make_pair(file, pointSize);
  auto it = fonts->find(key);
  // A stored null counts as a hit too, so a font that failed at this size is not tried again.
  if (it != fonts->end()) return it->second;

  TTF_Font* font = nullptr;
  auto d = data->find(file);
  if (d == data->end()) {
    auto bytes = platform::readAllBytes(file);
    d = data->emplace(file, bytes ? std::make_unique<std::vector<uint8_t>>(std::move(*bytes)) : nullptr).first;
  }
  if (d->second && !d->second->empty()) {
    // SDL reads straight from these bytes without copying them, so the vector must not be changed
    // or freed while the font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(d->second->data(), int(d->second->size()));
    if (rw) font = TTF_OpenFontRW(rw, 1, pointSize);  // closes rw when the font closes
  }
  if (!font && failed->insert(file).second) {
    const char* why = d->second ? TTF_GetError() : "cannot be read";
    platform::logError("font could not be opened: " + file + ": " + why);
  }
  (*fonts)[key] = font;
  return font;
}

namespace {

size_t mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

size_t imageBytes(const TexturePtr& t) { return t ? size_t(t->width()) * size_t(t->height()) * 4 : 0; }

}  // namespace

size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h = mix(h, std::hash<std::string>()(k.fontName));
  h = mix(h, std::hash<float>()(k.fontSize));
  h = mix(h, std::hash<float>()(k.dimensions.width));
  h = mix(h, std::hash<float>()(k.dimensions.height));
  h = mix(h, size_t(k.hAlign) * 31 + size_t(k.vAlign) * 7 + size_t(k.outlineWidth) * 131);
  return mix(h, std::hash<float>()(k.scale));
}

TextCache& TextCache::instance() {
  static TextCache* c = new TextCache;  // lives to the end, like the texture cache
  return *c;
}

const RenderedText* TextCache::find(const TextKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node without copying it, so the iterator in the index stays valid. The
  // pointer returned lasts only until the entry is dropped or replaced.
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->value;
}

void TextCache::insert(const TextKey& key, RenderedText value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
  }
  Entry e{key, std::move(value), 0};
  e.bytes = imageBytes(e.value.texture) + imageBytes(e.value.outline);
  bytes_ += e.bytes;
  order_.push_front(std::move(e));
  index_.emplace(key, order_.begin());
  // Trimming comes last because it finds index entries by the key held in the list.
  trim();
}

void TextCache::clear() {
  index_.clear();
  order_.clear();
  bytes_ = 0;
}

void TextCache::setLimits(size_t maxEntries, size_t maxBytes) {
  maxEntries_ = maxEntries;
  maxBytes_ = maxBytes;
  trim();
}

// An entry limit of 0 empties the cache, the newest entry included.
void TextCache::trim() {
  // The newest entry stays even when it alone is over the byte bound.
  while (!order_.empty() && (order_.size() > maxEntries_ || (bytes_ > maxBytes_ && order_.size() > 1))) {
    Entry& last = order_.back();
    bytes_ -= last.bytes;
    // The key lives in the list node, so the index entry goes before the node.
    index_.erase(last.key);
    order_.pop_back();
  }
}

}  // namespace engine
