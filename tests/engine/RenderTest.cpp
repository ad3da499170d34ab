// The headless renderer read back at a few pixels: colour layers, sprites
// from files, placeholders for missing files, 9-slice sprites, labels,
// clipping and render textures.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "engine/FontCache.h"
#include "platform/Log.h"

using namespace engine;

namespace {
// Writes a w x h PNG whose pixel colour is given by fn(x, y).
template <class F>
void writePng(const std::string& path, int w, int h, F fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B c = fn(x, y);
      uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// Pixel of the frame at a world point (one pixel a unit, y up).
Color4B at(float x, float y) { return director().pixelAtWorld({x + 0.5f, y + 0.5f}); }

int countPixels(int x0, int y0, int x1, int y1, bool (*pred)(Color4B)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pred(director().pixelAt(x, y))) ++n;
  return n;
}
}  // namespace

// A frame in which only two small turning sprites changed, far apart, is
// drawn again only around each: the rest of the surface keeps its pixels, which are those of a
// whole drawing, and pixel reads see the whole drawing everywhere.
TEST_F(RenderTest, AChangeInACornerIsDrawnAgainOnlyThere) {
  std::vector<uint8_t> px(37 * 23 * 4);
  for (int i = 0; i < 37 * 23; ++i) {
    px[4 * i] = uint8_t(i * 7), px[4 * i + 1] = uint8_t(i * 13), px[4 * i + 2] = uint8_t(i * 3), px[4 * i + 3] = 255;
  }
  auto tex = Texture::fromRgba(px.data(), 37, 23, "gradient");
  auto bg = Sprite::createWithTexture(tex, Rect(0, 0, 37, 23));
  bg->setScale(41.3f, 37.7f);  // a scale that samples unevenly
  bg->setPosition(960, 540);
  scene->addChild(bg);
  for (int i = 0; i < 10; ++i) {
    auto s = Sprite::createWithTexture(tex, Rect(0, 0, 37, 23));
    s->setPosition(1200 + 60 * float(i % 5), 200 + 300 * float(i / 5));
    s->setScale(1.7f);
    scene->addChild(s);
  }
  auto glow = Sprite::createWithTexture(tex, Rect(3, 2, 20, 20));
  glow->setPosition(300, 800);
  glow->setScale(3.3f);
  scene->addChild(glow);
  auto half = LayerColor::create(Color4B(0, 0, 255, 100), 90, 70);
  half->setPosition(270, 770);
  scene->addChild(half);
  auto far = Sprite::createWithTexture(tex, Rect(0, 0, 10, 10));
  far->setPosition(1700, 950);
  far->setScale(4);
  scene->addChild(far);
  frames(1);
  ASSERT_GE(director().renderer()->drawCalls(), 13u);
  SDL_Surface* f = director().frameSurface();
  ASSERT_TRUE(f);
  auto pixels = [&] {
    std::vector<uint32_t> out(size_t(f->w) * size_t(f->h));
    for (int y = 0; y < f->h; ++y)
      std::memcpy(&out[size_t(y) * size_t(f->w)], static_cast<uint8_t*>(f->pixels) + y * f->pitch, size_t(f->w) * 4);
    return out;
  };
  for (int turn = 1; turn <= 5; ++turn) {
    SCOPED_TRACE(turn);
    Rect before = glow->getBoundingBox(), farBefore = far->getBoundingBox();
    glow->setRotation(17.0f * float(turn));
    glow->setScale(3.3f + 0.21f * float(turn));
    far->setRotation(-11.0f * float(turn));
    Rect changed = before.unionWith(glow->getBoundingBox()).unionWith(half->getBoundingBox());
    Rect farChanged = farBefore.unionWith(far->getBoundingBox());
    uint64_t calls = director().renderer()->drawCalls();
    frames(1);
    ASSERT_TRUE(director().lastFrameDrawn());
    // Around the glow the backdrop, the glow and the blue square; around the other the backdrop and it.
    EXPECT_LE(director().renderer()->drawCalls() - calls, 5u);
    std::vector<uint32_t> part = pixels();
    // A pixel read draws the frame whole first.
    Color4B read = director().pixelAtWorld({300, 800});
    std::vector<uint32_t> whole = pixels();
    director().render();
    EXPECT_EQ(pixels(), whole);
    EXPECT_EQ(director().pixelAtWorld({300, 800}), read);
    // Away from the change (one pixel a unit here), the part drawn is the whole drawing.
    int outside = 0, differ = 0;
    for (int y = 0; y < f->h; ++y)
      for (int x = 0; x < f->w; ++x) {
        float wx = float(x) + 0.5f, wy = float(f->h - y) - 0.5f;
        auto near = [&](const Rect& r) {
          return wx > r.getMinX() - 4 && wx < r.getMaxX() + 4 && wy > r.getMinY() - 4 && wy < r.getMaxY() + 4;
        };
        if (near(changed) || near(farChanged)) continue;
        ++outside;
        if (part[size_t(y) * size_t(f->w) + size_t(x)] != whole[size_t(y) * size_t(f->w) + size_t(x)]) ++differ;
      }
    EXPECT_GT(outside, 1900000);
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(RenderTest, ColourLayersBlendOverTheClearColourAndHonourOpacity) {
  director().setClearColor(Color4B(0, 0, 0, 255));
  auto red = LayerColor::create(Color4B(255, 0, 0, 255), 200, 100);
  red->setPosition(100, 100);
  scene->addChild(red);
  auto half = LayerColor::create(Color4B(0, 0, 255, 128), 100, 100);
  half->setPosition(250, 100);
  scene->addChild(half, 1);
  frames(1);
  EXPECT_EQ(at(120, 150), Color4B(255, 0, 0, 255));
  EXPECT_EQ(at(50, 50), Color4B(0, 0, 0, 255));
  Color4B mix = at(270, 150);
  EXPECT_NEAR(mix.r, 127, 2);
  EXPECT_NEAR(mix.b, 128, 2);
  Color4B over = at(320, 150);  // the blue layer over the black clear colour
  EXPECT_NEAR(over.r, 0, 1);
  EXPECT_NEAR(over.b, 128, 2);
  red->setOpacity(0);
  frames(1);
  EXPECT_EQ(at(120, 150), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTest, ASpriteFromAGeneratedPngDrawsItsPixelsScaledAndFlipped) {
  std::string dir = tempDir();
  // Left half green, right half blue; 40 x 20.
  writePng(dir + "halves.png", 40, 20, [](int x, int) { return x < 20 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255); });
  platform::addSearchPath(dir, true);
  auto s = Sprite::create("halves.png");
  platform::removeSearchPath(dir);
  ASSERT_FALSE(s->isPlaceholder());
  EXPECT_EQ(s->getContentSize(), Size(40, 20));
  s->setPosition(500, 500);  // centred there
  s->setScale(5);            // 200 x 100 on screen
  scene->addChild(s);
  frames(1);
  EXPECT_EQ(at(420, 480), Color4B(0, 255, 0, 255));
  EXPECT_EQ(at(580, 520), Color4B(0, 0, 255, 255));
  EXPECT_EQ(at(390, 500).g, 0);  // outside
  s->setFlippedX(true);
  frames(1);
  EXPECT_EQ(at(420, 480), Color4B(0, 0, 255, 255));
  s->setFlippedX(false);
  s->setRotation(180);  // turned half round: the halves swap too
  frames(1);
  EXPECT_EQ(at(440, 500), Color4B(0, 0, 255, 255));
  EXPECT_EQ(at(560, 500), Color4B(0, 255, 0, 255));
  s->setRotation(0);
  s->setColor(Color3B(128, 128, 128));  // a tint multiplies
  frames(1);
  EXPECT_NEAR(at(420, 480).g, 128, 1);
}

TEST_F(RenderTest, AMissingImageBecomesALabelledPlaceholderOfTheAskedSizeLoggedOnce) {
  std::vector<std::string> errors, warnings;
  platform::setLogHandlers([](std::string_view) {}, [&](std::string_view e) { errors.emplace_back(e); },
                           [&](std::string_view w) { warnings.emplace_back(w); });
  auto a = Sprite::create("images/nothing/here.png");
  auto b = Sprite::create("images/nothing/here.png", Rect(0, 0, 300, 120));
  auto c = Scale9Sprite::create("images/nothing/panel.png");
  c->setPreferredSize(Size(400, 200));
  platform::setLogHandlers(nullptr, nullptr);
  EXPECT_TRUE(a->isPlaceholder());
  EXPECT_EQ(a->getContentSize(), Size(kPlaceholderSize, kPlaceholderSize));
  EXPECT_EQ(b->getContentSize(), Size(300, 120));
  EXPECT_EQ(c->getContentSize(), Size(400, 200));
  EXPECT_EQ(warnings.size(), 2u);  // one warning per missing name, no error
  EXPECT_TRUE(errors.empty());
  b->setAnchorPoint({0, 0});
  b->setPosition(100, 100);
  scene->addChild(b);
  frames(1);
  Color4B edge = at(100, 150);  // frame of the box
  EXPECT_GT(edge.r, 100);
  EXPECT_GT(edge.b, 100);
  EXPECT_LT(edge.g, 100);
  Color4B fill = at(110, 110);  // grey inside
  EXPECT_GT(fill.g, 50);
  EXPECT_EQ(at(99, 150), Color4B(0, 0, 0, 255));
  // The name is written in the box: some pixels near its middle are light.
  int light = countPixels(150, 1080 - 180, 350, 1080 - 140, [](Color4B p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  EXPECT_GT(light, 20);
}

TEST_F(RenderTest, Scale9KeepsCornersAndStretchesTheCentre) {
  std::string dir = tempDir();
  // 30 x 30: a red 10-pixel frame around a white centre.
  writePng(dir + "frame.png", 30, 30, [](int x, int y) {
    bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
    return border ? Color4B(255, 0, 0, 255) : Color4B(255, 255, 255, 255);
  });
  auto s = Scale9Sprite::create(dir + "frame.png", Rect(10, 10, 10, 10));
  s->setPreferredSize(Size(300, 100));
  s->setAnchorPoint({0, 0});
  s->setPosition(100, 100);
  scene->addChild(s);
  frames(1);
  EXPECT_EQ(at(105, 105), Color4B(255, 0, 0, 255));   // corner
  EXPECT_EQ(at(250, 105), Color4B(255, 0, 0, 255));   // bottom edge stays 10 high
  EXPECT_EQ(at(250, 115), Color4B(255, 255, 255, 255));  // stretched centre
  EXPECT_EQ(at(394, 150), Color4B(255, 0, 0, 255));   // right edge
  EXPECT_EQ(at(385, 185), Color4B(255, 255, 255, 255));
  // Smaller than its two borders: the borders shrink to fit, no centre left.
  s->setPreferredSize(Size(10, 10));
  frames(1);
  EXPECT_EQ(at(104, 104), Color4B(255, 0, 0, 255));
  EXPECT_EQ(at(111, 104), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTest, Scale9SlicesJoinWithoutGapsAtFractionalPlacesAndScales) {
  std::string dir = tempDir();
  writePng(dir + "solid.png", 48, 48, [](int, int) { return Color4B(255, 0, 0, 255); });
  auto s = Scale9Sprite::create(dir + "solid.png", Rect(12, 12, 24, 24));
  s->setPreferredSize(Size(200, 76));
  s->setAnchorPoint({0, 0});
  scene->addChild(s);
  for (auto [x, y, k] : {std::tuple{100.4f, 100.3f, 0.6667f}, {266.67f, 310.5f, 0.6667f}, {50.2f, 500.7f, 1.37f}}) {
    s->setPosition(x, y);
    s->setScale(k);
    frames(1);
    // Every pixel inside the box is the image's colour: no seam shows the black behind.
    int gaps = 0;
    for (float py = std::ceil(y) + 1; py < y + 76 * k - 1; ++py)
      for (float px = std::ceil(x) + 1; px < x + 200 * k - 1; ++px) gaps += at(px, py) != Color4B(255, 0, 0, 255);
    EXPECT_EQ(gaps, 0) << x << "," << y << " x" << k;
  }
}

TEST_F(RenderTest, ALabelDrawsTextInItsColourAndMeasuresIt) {
  auto l = Label::create("Hello 你好", "Helvetica", 48);
  Size m = l->getMeasuredSize();
  EXPECT_GT(m.width, 100);
  EXPECT_GT(m.height, 40);
  EXPECT_EQ(l->getContentSize(), m);
  l->setTextColor(Color3B(255, 255, 0));
  l->setAnchorPoint({0, 0});
  l->setPosition(100, 100);
  scene->addChild(l);
  frames(1);
  int yellow = countPixels(100, 1080 - 100 - int(m.height), 100 + int(m.width), 1080 - 100,
                           [](Color4B p) { return p.r > 200 && p.g > 200 && p.b < 80; });
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(countPixels(0, 0, 90, 90, [](Color4B p) { return p.r > 0; }), 0);
}

// Closing marks stay with the text before them and opening marks with the
// text after them, whatever the width; no character is lost at a break.
TEST_F(RenderTest, ALineNeverStartsWithClosingPunctuation) {
  const std::string text = "如果现在退出游戏，会由系统接管哦。输了的话千万别怪它！（真的）";
  const float glyph = Label::create("字", "", 40)->getMeasuredSize().width;
  int checked = 0;
  for (int chars = 2; chars <= 12; ++chars) {
    SCOPED_TRACE(chars);
    auto l = Label::create(text, "", 40, Size(glyph * float(chars) + 1, 0));
    std::string joined;
    for (size_t i = 0; i < l->lines().size(); ++i) {
      const std::string& s = l->lines()[i];
      joined += s;
      for (const char* mark : {"，", "。", "！", "）"}) EXPECT_NE(s.rfind(mark, 0), 0u) << "line " << i << ": " << s;
      EXPECT_FALSE(s.size() >= 3 && s.compare(s.size() - 3, 3, "（") == 0) << "line " << i << ": " << s;
      ++checked;
    }
    EXPECT_EQ(joined, text);
  }
  EXPECT_GT(checked, 20);
}

TEST_F(RenderTest, ALabelWrapsInItsBoxAndAlignsInsideIt) {
  auto one = Label::create("字", "", 40);
  float line = one->getMeasuredSize().height;
  auto l = Label::create("一二三四五六七八九十", "Helvetica", 40, Size(200, 300), TextHAlignment::Right,
                         TextVAlignment::Bottom);
  EXPECT_EQ(l->getContentSize(), Size(200, 300));
  EXPECT_GE(l->lines().size(), 2u);
  EXPECT_NEAR(l->getMeasuredSize().height, line * float(l->lines().size()), 0.5);
  for (auto& s : l->lines()) EXPECT_LE(Label::create(s, "", 40)->getMeasuredSize().width, 200);
  // A box without height grows with the text.
  auto grow = Label::create("一二三四五六七八九十", "", 40, Size(200, 0));
  EXPECT_FLOAT_EQ(grow->getContentSize().width, 200);
  EXPECT_FLOAT_EQ(grow->getContentSize().height, grow->getMeasuredSize().height);
  // Bottom-right alignment: ink in the bottom rows of the box, none at the top.
  l->setAnchorPoint({0, 0});
  l->setPosition(0, 0);
  scene->addChild(l);
  frames(1);
  auto ink = [](Color4B p) { return p.r > 128; };
  EXPECT_GT(countPixels(0, 1080 - int(l->getMeasuredSize().height), 200, 1080, ink), 50);
  EXPECT_EQ(countPixels(0, 1080 - 300, 200, 1080 - 300 + 40, ink), 0);
}

TEST_F(RenderTest, ALabelTextSeenBeforeReusesItsImageWhichEachLabelTintsItself) {
  auto a = Label::create("缓存 cache", "Helvetica", 30);
  const TexturePtr first = a->getTexture();
  const Size size = a->getContentSize();
  ASSERT_TRUE(first);
  a->setString("other");
  EXPECT_NE(a->getTexture(), first);
  a->setString("缓存 cache");
  EXPECT_EQ(a->getTexture(), first);
  EXPECT_EQ(a->getContentSize(), size);
  auto b = Label::create("缓存 cache", "Helvetica", 30);
  EXPECT_EQ(b->getTexture(), first);

  // Whatever the image depends on gives another image.
  auto other = [&](auto change) {
    auto l = Label::create("缓存 cache", "Helvetica", 30);
    change(*l);
    return l->getTexture() != first;
  };
  EXPECT_TRUE(other([](Label& l) { l.setFontSize(31); }));
  EXPECT_TRUE(other([](Label& l) { l.setDimensions(Size(300, 0)); }));
  EXPECT_TRUE(other([](Label& l) { l.setDimensions(Size(300, 0)), l.setHorizontalAlignment(TextHAlignment::Left); }));
  EXPECT_TRUE(other([](Label& l) { l.enableOutline(Color3B(0, 0, 255), 2); }));
  EXPECT_FALSE(other([](Label& l) { l.setTextColor(Color3B(0, 255, 0)); }));

  // Two labels sharing an image still draw in their own colours.
  a->setTextColor(Color3B(255, 0, 0));
  b->setTextColor(Color3B(0, 255, 0));
  for (auto& [l, y] : {std::pair{a, 100}, std::pair{b, 300}}) {
    l->setAnchorPoint({0, 0});
    l->setPosition(100, float(y));
    scene->addChild(l);
  }
  frames(1);
  const int top = 1080 - int(size.height);
  auto red = [](Color4B p) { return p.r > 200 && p.g < 60; };
  auto green = [](Color4B p) { return p.g > 200 && p.r < 60; };
  EXPECT_GT(countPixels(100, top - 100, 100 + int(size.width), 1080 - 100, red), 50);
  EXPECT_EQ(countPixels(100, top - 100, 100 + int(size.width), 1080 - 100, green), 0);
  EXPECT_GT(countPixels(100, top - 300, 100 + int(size.width), 1080 - 300, green), 50);

  // The cache is bounded: the oldest text is made again.
  textCache().setLimits(2, TextCache::kDefaultBytes);
  const TexturePtr one = Label::create("一", "", 30)->getTexture();
  Label::create("二", "", 30);
  Label::create("三", "", 30);
  EXPECT_LE(textCache().count(), 2u);
  EXPECT_NE(Label::create("一", "", 30)->getTexture(), one);
  textCache().setLimits(TextCache::kDefaultEntries, TextCache::kDefaultBytes);
}

TEST_F(RenderTest, LabelAtlasDrawsDigitsFromItsCharMap) {
  std::string dir = tempDir();
  // Ten cells of 10 x 20, digit d drawn in grey level 20 * (d + 1).
  writePng(dir + "digits.png", 100, 20, [](int x, int) {
    uint8_t v = uint8_t(20 * (x / 10 + 1));
    return Color4B(v, v, v, 255);
  });
  auto l = LabelAtlas::create("907", dir + "digits.png", 10, 20, '0');
  EXPECT_EQ(l->getContentSize(), Size(30, 20));
  l->setPosition(100, 100);
  scene->addChild(l);
  frames(1);
  EXPECT_EQ(at(105, 110).r, 200);  // '9'
  EXPECT_EQ(at(115, 110).r, 20);   // '0'
  EXPECT_EQ(at(125, 110).r, 160);  // '7'
  l->setString("1");
  EXPECT_EQ(l->getContentSize(), Size(10, 20));
}

TEST_F(RenderTest, AClippingNodeShowsItsChildrenOnlyInsideItsRectangle) {
  auto clip = ClippingNode::create(Rect(0, 0, 100, 100));
  clip->setPosition(200, 200);
  scene->addChild(clip);
  clip->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 300, 300));
  frames(1);
  EXPECT_EQ(at(250, 250), Color4B(0, 255, 0, 255));
  EXPECT_EQ(at(350, 250), Color4B(0, 0, 0, 255));
  EXPECT_EQ(at(250, 310), Color4B(0, 0, 0, 255));
  clip->setClippingEnabled(false);
  frames(1);
  EXPECT_EQ(at(350, 250), Color4B(0, 255, 0, 255));
}

TEST_F(RenderTest, ARenderTextureDrawsANodeAndSavesAPngThatLoadsBack) {
  auto panel = LayerColor::create(Color4B(10, 20, 30, 255), 64, 32);
  panel->addChild(LayerColor::create(Color4B(250, 0, 0, 255), 16, 16));  // bottom-left quarter
  panel->setPosition(900, 900);
  panel->setScale(3);  // its own placement does not matter
  auto rt = RenderTexture::renderNode(*panel);
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->width(), 64);
  EXPECT_EQ(rt->height(), 32);
  EXPECT_EQ(rt->pixelAt(5, 28), Color4B(250, 0, 0, 255));  // top-left origin: bottom rows
  EXPECT_EQ(rt->pixelAt(40, 5), Color4B(10, 20, 30, 255));
  std::string path = tempDir() + "panel.png";
  EXPECT_TRUE(rt->saveToFile(path));
  auto back = TextureCache::instance().tryAddImage(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixelAt(5, 28), Color4B(250, 0, 0, 255));
  EXPECT_FALSE(rt->saveToFile(tempDir() + "missing/dir/x.png"));

  // Shown by a sprite.
  auto s = Sprite::createWithTexture(rt->texture());
  s->setAnchorPoint({0, 0});
  s->setPosition(10, 10);
  scene->addChild(s);
  frames(1);
  EXPECT_EQ(at(12, 12), Color4B(250, 0, 0, 255));
}

TEST_F(RenderTest, UnusedTexturesArePurgedAndUsedOnesKept) {
  std::string dir = tempDir();
  writePng(dir + "a.png", 4, 4, [](int, int) { return Color4B(1, 2, 3, 255); });
  writePng(dir + "b.png", 4, 4, [](int, int) { return Color4B(1, 2, 3, 255); });
  auto& cache = TextureCache::instance();
  cache.removeAllTextures();
  auto kept = Sprite::create(dir + "a.png");
  Sprite::create(dir + "b.png");
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_EQ(cache.addImage(dir + "a.png"), kept->getTexture());  // loaded once
  EXPECT_EQ(cache.removeUnusedTextures(), 1u);
  EXPECT_TRUE(cache.getTextureForKey(dir + "a.png"));
  EXPECT_FALSE(cache.getTextureForKey(dir + "b.png"));
}

TEST_F(RenderTest, GridCellsAndSpriteFramesPickTheirPartOfASheet) {
  std::string dir = tempDir();
  writePng(dir + "grid.png", 60, 40, [](int x, int y) { return Color4B(uint8_t(x / 20 * 100), uint8_t(y / 20 * 100), 0, 255); });
  auto cell = Sprite::createWithGridCell(dir + "grid.png", 3, 2, 4);  // column 1, row 1
  EXPECT_EQ(cell->getTextureRect(), Rect(20, 20, 20, 20));
  auto frame = SpriteFrame::gridCell(textureCache().addImage(dir + "grid.png"), 3, 2, 99);  // beyond the sheet: cell 0
  EXPECT_EQ(frame->rect(), Rect(0, 0, 20, 20));
  spriteFrameCache().addSpriteFrame(frame, "first");
  auto s = Sprite::createWithSpriteFrameName("first");
  EXPECT_TRUE(s->isFrameDisplayed(frame));
  cell->setAnchorPoint({0, 0});
  scene->addChild(cell);
  frames(1);
  EXPECT_EQ(at(10, 10), Color4B(100, 100, 0, 255));
}

TEST_F(RenderTest, JpegAndSvgImagesLoadLikePng) {
  std::string dir = tempDir();
  {
    std::FILE* f = std::fopen((dir + "box.svg").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
               "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>",
               f);
    std::fclose(f);
  }
  auto svg = TextureCache::instance().tryAddImage(dir + "box.svg");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->size(), Size(20, 10));
  EXPECT_EQ(svg->pixelAt(10, 5), Color4B(255, 0, 0, 255));

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SaveJPG(s, (dir + "blue.jpg").c_str(), 95), 0);
  SDL_FreeSurface(s);
  auto jpg = TextureCache::instance().tryAddImage(dir + "blue.jpg");
  ASSERT_TRUE(jpg);
  Color4B p = jpg->pixelAt(8, 8);
  EXPECT_LT(p.r, 10);
  EXPECT_GT(p.b, 240);
  EXPECT_EQ(p.a, 255);

  // A file that is no image at all is a miss, not a crash.
  std::FILE* f = std::fopen((dir + "junk.png").c_str(), "w");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_FALSE(TextureCache::instance().tryAddImage(dir + "junk.png"));
  EXPECT_TRUE(TextureCache::instance().addImage(dir + "junk.png")->isPlaceholder());
}

