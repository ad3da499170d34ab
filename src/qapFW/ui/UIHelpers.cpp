/*
 * Builds interface pieces from engine nodes and JSON options, then attaches them to the node the
 * caller passes or hands them back. State that outlasts a call sits mainly in the engine's
 * animation cache, in the node data of buttons and table containers, and in a map of wait spinners
 * by key. Animated effects start an action and return at once, so their later steps run in
 * callbacks that hold copies of what they need. Web view and notification calls go through
 * hostBridge(), and a refusal there is logged here. Messages from a web page pass
 * acceptWebViewMessage first and reach the caller later, from the scheduler.
 */
#include "qapFW/ui/UIHelpers.h"

#include <cmath>
#include <map>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/RenderTexture.h"
#include "engine/SpriteFrame.h"
#include "engine/TableView.h"
#include "engine/Texture.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/ui/BaseTableViewLayer.h"
#include "qapFW/ui/DialogArt.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/NodeData.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

using engine::director;

namespace {

// The node-data key of a button's picture.
const char* kImgTextKey = "imgText";

// Reads a colour from a JSON array such as [255, 165, 0]. Anything that is not an array of at
// least three entries gives def, so a missing option falls back without a separate test. Extra
// entries are ignored, and each channel is cut to 8 bits, so 256 becomes 0.
engine::Color3B colorOf(const Json& v, engine::Color3B def) {
  if (v.is_array() && v.size() >= 3) return engine::Color3B(uint8_t(asInt(v[0])), uint8_t(asInt(v[1])), uint8_t(asInt(v[2])));
  return def;
}

}  // namespace

// ---- Table view

std::shared_ptr<engine::TableView> createTabView(const std::shared_ptr<engine::Node>& container, engine::Size size,
                                                 const Json& kind, const Json& data, TabViewHandlers h) {
  // Only handlers that are set get wrapped; an empty one leaves its slot in source as it was, so
  // buildTableView can tell that it is absent. The wrappers hold copies of the handlers because
  // the table calls them long after this function has returned, and they narrow the engine's long
  // index to int.
  TableViewSource source;
  if (h.cellSizeForTable) source.cellSizeForTable = [f = h.cellSizeForTable](engine::TableView* v, long i) { return f(v, int(i)); };
  if (h.tableCellAtIndex) {
    source.tableCellAtIndex = [f = h.tableCellAtIndex](engine::TableView* v, long i) -> engine::TableViewCellPtr {
      auto n = f(v, int(i));
      // A handler may return a ready cell or any plain node. A plain node is put inside a new
      // cell, and null gives an empty cell, so the table gets a cell for every index it asks for.
      if (auto cell = std::dynamic_pointer_cast<engine::TableViewCell>(n)) return cell;
      auto cell = engine::TableViewCell::create();
      if (n) cell->addChild(n);
      return cell;
    };
  }
  if (h.numberOfCellsInTableView) {
    source.numberOfCellsInTableView = [f = h.numberOfCellsInTableView](engine::TableView* v) { return long(f(v)); };
  }
  source.onTableViewScroll = h.onTableViewScroll;
  TableViewPlacement placement;
  placement.tag = kTabViewTag;
  return buildTableView(container, size, kind, data, source, placement);
}

// Returns a copy, so changing the result does not change what the container keeps. A container
// without table view info gives a null Json.
Json tabViewKind(const engine::Node* container) {
  const TableViewInfo* info = tableViewInfo(container);
  return info ? info->kind : Json();
}

Json tabViewData(const engine::Node* container) {
  const TableViewInfo* info = tableViewInfo(container);
  return info ? info->data : Json();
}

// ---- Edit box

