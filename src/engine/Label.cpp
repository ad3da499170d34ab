/*
 * Turns text into white images that are tinted when drawn. A Label setter marks the label dirty
 * and renders at once: render takes a finished result from the text cache, or has rasterize wrap
 * the lines, measure them and draw the glyphs, then stores that result. Layout is in design units
 * while glyphs are drawn at the window's scale, so draw renders again when that scale changes.
 * Font names are resolved to files through fontconfig with a system font to fall back on.
 * LabelAtlas uses no font and draws cells of a character map.
 */
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file fontconfig picks for a family; `exact` asks that the family of
// the match is the one asked for (fontconfig always returns some font).
std::string fontconfigFile(const std::string& family, bool exact) {
  // Runs once, on the first call; a failed start is remembered too, and later calls return an
  // empty name.
  static bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);  // frees fontconfig's configuration at exit
    return true;
  }();
  if (!ready) return "";
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pat) return "";
  // Both substitutions have to come before the match, since fontconfig expects a pattern completed
  // with its rules and defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    FcChar8* f = nullptr;
    FcChar8* fam = nullptr;
    bool ok = true;
    if (exact) {
      ok = false;
      // A font can list several family names, for instance in different languages, so each is
      // compared, ignoring the case of ASCII letters.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        if (lower(reinterpret_cast<char*>(fam)) == lower(family)) ok = true;
    }
    // The string belongs to the matched pattern, so it is copied before the pattern is destroyed.
    if (ok && FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

std::string systemFontFile() {
  // Looked up once for the whole run, so a missing system font is logged once and stays an empty
  // path.
  static std::string file = [] {
    std::string f = fontconfigFile(kSystemFontName, true);
    if (f.empty() && platform::fileExists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
      f = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (f.empty()) platform::logError("system font WenQuanYi Micro Hei not found (install fonts-wqy-microhei)");
    return f;
  }();
  return file;
}

TTF_Font* openFont(const std::string& fontName, float size) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    platform::logError(std::string("font engine could not start: ") + TTF_GetError());
    return nullptr;
  }
  std::string file = resolveFontFile(fontName);
  if (file.empty()) return nullptr;
  // Sizes are rounded to whole points with a minimum of 1: 24.4 opens 24, and 0.3 opens 1.
  return openFontFile(file, std::max(1, int(std::lround(size))));
}

int textWidth(TTF_Font* font, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// Length of the UTF-8 sequence starting with byte c.
size_t utf8Len(unsigned char c) {
  // A stray continuation byte or an invalid lead byte counts as one byte, so loops over damaged
  // text still move forward. Callers cut the result to the bytes left, because a sequence may be
  // broken off at the end.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

// Units a line may break between: runs of ASCII letters and digits (words),
// single other characters (CJK text breaks anywhere), and spaces.
std::vector<std::string> tokens(const std::string& para) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < para.size()) {
    unsigned char c = static_cast<unsigned char>(para[i]);
    // A word must start with a letter or digit but then takes in punctuation, so "it's" and "3.5"
    // stay whole.
    if (c < 0x80 && c != ' ' && std::isalnum(c)) {
      size_t j = i;
      while (j < para.size() && static_cast<unsigned char>(para[j]) < 0x80 && para[j] != ' ' &&
             (std::isalnum(static_cast<unsigned char>(para[j])) || std::ispunct(static_cast<unsigned char>(para[j]))))
        ++j;
      out.push_back(para.substr(i, j - i));
      i = j;
    } else {
      size_t n = std::min(utf8Len(c), para.size() - i);
      out.push_back(para.substr(i, n));
      i += n;
    }
  }
  // Punctuation stays with its text: a closing mark ("。", "，", "）", "!")
  // never starts a line and an opening one ("（", "“") never ends one.
  static const std::string_view kClosing[] = {"，", "。", "、", "；", "：", "？", "！", "）", "》", "」", "』", "】",
                                              "〕", "”", "’", "…", "—", "·", "～", ",", ".", ";", ":", "!",
                                              "?", ")", "]", "}", "%"};
  static const std::string_view kOpening[] = {"（", "《", "「", "『", "【", "〔", "“", "‘", "(", "[", "{"};
  auto isOneOf = [](const std::string& t, const auto& set) {
    return std::find(std::begin(set), std::end(set), std::string_view(t)) != std::end(set);
  };
  std::vector<std::string> merged;
  bool afterOpening = false;
  for (auto& t : out) {
    bool closing = isOneOf(t, kClosing);
    // Nothing is joined to a space, so a closing mark after one stands alone and wrapText can
    // still recognise the space as a place to break.
    if (!merged.empty() && merged.back() != " " && (afterOpening || closing)) {
      merged.back() += t;
    } else {
      merged.push_back(t);
    }
    afterOpening = isOneOf(t, kOpening);
  }
  return merged;
}

