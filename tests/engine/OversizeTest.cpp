// Pictures and texts too large to hold: a picture is judged by the size its
// header claims, before decoding; a text line is cut to what its image can
// show before it is drawn.
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ImageHeader.h"
#include "platform/Log.h"

using namespace engine;

namespace {

void put32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

// A PNG signature and IHDR chunk claiming the given size, with no pixels.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  put32(s, 13);
  s += "IHDR";
  put32(s, w);
  put32(s, h);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  put32(s, 0);  // CRC, never checked before the size
  return s;
}

std::string jpegHeader(uint16_t w, uint16_t h) {
  std::string s = "\xFF\xD8";
  s += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  s += std::string("\xFF\xC0\x00\x11\x08", 5);
  s += char(h >> 8), s += char(h & 0xFF), s += char(w >> 8), s += char(w & 0xFF);
  s += std::string(10, '\x01');
  return s;
}

std::string gifHeader(uint16_t w, uint16_t h) {
  std::string s = "GIF89a";
  s += char(w & 0xFF), s += char(w >> 8), s += char(h & 0xFF), s += char(h >> 8);
  return s + std::string(6, '\0');
}

std::string bmpHeader(int32_t w, int32_t h) {
  std::string s = "BM" + std::string(16, '\0');
  for (int32_t v : {w, h})
    for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return s + std::string(30, '\0');
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

class OversizeTest : public EngineTest {};

TEST_F(OversizeTest, PictureHeadersGiveTheClaimedSize) {
  struct Case {
    std::string bytes;
    int w, h;
  };
  const std::vector<Case> cases = {{pngHeader(60000, 60000), 60000, 60000},
                                   {jpegHeader(16000, 300), 16000, 300},
                                   {gifHeader(640, 480), 640, 480},
                                   {bmpHeader(100, -200), 100, 200},
                                   {"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
                                    " width=\"50000px\" height='12.5'>",
                                    50000, 13},
                                   {"<svg viewBox=\"0 0 300 200\" width=\"1in\">", 96, 200}};
  const std::string dir = tempDir();
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = dir + "p" + std::to_string(i);
    write(path, cases[i].bytes);
    auto d = readImageDimensions(path);
    ASSERT_TRUE(d) << i;
    EXPECT_EQ(d->width, cases[i].w) << i;
    EXPECT_EQ(d->height, cases[i].h) << i;
  }
  write(dir + "text", "not a picture at all");
  EXPECT_FALSE(readImageDimensions(dir + "text"));
  EXPECT_NE(imageRefusal(dir + "p0").find("60000x60000"), std::string::npos);
  EXPECT_EQ(imageRefusal(dir + "p2"), "");
}

// A 33-byte file claiming 60000x60000 pixels (a head picture from a server)
// is never decoded: the cache refuses it with a log line and the sprite
// shows the stand-in.
TEST_F(OversizeTest, AHugeClaimedPictureIsRefusedBeforeDecoding) {
  const std::string path = tempDir() + "head.png";
  write(path, pngHeader(60000, 60000));
  std::vector<std::string> warnings;
  platform::setLogHandlers([](std::string_view) {}, [](std::string_view) {},
                           [&](std::string_view w) { warnings.emplace_back(w); });
  EXPECT_FALSE(textureCache().tryAddImage(path));
  auto sprite = Sprite::create(path);
  platform::setLogHandlers(nullptr, nullptr);
  EXPECT_TRUE(sprite->isPlaceholder());
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("image refused, not decoded"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("more than 4096 a side"), std::string::npos) << warnings[0];
}

// A 100,000-character line (a horn, an update message) is cut to the widest
// text image before it is drawn; drawn whole it took hundreds of megabytes.
TEST_F(OversizeTest, ALongSingleLineIsCutBeforeItIsDrawn) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += char('a' + i % 26);
  platform::setLogHandlers([](std::string_view) {}, [](std::string_view) {});
  // The font is opened (and its file mapped) first, by a short text.
  ASSERT_TRUE(Label::createWithSystemFont("abc", 30, Size(), TextHAlignment::Left)->getTexture());
  const long before = maxRssKb();
  auto label = Label::createWithSystemFont(text, 30, Size(), TextHAlignment::Left);
  auto tex = label->getTexture();
  const long grown = maxRssKb() - before;
  platform::setLogHandlers(nullptr, nullptr);
  ASSERT_TRUE(tex);
  EXPECT_LE(tex->width(), 8192);
  EXPECT_LT(grown, 64 * 1024) << "kB";
  // The start of the text is what shows.
  ASSERT_EQ(label->lines().size(), 1u);
  EXPECT_EQ(label->lines()[0], text);
}

}  // namespace