std::shared_ptr<engine::EditBox> createEditBox(const std::shared_ptr<engine::Node>& host,
                                               const std::shared_ptr<engine::Scale9Sprite>& background,
                                               EditBoxHandler handler, const Json& options) {
  // The box takes its size from the host and sits in its middle, so the host needs its final
  // content size before this call.
  if (!host) return nullptr;
  auto box = engine::EditBox::create(host->getContentSize(), background);
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(host->getContentSize().width / 2, host->getContentSize().height / 2);
  box->setPlaceholderFontColor(colorOf(field(options, "holderColor"), engine::Color3B(171, 171, 171)));
  box->setFontColor(colorOf(field(options, "fontColor"), engine::Color3B(0, 0, 0)));
  box->setPlaceHolder(getString(options, "strHolder", ""));
  // A text that matches none of the names falls through to the last choice, Done, just like a
  // missing key. The input mode below works the same way and ends at Any.
  const std::string returnKey = getString(options, "returnType", "done");
  box->setReturnType(returnKey == "send"      ? engine::EditBoxReturnType::Send
                     : returnKey == "search"  ? engine::EditBoxReturnType::Search
                     : returnKey == "go"      ? engine::EditBoxReturnType::Go
                     : returnKey == "default" ? engine::EditBoxReturnType::Default
                                              : engine::EditBoxReturnType::Done);
  box->setTag(getInt(options, "tag", 0));
  box->setFont(getString(options, "fontStr", "Helvetica"), float(getDouble(options, "cFontSize", 24)));
  std::string mode = getString(options, "inputMode", "any");
  box->setInputMode(mode == "phone" ? engine::EditBoxInputMode::PhoneNumber
                    : mode == "numeric" ? engine::EditBoxInputMode::Numeric
                    : mode == "singleLine" ? engine::EditBoxInputMode::SingleLine
                                           : engine::EditBoxInputMode::Any);
  box->setMaxLength(getInt(options, "maxLen", 12));
  // Only the exact text "password" selects the password flag; every other value gives Sensitive.
  box->setInputFlag(getString(options, "inputFlag", "sensitive") == "password" ? engine::EditBoxInputFlag::Password
                                                                            : engine::EditBoxInputFlag::Sensitive);
  // Without a handler no event callback is installed. With one, the engine's event value is turned
  // into its name first, so callers compare texts and need no engine enum.
  if (handler) {
    box->setEventHandler([handler](engine::EditBoxEvent e, engine::EditBox* sender) {
      handler(engine::editBoxEventName(e), sender);
    });
  }
  host->addChild(box);
  return box;
}

// ---- Tips and boxes

void ShowNoContentTip(const std::shared_ptr<engine::Node>& container, const std::string& text, float fontSize,
                      float offsetY) {
  if (!container) return;
  // Everything in the container goes, not just an earlier tip, so calling this again replaces the
  // tip instead of stacking a second one.
  container->removeAllChildren(true);
  engine::Size s = container->getContentSize();
  auto label = engine::Label::create(text, "Helvetica", fontSize);
  // The text area is 80% of the container's width and its full height: a container 500 wide gives
  // lines of at most 400. The vertical centring works within that height, and offsetY then shifts
  // the whole area.
  label->setDimensions(engine::Size(s.width * 0.8f, s.height));
  label->setHorizontalAlignment(engine::TextHAlignment::Center);
  label->setVerticalAlignment(engine::TextVAlignment::Center);
  label->setTextColor(engine::Color3B(220, 220, 220));
  label->setPosition(s.width / 2, s.height / 2 + offsetY);
  container->addChild(label);
}

// The title goes only to the log line; the box itself is given the text alone.
void qapMessageBox(const std::string& text, const std::string& title) {
  platform::print("====" + text + ":::" + title);
  alertbox(text, 0);
}

// The wait layer is released before the message is shown, because that layer takes every touch and
// would otherwise keep the player from answering the box. Without a scene manager the message
// still appears.
void onBlockUIFail() {
  echoError("SceneManager:onBlockUIFail");
  if (SceneManager* sm = SceneManager::current()) sm->unblockUI();
  qapMessageBox("请求服务器失败", "网络错误");
}

// ---- Sizes, textures, animations

