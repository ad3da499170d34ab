#pragma once
// Text. Label draws TTF text through SDL2_ttf; the font name is a font file
// (".ttf"/".ttc"/".otf", found through the search paths) or a family found by
// fontconfig; "Helvetica", "Arial", "" and the system font map to WenQuanYi
// Micro Hei. With a dimension box the text wraps at the box's width (a zero
// height lets the box grow with the text) and is aligned inside the box;
// without one the label is as large as its text. The text is laid out again
// whenever a setter changes it, so the content size is always current. The text is drawn in its
// text colour, multiplied by the node colour and opacity.
//
// Glyph images are made at the window's pixel scale (sharp text in any
// window); sizes and line breaks are always computed in design units.
//
// LabelAtlas draws characters from a char-map image: equal cells of
// itemWidth x itemHeight, left to right then top to bottom, the first cell
// showing `startChar`.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// The font file a font name stands for (empty when none is found).
std::string resolveFontFile(const std::string& fontName);
// One line of white text (null for an empty text or a missing font).
TexturePtr renderTextLine(const std::string& utf8, const std::string& fontName, float fontSize);
constexpr const char* kSystemFontName = "WenQuanYi Micro Hei";

class Label : public Node {
 public:
  Label();
  static std::shared_ptr<Label> create();
  static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment h = TextHAlignment::Center,
                                       TextVAlignment v = TextVAlignment::Top);
  // The system font (WenQuanYi Micro Hei).
  static std::shared_ptr<Label> createWithSystemFont(const std::string& text, float fontSize,
                                                     const Size& dimensions = Size(),
                                                     TextHAlignment h = TextHAlignment::Center,
                                                     TextVAlignment v = TextVAlignment::Top);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setDimensions(const Size& box);
  const Size& getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment a);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment a);
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  void setTextColor(const Color3B& c) { textColor_ = c; }
  void setFontFillColor(const Color3B& c) { textColor_ = c; }
  const Color3B& getTextColor() const { return textColor_; }
  // Outline around the glyphs (0 = none).
  void enableOutline(const Color3B& color, int width);

  // Size of the text itself (lines and widest line), in design units.
  Size getMeasuredSize();
  // The rendered text (white glyphs; null for an empty text or a missing font).
  TexturePtr getTexture();
  // The lines after wrapping (tests).
  const std::vector<std::string>& lines();

  void draw(Renderer& renderer, const DrawContext& ctx) override;

 private:
  void markDirty();
  void render();
  void rasterize(TTF_Font* font);  // lays out and draws the text anew
  static float textScale();  // pixels per design unit of the glyph images

  std::string text_;
  std::string fontName_ = "Helvetica";
  float fontSize_ = 24;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Center;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Color3B textColor_ = Color3B::white();
  Color3B outlineColor_;
  int outlineWidth_ = 0;
  bool dirty_ = true;
  float renderScale_ = 1;
  TexturePtr texture_;     // text block, measured size
  TexturePtr outlineTex_;  // outline block (same size) or null
  Size measured_;
  std::vector<std::string> lines_;
};

class LabelAtlas : public Node {
 public:
  LabelAtlas();
  static std::shared_ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                            int itemHeight, int startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const TexturePtr& getTexture() const { return texture_; }
  int itemWidth() const { return itemW_; }
  int itemHeight() const { return itemH_; }

  void draw(Renderer& renderer, const DrawContext& ctx) override;

 private:
  std::string text_;
  TexturePtr texture_;
  int itemW_ = 0, itemH_ = 0, startChar_ = '0';
};

using LabelPtr = std::shared_ptr<Label>;
using LabelAtlasPtr = std::shared_ptr<LabelAtlas>;

}  // namespace engine
