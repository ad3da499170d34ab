#pragma once
// A block of coloured words laid out character by character inside a box:
// each character is its own label in its word's colour, so one text can mix
// colours freely (prize names in gold inside a grey sentence, and so on).
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Types.h"
#include "platform/Json.h"

struct ColorWord {
  std::string str;
  engine::Color3B color = engine::Color3B::white();
};

struct ColorWordOptions {
  std::vector<ColorWord> words;
  engine::Size size;     // the box; characters wrap at its width
  float fontSize = 24;
  std::string fontName;  // empty: the system font
};

// Distance between two lines of the block, whatever the font size.
inline constexpr float kColorWordLineStep = 25;

// A layer of the box's size holding one label per character. The first line
// runs half a font size below the top of the box; a character that would
// pass the box's width starts a new line 25 points lower (a line feed does
// too). Labels are anchored at their left middle. A character wider than the
// whole box still gets a line of its own.
std::shared_ptr<engine::Layer> drawColorWord(const ColorWordOptions& options);

// The same from a record: {words (or list): [{str, color}], width, height
// (or size {width, height}), fontSize, fontName}; a colour is {r, g, b} or
// [r, g, b]. Bad or missing entries take the defaults (white, 24, an empty box).
std::shared_ptr<engine::Layer> drawColorWord(const Json& options);