TEST_F(RenderTest, HelveticaAndTheSystemFontAreWenQuanYiMicroHei) {
  std::string wqy = resolveFontFile(kSystemFontName);
  ASSERT_FALSE(wqy.empty());
  EXPECT_NE(wqy.find("wqy-microhei"), std::string::npos);
  for (const char* name : {"Helvetica", "", "Arial", "NoSuchFontFamily", "fonts/missing.ttf"})
    EXPECT_EQ(resolveFontFile(name), wqy) << name;
  // Chinese text draws with it (a font without CJK glyphs would give boxes of one width).
  EXPECT_GT(Label::create("斗地主", "Helvetica", 40)->getMeasuredSize().width, 90);
}

TEST_F(RenderTest, ASpriteSheetAtlasAddsNamedFramesAndABadOneAddsNone) {
  std::string dir = tempDir();
  writePng(dir + "sheet.png", 20, 10, [](int x, int) { return x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255); });
  platform::writeAll(dir + "sheet.json",
                     "{\"image\": \"" + dir + "sheet.png\", \"frames\": {\"red\": [0,0,10,10], \"green\": [10,0,10,10], \"bad\": 3}}");
  platform::writeAll(dir + "broken.json", "{\"frames\": ");
  EXPECT_EQ(spriteFrameCache().addSpriteFramesWithFile(dir + "sheet.json"), 2);
  EXPECT_EQ(spriteFrameCache().addSpriteFramesWithFile(dir + "broken.json"), 0);
  EXPECT_EQ(spriteFrameCache().addSpriteFramesWithFile(dir + "absent.json"), 0);
  auto green = spriteFrameCache().findSpriteFrame("green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green->rect(), Rect(10, 0, 10, 10));
  EXPECT_EQ(green->texture()->pixelAt(15, 5), Color4B(0, 255, 0, 255));
}