engine::Size resolutionFixedWidth(const engine::Node* node, float designHeight) {
  // The height grows by what the display has beyond the design height, and the width stays. A node
  // of 1136 x 640 designed for 640 becomes 1136 x 852 on a display 852 high; a display lower than
  // the design shrinks it instead. A null node gives an empty size.
  if (!node) return {};
  engine::Size s = node->getContentSize();
  s.height += director().metrics().height - designHeight;
  return s;
}

engine::TexturePtr getCCTextureByName(const std::string& path) { return engine::textureCache().addImage(path); }

engine::AnimationPtr getAnimationWithFrameList(const std::string& name, const std::string& key,
                                               const std::string& folder,
                                               const std::optional<std::vector<int>>& frames) {
  // The cache is asked by name alone, before key, folder and frames are looked at. A second frame
  // list or folder for the same table record therefore needs a name of its own, or the first
  // animation built under that name comes back.
  if (auto cached = engine::AnimationCache::instance().getAnimation(name)) return cached;
  if (!pic_table_animation.is_object()) return nullptr;
  const Json& rec = field(pic_table_animation, key);
  if (!rec.is_object()) return nullptr;
  std::string file = folder.empty() ? "images/donghua/" + getString(rec, "strFile")
                                    : "images/" + folder + "/" + getString(rec, "strFile");
  auto texture = engine::textureCache().tryAddImage(file);
  if (!texture) return nullptr;
  int total = getInt(rec, "nTotal", 0);
  // Column and row counts are raised to at least 1 because the cell size is divided by them below.
  int wf = std::max(1, getInt(rec, "nWFrames", 1));
  int hf = std::max(1, getInt(rec, "nHFrames", 1));
  engine::Rect area(0, 0, 0, 0);
  const Json& r = field(rec, "sRect");
  if (r.is_array() && r.size() >= 4) area = engine::Rect(float(asDouble(r[0])), float(asDouble(r[1])), float(asDouble(r[2])), float(asDouble(r[3])));
  // A missing, short or all-zero sRect means the whole texture is the frame sheet.
  if (area.equalsZero()) area = engine::Rect(0, 0, texture->size().width, texture->size().height);
  // Cell sizes are rounded down to whole pixels: an area 100 wide with 3 columns gives cells of 33
  // and leaves the last pixel unused.
  float fw = std::floor(area.size.width / wf), fh = std::floor(area.size.height / hf);

  // nDuration is in milliseconds per frame, so the default of 100 becomes 0.1 seconds.
  auto anim = engine::Animation::create(float(getDouble(rec, "nDuration", 100) / 1000.0));
  std::vector<int> numbers;
  if (frames) {
    numbers = *frames;
  } else {
    for (int i = 0; i < total; ++i) numbers.push_back(i);
  }
  for (int n : numbers) {
    if (n > total) break;
    // A number outside the grid shows the first cell, so no frame is cut from beyond the sheet.
    if (n >= wf * hf || n < 0) n = 0;
    // Cells are numbered row by row from the area's origin. With 4 columns, frame 5 is column 1 (5
    // % 4) of row 1 (5 / 4).
    engine::Rect cell(area.origin.x + float(n % wf) * fw, area.origin.y + float(n / wf) * fh, fw, fh);
    anim->addSpriteFrame(engine::SpriteFrame::create(texture, cell));
  }
  engine::AnimationCache::instance().addAnimation(anim, name);
  return anim;
}

engine::AnimationPtr getAnimation(const std::string& name, const std::string& folder) {
  return getAnimationWithFrameList(name, name, folder);
}

