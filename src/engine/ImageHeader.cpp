/*
 * Finds a picture's claimed size by matching the first bytes of the file against known signatures
 * and reading the size fields at their fixed places. JPEG needs a walk through its segments, and a
 * file that matches no signature is searched for an <svg> tag. Sizes pass through clampToInt, and
 * imageRefusal compares the result with the largest side allowed.
 */
#include "engine/ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

bool readAt(FILE* f, long offset, unsigned char* out, size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const unsigned char* p) { return uint32_t(p[1]) << 8 | p[0]; }
// The two halves are joined unsigned and then taken as signed; the 64-bit result lets the caller
// negate even the lowest 32-bit value without overflow.
int64_t le32s(const unsigned char* p) { return int32_t(le16(p + 2) << 16 | le16(p)); }

std::optional<ImageDimensions> clampToInt(uint64_t w, uint64_t h) {
  // The cap fits an int and is still far above kMaxImageSide, so a huge claim stays too large
  // instead of wrapping to a small or negative number.
  constexpr uint64_t kBig = 1u << 30;
  return ImageDimensions{int(w > kBig ? kBig : w), int(h > kBig ? kBig : h)};
}

// Walks the JPEG markers to the first frame header (SOFn).
std::optional<ImageDimensions> jpegDimensions(FILE* f) {
  // Skips the two-byte start marker that the caller has already matched.
  long pos = 2;
  unsigned char m[9];
  for (int markers = 0; markers < 4096; ++markers) {
    if (!readAt(f, pos, m, 2) || m[0] != 0xFF) return std::nullopt;
    const unsigned char kind = m[1];
    if (kind == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (kind == 0xD8 || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    if (kind == 0xD9 || kind == 0xDA) return std::nullopt;  // the image data without a frame header
    if (!readAt(f, pos, m, 9)) return std::nullopt;
    // C4, C8 and CC lie in the same range but are not frame headers, so their bytes must not be
    // read as a size.
    const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
    // The frame header stores the height before the width.
    if (frame) return clampToInt(be16(m + 7), be16(m + 5));
    const uint32_t len = be16(m + 2);
    if (len < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    pos += 2 + long(len);
  }
  return std::nullopt;
}

// A length attribute of the <svg> tag in pixels (units as the rasteriser
// takes them at 96 dots an inch); no value when absent or relative.
std::optional<double> svgLength(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=";
  size_t at = std::string::npos;
  // The name must follow white space, so "stroke-width=" is not taken for "width=". The earliest
  // match wins, and npos, being the largest value, loses to a real one.
  for (const char* ws : {" ", "\n", "\t", "\r"}) {
    std::string k = key;
    k[0] = ws[0];
    at = std::min(at, tag.find(k));
  }
  if (at == std::string::npos) return std::nullopt;
  size_t i = at + key.size();
  if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
  const std::string value(tag.substr(i + 1, tag.find(tag[i], i + 1) - i - 1));
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || !(v >= 0)) return std::nullopt;
  const std::string unit(end);
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96 / 72;
  if (unit == "pc") return v * 16;
  if (unit == "in") return v * 96;
  if (unit == "cm") return v * 96 / 2.54;
  if (unit == "mm") return v * 96 / 25.4;
  // Relative units such as "%" or "em" end here, which sends svgDimensions to the viewBox.
  return std::nullopt;
}

// The size an SVG is drawn at: its width and height, else its viewBox.
std::optional<ImageDimensions> svgDimensions(FILE* f) {
  std::string head(64 * 1024, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  const size_t open = head.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const size_t close = head.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  const std::string_view tag = std::string_view(head).substr(open, close - open);
  auto w = svgLength(tag, "width"), h = svgLength(tag, "height");
  if (!w || !h) {
    const size_t vb = tag.find("viewBox=");
    // Nine characters cover "viewBox=" and its opening quote.
    if (vb == std::string_view::npos || vb + 9 >= tag.size()) return std::nullopt;
    double x = 0, y = 0, vw = -1, vh = -1;
    const std::string box(tag.substr(vb + 9, 120));
    if (std::sscanf(box.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &vw, &vh) != 4 || !(vw >= 0 && vh >= 0))
      return std::nullopt;
    // Only the side that is missing comes from the viewBox; a declared one is kept.
    if (!w) w = vw;
    if (!h) h = vh;
  }
  const double big = double(1u << 30);
  // Part pixels round up, so 10.2 gives 11 while 10 stays 10. Capping first keeps the cast in
  // range.
  return clampToInt(uint64_t(std::min(*w, big) + 0.999), uint64_t(std::min(*h, big) + 0.999));
}

}  // namespace

std::optional<ImageDimensions> readImageDimensions(std::string_view path) {
  File f(std::fopen(std::string(path).c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  unsigned char h[26] = {};
  const size_t n = std::fread(h, 1, sizeof h, f.get());
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // IHDR has to be the first chunk: its type is at byte 12, after the signature and the chunk
  // length, and the size follows it.
  if (n >= 24 && std::memcmp(h, kPng, 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0)
    return clampToInt(be32(h + 16), be32(h + 20));
  if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return jpegDimensions(f.get());
  if (n >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0))
    return clampToInt(le16(h + 6), le16(h + 8));
  if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
    const int64_t w = le32s(h + 18), ht = le32s(h + 22);
    // A BMP stores a negative height when its rows run from the top down, so only the magnitude
    // counts.
    return clampToInt(uint64_t(w < 0 ? -w : w), uint64_t(ht < 0 ? -ht : ht));
  }
  // SVG has no fixed signature, so it is the last resort, and it needs the file rewound because
  // the header read moved the position.
  if (std::fseek(f.get(), 0, SEEK_SET) == 0) return svgDimensions(f.get());
  return std::nullopt;
}

std::string imageRefusal(std::string_view path) {
  auto d = readImageDimensions(path);
  if (!d) return "no PNG, JPEG, GIF, BMP or SVG header";
  // A side of exactly 4096 is still accepted.
  if (d->width > kMaxImageSide || d->height > kMaxImageSide)
    return "it claims " + std::to_string(d->width) + "x" + std::to_string(d->height) + " pixels, more than " +
           std::to_string(kMaxImageSide) + " a side";
  return "";
}

}  // namespace engine
