#pragma once
// The pixel size an image file claims in its header, read without decoding
// it, so that a picture too large to hold can be refused before it is.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ImageDimensions {
  int width = 0;
  int height = 0;
};

// The largest picture side the client decodes; bigger ones are refused.
constexpr int kMaxImageSide = 4096;

// Width and height from a PNG, JPEG, GIF or BMP header, or the size an SVG
// document declares; no value for any other file or a header that cannot
// be read.
std::optional<ImageDimensions> readImageDimensions(std::string_view path);

// Why the file at `path` must not be decoded ("" when it may be): no known
// picture header, or a side above kMaxImageSide.
std::string imageRefusal(std::string_view path);

}  // namespace engine