// Builds the animation from one image file per frame, where getAnimationWithFrameList cuts a
// single sheet. For name "a" in folder "b" with nTotal 2 the files are images/b/a_0.png and
// images/b/a_1.png. Both builders store under the bare name in the same cache, so a name used with
// both returns whichever animation was built first. An empty folder gives null unless the name is
// already cached.
engine::AnimationPtr getAnimation2(const std::string& name, const std::string& folder) {
  platform::print("--------------" + name + ":::::::::::::::::::" + folder);
  if (auto cached = engine::AnimationCache::instance().getAnimation(name)) return cached;
  if (!anipaytable.is_object() || folder.empty()) return nullptr;
  const Json& rec = field(anipaytable, name);
  if (!rec.is_object()) return nullptr;
  auto anim = engine::Animation::create(float(getDouble(rec, "nDuration", 100) / 1000.0));
  int total = getInt(rec, "nTotal", 0);
  std::string type = getString(rec, "fileType", ".png");
  for (int i = 0; i < total; ++i) {
    anim->addSpriteFrameWithFile("images/" + folder + "/" + name + "_" + std::to_string(i) + type);
  }
  engine::AnimationCache::instance().addAnimation(anim, name);
  return anim;
}

// n is the last index to take, not a count: n = 2 with five files uses files 0, 1 and 2. A shorter
// list simply ends the animation earlier. The result is not cached, so each call builds a new one.
engine::AnimationPtr createAnimation(int n, const std::vector<std::string>& files) {
  auto anim = engine::Animation::create(0.1f);
  for (int i = 0; i <= n && i < int(files.size()); ++i) anim->addSpriteFrameWithFile(files[size_t(i)]);
  return anim;
}

// A null or frameless animation still gives a sprite, which lets waitingAni colour and place it
// before it knows whether there is anything to play.
std::shared_ptr<engine::Sprite> firstFrameSprite(const engine::AnimationPtr& anim) {
  return (anim && anim->frameCount() > 0) ? engine::Sprite::createWithSpriteFrame(anim->frames().front())
                                          : engine::Sprite::create();
}

// ---- Screenshot and decorations

bool createScreenShotElement(const std::shared_ptr<engine::Node>& node, const std::string& fileName,
                             const std::string& format) {
  if (!node) return false;
  // The file name stays inside the writable folder.
  if (fileName.empty() || fileName.find("..") != std::string::npos || fileName.front() == '/') {
    // Two dots in a row are refused anywhere in the name, so "a..b.png" fails as well as
    // "../b.png".
    echoError("createScreenShotElement: refused file name %s", fileName);
    return false;
  }
  const engine::Size size = node->getContentSize();
  // Sizes are rounded up so that a fractional edge keeps its pixels: a width of 100.4 gives an
  // image 101 wide.
  auto rt = engine::RenderTexture::create(int(std::ceil(size.width)), int(std::ceil(size.height)));
  if (!rt) return false;
  // Only moved to the image's centre for the drawing: its scale, rotation and
  // anchor still apply, as on screen.
  const engine::Vec2 was = node->getPosition();
  node->setPosition(size.width / 2, size.height / 2);
  // Clearing to zero alpha leaves the parts the node does not cover transparent in the image.
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitAlone(*node);
  rt->end();
  // The node is the live one from the screen, not a copy, so its position has to be put back
  // before returning.
  node->setPosition(was);
  return rt->saveToFile(platform::writablePath() + fileName, format == "png");
}

std::shared_ptr<engine::Sprite> insertImgToBtn(const std::shared_ptr<engine::Node>& button, const std::string& image,
                                               ImgOffsets off) {
  if (!button) return nullptr;
  auto sprite = engine::Sprite::create(image);
  engine::Size s = button->getContentSize();
  sprite->setPosition(s.width / 2 + off.pxDiff, s.height / 2 + off.pyDiff);
  sprite->setScale(0.75f);
  button->addChild(sprite, 1000);
  // The button owns the sprite as its child; the node data holds only a weak reference, so it does
  // not keep a removed sprite alive. imgTextOf must ask for exactly this type under the same key.
  qap::setNodeData(*button, kImgTextKey, std::weak_ptr<engine::Sprite>(sprite));
  return sprite;
}

std::shared_ptr<engine::Sprite> imgTextOf(const engine::Node* button) {
  auto* sprite = qap::nodeData<std::weak_ptr<engine::Sprite>>(button, kImgTextKey);
  return sprite ? sprite->lock() : nullptr;
}

