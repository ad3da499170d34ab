/*
 * Turns a JSON layout into a node tree and connects its names to C++ objects. The load function
 * has a reader build the tree recursively, during which outlets, callbacks and timelines are only
 * recorded; afterwards it binds them to the owner and to document controllers found in the
 * registry, then starts auto-play timelines. Controllers must therefore be registered before the
 * load. One reader carries the node count and the records across included files. A file that
 * cannot be read or an unknown node kind yields an empty node and a log line, so the rest of the
 * layout still loads.
 */
#include "qapFW/ui/CCBReader.h"

#include <algorithm>
#include <cmath>

#include "engine/ClippingNode.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/PageView.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"

using namespace engine;

CCBRegistry ccb;

// The table lives in the services slot and is created on first use, so the registry object itself
// holds no entries.
CCBRegistry::Entries& CCBRegistry::entries() {
  auto& slot = qap::services().layoutControllers;
  if (!slot) slot = std::make_shared<Entries>();
  return *std::static_pointer_cast<Entries>(slot);
}

void CCBRegistry::set(const std::string& name, const std::shared_ptr<CCBOwner>& controller) {
  // Entries are weak: registering does not keep a controller alive, and get returns null once it
  // is gone. Setting null removes the name.
  if (controller) entries()[name] = controller;
  else entries().erase(name);
}

std::shared_ptr<CCBOwner> CCBRegistry::get(const std::string& name) const {
  auto it = entries().find(name);
  return it == entries().end() ? nullptr : it->second.lock();
}

void CCBRegistry::remove(const std::string& name) { entries().erase(name); }
void CCBRegistry::clear() { entries().clear(); }

void proxySetUser(const Json&) {}

// ---- Value helpers -----------------------------------------------------------------