// Splits a token wider than the box into characters that fit.
void breakLongToken(TTF_Font* font, const std::string& tok, int width, std::vector<std::string>& lines, std::string& cur) {
  size_t i = 0;
  while (i < tok.size()) {
    size_t n = std::min(utf8Len(static_cast<unsigned char>(tok[i])), tok.size() - i);
    std::string next = cur + tok.substr(i, n);
    // A character goes on an empty line even when it is wider than the box; without that test an
    // empty line would be pushed first. The last piece stays in cur, so the following token can
    // continue the line.
    if (!cur.empty() && textWidth(font, next) > width) {
      lines.push_back(cur);
      cur = tok.substr(i, n);
    } else {
      cur = next;
    }
    i += n;
  }
}

// Each newline starts a new paragraph, and an empty one still gives a line: "a\n\nb" gives three.
// A width of 0 or less turns wrapping off.
std::vector<std::string> wrapText(TTF_Font* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Text with Windows line ends would otherwise keep a carriage return on each line.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (width <= 0) {
      lines.push_back(para);
    } else {
      std::string cur;
      for (auto& tok : tokens(para)) {
        std::string next = cur + tok;
        // The whole candidate line is measured rather than adding up token widths, so spacing
        // between neighbouring glyphs is counted.
        if (textWidth(font, next) <= width) {
          cur = next;
          continue;
        }
        if (tok == " ") continue;  // a space at a break is dropped
        if (!cur.empty()) {
          while (!cur.empty() && cur.back() == ' ') cur.pop_back();
          lines.push_back(cur);
          cur.clear();
        }
        // At this point cur is empty, so a long token starts on a line of its own and is split
        // there by character.
        if (textWidth(font, tok) > width)
          breakLongToken(font, tok, width, lines, cur);
        else
          cur = tok;
      }
      lines.push_back(cur);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Glyph coverage of one rendered line, merged into the block (white, the
// larger alpha wins where lines touch).
void mergeLine(SDL_Surface* block, SDL_Surface* line, int x, int y) {
  // Converting to one known format puts alpha in the top byte, which the shifts below rely on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  auto* dst = static_cast<Uint32*>(block->pixels);
  auto* src = static_cast<const Uint32*>(argb->pixels);
  // Pitch is in bytes and includes any row padding, so rows are stepped by pitch, not by width.
  int dp = block->pitch / 4, sp = argb->pitch / 4;
  for (int j = 0; j < argb->h; ++j) {
    int yy = y + j;
    if (yy < 0 || yy >= block->h) continue;
    for (int i = 0; i < argb->w; ++i) {
      int xx = x + i;
      if (xx < 0 || xx >= block->w) continue;
      Uint32 a = src[j * sp + i] >> 24;
      Uint32& d = dst[yy * dp + xx];
      if (a > (d >> 24)) d = (a << 24) | 0x00FFFFFF;
    }
  }
  SDL_FreeSurface(argb);
}

}  // namespace

std::string resolveFontFile(const std::string& fontName) {
  static std::unordered_map<std::string, std::string>* cache = new std::unordered_map<std::string, std::string>;
  auto it = cache->find(fontName);
  // The answer is kept per name as given, including fallbacks, so a missing font file is logged
  // once per name and a font installed later is not noticed during the run.
  if (it != cache->end()) return it->second;
  std::string l = lower(fontName);
  std::string file;
  if (endsWith(l, ".ttf") || endsWith(l, ".ttc") || endsWith(l, ".otf")) {
    file = platform::fullPathForFilename(fontName);
    if (!file.empty() && !platform::fileExists(file)) file.clear();
    if (file.empty()) {
      platform::logError("font file not found: " + fontName + "; using the system font");
      file = systemFontFile();
    }
  } else if (l.empty() || l == "helvetica" || l == "arial" || l == "system" || l == "sans" || l == "sans-serif" ||
             l == lower(kSystemFontName)) {
    file = systemFontFile();
  } else {
    file = fontconfigFile(fontName, true);
    if (file.empty()) file = systemFontFile();  // other families fall back to the CJK system font
  }
  (*cache)[fontName] = file;
  return file;
}

// The longest start of `line` (whole UTF-8 characters) that is at most
// `maxWidth` pixels wide in `font`.
std::string fittingStart(TTF_Font* font, const std::string& line, int maxWidth) {
  std::vector<size_t> ends;  // byte offsets after each character
  // A character ends where the next byte is not a UTF-8 continuation byte (10xxxxxx), so a cut at
  // these offsets cannot split one.
  for (size_t i = 0; i < line.size(); ++i)
    if (i + 1 == line.size() || (static_cast<unsigned char>(line[i + 1]) & 0xC0) != 0x80) ends.push_back(i + 1);
  size_t lo = 0, hi = ends.size();  // characters: lo fit, more than hi do not
  while (lo < hi) {
    // Rounding up makes the search end: with lo 0 and hi 1, mid is 1, and either branch closes the
    // gap. Rounded down, mid would be 0 and ends[mid - 1] would be out of range.
    const size_t mid = (lo + hi + 1) / 2;
    if (textWidth(font, line.substr(0, ends[mid - 1])) <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  return lo == 0 ? std::string() : line.substr(0, ends[lo - 1]);
}

// Draws one line without wrapping and without the text cache, so each call rasterizes anew. Null
// comes back for empty text, a font that cannot be opened or a failed rendering.
TexturePtr renderTextLine(const std::string& utf8, const std::string& fontName, float fontSize) {
  if (utf8.empty()) return nullptr;
  TTF_Font* font = openFont(fontName, fontSize);
  if (!font) return nullptr;
  constexpr int kMaxWidth = 8192;  // as a label's image: a wider line is cut first
  const std::string line = textWidth(font, utf8) > kMaxWidth ? fittingStart(font, utf8, kMaxWidth) : utf8;
  if (line.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  return std::make_shared<Texture>(s, "text:" + utf8);
}

// ---- Label --------------------------------------------------------------------------

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Label> Label::create() { return std::make_shared<Label>(); }

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  // The fields are set directly rather than through the setters, so the text is laid out once and
  // not once per property.
  auto l = create();
  l->text_ = text;
  l->fontName_ = fontName;
  l->fontSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->render();
  return l;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, float fontSize, const Size& dimensions,
                                                   TextHAlignment h, TextVAlignment v) {
  return create(text, kSystemFontName, fontSize, dimensions, h, v);
}

// Rendering at once means the content size is already right when a setter returns, so a parent can
// place the label straight away.
void Label::markDirty() {
  dirty_ = true;
  render();
}

void Label::setString(const std::string& text) {
  if (text == text_ && !dirty_) return;
  text_ = text;
  markDirty();
}

void Label::setFontName(const std::string& name) {
  fontName_ = name;
  markDirty();
}

void Label::setFontSize(float size) {
  fontSize_ = size;
  markDirty();
}

void Label::setDimensions(const Size& box) {
  dimensions_ = box;
  markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
  hAlign_ = a;
  markDirty();
}

void Label::setVerticalAlignment(TextVAlignment a) {
  vAlign_ = a;
  markDirty();
}

void Label::enableOutline(const Color3B& color, int width) {
  // The outline colour is applied in draw and is not part of the cache key; only the width changes
  // the image. A width of 0 or less turns the outline off.
  outlineColor_ = color;
  outlineWidth_ = std::max(0, width);
  markDirty();
}

Size Label::getMeasuredSize() {
  if (dirty_) render();
  return measured_;
}

TexturePtr Label::getTexture() {
  if (dirty_) render();
  return texture_;
}

// The reference points at the label's own list, which the next render clears.
const std::vector<std::string>& Label::lines() {
  if (dirty_) render();
  return lines_;
}

void Label::render() {
  // Cleared before anything can fail, so a font that does not open is not tried again on every
  // frame.
  dirty_ = false;
  texture_.reset();
  outlineTex_.reset();
  lines_.clear();
  measured_ = Size();
  TTF_Font* font = text_.empty() ? nullptr : openFont(fontName_, fontSize_);
  if (!font) {
    // With no text or no font, a label with a box width keeps its box, so the layout around it
    // does not move; otherwise its size is zero.
    setContentSize(dimensions_.width > 0 ? dimensions_ : Size());
    return;
  }
  // A text laid out and drawn before, by this label or another, is reused.
  TextKey key{text_, fontName_, fontSize_, dimensions_, int(hAlign_), int(vAlign_), outlineWidth_, textScale()};
  if (const RenderedText* seen = textCache().find(key)) {
    // The results are copied into the label because the cache may drop the entry later; the shared
    // texture lives on for as long as a label holds it.
    texture_ = seen->texture;
    outlineTex_ = seen->outline;
    lines_ = seen->lines;
    measured_ = seen->measured;
    // Without this, draw would see an old scale and call render on each frame.
    renderScale_ = key.scale;
    setContentSize(seen->content);
    return;
  }
  rasterize(font);
  textCache().insert(key, RenderedText{texture_, outlineTex_, lines_, measured_, getContentSize()});
}

void Label::rasterize(TTF_Font* font) {
  int boxW = int(std::lround(dimensions_.width));
  lines_ = wrapText(font, text_, boxW);
  int skip = TTF_FontLineSkip(font);
  std::vector<int> widths;
  int maxW = 0;
  for (auto& l : lines_) {
    widths.push_back(textWidth(font, l));
    maxW = std::max(maxW, widths.back());
  }
  int textH = skip * int(lines_.size());
  measured_ = Size(float(maxW), float(textH));

  int W = boxW > 0 ? boxW : maxW;
  // The box height counts only together with a box width; otherwise the height is that of the
  // text.
  int H = (boxW > 0 && dimensions_.height > 0) ? int(std::lround(dimensions_.height)) : textH;
  setContentSize(Size(float(W), float(H)));
  if (W <= 0 || H <= 0) return;

  int y0 = 0;
  // The offset is negative when the text is taller than its box: 84 in a box of 50 starts at -17,
  // so the top and bottom are both cut. Bottom alignment starts at -34 and keeps the last lines.
  if (vAlign_ == TextVAlignment::Center) y0 = (H - textH) / 2;
  if (vAlign_ == TextVAlignment::Bottom) y0 = H - textH;

  // Glyphs are drawn at the window's pixel scale so that text stays sharp;
  // the layout above is in design units whatever the window.
  float k = textScale();
  // Stored before the fallback below can set k to 1, because draw compares it with textScale();
  // storing the fallback value would cause a new render on each frame.
  renderScale_ = k;
  TTF_Font* glyphs = k == 1 ? font : openFont(fontName_, fontSize_ * k);
  if (!glyphs) glyphs = font, k = 1;
  int Wp = std::max(1, int(std::ceil(float(W) * k))), Hp = std::max(1, int(std::ceil(float(H) * k)));
  // Hinted glyphs at another size can come out wider (and a line taller)
  // than the scaled design measure: the image grows to hold them, so no
  // glyph is cut; it is drawn into the same content size.
  std::vector<int> glyphWidths = widths;
  if (k != 1) {
    for (size_t i = 0; i < lines_.size(); ++i) {
      glyphWidths[i] = textWidth(glyphs, lines_[i]);
      Wp = std::max(Wp, glyphWidths[i]);
    }
    // This applies only when the height follows the text. The image must reach from the top of the
    // last line down by the full font height.
    if (H == textH && !lines_.empty())
      Hp = std::max(Hp, int(std::lround(float(y0 + int(lines_.size() - 1) * skip) * k)) + TTF_FontHeight(glyphs));
  }
  constexpr int kMaxSide = 8192;  // a text image beyond this is cut, not allocated
  if (Wp > kMaxSide || Hp > kMaxSide) {
    platform::logError("label text image too large, cut to " + std::to_string(kMaxSide) + " pixels");
    Wp = std::min(Wp, kMaxSide);
    Hp = std::min(Hp, kMaxSide);
  }
  // Runs once for the plain glyphs and, if wanted, once more for the outline. Both images have the
  // same size and line positions, so they match when drawn over each other.
  auto build = [&](int outline) -> TexturePtr {
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, Wp, Hp, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // Fully transparent but white, so edges blended with the background do not darken.
    SDL_FillRect(block, nullptr, 0x00FFFFFF);
    TTF_SetFontOutline(glyphs, outline);
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].empty()) continue;
      int w = glyphWidths[i];
      int x = 0;
      if (hAlign_ == TextHAlignment::Center) x = (Wp - w) / 2;
      if (hAlign_ == TextHAlignment::Right) x = Wp - w;
      // The position is worked out in design units and scaled as a whole, so rounding does not add
      // up from line to line.
      int y = int(std::lround(float(y0 + int(i) * skip) * k));
      if (y - outline >= Hp) break;  // below the image: nothing of it would show
      // A line wider than the largest image is cut to what the image can
      // hold before it is drawn (drawn whole it could take gigabytes).
      const std::string* line = &lines_[i];
      std::string cut;
      if (w > kMaxSide) {
        cut = fittingStart(glyphs, lines_[i], kMaxSide);
        line = &cut;
        x = 0;
        if (cut.empty()) continue;
      }
      SDL_Surface* s = TTF_RenderUTF8_Blended(glyphs, line->c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      // Outlined glyphs reach out by the outline width on each side, so the line moves up and left
      // by as much to stay centred on the plain one.
      mergeLine(block, s, x - outline, y - outline);
      SDL_FreeSurface(s);
    }
    // The font object is shared through openFontFile, so an outline left on would show in other
    // texts and change their measured widths.
    TTF_SetFontOutline(glyphs, 0);
    return std::make_shared<Texture>(block, "label");
  };
  texture_ = build(0);
  // The outline scales with the glyphs but keeps at least one pixel: 2 at scale 1.5 gives 3, and 1
  // at scale 0.25 gives 1.
  if (outlineWidth_ > 0) outlineTex_ = build(std::max(1, int(std::lround(float(outlineWidth_) * k))));
}

float Label::textScale() {
  float k = Director::instance().designScale();
  k = std::clamp(k, 0.25f, 4.0f);
  // A scale within 0.01 of 1 becomes exactly 1, which lets rasterize reuse the font it measured
  // with and skip the second size.
  return std::fabs(k - 1) < 0.01f ? 1 : k;
}

void Label::draw(Renderer& renderer, const DrawContext& ctx) {
  if (dirty_ || (texture_ && textScale() != renderScale_)) render();  // new text, or the window was resized
  if (!texture_) return;
  const Size& s = getContentSize();
  Rect src(0, 0, float(texture_->width()), float(texture_->height()));
  // The image may hold more pixels than the content size, and drawing it into this rectangle
  // scales it back to design units.
  Rect dst(0, 0, s.width, s.height);
  // Multiplies two colour channels as fractions of 255, so white leaves the other unchanged: 255
  // and 200 give 200.
  auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); };
  if (outlineTex_) {
    Color4B oc(mul(outlineColor_.r, ctx.color.r), mul(outlineColor_.g, ctx.color.g), mul(outlineColor_.b, ctx.color.b),
               ctx.opacity);
    // The outline goes first so that the glyphs lie on top of it.
    renderer.drawTexture(*outlineTex_, src, ctx.transform, dst, oc);
  }
  Color4B tc(mul(textColor_.r, ctx.color.r), mul(textColor_.g, ctx.color.g), mul(textColor_.b, ctx.color.b), ctx.opacity);
  renderer.drawTexture(*texture_, src, ctx.transform, dst, tc);
}