void insertDeepenBg(const std::shared_ptr<engine::Node>& node, int depth, int order) {
  if (!node) return;
  const auto& m = director().metrics();
  auto add = [&](uint8_t opacity) {
    auto s = engine::Scale9Sprite::create("images/bg.png");
    s->setPreferredSize(m.size);
    s->setPosition(0, 0);
    s->setOpacity(opacity);
    node->addChild(s, order);
  };
  int full = depth / 255 - 1;
  for (int i = 0; i < full; ++i) add(255);
  if (depth % 255 != 0) add(uint8_t(depth % 255));
}

// The limit equals 807 / 1136, the shape at which the factor below is exactly 1, so the stretch
// sets in without a jump. A display of 1136 x 852 has the ratio 0.75 and gives a vertical scale of
// about 1.056. Wider displays leave the node's scale untouched.
void autoScaleBg(const std::shared_ptr<engine::Node>& node) {
  if (!node) return;
  const auto& m = director().metrics();
  if (m.width <= 0) return;
  double r = double(m.height) / double(m.width);
  if (r > 0.710387323943662) node->setScaleY(float(r * 1136.0 / 807.0));
}

// ---- Dialog zoom

namespace {
// The outer end of the zoom: an explicit pos wins, then the target, then the display centre. A
// target's position is relative to its parent, so it is converted to world space first, and the
// point is set 15 units below it.
engine::Vec2 dialogPoint(const DialogAniOptions& o) {
  if (o.pos) return *o.pos;
  if (o.target) {
    engine::Vec2 w = o.target->getParent() ? o.target->getParent()->convertToWorldSpace(o.target->getPosition())
                                           : o.target->getPosition();
    return {w.x, w.y - 15};
  }
  const auto& m = director().metrics();
  return {m.cx, m.cy};
}
}  // namespace

// Zooms the node from dialogPoint up to its full scale at the display centre. The node must
// already be placed at scale 0 when the action starts, or it would show for a moment at its old
// place. The callback is copied, since it runs after the options may be gone.
void showDialogAni(const DialogAniOptions& o) {
  if (!o.node) return;
  const auto& m = director().metrics();
  auto cb = o.callback;
  o.node->setVisible(false);
  o.node->setPosition(dialogPoint(o));
  o.node->setScale(0);
  o.node->setVisible(true);
  o.node->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(o.time, engine::Vec2(m.cx, m.cy)), engine::ScaleTo::create(o.time, o.scale)),
      engine::CallFunc::create([cb] {
        if (cb) cb();
      })));
}

// Reverses showDialogAni when given the same pos or target. Afterwards the node is still in its
// parent at scale 0; removing it is left to the callback.
void hideDialogAni(const DialogAniOptions& o) {
  if (!o.node) return;
  auto cb = o.callback;
  o.node->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(o.time, dialogPoint(o)), engine::ScaleTo::create(o.time, 0)),
      engine::CallFunc::create([cb] {
        if (cb) cb();
      })));
}

// ---- Drop-down list

