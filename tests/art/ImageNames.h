#pragma once
// The pieces of the image-name check: string literals of a C++ source, what a
// literal says about images, the name patterns of image_names.json, PNG sizes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace art {

struct Literal {
  std::string text;  // as written, escapes kept
  int line = 0;      // where it begins, from 1
};

// String literals outside comments, raw strings included; character literals are skipped.
std::vector<Literal> stringLiterals(std::string_view source);

enum class NameKind {
  None,         // not about an image
  Image,        // "images/....png": a whole image name
  BuiltPrefix,  // "images/..." without an image ending: the start of a name built at run time
  Piece,        // another literal with an image ending: part of a built name or a sheet file
};
bool hasImageEnding(std::string_view s);
NameKind classify(std::string_view s);

// "a{x,y}{1..3}.png": every choice of every group, in order; text without groups is itself.
std::vector<std::string> expandPattern(const std::string& pattern);

// Width and height that an SVG's root element gives in whole pixels.
std::optional<std::pair<int, int>> svgSize(std::string_view text);
// Width and height from a PNG file's header.
std::optional<std::pair<int, int>> pngSize(std::string_view bytes);

}  // namespace art