// ---- LabelAtlas -----------------------------------------------------------------------

LabelAtlas::LabelAtlas() { setAnchorPoint({0, 0}); }

std::shared_ptr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startChar) {
  auto l = std::make_shared<LabelAtlas>();
  l->texture_ = textureCache().addImage(charMapFile);
  // A cell side of at least 1 keeps the divisions in draw from dividing by zero.
  l->itemW_ = std::max(1, itemWidth);
  l->itemH_ = std::max(1, itemHeight);
  l->startChar_ = startChar;
  // Comes last because the content size is worked out from the cell size set above.
  l->setString(text);
  return l;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // Cells are counted per byte, so a character outside ASCII takes as many cells as it has UTF-8
  // bytes.
  setContentSize(Size(float(itemW_ * int(text_.size())), float(text_.empty() ? 0 : itemH_)));
}

void LabelAtlas::draw(Renderer& renderer, const DrawContext& ctx) {
  if (!texture_ || text_.empty()) return;
  if (texture_->isPlaceholder()) {
    drawPlaceholder(renderer, ctx, getContentSize(), texture_->key());
    return;
  }
  int cols = std::max(1, texture_->width() / itemW_);
  int rows = std::max(1, texture_->height() / itemH_);
  Color4B tint(ctx.color, ctx.opacity);
  for (size_t i = 0; i < text_.size(); ++i) {
    // Cells count from startChar, row by row. With startChar 48 ('0') and 4 columns, '7' is cell
    // 7, which is column 3 of row 1. The unsigned cast keeps bytes above 127 from turning
    // negative.
    int cell = int(static_cast<unsigned char>(text_[i])) - startChar_;
    if (cell < 0 || cell >= cols * rows) continue;  // a character the map lacks stays blank
    Rect src(float((cell % cols) * itemW_), float((cell / cols) * itemH_), float(itemW_), float(itemH_));
    renderer.drawTexture(*texture_, src, ctx.transform, Rect(float(int(i) * itemW_), 0, float(itemW_), float(itemH_)), tint);
  }
}

}  // namespace engine
