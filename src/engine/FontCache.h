#pragma once
// Fonts and rendered text kept for reuse. Each font file is read into
// memory once and every size of it is opened from that copy, so glyph
// loading never goes back to the file. TextCache keeps the images of recent
// label texts (white glyphs, tinted when drawn), so a label set back to a
// text it showed before, or a second label with the same text and layout,
// draws without rasterizing again.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Texture.h"
#include "engine/Types.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The font of a file at a point size, opened from the file's bytes in
// memory (read on first use). Null, logged once per file, when the file
// cannot be read or is no font. Fonts stay open to the end of the run.
TTF_Font* openFontFile(const std::string& file, int pointSize);

// What a label's image depends on. Colours are not part of it: the image is
// white and the label tints it when drawing.
struct TextKey {
  std::string text;
  std::string fontName;
  float fontSize = 0;
  Size dimensions;
  int hAlign = 0;
  int vAlign = 0;
  int outlineWidth = 0;
  float scale = 1;  // pixels per design unit of the glyph images

  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

// A label's laid-out and rendered text.
struct RenderedText {
  TexturePtr texture;  // null when there is nothing to draw
  TexturePtr outline;  // null without an outline
  std::vector<std::string> lines;
  Size measured;  // the text itself, design units
  Size content;   // the label's content size
};

// Least recently used first out, bounded by entries and by image bytes.
class TextCache {
 public:
  static TextCache& instance();

  // The entry of a key (made the most recent), or null.
  const RenderedText* find(const TextKey& key);
  void insert(const TextKey& key, RenderedText value);
  void clear();
  // Bounds; lowering them drops the oldest entries at once.
  void setLimits(size_t maxEntries, size_t maxBytes);
  size_t count() const { return index_.size(); }
  size_t bytes() const { return bytes_; }

  static constexpr size_t kDefaultEntries = 1024;
  static constexpr size_t kDefaultBytes = size_t(48) << 20;

 private:
  struct Entry {
    TextKey key;
    RenderedText value;
    size_t bytes = 0;
  };
  void trim();

  std::list<Entry> order_;  // most recent first
  std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
  size_t bytes_ = 0;
  size_t maxEntries_ = kDefaultEntries;
  size_t maxBytes_ = kDefaultBytes;
};

inline TextCache& textCache() { return TextCache::instance(); }

}  // namespace engine