std::shared_ptr<engine::Scale9Sprite> createMoreList(const MoreListOptions& o) {
  if (o.items.empty()) return nullptr;
  const auto& m = director().metrics();
  // width and height describe one row, not the whole list, and scale applies to both. Without them
  // a row is as large as the display.
  float w = o.width.value_or(m.width) * o.scale;
  float h = o.height.value_or(m.height) * o.scale;
  float n = float(o.items.size());
  auto bg = engine::Scale9Sprite::create(qap::dialogArt().dropDownList, engine::Rect(20, 20, 100, 552));
  bg->setPreferredSize(engine::Size(w, h * n));
  bg->setPosition(o.x.value_or(m.cx), o.y.value_or(m.cy));
  // The anchor decides which way the list extends from its point: 1 upwards, 3 to the left, 4 to
  // the right, and any other value downwards.
  switch (o.dir) {
    case 1: bg->setAnchorPoint({0.5f, 0}); break;
    case 3: bg->setAnchorPoint({1, 0.5f}); break;
    case 4: bg->setAnchorPoint({0, 0.5f}); break;
    default: bg->setAnchorPoint({0.5f, 1}); break;
  }
  for (size_t i = 0; i < o.items.size(); ++i) {
    const MoreListItem& item = o.items[i];
    // An entry without a normal picture gets no button but still takes up its row, since the
    // background height and the positions count it.
    if (item.normal.empty()) continue;
    std::string pressed = item.pressed.empty() ? item.normal : item.pressed;
    std::string disabled = item.disabled.empty() ? pressed : item.disabled;
    auto button = engine::ControlButton::create("", "Helvetica", 26);
    if (!item.name.empty()) button->setName(item.name);
    button->setZoomOnTouchDown(false);
    button->setBackgroundImageForState(item.normal, engine::ControlState::Normal);
    button->setBackgroundImageForState(pressed, engine::ControlState::Highlighted);
    button->setBackgroundImageForState(disabled, engine::ControlState::Disabled);
    auto tex = engine::textureCache().addImage(item.normal);
    button->setPreferredSize(tex ? tex->size() : engine::Size());
    auto call = item.call;
    button->addHandler([call](engine::Node* sender, int) {
      if (call) call("touchUpInside", dynamic_cast<engine::ControlButton*>(sender));
    }, engine::kControlEventTouchUpInside);
    // Rows are placed from the top although y grows upwards: with three rows 50 high the buttons
    // sit at 125, 75 and 25.
    button->setPosition(w / 2, h * (n - float(i + 1) + 0.5f));
    button->setScale(o.scale);
    bg->addChild(button);
  }
  return bg;
}

void reSetControlButtonTitle(engine::ControlButton* button, const Json& title) {
  if (button) button->setTitleForState(asString(title), engine::ControlState::Normal);
}

engine::ActionPtr spawn(const std::vector<engine::ActionPtr>& actions) {
  if (actions.empty()) return nullptr;
  engine::ActionPtr acc = actions.front();
  // Spawn is given two actions at a time, so a list is nested: a, b, c becomes Spawn(Spawn(a, b),
  // c).
  for (size_t i = 1; i < actions.size(); ++i) acc = engine::Spawn::create(acc, actions[i]);
  return acc;
}

// ---- Small effects

engine::ActionPtr createJellyAction(const std::shared_ptr<engine::Node>& node, bool forever, double pause, float depth,
                                    double timeFactor) {
  // Returns the action without running it, but already resets the node's scale to 1 and stops
  // every action on it, including ones that have nothing to do with this effect. The movement goes
  // to the position read here, so a node moved before the action runs will jump back to it.
  if (!node) return nullptr;
  node->setScale(1);
  node->stopAllActions();
  engine::Vec2 p = node->getPosition();
  engine::Size s = node->getContentSize();
  auto squash = [&](float d, double t) {
    // d is in the node's own units, which keeps the bulge the same size on large and small nodes.
    // With depth 0.5 the first squash has d = 20: a node of 200 x 100 scales to 1.1 by 0.8 and
    // sinks by 20. A side of zero length keeps scale 1 to avoid dividing by zero.
    float sx = s.width > 0 ? (s.width + d) / s.width : 1;
    float sy = s.height > 0 ? (s.height - d) / s.height : 1;
    return engine::Spawn::create(engine::MoveTo::create(t, engine::Vec2(p.x, p.y - d)), engine::ScaleTo::create(t, sx, sy));
  };
  auto back = [&](double t) {
    return engine::Spawn::create(engine::MoveTo::create(t, p), engine::ScaleTo::create(t, 1));
  };
  float d1 = 40 * depth, d2 = 20 * depth;
  auto seq = engine::Sequence::create(squash(d1, 0.1 * timeFactor), back(0.1 * timeFactor), squash(d2, 0.12 * timeFactor),
                                      back(0.13 * timeFactor));
  if (!forever) return seq;
  return engine::RepeatForever::create(engine::Sequence::create(seq, engine::DelayTime::create(pause)));
}