namespace {

// The top file is depth 0, so a chain may reach depth 8, nine files in all; an include found there
// is refused. The limit also ends a layout that includes itself.
constexpr int kMaxIncludeDepth = 8;

// Sizes, positions, scales and the other numbers of a layout lie within
// this many design units (about fifty screens) either side of zero; a value
// beyond it, which could only make the renderer compute with infinities, is
// logged and left out, so the node keeps its kind's default.
constexpr double kLayoutLimit = 100000;

// Something that is not a number is refused silently, as an absent field is; only a number outside
// the limit is logged. Exactly 100000 still passes.
bool isNum(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (std::isfinite(d) && std::fabs(d) <= kLayoutLimit) return true;
  echoWarnText(formatLine("layout value %s is out of range (at most %d either side of 0): the default is used",
                          v.dump(), int64_t(kLayoutLimit)));
  return false;
}

// A single number of a layout: the default when absent or out of range.
double number(const Json& desc, const char* key, double def) {
  const Json& v = field(desc, key);
  return isNum(v) ? v.get<double>() : def;
}

// Accepts [x, y] or an object with x and y. One bad component rejects the whole pair, so a
// caller's default is not mixed with half a value.
std::optional<Vec2> vec2(const Json& v) {
  if (v.is_array() && v.size() >= 2 && isNum(v[0]) && isNum(v[1])) return Vec2(v[0].get<float>(), v[1].get<float>());
  if (v.is_object() && isNum(field(v, "x")) && isNum(field(v, "y"))) return Vec2(v["x"].get<float>(), v["y"].get<float>());
  return std::nullopt;
}

std::optional<Size> size2(const Json& v) {
  if (v.is_array() && v.size() >= 2 && isNum(v[0]) && isNum(v[1])) return Size(v[0].get<float>(), v[1].get<float>());
  if (v.is_object() && isNum(field(v, "width")) && isNum(field(v, "height"))) {
    return Size(v["width"].get<float>(), v["height"].get<float>());
  }
  return std::nullopt;
}

std::optional<Rect> rect4(const Json& v) {
  if (v.is_array() && v.size() >= 4 && isNum(v[0]) && isNum(v[1]) && isNum(v[2]) && isNum(v[3])) {
    return Rect(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
  }
  return std::nullopt;
}

// Clamped rather than refused, so 300 gives 255 and -5 gives 0; fractions are cut off. A value
// that is not a number gives def.
uint8_t byte(const Json& v, uint8_t def) {
  if (!v.is_number()) return def;
  return uint8_t(std::clamp(v.get<double>(), 0.0, 255.0));
}

std::optional<Color3B> color3(const Json& v) {
  if (v.is_array() && v.size() >= 3) return Color3B(byte(v[0], 255), byte(v[1], 255), byte(v[2], 255));
  return std::nullopt;
}

// An unlisted word centres the text here, whereas vAlign falls back to the top.
TextHAlignment hAlign(const std::string& s) {
  if (s == "left") return TextHAlignment::Left;
  if (s == "right") return TextHAlignment::Right;
  return TextHAlignment::Center;
}

TextVAlignment vAlign(const std::string& s) {
  if (s == "center") return TextVAlignment::Center;
  if (s == "bottom") return TextVAlignment::Bottom;
  return TextVAlignment::Top;
}

EditBoxInputMode inputMode(const std::string& s) {
  if (s == "email") return EditBoxInputMode::EmailAddr;
  if (s == "numeric") return EditBoxInputMode::Numeric;
  if (s == "phone") return EditBoxInputMode::PhoneNumber;
  if (s == "url") return EditBoxInputMode::Url;
  if (s == "decimal") return EditBoxInputMode::Decimal;
  if (s == "singleLine") return EditBoxInputMode::SingleLine;
  return EditBoxInputMode::Any;
}

EditBoxInputFlag inputFlag(const std::string& s) {
  if (s == "password") return EditBoxInputFlag::Password;
  if (s == "initialCapsWord") return EditBoxInputFlag::InitialCapsWord;
  if (s == "initialCapsSentence") return EditBoxInputFlag::InitialCapsSentence;
  if (s == "initialCapsAllCharacters") return EditBoxInputFlag::InitialCapsAllCharacters;
  return EditBoxInputFlag::Sensitive;
}

EditBoxReturnType returnType(const std::string& s) {
  if (s == "done") return EditBoxReturnType::Done;
  if (s == "send") return EditBoxReturnType::Send;
  if (s == "search") return EditBoxReturnType::Search;
  if (s == "go") return EditBoxReturnType::Go;
  return EditBoxReturnType::Default;
}

// A 9-slice sprite of an image with insets [left, top, right, bottom].
Scale9SpritePtr scale9(const std::string& file, const Json& insets) {
  auto s = Scale9Sprite::create(file);
  if (insets.is_array() && insets.size() >= 4) {
    Size o = s->getOriginalSize();
    auto inset = [&](size_t i) { return isNum(insets[i]) ? insets[i].get<float>() : 0.0f; };
    float l = inset(0), t = inset(1), r = inset(2), b = inset(3);
    // For a 60 x 40 image with insets [10, 5, 10, 5] the centre is at (10, 5) and measures 40 x
    // 30. Insets that add up to more than the image still leave a centre 1 unit in size.
    Rect centre(l, t, std::max(1.0f, o.width - l - r), std::max(1.0f, o.height - t - b));
    // The size is saved and set again so that new insets do not change how large the sprite is
    // drawn.
    Size keep = s->getContentSize();
    s->setCapInsets(centre);
    s->setPreferredSize(keep);
  }
  return s;
}

const std::pair<const char*, ControlState> kStates[] = {
    {"normal", ControlState::Normal}, {"highlighted", ControlState::Highlighted}, {"disabled", ControlState::Disabled},
    {"selected", ControlState::Selected}};

// The visible size of a scrolling view: "viewSize", else "size", else 100 x 100.
Size viewSize(const Json& desc) {
  return size2(field(desc, "viewSize")).value_or(size2(field(desc, "size")).value_or(Size(100, 100)));
}

Size parentSize(Node* parent) {
  // A node without a parent, which is the root of a file or a scroll view's own container, takes
  // percentages from the visible screen area.
  if (parent) return parent->getContentSize();
  return Director::instance().getVisibleSize();
}

}  // namespace

// ---- Reader --------------------------------------------------------------------------

std::string CCBReader::layoutPath(const std::string& file) {
  if (file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0) return file;
  return file + ".json";
}

NodePtr CCBReader::nodeNamed(const std::string& name) const {
  auto it = named_.find(name);
  return it == named_.end() ? nullptr : it->second;
}

NodePtr CCBReader::readNodeGraphFromFile(const std::string& file) { return settled(readFile(file, 0), file); }

NodePtr CCBReader::readNodeGraphFromJson(const Json& layout, const std::string& fileName) {
  return settled(readLayout(layout, fileName, 0), fileName);
}

NodePtr CCBReader::settled(NodePtr root, const std::string& fileName) {
  // Past the node budget the tree and the records are dropped together; keeping the records would
  // bind callbacks and start timelines on a tree the caller does not receive. The counters are
  // reset so the reader can be used again.
  if (!overBudget_) return root;
  echoError("layout file %s refused: more than %d nodes", fileName, int64_t(kMaxLayoutNodes));
  ownerCallbacks_.clear();
  ownerOutlets_.clear();
  managers_.clear();
  named_.clear();
  nodesRead_ = 0;
  overBudget_ = false;
  return Node::create();
}

NodePtr CCBReader::readFile(const std::string& file, int depth) {
  std::string name = layoutPath(file);
  std::string path = platform::fullPathForFilename(name);
  // An unresolved path skips the read and shares the error branch with an unreadable file. Either
  // way an empty node is returned instead of null, so callers can add it without a test.
  std::optional<std::string> text = path.empty() ? std::nullopt : platform::readAll(path);
  if (!text) {
    echoError("layout file %s not found", name);
    return Node::create();
  }
  std::optional<Json> layout = parseJson(*text);
  if (!layout || !layout->is_object()) {
    echoError("layout file %s is not a layout (bad JSON)", name);
    return Node::create();
  }
  return readLayout(*layout, name, depth);
}

NodePtr CCBReader::readLayout(const Json& layout, const std::string& fileName, int depth) {
  const Json& rootDesc = field(layout, "root");
  if (!rootDesc.is_object()) {
    echoError("layout file %s has no root node", fileName);
    return Node::create();
  }
  std::string controller = getString(layout, "documentController");
  const Json& seqs = field(layout, "sequences");
  // A manager is made only for a file that names a controller or has timelines. In other files
  // "doc" bindings and keyframes are dropped, because there is nothing to record them in.
  bool animated = !controller.empty() || (seqs.is_array() && !seqs.empty());

  CCBAnimationManagerPtr manager;
  if (animated) {
    manager = std::make_shared<CCBAnimationManager>();
    manager->setDocumentControllerName(controller);
    manager->setAutoPlaySequenceId(int(getInt64(layout, "autoPlaySequenceId", -1)));
    if (seqs.is_array()) {
      for (const Json& s : seqs) {
        if (!s.is_object()) continue;
        CCBAnimationManager::Sequence seq;
        seq.id = int(getInt64(s, "id", -1));
        seq.name = getString(s, "name");
        seq.duration = std::max(0.0, getDouble(s, "duration", 0));
        seq.chainedId = int(getInt64(s, "chainedId", -1));
        const Json& calls = field(s, "callbacks");
        if (calls.is_array()) {
          for (const Json& c : calls) {
            std::string n = getString(c, "name");
            if (!n.empty()) seq.calls.push_back({getDouble(c, "time", 0), n});
          }
        }
        // Timelines go in before the nodes are read, since addTrack drops keyframes whose timeline
        // id is not known yet.
        manager->addSequence(std::move(seq));
      }
    }
    // The including file's manager comes first, then those of included files.
    managers_.push_back(manager);
  }
  NodePtr root = readNode(rootDesc, nullptr, manager.get(), depth, fileName);
  // Set only now because the root is not available until its whole subtree is read; nothing plays
  // before that, as playing starts in the loader.
  if (manager) manager->setRootNode(root);
  return root;
}

NodePtr CCBReader::readNode(const Json& desc, Node* parent, CCBAnimationManager* manager, int depth,
                            const std::string& fileName) {
  // The count covers included files too. Once it passes the limit, the flag short-circuits each
  // later call, so the recursion unwinds quickly and settled discards the result.
  if (overBudget_ || ++nodesRead_ > kMaxLayoutNodes) {
    overBudget_ = true;
    return Node::create();
  }
  NodePtr node = makeNode(desc, parent, manager, depth, fileName);
  // Size has to be set before the children are read, because their percentage sizes and positions
  // are computed from it.
  applyCommon(node, desc, parent, fileName);
  readBindings(node, desc, manager);
  readKeyframes(node, desc, manager);
  std::string name = getString(desc, "name");
  if (!name.empty()) {
    node->setName(name);
    // emplace keeps the entry already there, so for a repeated name nodeNamed finds the node
    // recorded first.
    named_.emplace(name, node);
  }
  const Json& children = field(desc, "children");
  if (children.is_array()) {
    // Children of a page view are its pages; those of a scroll view go into its container.
    Node* into = node.get();
    if (auto* sv = dynamic_cast<ScrollView*>(node.get())) into = sv->getContainer().get();
    auto* pages = dynamic_cast<PageView*>(node.get());
    for (const Json& c : children) {
      if (overBudget_) break;
      if (!c.is_object()) {
        echoError("layout file %s: a child that is not a node is skipped", fileName);
        continue;
      }
      // Children of a scroll view get the container as parent, so their percentages refer to the
      // content, not to the visible window.
      NodePtr child = readNode(c, pages ? node.get() : into, manager, depth, fileName);
      if (pages) pages->addPage(child);
      else into->addChild(child, child->getZOrder());
    }
  }
  return node;
}

NodePtr CCBReader::makeNode(const Json& desc, Node* parent, CCBAnimationManager* manager, int depth,
                            const std::string& fileName) {
  std::string type = getString(desc, "type", "Node");
  if (type == "Node") return Node::create();
  if (type == "Layer") {
    auto l = Layer::create();
    // Tested with has first, so an absent key leaves the kind's own default in place.
    if (has(desc, "touchEnabled")) l->setTouchEnabled(getBool(desc, "touchEnabled"));
    return l;
  }
  if (type == "LayerColor") {
    Color3B c = color3(field(desc, "color")).value_or(Color3B::black());
    return LayerColor::create(Color4B(c, byte(field(desc, "opacity"), 255)));
  }
  if (type == "Sprite") {
    std::string file = getString(desc, "file");
    std::string frame = getString(desc, "frame");
    SpritePtr s;
    // A frame name wins over a file, and rect applies only together with a file; with neither
    // frame nor file the sprite is created empty.
    if (!frame.empty()) s = Sprite::createWithSpriteFrameName(frame);
    else if (auto r = rect4(field(desc, "rect")); r && !file.empty()) s = Sprite::create(file, *r);
    else if (!file.empty()) s = Sprite::create(file);
    else s = Sprite::create();
    s->setFlippedX(getBool(desc, "flipX"));
    s->setFlippedY(getBool(desc, "flipY"));
    return s;
  }
  if (type == "Scale9Sprite") {
    auto s = scale9(getString(desc, "file"), field(desc, "insets"));
    if (auto p = size2(field(desc, "preferredSize"))) s->setPreferredSize(*p);
    return s;
  }
  if (type == "Label") {
    auto l = Label::create(getString(desc, "text"), getString(desc, "font", "Helvetica"),
                           float(number(desc, "fontSize", 24)), size2(field(desc, "dimensions")).value_or(Size()),
                           hAlign(getString(desc, "hAlign", "center")), vAlign(getString(desc, "vAlign", "top")));
    if (auto c = color3(field(desc, "color"))) l->setTextColor(*c);
    return l;
  }
  if (type == "LabelAtlas") {
    auto item = size2(field(desc, "itemSize")).value_or(Size(16, 16));
    std::string start = getString(desc, "startChar", "0");
    // Only the first byte of startChar counts. Going through unsigned char keeps a byte above 127
    // from becoming negative.
    return LabelAtlas::create(getString(desc, "text"), getString(desc, "file"), int(item.width), int(item.height),
                              start.empty() ? '0' : static_cast<unsigned char>(start[0]));
  }
  if (type == "ControlButton") {
    auto b = ControlButton::create();
    const Json& title = field(desc, "title");
    const Json& colors = field(desc, "titleColor");
    const Json& bg = field(desc, "background");
    std::string font = getString(desc, "font", "Helvetica");
    float fontSize = float(number(desc, "fontSize", 24));
    b->setTitleTTFForState(font, ControlState::Normal);
    b->setTitleTTFSizeForState(fontSize, ControlState::Normal);
    // A plain string or colour array describes the normal state; an object with state keys is
    // handled by the loop below, which leaves alone the states it does not name.
    if (title.is_string()) b->setTitleForState(title.get<std::string>(), ControlState::Normal);
    if (auto c = color3(colors)) b->setTitleColorForState(*c, ControlState::Normal);
    if (bg.is_string()) b->setBackgroundSpriteForState(scale9(bg.get<std::string>(), field(desc, "insets")), ControlState::Normal);
    for (auto& [key, state] : kStates) {
      if (title.is_object() && field(title, key).is_string()) b->setTitleForState(title[key].get<std::string>(), state);
      if (colors.is_object()) {
        if (auto c = color3(field(colors, key))) b->setTitleColorForState(*c, state);
      }
      if (bg.is_object() && field(bg, key).is_string()) {
        b->setBackgroundSpriteForState(scale9(bg[key].get<std::string>(), field(desc, "insets")), state);
      }
    }
    if (auto p = size2(field(desc, "preferredSize"))) b->setPreferredSize(*p);
    b->setZoomOnTouchDown(getBool(desc, "zoomOnTouchDown", true));
    if (has(desc, "enabled")) b->setEnabled(getBool(desc, "enabled", true));
    if (has(desc, "selected")) b->setSelected(getBool(desc, "selected"));
    return b;
  }
  if (type == "Menu") {
    auto m = Menu::create();
    if (has(desc, "enabled")) m->setEnabled(getBool(desc, "enabled", true));
    return m;
  }
  if (type == "MenuItemImage") {
    auto item = MenuItemImage::create(getString(desc, "normal"), getString(desc, "selected"), getString(desc, "disabled"));
    if (has(desc, "enabled")) item->setEnabled(getBool(desc, "enabled", true));
    return item;
  }
  if (type == "EditBox") {
    Size size = size2(field(desc, "size")).value_or(Size(200, 50));
    std::string bg = getString(desc, "background");
    auto e = EditBox::create(size, bg.empty() ? nullptr : scale9(bg, field(desc, "insets")));
    e->setFont(getString(desc, "font", "Helvetica"), float(number(desc, "fontSize", 24)));
    if (auto c = color3(field(desc, "fontColor"))) e->setFontColor(*c);
    if (auto c = color3(field(desc, "placeholderColor"))) e->setPlaceholderFontColor(*c);
    e->setPlaceHolder(getString(desc, "placeholder"));
    e->setMaxLength(getInt(desc, "maxLength", 0));
    e->setInputMode(inputMode(getString(desc, "inputMode", "any")));
    e->setInputFlag(inputFlag(getString(desc, "inputFlag", "sensitive")));
    e->setReturnType(returnType(getString(desc, "returnType", "default")));
    e->setText(getString(desc, "text"));
    return e;
  }
  if (type == "Slider") {
    auto s = Slider::create(getString(desc, "track"), getString(desc, "progress"), getString(desc, "thumb"));
    // The range goes in before the value, and the value defaults to the minimum as the slider
    // reports it: min 5, max 10 and no value asks for 5.
    s->setMinimumValue(float(number(desc, "min", 0)));
    s->setMaximumValue(float(number(desc, "max", 1)));
    s->setValue(float(number(desc, "value", s->getMinimumValue())));
    return s;
  }
  if (type == "SpriteBatchNode") return SpriteBatchNode::create(getString(desc, "file"));
  if (type == "TableView") {
    // An empty table; its owner gives it a data source and reloads it.
    Size view = viewSize(desc);
    auto tv = TableView::create(view);
    tv->setDirection(getString(desc, "direction", "vertical") == "horizontal" ? ScrollDirection::Horizontal
                                                                              : ScrollDirection::Vertical);
    tv->setVerticalFillOrder(getString(desc, "fillOrder", "topDown") == "bottomUp" ? TableViewFillOrder::BottomUp
                                                                                  : TableViewFillOrder::TopDown);
    tv->setBounceable(getBool(desc, "bounces", true));
    if (has(desc, "touchEnabled")) tv->setTouchEnabled(getBool(desc, "touchEnabled", true));
    return tv;
  }
  if (type == "PageView") {
    Size view = viewSize(desc);
    auto pv = PageView::create(view);
    if (has(desc, "touchEnabled")) pv->setTouchEnabled(getBool(desc, "touchEnabled", true));
    return pv;
  }
  if (type == "ScrollView") {
    Size view = viewSize(desc);
    NodePtr container;
    // The container is read like any other node, so its bindings, keyframes and children are
    // recorded and it counts against the node budget.
    if (const Json& c = field(desc, "container"); c.is_object()) container = readNode(c, nullptr, manager, depth, fileName);
    auto sv = ScrollView::create(view, container);
    std::string dir = getString(desc, "direction", "both");
    sv->setDirection(dir == "horizontal" ? ScrollDirection::Horizontal
                     : dir == "vertical" ? ScrollDirection::Vertical
                     : dir == "none"     ? ScrollDirection::None
                                         : ScrollDirection::Both);
    sv->setBounceable(getBool(desc, "bounces", true));
    sv->setPagingEnabled(getBool(desc, "paging", false));
    sv->setClippingToBounds(getBool(desc, "clipsToBounds", true));
    if (has(desc, "touchEnabled")) sv->setTouchEnabled(getBool(desc, "touchEnabled", true));
    return sv;
  }
  if (type == "ClippingNode") return ClippingNode::create();
  if (type == "CCBFile") {
    std::string file = getString(desc, "file");
    if (depth >= kMaxIncludeDepth) {
      echoError("layout file %s: layouts included too deeply at %s", fileName, file);
      return Node::create();
    }
    // The included root stands in for this node. readNode then applies this entry's fields over
    // those the included file gave, and adds this entry's children after the included ones.
    return readFile(file, depth + 1);
  }
  echoError("layout file %s: unknown node kind %s, read as a plain node", fileName, type);
  return Node::create();
}

void CCBReader::applyCommon(const NodePtr& node, const Json& desc, Node* parent, const std::string& fileName) {
  Size ps = parentSize(parent);
  // An edit box took its size at creation and is skipped. For a scroll view "size" is the content:
  // viewSize 300 x 200 with size 300 x 800 shows a quarter of the height at a time. For a button
  // it overrides preferredSize.
  if (auto s = size2(field(desc, "size")); s && !dynamic_cast<EditBox*>(node.get())) {
    Size size = *s;
    // Percent values are fractions of the parent: 0.5 of a parent 640 wide gives 320, whereas 50
    // would give 32000.
    if (getString(desc, "sizeType") == "percent") size = Size(size.width * ps.width, size.height * ps.height);
    if (auto* sv = dynamic_cast<ScrollView*>(node.get())) sv->setContentSize(size);
    else if (auto* b = dynamic_cast<ControlButton*>(node.get())) b->setPreferredSize(size);
    else node->setContentSize(size);
  }
  if (auto a = vec2(field(desc, "anchor"))) node->setAnchorPoint(*a);
  if (auto p = vec2(field(desc, "position"))) {
    Vec2 pos = *p;
    if (getString(desc, "positionType") == "percent") pos = Vec2(pos.x * ps.width, pos.y * ps.height);
    node->setPosition(pos);
  }
  const Json& scale = field(desc, "scale");
  // A plain number has its own branch, so one that is out of range leaves the scale alone; a pair
  // sets the axes separately.
  if (scale.is_number()) {
    if (isNum(scale)) node->setScale(scale.get<float>());
  }
  else if (auto s = vec2(scale)) node->setScale(s->x, s->y);
  if (isNum(field(desc, "rotation"))) node->setRotation(desc["rotation"].get<float>());
  if (has(desc, "visible")) node->setVisible(getBool(desc, "visible", true));
  if (has(desc, "opacity")) node->setOpacity(byte(desc["opacity"], 255));
  // makeNode has already used "color" as a label's text colour and a colour layer's fill, so it is
  // not applied a second time here.
  if (!dynamic_cast<Label*>(node.get()) && !dynamic_cast<LayerColor*>(node.get())) {
    if (auto c = color3(field(desc, "color"))) node->setColor(*c);
  }
  if (has(desc, "tag")) node->setTag(getInt(desc, "tag", kInvalidTag));
  if (has(desc, "z")) node->setZOrder(getInt(desc, "z", 0));
}

// Only records the names; connecting them is left to the loader. Any target other than "doc" means
// the owner, and so does a missing one.
void CCBReader::readBindings(const NodePtr& node, const Json& desc, CCBAnimationManager* manager) {
  const Json& outlet = field(desc, "outlet");
  if (outlet.is_object()) {
    std::string name = getString(outlet, "name");
    if (!name.empty()) {
      if (getString(outlet, "target", "owner") == "doc") {
        if (manager) manager->addDocumentOutlet({name, node});
      } else {
        ownerOutlets_.push_back({name, node});
      }
    }
  }
  const Json& cb = field(desc, "callback");
  if (cb.is_object()) {
    std::string name = getString(cb, "name");
    if (!name.empty()) {
      // hasEvents tells an explicit mask of 0 from a missing or null one. Without it the loader
      // could not know that the second case is to be left unbound.
      CCBCallbackEntry e{name, node, int(getInt64(cb, "events", 0)), has(cb, "events") && !field(cb, "events").is_null()};
      if (getString(cb, "target", "owner") == "doc") {
        if (manager) manager->addDocumentCallback(std::move(e));
      } else {
        ownerCallbacks_.push_back(std::move(e));
      }
    }
  }
}

void CCBReader::readKeyframes(const NodePtr& node, const Json& desc, CCBAnimationManager* manager) {
  const Json& frames = field(desc, "keyframes");
  if (!frames.is_object() || !manager) return;
  // The nesting is timeline id, then property, then a list of keys: {"0": {"position": [{"t": 0,
  // "v": [10, 20]}]}} puts one position key on timeline 0. Ids that do not read as integers are
  // skipped, and so are keys without "v".
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    auto id = toInt64(Json(it.key()));
    if (!id || !it.value().is_object()) continue;
    for (auto p = it.value().begin(); p != it.value().end(); ++p) {
      if (!p.value().is_array()) continue;
      CCBAnimationManager::Track track;
      track.node = node;
      track.property = p.key();
      for (const Json& k : p.value()) {
        if (!k.is_object() || !has(k, "v")) continue;
        track.keys.push_back({getDouble(k, "t", 0), k["v"], getString(k, "ease")});
      }
      manager->addTrack(int(*id), std::move(track));
    }
  }
}

