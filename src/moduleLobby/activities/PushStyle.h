#pragma once
// The look that the push service gives the pushed-message pop-up: the
// element keys of its styling record (a three-letter prefix and an element
// name: "cpybtnClose" = 250) and their "diy" values, which call one setter of
// a fixed table per element kind with one literal argument.
//
// A "diy" value is "operation|mode|argument". Mode "0" passes the argument as
// text; mode "1" reads it as one literal (parseDiyLiteral):
//   a decimal number          12, -3.5
//   a boolean                 true, false
//   a quoted text             "text" or 'text' (no escapes)
//   a size                    size(w, h)      also cc.size, CCSize, CCSizeMake
//   a point                   p(x, y)         also point, cc.p, ccp, CCPoint, CCPointMake
//   a colour                  c3b(r, g, b)    also color, cc.c3b, ccc3
// Any other mode, a text that is no literal, or an operation the element's
// kind lacks changes nothing.
//
// The setters by element kind (each takes exactly the argument named):
//   every node      setVisible(bool), setScale(number), setScaleX(number),
//                   setScaleY(number), setRotation(number), setOpacity(number),
//                   setPosition(point), setPositionX(number), setPositionY(number),
//                   setLocalZOrder(number), setColor(colour)
//   label           setString(text), setFontSize(number), setDimensions(size)
//   button          setTitle(text), setEnabled(bool), setPreferredSize(size),
//                   setTitleFontSize(number)
//   scroll area     setViewSize(size), setContentSize(size),
//                   setContentOffset(point), setBounceable(bool)
// Numbers are checked before any setter runs: finite, positions, offsets and
// sizes within +-8192 (sizes not negative), scales 0 to 20, font sizes 1 to
// 200, opacity and colour components whole numbers 0 to 255; a value outside
// leaves the element as it was.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Node.h"
#include "engine/Types.h"
#include "platform/Json.h"

namespace pushstyle {

using DiyValue = std::variant<double, bool, std::string, engine::Size, engine::Vec2, engine::Color3B>;

// One literal of a mode-1 argument; no value when the text is none.
std::optional<DiyValue> parseDiyLiteral(std::string_view text);

struct DiyCall {
  std::string operation;
  DiyValue argument;
};
// "operation|mode|argument" with exactly three non-empty parts and a mode
// of "0" or "1" whose argument reads; no value otherwise.
std::optional<DiyCall> parseDiy(std::string_view value);

// Calls the setter of the element's kind; false (nothing changed) when the
// kind has no such setter, the argument is of another type or out of range.
bool applyDiy(engine::Node& element, const DiyCall& call);

// One element key's value on its element: prefix "cpx", "cpy", "csf", "ctx",
// "ccr", "ccg", "ccb" or "diy". False (nothing changed) for another prefix,
// a prefix the element cannot take or an unusable value.
bool applyElementKey(engine::Node& element, std::string_view prefix, const Json& value);

// A number of the styling record (a JSON number, or a text that is one
// whole number) that is finite and within [lo, hi]; no value otherwise.
std::optional<double> styleNumber(const Json& value, double lo, double hi);
// The colour of three component keys of the record (base + "_r", "_g",
// "_b"), only when all three are present and each is a whole number 0 to 255.
std::optional<engine::Color3B> styleColor(const Json& record, const std::string& base);

// Sets a label's or a button title's text colour, another node's tint.
void setElementColor(engine::Node& element, const engine::Color3B& color);
engine::Color3B elementColor(const engine::Node& element);

}  // namespace pushstyle
