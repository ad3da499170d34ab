/*
 * Turns the style keys of a pushed message into changes on layout elements. applyElementKey takes
 * a key's prefix and JSON value, checks them and sets a position, font size, text or colour; the
 * "diy" prefix instead carries a small call as text. parseDiy splits that text, parseDiyLiteral
 * makes its argument a typed value, and applyDiy looks the operation up in fixed tables of
 * setters, so a name outside them does nothing. Each step reports refusal by false or nullopt, and
 * a refused value leaves the element as it was.
 */
#include "moduleLobby/activities/PushStyle.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"

namespace pushstyle {

namespace {

constexpr double kPlaceMax = 8192;  // positions, offsets and sizes, in design units
constexpr double kScaleMax = 20;
constexpr double kFontMin = 1, kFontMax = 200;

// Strips spaces and tabs but no line breaks. The result is a view into the caller's text, so it
// must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole decimal number text ("-12", "3.5", "+4"); no exponents, no hex.
std::optional<double> decimal(std::string_view s) {
  s = trim(s);
  // from_chars accepts no leading plus, so it is removed by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  bool digit = false, point = false;
  // This scan is stricter than from_chars, which would also take "1e5", "inf" and "nan". It lets
  // through digits, one point and a minus in first place.
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else if (!(c == '-' && i == 0)) return std::nullopt;
  }
  // Turns away texts such as "-" or ".", which pass the scan without holding a number.
  if (!digit) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed and the value must fit a double; a very long row of digits
  // fails here.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

enum class Compound { Size, Point, Colour };

// The constructor names of the compound literals, as the push service writes
// them in the 2D engine's vocabulary.
const std::map<std::string_view, Compound>& constructors() {
  // The keys view string literals, which live as long as the program. Lookup is exact, so "Size"
  // is not "size".
  static const std::map<std::string_view, Compound> names = {
      {"size", Compound::Size},     {"cc.size", Compound::Size},   {"CCSize", Compound::Size},
      {"CCSizeMake", Compound::Size}, {"p", Compound::Point},      {"point", Compound::Point},
      {"cc.p", Compound::Point},    {"ccp", Compound::Point},      {"CCPoint", Compound::Point},
      {"CCPointMake", Compound::Point}, {"c3b", Compound::Colour}, {"color", Compound::Colour},
      {"cc.c3b", Compound::Colour}, {"ccc3", Compound::Colour}};
  return names;
}

// Guards the casts to uint8_t: 255 passes, while 256 and 12.5 are refused rather than wrapped or
// cut.
bool wholeComponent(double v) { return v >= 0 && v <= 255 && std::floor(v) == v; }

// Reads a name and numbers in brackets: "cc.p(10, -20)" gives the name "cc.p", the inner text "10,
// -20" and the point (10, -20).
std::optional<DiyValue> compound(std::string_view text) {
  const size_t open = text.find('(');
  // Empty text has no "(" and returns before back() is read. Past this line "(" comes before the
  // final ")", so the length of the inner text cannot go below zero.
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  auto it = constructors().find(trim(text.substr(0, open)));
  if (it == constructors().end()) return std::nullopt;
  std::vector<double> numbers;
  std::string_view inner = text.substr(open + 1, text.size() - open - 2);
  // Each round takes the text up to the next comma, and the last round takes the rest. An empty
  // piece is no number, so "p()" and "p(1,)" are refused.
  while (true) {
    const size_t comma = inner.find(',');
    auto n = decimal(inner.substr(0, comma));
    if (!n) return std::nullopt;
    numbers.push_back(*n);
    if (comma == std::string_view::npos) break;
    inner.remove_prefix(comma + 1);
  }
  // The count must match exactly. Points and sizes are not limited in range here; that is left to
  // the setter that receives them.
  switch (it->second) {
    case Compound::Size:
      if (numbers.size() != 2) return std::nullopt;
      return DiyValue(engine::Size(float(numbers[0]), float(numbers[1])));
    case Compound::Point:
      if (numbers.size() != 2) return std::nullopt;
      return DiyValue(engine::Vec2(float(numbers[0]), float(numbers[1])));
    case Compound::Colour:
      if (numbers.size() != 3) return std::nullopt;
      // Colours are checked here because the cast to bytes would hide a bad component, so setColor
      // needs no check of its own.
      for (double c : numbers)
        if (!wholeComponent(c)) return std::nullopt;
      return DiyValue(engine::Color3B(uint8_t(numbers[0]), uint8_t(numbers[1]), uint8_t(numbers[2])));
  }
  return std::nullopt;
}

// ---- Checked arguments ------------------------------------------------------------------------

const double* number(const DiyValue& v) { return std::get_if<double>(&v); }
// Both ends belong to the range, and infinity and NaN fail.
bool inRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool placeOk(engine::Vec2 p) { return inRange(p.x, -kPlaceMax, kPlaceMax) && inRange(p.y, -kPlaceMax, kPlaceMax); }
bool sizeOk(engine::Size s) { return inRange(s.width, 0, kPlaceMax) && inRange(s.height, 0, kPlaceMax); }

using Setter = std::function<bool(engine::Node&, const DiyValue&)>;

// A setter of one number in [lo, hi].
Setter numberSetter(double lo, double hi, std::function<void(engine::Node&, double)> set) {
  // Captured by value: the setters live in static tables, long after the arguments of this factory
  // are gone.
  return [=](engine::Node& n, const DiyValue& v) {
    const double* d = number(v);
    // The pointer is null when the value holds another type. Nothing is converted, so the text "2"
    // is no number here.
    if (!d || !inRange(*d, lo, hi)) return false;
    set(n, *d);
    return true;
  };
}
template <class T>
Setter typedSetter(std::function<bool(const T&)> ok, std::function<void(engine::Node&, const T&)> set) {
  return [=](engine::Node& n, const DiyValue& v) {
    const T* t = std::get_if<T>(&v);
    // An empty ok means that the right type is enough.
    if (!t || (ok && !ok(*t))) return false;
    set(n, *t);
    return true;
  };
}

const std::map<std::string, Setter>& nodeSetters() {
  // Built at the first call and then kept, so pointers to its entries stay valid. setLocalZOrder
  // drops a fraction: 2.7 becomes 2.
  static const std::map<std::string, Setter> table = {
      {"setVisible", typedSetter<bool>(nullptr, [](engine::Node& n, const bool& b) { n.setVisible(b); })},
      {"setScale", numberSetter(0, kScaleMax, [](engine::Node& n, double d) { n.setScale(float(d)); })},
      {"setScaleX", numberSetter(0, kScaleMax, [](engine::Node& n, double d) { n.setScaleX(float(d)); })},
      {"setScaleY", numberSetter(0, kScaleMax, [](engine::Node& n, double d) { n.setScaleY(float(d)); })},
      {"setRotation", numberSetter(-3600, 3600, [](engine::Node& n, double d) { n.setRotation(float(d)); })},
      {"setOpacity", [](engine::Node& n, const DiyValue& v) {
         const double* d = number(v);
         // numberSetter checks the range alone; opacity must also be whole, hence a setter of its
         // own.
         if (!d || !wholeComponent(*d)) return false;
         n.setOpacity(uint8_t(*d));
         return true;
       }},
      {"setPosition", typedSetter<engine::Vec2>(placeOk, [](engine::Node& n, const engine::Vec2& p) { n.setPosition(p); })},
      {"setPositionX", numberSetter(-kPlaceMax, kPlaceMax, [](engine::Node& n, double d) { n.setPositionX(float(d)); })},
      {"setPositionY", numberSetter(-kPlaceMax, kPlaceMax, [](engine::Node& n, double d) { n.setPositionY(float(d)); })},
      {"setLocalZOrder", numberSetter(-10000, 10000, [](engine::Node& n, double d) { n.setLocalZOrder(int(d)); })},
      {"setColor", typedSetter<engine::Color3B>(nullptr, [](engine::Node& n, const engine::Color3B& c) { setElementColor(n, c); })},
  };
  return table;
}

const std::map<std::string, Setter>& labelSetters() {
  static const std::map<std::string, Setter> table = {
      {"setString", typedSetter<std::string>(nullptr, [](engine::Node& n, const std::string& s) {
         // The unchecked casts in this table rely on setterOf, which offers it just for elements
         // that are labels.
         static_cast<engine::Label&>(n).setString(s);
       })},
      {"setFontSize", numberSetter(kFontMin, kFontMax, [](engine::Node& n, double d) {
         static_cast<engine::Label&>(n).setFontSize(float(d));
       })},
      {"setDimensions", typedSetter<engine::Size>(sizeOk, [](engine::Node& n, const engine::Size& s) {
         static_cast<engine::Label&>(n).setDimensions(s);
       })},
  };
  return table;
}

const std::map<std::string, Setter>& buttonSetters() {
  // The same rule as for labels: setterOf hands this table out for control buttons alone. Title
  // and font size change the Normal state.
  static const std::map<std::string, Setter> table = {
      {"setTitle", typedSetter<std::string>(nullptr, [](engine::Node& n, const std::string& s) {
         static_cast<engine::ControlButton&>(n).setTitleForState(s, engine::ControlState::Normal);
       })},
      {"setEnabled", typedSetter<bool>(nullptr, [](engine::Node& n, const bool& b) {
         static_cast<engine::ControlButton&>(n).setEnabled(b);
       })},
      {"setPreferredSize", typedSetter<engine::Size>(sizeOk, [](engine::Node& n, const engine::Size& s) {
         static_cast<engine::ControlButton&>(n).setPreferredSize(s);
       })},
      {"setTitleFontSize", numberSetter(kFontMin, kFontMax, [](engine::Node& n, double d) {
         static_cast<engine::ControlButton&>(n).setTitleTTFSizeForState(float(d), engine::ControlState::Normal);
       })},
  };
  return table;
}

const std::map<std::string, Setter>& scrollSetters() {
  // For scroll views alone. Sizes must not be negative, whereas the offset may be.
  static const std::map<std::string, Setter> table = {
      {"setViewSize", typedSetter<engine::Size>(sizeOk, [](engine::Node& n, const engine::Size& s) {
         static_cast<engine::ScrollView&>(n).setViewSize(s);
       })},
      {"setContentSize", typedSetter<engine::Size>(sizeOk, [](engine::Node& n, const engine::Size& s) {
         static_cast<engine::ScrollView&>(n).setContentSize(s);
       })},
      {"setContentOffset", typedSetter<engine::Vec2>(placeOk, [](engine::Node& n, const engine::Vec2& p) {
         static_cast<engine::ScrollView&>(n).setContentOffset(p);
       })},
      {"setBounceable", typedSetter<bool>(nullptr, [](engine::Node& n, const bool& b) {
         static_cast<engine::ScrollView&>(n).setBounceable(b);
       })},
  };
  return table;
}

// The kind's own table, then the table of every node.
const Setter* setterOf(engine::Node& element, const std::string& name) {
  // Stays null for an element of no special kind, which then has the general table alone;
  // setString on a plain node therefore finds nothing.
  const std::map<std::string, Setter>* own = nullptr;
  if (dynamic_cast<engine::Label*>(&element)) own = &labelSetters();
  else if (dynamic_cast<engine::ControlButton*>(&element)) own = &buttonSetters();
  else if (dynamic_cast<engine::ScrollView*>(&element)) own = &scrollSetters();
  // The kind's table is asked first, so a name added to both would use the special setter.
  if (own)
    if (auto it = own->find(name); it != own->end()) return &it->second;
  if (auto it = nodeSetters().find(name); it != nodeSetters().end()) return &it->second;
  return nullptr;
}

}  // namespace

// The order matters: the words true and false, then quoted text, then a number, and whatever is
// left must be a compound such as "c3b(255, 0, 0)".
std::optional<DiyValue> parseDiyLiteral(std::string_view raw) {
  const std::string_view text = trim(raw);
  if (text.empty()) return std::nullopt;
  if (text == "true") return DiyValue(true);
  if (text == "false") return DiyValue(false);
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    const std::string_view inner = text.substr(1, text.size() - 2);
    // There are no escapes, so the enclosing quote may not appear inside. The other kind may: 'say
    // "hi"' is accepted.
    if (inner.find(text.front()) != std::string_view::npos) return std::nullopt;
    return DiyValue(std::string(inner));
  }
  if (auto n = decimal(text)) return DiyValue(*n);
  return compound(text);
}