namespace {
// Thirty steps of 18 degrees make one and a half turns, so there are 20 directions and petals 20
// to 29 fly the same way as petals 0 to 9.
constexpr int kPetals = 30;  // petals of one firework, thrown at 18 degree steps
const engine::Color3B kPetalColors[7] = {{255, 0, 0}, {255, 165, 0}, {255, 255, 0}, {0, 255, 0},
                                         {0, 255, 255}, {0, 0, 255}, {160, 32, 240}};
}

void flowerAutoRemove(engine::Node* node) {
  if (node) node->removeFromParent(true);
}

void createFlowerAndAction(const FlowerOptions& o) {
  if (!o.parent) return;
  auto petal = engine::Sprite::create("images/flower.png");
  petal->setColor(kPetalColors[size_t(std::abs(o.color)) % 7]);
  petal->setPosition(o.pos);
  petal->setRotation(o.angle);
  o.parent->addChild(petal);
  float rad = o.angle * 3.14159265f / 180.0f;
  // The angle counts clockwise from straight up, hence sine for x and cosine for y: 90 degrees
  // moves the petal 120 to the right.
  engine::Vec2 by(120 * std::sin(rad), 120 * std::cos(rad));
  // The parent owns the petal and the petal's action owns this callback, so a strong reference
  // here would form a cycle for as long as the action lives.
  std::weak_ptr<engine::Node> parent = o.parent;
  bool explosive = o.explosive;
  engine::Vec2 land = o.pos + by;
  petal->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveBy::create(1.0, by), engine::ScaleTo::create(1.0, 1.0f, 1.6f), engine::FadeOut::create(1.0)),
      engine::CallFuncN::create([parent, explosive, land](engine::Node* n) {
        if (explosive) {
          if (auto p = parent.lock()) {
            // The new petals are made with explosive false, which ends the recursion after one
            // further burst.
            for (int i = 0; i < kPetals; ++i) createFlowerAndAction(FlowerOptions{p, land, float(i * 18), i, false});
          }
        }
        flowerAutoRemove(n);
      })));
}

void flowerExplosion(const std::shared_ptr<engine::Node>& node) {
  if (!node || !node->getParent()) return;
  auto parent = node->getParentPtr();
  // The petals start half the node's height above its position, which is the middle of its top
  // edge when the anchor is centred and the scale is 1. They become siblings of the node, so they
  // finish their flight even if it is removed.
  engine::Vec2 tip(node->getPositionX(), node->getPositionY() + node->getContentSize().height / 2);
  for (int i = 0; i < kPetals; ++i) {
    // Only petal 7 bursts again where it lands, so one firework throws 60 petals in all.
    createFlowerAndAction(FlowerOptions{parent, tip, float(i * 18), i, i == 7});
  }
}

// ---- Web view and notifications

namespace {

bool validUtf8NoControls(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the sequence length: 0xE4 shifted right by 4 is 0xE, so
    // it starts a sequence of three. Zero marks a byte that cannot start a character, such as a
    // stray continuation byte.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // Tab is the one control character let through; line breaks are refused, which keeps a message
    // to a single line.
    if (len == 1 && (c < 0x20 || c == 0x7F) && c != '\t') return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += len;
  }
  return true;
}
}  // namespace

std::optional<std::string> acceptWebViewMessage(const std::string& message) {
  // The limit counts bytes, not characters: 4096 bytes hold 1365 characters of three bytes each.
  // It is tested first so that an oversized message is never scanned. An empty message is
  // accepted.
  if (message.size() > kWebViewMessageMax) {
    echoError("web view message dropped: %d bytes", message.size());
    return std::nullopt;
  }
  if (!validUtf8NoControls(message)) {
    echoError("web view message dropped: not plain text");
    return std::nullopt;
  }
  return message;
}