TEST_F(RenderTest, ARotatedAtlasFrameIsShownUprightAndCutIntoUprightCells) {
  // A 30 x 20 image of 3 x 2 cells of 10, each its own colour, with a white
  // top-left corner; stored turned clockwise at (5, 0) of a 25 x 30 sheet.
  auto image = [](int u, int v) {
    if (u < 4 && v < 4) return Color4B(255, 255, 255, 255);
    return Color4B(uint8_t(u / 10 * 100), uint8_t(v / 10 * 100), 50, 255);
  };
  std::string dir = tempDir();
  writePng(dir + "rot.png", 25, 30, [&](int x, int y) {
    if (x < 5) return Color4B(0, 0, 0, 0);
    return image(y, 20 - 1 - (x - 5));
  });
  platform::writeAll(dir + "rot.json", "{\"image\": \"" + dir + "rot.png\", \"frames\": {\"rot\": [5, 0, 20, 30, true]}}");
  ASSERT_EQ(spriteFrameCache().addSpriteFramesWithFile(dir + "rot.json"), 1);
  auto frame = spriteFrameCache().findSpriteFrame("rot");
  ASSERT_TRUE(frame && frame->rotated());
  EXPECT_EQ(frame->size(), Size(30, 20));

  auto s = Sprite::createWithSpriteFrameName("rot");
  EXPECT_EQ(s->getContentSize(), Size(30, 20));
  EXPECT_TRUE(s->isFrameDisplayed(frame));
  s->setAnchorPoint({0, 0});
  s->setPosition(100, 100);
  scene->addChild(s);
  // Image pixel (u, v), top-left origin, lies at world (100 + u, 100 + 19 - v).
  auto shows = [&](float x0, float y0, int u, int v) { return at(x0 + float(u), y0 + float(19 - v)) == image(u, v); };
  frames(1);
  for (auto [u, v] : {std::pair{1, 1}, {6, 6}, {15, 5}, {25, 5}, {5, 15}, {15, 15}, {25, 15}, {28, 18}}) {
    EXPECT_TRUE(shows(100, 100, u, v)) << u << "," << v;
  }
  s->setFlippedX(true);
  frames(1);
  EXPECT_EQ(at(128, 118), image(1, 1));
  EXPECT_EQ(at(105, 105), image(25, 15));
  s->setFlippedX(false);
  s->setFlippedY(true);
  frames(1);
  EXPECT_EQ(at(101, 101), image(1, 1));
  EXPECT_EQ(at(125, 115), image(25, 15));

  // Cell 4 (column 1, row 1) of the frame's image, cut as the image is shown.
  auto cell = Sprite::createWithGridCell("rot", 3, 2, 4);
  EXPECT_EQ(cell->getContentSize(), Size(10, 10));
  EXPECT_EQ(cell->getTextureRect(), Rect(5, 10, 10, 10));
  EXPECT_TRUE(cell->isTextureRectRotated());
  cell->setAnchorPoint({0, 0});
  cell->setPosition(300, 100);
  scene->addChild(cell);
  frames(1);
  EXPECT_EQ(at(301, 101), image(15, 15));
  EXPECT_EQ(at(308, 108), image(15, 15));
  EXPECT_EQ(at(310, 105).a, 255);
  EXPECT_NE(at(310, 105), image(15, 15));  // outside the cell: the clear colour

  // A 9-slice of the rotated frame keeps its corners upright and stretches the centre.
  auto panel = Scale9Sprite::create("rot", Rect(10, 5, 10, 10));  // a frame name where a file may stand
  EXPECT_EQ(panel->getOriginalSize(), Size(30, 20));
  panel->setPreferredSize(Size(60, 40));
  panel->setAnchorPoint({0, 0});
  panel->setPosition(400, 100);
  scene->addChild(panel);
  frames(1);
  EXPECT_EQ(at(401, 138), image(1, 1));      // top-left corner
  EXPECT_EQ(at(455, 102), image(25, 17));    // bottom-right corner
  EXPECT_EQ(at(430, 113), image(15, 12));    // stretched centre
  EXPECT_EQ(at(405, 113), image(5, 12));     // left edge, stretched upward only
  spriteFrameCache().removeSpriteFrame("rot");
}

