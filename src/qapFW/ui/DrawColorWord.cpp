/*
 * Draws coloured text as one label per UTF-8 character, moving a cursor right by the measured
 * width of each label and down one line step at a wrap or line feed. The cursor carries over from
 * word to word, so a new colour goes on along the same line. The record overload only fills a
 * ColorWordOptions and passes it to the struct overload, which does the drawing.
 */
#include "qapFW/ui/DrawColorWord.h"

#include <algorithm>

#include "engine/Label.h"
#include "qapFW/util/Format.h"

namespace {

uint8_t channel(const Json& v) {
  int64_t n = asInt64(v, 255);
  // Pinned before the narrowing cast: 300 becomes 255 and -5 becomes 0, where a bare cast would
  // wrap them to 44 and 251.
  return uint8_t(std::clamp<int64_t>(n, 0, 255));
}

engine::Color3B colorOf(const Json& c) {
  if (c.is_array() && c.size() >= 3) return {channel(c[0]), channel(c[1]), channel(c[2])};
  if (c.is_object()) return {channel(field(c, "r")), channel(field(c, "g")), channel(field(c, "b"))};
  return engine::Color3B::white();
}

}  // namespace

std::shared_ptr<engine::Layer> drawColorWord(const ColorWordOptions& options) {
  auto layer = engine::Layer::create();
  layer->setContentSize(options.size);
  const float width = options.size.width;
  const float top = options.size.height - options.fontSize / 2;
  float x = 0, y = top;

  for (const auto& word : options.words) {
    const std::string& s = word.str;
    for (size_t pos = 0; pos < s.size();) {
      size_t len = qap::UTF8.charBytes(s, pos);
      std::string ch = s.substr(pos, len);
      pos += len;
      if (ch == "\n") {
        x = 0;
        y -= kColorWordLineStep;
        continue;
      }
      auto label = options.fontName.empty() ? engine::Label::createWithSystemFont(ch, options.fontSize)
                                            : engine::Label::create(ch, options.fontName, options.fontSize);
      label->setTextColor(word.color);
      label->setAnchorPoint({0, 0.5f});
      float w = label->getMeasuredSize().width;
      // Without x > 0 a character wider than the box would leave an empty line above itself. A box
      // of width 0 puts every visible character on its own line.
      if (x > 0 && x + w > width) {
        x = 0;
        y -= kColorWordLineStep;
      }
      label->setPosition(x, y);
      layer->addChild(label);
      x += w;
    }
  }
  return layer;
}

std::shared_ptr<engine::Layer> drawColorWord(const Json& options) {
  ColorWordOptions o;
  const Json& words = has(options, "words") ? field(options, "words") : field(options, "list");
  if (words.is_array()) {
    for (const auto& w : words) {
      if (!w.is_object()) continue;
      o.words.push_back({asString(field(w, "str")), colorOf(field(w, "color"))});
    }
  }
  const Json& size = field(options, "size");
  const Json& box = size.is_object() ? size : options;
  o.size.width = float(getDouble(box, "width", 0));
  o.size.height = float(getDouble(box, "height", 0));
  o.fontSize = float(getDouble(options, "fontSize", 24));
  // Written as a negated test so that NaN takes the default along with zero and negative sizes.
  if (!(o.fontSize > 0)) o.fontSize = 24;
  o.fontName = getString(options, "fontName");
  return drawColorWord(o);
}