bool openWebview(engine::Vec2 from, engine::Vec2 to, const std::string& url, bool isLocal, const Json& params,
                 std::function<void(const std::string&)> callback) {
  std::string address = url;
  if (isLocal) {
    std::string full = platform::fullPathForFilename(url);
    if (full.empty()) {
      echoError("openWebview: no local page %s", url);
      return false;
    }
    for (size_t p = full.find("assets/"); p != std::string::npos; p = full.find("assets/", p + 15)) {
      full.replace(p, 7, "/android_asset/");
    }
    address = "file://" + full;
  }
  // Invalid UTF-8 inside params is written as replacement characters; the default handling would
  // throw from dump.
  std::string param = params.is_null() ? "{}" : params.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Hand each message on later, on the frame loop, once it passed the checks.
  auto onMessage = [callback](const std::string& message) {
    auto ok = acceptWebViewMessage(message);
    if (!ok || !callback) return;
    platform::scheduler().scheduleOnce(0, [callback, text = *ok] { callback(text); });
  };
  // The host wants a corner and a size, while callers give two corners: from (10, 20) to (310,
  // 420) becomes 10, 20, 300, 400.
  if (!hostBridge().showWebView(address, param, int(std::lround(from.x)), int(std::lround(from.y)),
                                int(std::lround(to.x - from.x)), int(std::lround(to.y - from.y)), onMessage)) {
    // Said once a run: every web page of the client meets the same lack.
    static bool told = false;
    if (!told) echoWarn("this desktop has no web view: web pages are not shown");
    told = true;
    return false;
  }
  return true;
}

void closeWebview() { hostBridge().closeWebView(); }

void sendNotifyByTS(int64_t epoch, const std::string& text1, const std::string& text2) {
  if (hostBridge().sendNotifyByTS(text1, text2, epoch)) {
    echoInfo("call successful");
  } else {
    echoError("Windows not support sendNotifyByTS now!");
  }
}

// The absolute time is worked out here and not returned. Since deleteNotifyByTS finds a
// notification by that time, one that may have to be cancelled is better sent with sendNotifyByTS
// and a time the caller keeps.
void sendNotifyByAfter(int64_t seconds, const std::string& text1, const std::string& text2) {
  sendNotifyByTS(platform::epochSeconds() + seconds, text1, text2);
}

void deleteNotifyByTS(int64_t epoch) {
  if (!hostBridge().deleteNotifyByTS(epoch)) echoError("Windows not support deleteNotifyByTS now!");
}

// ---- Keyed wait spinners

namespace {
// The references are weak, so a spinner that vanishes together with its parent is not kept alive;
// its entry stays until the key is stopped or used again.
std::map<std::string, std::weak_ptr<engine::Sprite>>& waitingAnis() {
  static std::map<std::string, std::weak_ptr<engine::Sprite>> m;
  return m;
}
}  // namespace

void waitingAni(const std::shared_ptr<engine::Node>& node, const std::string& key) {
  // Stopping first keeps at most one spinner per key, even when the new one goes into another
  // node. It comes before the null test, so a null node just ends the running spinner.
  stopWaitingAni(key);
  if (!node) return;
  engine::AnimationPtr anim = getAnimation("blockUI");
  auto sprite = firstFrameSprite(anim);
  sprite->setColor(engine::Color3B(166, 166, 166));
  sprite->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2 + 40);
  node->addChild(sprite);
  if (anim) sprite->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
  waitingAnis()[key] = sprite;
}

void stopWaitingAni(const std::string& key) {
  auto it = waitingAnis().find(key);
  if (it == waitingAnis().end()) return;
  // An unknown key has already returned above, and a sprite that is gone only loses its entry, so
  // stopping twice does no harm.
  if (auto s = it->second.lock()) {
    s->stopAllActions();
    s->removeFromParent(true);
  }
  waitingAnis().erase(it);
}