TEST_F(EngineTest, LabelSizesAreInDesignUnitsWhateverTheWindowWhileGlyphsFollowItsPixels) {
  // 192 pixels show 1920 units; glyph images are made at the smallest scale, 1/4.
  auto small = Label::create("Hello 你好", "Helvetica", 40, Size(300, 0), TextHAlignment::Left);
  Size atSmall = small->getContentSize();
  ASSERT_TRUE(small->getTexture());
  EXPECT_NEAR(small->getTexture()->width(), std::ceil(atSmall.width / 4), 1);

  RunOptions big;
  big.headless = true;
  big.width = 1920;
  big.height = 1080;
  ASSERT_TRUE(director().init(big));
  auto full = Label::create("Hello 你好", "Helvetica", 40, Size(300, 0), TextHAlignment::Left);
  EXPECT_EQ(full->getContentSize(), atSmall);
  EXPECT_EQ(full->getTexture()->width(), 300);
  // A label made before the window changed gets sharper glyphs when next drawn.
  scene->addChild(small);
  frames(1);
  EXPECT_EQ(small->getTexture()->width(), 300);
  EXPECT_EQ(small->getContentSize(), atSmall);
}

TEST_F(RenderTest, AnImageThatAppearsLaterReplacesItsPlaceholder) {
  std::string path = tempDir() + "late.png";
  EXPECT_TRUE(TextureCache::instance().addImage(path)->isPlaceholder());
  EXPECT_TRUE(TextureCache::instance().addImage(path)->isPlaceholder());
  writePng(path, 8, 8, [](int, int) { return Color4B(9, 9, 9, 255); });
  auto tex = TextureCache::instance().addImage(path);
  EXPECT_FALSE(tex->isPlaceholder());
  EXPECT_EQ(tex->pixelAt(1, 1), Color4B(9, 9, 9, 255));
}