// Splits operation, mode and argument: "setScale|1|1.5" becomes setScale with the number 1.5.
std::optional<DiyCall> parseDiy(std::string_view value) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Equality is allowed so that a text ending in "|" gets one more round, which finds an empty
  // piece and stops.
  while (start <= value.size()) {
    const size_t bar = value.find('|', start);
    const std::string_view part = value.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // Empty pieces are dropped before counting: "setScale||1|2" still has three, while
    // "setString|0|" has two and is refused. An argument with a "|" inside makes four and is
    // refused as well.
    if (!part.empty()) parts.push_back(part);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  const std::string operation(trim(parts[0]));
  if (operation.empty()) return std::nullopt;
  // Mode 0 passes the argument on as text, untrimmed. "setString|0|5" writes 5, but "setScale|0|5"
  // is refused later, because its setter wants a number. The mode itself must match without
  // spaces.
  if (parts[1] == "0") return DiyCall{operation, DiyValue(std::string(parts[2]))};
  if (parts[1] != "1") return std::nullopt;
  auto literal = parseDiyLiteral(parts[2]);
  if (!literal) return std::nullopt;
  return DiyCall{operation, *literal};
}

// False covers both an unknown operation and an argument the setter refuses; a caller cannot tell
// them apart.
bool applyDiy(engine::Node& element, const DiyCall& call) {
  const Setter* setter = setterOf(element, call.operation);
  return setter && (*setter)(element, call.argument);
}