// ---- Binding --------------------------------------------------------------------------

namespace {

// Connects a control (or menu item) to a callback for an event mask. The
// binding holds the object's life token: once the object is gone it does nothing.
bool bindControl(const CCBCallbackEntry& e, const CCBOwner::Callback& fn, std::weak_ptr<void> life) {
  // fn is copied, so the binding does not depend on the owner's table. The copy may still hold a
  // raw pointer to the owner, as the member-function callbacks do, so the token is tested before
  // the call.
  auto call = [fn, life](Node* sender, int event) {
    if (life.expired()) return;
    fn(sender, event);
  };
  if (auto* control = dynamic_cast<Control*>(e.node.get())) {
    control->addHandler(call, e.events);
    return true;
  }
  if (auto* item = dynamic_cast<MenuItem*>(e.node.get())) {
    // For a menu item the mask only decides whether it is bound: any value other than 0 does, and
    // the callback is told touch-up-inside whatever the mask was.
    if (e.events != 0) item->setCallback([call](Node* sender) { call(sender, kControlEventTouchUpInside); });
    return true;
  }
  echoInfo("WARNING: layout callback %s is on a node that is no control", e.name);
  return false;
}

// A timeline has no sender, so the function gets null and event 0. A null result tells the loader
// that the target does not declare the name.
std::function<void()> keyframeCall(const CCBOwner& target, const std::string& fn) {
  const CCBOwner::Callback* cb = target.findCallback(fn);
  if (!cb) return nullptr;
  std::weak_ptr<void> life = target.lifeToken();
  CCBOwner::Callback copy = *cb;
  return [copy, life] {
    if (life.expired()) return;
    copy(nullptr, 0);
  };
}

}  // namespace