// In an 800 x 600 window a placeholder of 120 design units is 50 pixels
// wide: its name is still written at a legible pixel size (on two lines
// here), not shrunk to a few pixels.
class SmallWindowTest : public EngineTest {
 protected:
  int pixelWidth() const override { return 800; }
  int pixelHeight() const override { return 600; }
};

// At the client's default 1280 x 720 glyphs are made at 2/3 of the design
// size, where hinting can make a text wider than two thirds of its design
// width: the text image is at least as wide as the text drawn at that size
// (measured by a label of 2/3 the size in a design-sized window).
class TwoThirdsWindowTest : public EngineTest {
 protected:
  int pixelWidth() const override { return 1280; }
  int pixelHeight() const override { return 720; }
};

TEST_F(TwoThirdsWindowTest, NoGlyphIsCutAtTheEndOfALabel) {
  struct Case {
    const char* text;
    float size;
    int pixels = 0;
  };
  std::vector<Case> cases;
  for (const char* text : {"0 / 3", "11 / 33", "1234567890", "抽奖 8", "MWMWM", "+1200"})
    for (float size : {15.f, 18.f, 21.f, 24.f, 30.f, 33.f}) {
      auto l = Label::create(text, "Helvetica", size);
      ASSERT_TRUE(l->getTexture()) << text;
      cases.push_back({text, size, l->getTexture()->width()});
    }
  RunOptions design;
  design.headless = true;
  design.width = 1920;
  design.height = 1080;
  ASSERT_TRUE(director().init(design));
  for (const Case& c : cases) {
    auto atScale = Label::create(c.text, "Helvetica", c.size * 2 / 3);
    EXPECT_GE(c.pixels, atScale->getTexture()->width()) << c.text << " at " << c.size;
  }
}

TEST_F(SmallWindowTest, APlaceholderNameStaysLegible) {
  platform::setLogHandlers(nullptr, nullptr, [](std::string_view) {});
  auto s = Sprite::create("images/demo/avatar_missing.png", Rect(0, 0, 120, 120));
  platform::setLogHandlers(nullptr, nullptr);
  s->setAnchorPoint({0, 0});
  s->setPosition(480, 720);  // 50 x 50 pixels
  scene->addChild(s);
  frames(1);
  // Rows of the box that hold light (text) pixels, and the widest run.
  const Vec2 corner = director().worldToScreen({480, 840});  // the box's top left
  const int x0 = int(std::lround(corner.x)), y0 = int(std::lround(corner.y));
  int rows = 0;
  for (int y = y0 + 2; y < y0 + 48; ++y) {
    bool light = false;
    for (int x = x0 + 2; x < x0 + 48 && !light; ++x) {
      Color4B p = director().pixelAt(x, y);
      light = p.r > 200 && p.g > 200 && p.b > 200;
    }
    rows += light;
  }
  EXPECT_GE(rows, 14);  // two lines of text at least 7 pixels high each
}