// Takes a JSON number or the same number as text, so 12 and "12" are equal; a boolean or null
// gives nothing.
std::optional<double> styleNumber(const Json& value, double lo, double hi) {
  std::optional<double> d;
  if (value.is_number()) d = value.get<double>();
  else if (value.is_string()) d = decimal(value.get_ref<const std::string&>());
  if (!d || !inRange(*d, lo, hi)) return std::nullopt;
  return d;
}

// With the base "title" it reads title_r, title_g and title_b. One component that is missing,
// fractional or outside 0 to 255 refuses the whole colour.
std::optional<engine::Color3B> styleColor(const Json& record, const std::string& base) {
  uint8_t c[3];
  const char* ends[3] = {"_r", "_g", "_b"};
  for (int i = 0; i < 3; ++i) {
    auto v = styleNumber(field(record, base + ends[i]), 0, 255);
    if (!v || !wholeComponent(*v)) return std::nullopt;
    c[i] = uint8_t(*v);
  }
  return engine::Color3B(c[0], c[1], c[2]);
}

// Labels and buttons keep their text colour apart from the node's own colour, so the kind decides
// which one is set. elementColor must read from the same place.
void setElementColor(engine::Node& element, const engine::Color3B& color) {
  if (auto* label = dynamic_cast<engine::Label*>(&element)) label->setTextColor(color);
  else if (auto* button = dynamic_cast<engine::ControlButton*>(&element))
    button->setTitleColorForState(color, engine::ControlState::Normal);
  else element.setColor(color);
}