NodePtr CCBuilderReaderLoad(const std::string& file, const CCBProxyPtr& proxy, CCBOwner* owner) {
  // Null is returned only here; a layout that fails to load still gives an empty node.
  if (!proxy) return nullptr;
  std::unique_ptr<CCBReader> reader = proxy->createCCBReader();
  NodePtr root = reader->readNodeGraphFromFile(file);

  if (owner) {
    for (const auto& e : reader->getOwnerCallbacks()) {
      const CCBOwner::Callback* fn = owner->findCallback(e.name);
      if (!fn) {
        echoInfo("WARNING: the owner of %s has no callback %s", file, e.name);
        continue;
      }
      if (!e.hasEvents) continue;  // the file gives no mask: no binding
      bindControl(e, *fn, owner->lifeToken());
    }
    for (const auto& o : reader->getOwnerOutlets()) owner->assignOutlet(o.name, o.node);
  }

  const auto& managers = reader->getAnimationManagers();
  if (managers.empty()) return root;

  for (const auto& mgr : managers) {
    const std::string& name = mgr->getDocumentControllerName();
    // An unregistered or already destroyed controller leaves this null: its document callbacks and
    // outlets are skipped quietly, but the file's auto-play timeline still starts.
    std::shared_ptr<CCBOwner> controller = name.empty() ? nullptr : ccb.get(name);
    // When two files of one load name the same controller, the later manager replaces the earlier
    // one here.
    if (controller) controller->mAnimationManager = mgr;

    for (const auto& e : mgr->getDocumentCallbacks()) {
      if (!controller) continue;
      const CCBOwner::Callback* fn = controller->findCallback(e.name);
      if (!fn) {
        echoInfo("WARNING: the document controller %s has no callback %s", name, e.name);
        continue;
      }
      if (!e.hasEvents) continue;
      bindControl(e, *fn, controller->lifeToken());
    }
    if (controller) {
      for (const auto& o : mgr->getDocumentOutlets()) controller->assignOutlet(o.name, o.node);
    }

    for (const auto& kf : mgr->getKeyframeCallbacks()) {
      // Only the first colon splits: "1:onShow" gives kind "1", the document controller, and
      // function "onShow"; kind "2" is the owner.
      size_t colon = kf.find(':');
      if (colon == std::string::npos) continue;
      std::string kind = kf.substr(0, colon), fnName = kf.substr(colon + 1);
      const CCBOwner* target = nullptr;
      if (kind == "1" && controller) target = controller.get();
      else if (kind == "2" && owner) target = owner;
      if (!target) continue;
      if (auto call = keyframeCall(*target, fnName)) {
        // Stored under the whole name, kind included, because fireCalls looks up a timed call by
        // its full name.
        mgr->setCallFunc(std::move(call), kf);
      } else {
        echoInfo("WARNING: keyframe callback %s of %s has no function", kf, file);
      }
    }

    // Auto-play starts last, after outlets and keyframe functions are bound, since fireCalls
    // silently skips a name with no function. An id of -1 means the file starts nothing by itself.
    // After the reader is gone, a manager without a controller stays alive through its playing
    // action.
    if (mgr->getAutoPlaySequenceId() != -1) mgr->runAnimationsForSequenceIdTweenDuration(mgr->getAutoPlaySequenceId(), 0);
  }
  return root;
}

// ---- JSON node list ----------------------------------------------------------------------

CCBJsonReader::CCBJsonReader(std::string fileName) : fileName_(std::move(fileName)) {
  std::string path = platform::fullPathForFilename(fileName_);
  std::optional<std::string> text = path.empty() ? std::nullopt : platform::readAll(path);
  if (!text) {
    echoError("layout description %s not found", fileName_);
    return;
  }
  if (auto j = parseJson(*text)) {
    data_ = std::move(*j);
    // Set only once the parse has succeeded, so a missing file or bad JSON leaves both members as
    // they were.
    ok_ = true;
  } else {
    echoError("layout description %s is not JSON", fileName_);
  }
}

const Json& CCBJsonReader::read() {
  // The list is copied into the reader and returned by reference, so the result must not outlive
  // the reader, and a later read assigns it anew.
  nodeList_ = field(data_, "nodeList");
  return nodeList_;
}