engine::Color3B elementColor(const engine::Node& element) {
  if (auto* label = dynamic_cast<const engine::Label*>(&element)) return label->getTextColor();
  // A button without a title label falls through to the node's colour.
  if (auto* button = dynamic_cast<const engine::ControlButton*>(&element))
    if (button->getTitleLabel()) return button->getTitleLabel()->getTextColor();
  return element.getColor();
}

bool applyElementKey(engine::Node& element, std::string_view prefix, const Json& value) {
  auto* label = dynamic_cast<engine::Label*>(&element);
  auto* button = dynamic_cast<engine::ControlButton*>(&element);
  if (prefix == "cpx" || prefix == "cpy") {
    auto v = styleNumber(value, -kPlaceMax, kPlaceMax);
    if (!v) return false;
    if (prefix == "cpx") element.setPositionX(float(*v));
    else element.setPositionY(float(*v));
    return true;
  }
  if (prefix == "csf") {
    auto v = styleNumber(value, kFontMin, kFontMax);
    // A font size has meaning for labels and buttons alone; other elements refuse it even when the
    // number is valid.
    if (!v || (!label && !button)) return false;
    if (label) label->setFontSize(float(*v));
    else button->setTitleTTFSizeForState(float(*v), engine::ControlState::Normal);
    return true;
  }
  if (prefix == "ctx") {
    // The text must be a JSON string; a number is not turned into text.
    if (!value.is_string() || (!label && !button)) return false;
    if (label) label->setString(value.get<std::string>());
    else button->setTitleForState(value.get<std::string>(), engine::ControlState::Normal);
    return true;
  }
  if (prefix == "ccr" || prefix == "ccg" || prefix == "ccb") {
    auto v = styleNumber(value, 0, 255);
    if (!v || !wholeComponent(*v)) return false;
    // Each key carries one channel, so the current colour is read, one part replaced and the whole
    // written back: (10, 20, 30) with "ccg" 200 becomes (10, 200, 30). The three keys can thus
    // come in any order.
    engine::Color3B c = elementColor(element);
    (prefix == "ccr" ? c.r : prefix == "ccg" ? c.g : c.b) = uint8_t(*v);
    setElementColor(element, c);
    return true;
  }
  if (prefix == "diy") {
    if (!value.is_string()) return false;
    auto call = parseDiy(value.get_ref<const std::string&>());
    // A call that does not parse ends here without touching the element.
    return call && applyDiy(element, *call);
  }
  // An unknown prefix is refused like a bad value.
  return false;
}

}  // namespace pushstyle
