/*
 * Turns touches into control events and keeps a button's look in step with its state. The touch
 * listener calls the virtual touch hooks, which update the pressed and highlighted flags first and
 * then send event bits to the registered handlers. Changes of state end in needsLayout(), where
 * ControlButton picks the title and background for getState() and works out its size again. The
 * button's own hooks add the zoom around the base behaviour.
 */
#include "engine/ControlButton.h"

#include <algorithm>

#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace engine {

// ---- Control -------------------------------------------------------------------

Control::Control() {
  setAnchorPoint({0.5f, 0.5f});
  listener_ = TouchListener::create();
  listener_->swallow = true;
  // The callbacks hold a plain pointer, as a shared one would make the control and its listener
  // keep each other alive. They call virtual hooks, so a subclass's overrides run.
  listener_->onBegan = [this](Touch& t) { return onTouchBegan(t); };
  listener_->onMoved = [this](Touch& t) { onTouchMoved(t); };
  listener_->onEnded = [this](Touch& t) { onTouchEnded(t); };
  listener_->onCancelled = [this](Touch& t) { onTouchCancelled(t); };
  addTouchListener(listener_);
}

Control::~Control() = default;

int Control::addHandler(Handler fn, int eventMask) {
  if (eventMask == 0 || !fn) return 0;
  // Ids start at 1, which leaves 0 free to mean that nothing was registered.
  int id = nextHandlerId_++;
  handlers_.push_back({id, eventMask, std::move(fn)});
  return id;
}

void Control::removeHandler(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void Control::removeHandlersForEvents(int eventMask) {
  // One shared bit drops the whole entry: a handler for TouchDown and TouchUpInside (mask 1 + 32 =
  // 33) removed by mask 32 no longer hears TouchDown either.
  std::erase_if(handlers_, [eventMask](const Entry& e) { return (e.mask & eventMask) != 0; });
}

void Control::sendActionsForControlEvents(int events) {
  // Keep the control alive and work on a copy: a handler may remove the
  // control or change its handlers.
  NodePtr keep;
  // The weak pointer is tested first because shared_from_this() throws for an object that no
  // shared_ptr owns.
  if (!weak_from_this().expired()) keep = shared_from_this();
  for (int bit = 1; bit <= kControlEventValueChanged; bit <<= 1) {
    if (!(events & bit)) continue;
    // Bits go out from the lowest up, with a new copy for each. A handler added or removed during
    // one bit counts from the next bit on; the current round still calls its whole copy.
    std::vector<Entry> copy = handlers_;
    for (auto& e : copy) {
      if (e.mask & bit) e.fn(this, bit);
    }
  }
}

void Control::setEnabled(bool on) {
  enabled_ = on;
  // Disabling drops the press silently: with pushed_ false, the later move, end or cancel of that
  // touch sends no event.
  if (!on) {
    pushed_ = false;
    highlighted_ = false;
  }
  needsLayout();
}

void Control::setSelected(bool on) {
  selected_ = on;
  needsLayout();
}

void Control::setHighlighted(bool on) {
  highlighted_ = on;
  needsLayout();
}

ControlState Control::getState() const {
  // The order sets which flag wins: a selected control shows Highlighted while pressed, and
  // Disabled hides both.
  if (!enabled_) return ControlState::Disabled;
  if (highlighted_) return ControlState::Highlighted;
  if (selected_) return ControlState::Selected;
  return ControlState::Normal;
}

bool Control::isTouchInside(Vec2 worldPoint) const { return containsWorldPoint(worldPoint); }

bool Control::insideDraggingScrollView() const {
  // Goes through all ancestors, so a drag of an outer scroll view counts even when the nearest one
  // is still.
  for (Node* p = getParent(); p; p = p->getParent()) {
    if (auto* sv = dynamic_cast<ScrollView*>(p); sv && sv->isTouchMoved()) return true;
  }
  return false;
}

void Control::onEnter() {
  // The flag starts true because the constructor adds the listener. Only cleanup() clears it, so
  // leaving and entering again without a clean-up does not add the listener twice.
  if (!listenerAttached_) {
    addTouchListener(listener_);
    listenerAttached_ = true;
  }
  Node::onEnter();
}

void Control::cleanup() {
  Node::cleanup();
  listenerAttached_ = false;
  pushed_ = false;
  highlighted_ = false;
}

void Control::setTouchPriority(int p) { listener_->priority = p; }
void Control::setSwallowTouches(bool on) { listener_->swallow = on; }

bool Control::canTakeTouch() const { return isRunning() && enabled_ && isVisibleInTree(); }

bool Control::onTouchBegan(Touch& t) {
  if (!canTakeTouch() || !isTouchInside(t.location)) return false;
  pushed_ = true;
  touchWasInside_ = true;
  // The flags are set before the event goes out, so a TouchDown handler already sees the pressed
  // state.
  setHighlighted(true);
  sendActionsForControlEvents(kControlEventTouchDown);
  return true;
}

void Control::onTouchMoved(Touch& t) {
  if (!pushed_) return;
  // setEnabled(false) clears pushed_ itself; this covers a subclass that clears enabled_ directly.
  if (!enabled_) {
    pushed_ = false;
    setHighlighted(false);
    return;
  }
  // While a surrounding scroll view is dragged the touch counts as outside, wherever it is.
  // Crossings are reported once: positions in, out, out, in after the touch down give DragInside,
  // DragExit, DragOutside, DragEnter.
  bool inside = isTouchInside(t.location) && !insideDraggingScrollView();
  if (inside && !touchWasInside_) {
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDragEnter);
  } else if (!inside && touchWasInside_) {
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchDragExit);
  } else {
    sendActionsForControlEvents(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
  }
  touchWasInside_ = inside;
}

void Control::onTouchEnded(Touch& t) {
  if (!pushed_) return;
  // Cleared before the handlers run, so an end or cancel arriving from inside one of them is
  // ignored and the press is closed only once.
  pushed_ = false;
  setHighlighted(false);
  bool inside = enabled_ && isTouchInside(t.location) && !insideDraggingScrollView();
  sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void Control::onTouchCancelled(Touch& t) {
  if (!pushed_) return;
  pushed_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(kControlEventTouchCancel);
}

// ---- ControlButton -------------------------------------------------------------

ControlButton::ControlButton() {
  title_ = Label::create("", "Helvetica", 24);
  title_->setAnchorPoint({0.5f, 0.5f});
  // Order 1 puts the title over the backgrounds, which are added at 0.
  Node::addChild(title_, 1);
}

std::shared_ptr<ControlButton> ControlButton::create() {
  auto b = std::make_shared<ControlButton>();
  b->needsLayout();
  return b;
}

std::shared_ptr<ControlButton> ControlButton::create(const std::string& title, const std::string& fontName,
                                                     float fontSize, Scale9SpritePtr background) {
  auto b = std::make_shared<ControlButton>();
  // Written straight into the maps, since each setter would run a layout of its own; the call at
  // the end covers them all.
  b->titleFonts_[ControlState::Normal] = fontName;
  b->titleSizes_[ControlState::Normal] = fontSize;
  b->titles_[ControlState::Normal] = title;
  if (background) b->setBackgroundSpriteForState(std::move(background), ControlState::Normal);
  b->needsLayout();
  return b;
}

std::shared_ptr<ControlButton> ControlButton::create(Scale9SpritePtr background) {
  return create("", "Helvetica", 24, std::move(background));
}

namespace {
// Returns a pointer into the map, or null when neither the state nor Normal has an entry. An entry
// that exists always wins, even an empty one: an empty Highlighted title hides the title while
// pressed instead of falling back to Normal.
template <class Map>
auto lookupState(const Map& m, ControlState s) -> const typename Map::mapped_type* {
  auto it = m.find(s);
  if (it == m.end()) it = m.find(ControlState::Normal);
  return it == m.end() ? nullptr : &it->second;
}
}  // namespace

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
  titles_[state] = title;
  needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
  auto* t = lookupState(titles_, state);
  return t ? *t : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
  titleColors_[state] = color;
  needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
  auto* c = lookupState(titleColors_, state);
  return c ? *c : Color3B::white();
}

void ControlButton::setTitleTTFForState(const std::string& fontName, ControlState state) {
  titleFonts_[state] = fontName;
  needsLayout();
}

void ControlButton::setTitleTTFSizeForState(float size, ControlState state) {
  titleSizes_[state] = size;
  needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9SpritePtr sprite, ControlState state) {
  auto it = backgrounds_.find(state);
  if (it != backgrounds_.end() && it->second) {
    // The old sprite must leave both currentBackground_ and the children, or it would stay behind
    // under the new one.
    if (it->second == currentBackground_) currentBackground_.reset();
    if (it->second->getParent() == this) Node::removeChild(it->second.get(), true);
  }
  if (sprite) {
    sprite->setAnchorPoint({0.5f, 0.5f});
    // Hidden until needsLayout() finds that its state is the one to show.
    sprite->setVisible(false);
    Node::addChild(sprite, 0);
    backgrounds_[state] = std::move(sprite);
  } else {
    // Erased rather than stored as null, because lookupState would find the null entry and never
    // reach the Normal background.
    backgrounds_.erase(state);
  }
  needsLayout();
}

void ControlButton::setBackgroundImageForState(const std::string& file, ControlState state, const Rect& capInsets) {
  setBackgroundSpriteForState(Scale9Sprite::create(file, capInsets), state);
}

Scale9SpritePtr ControlButton::getBackgroundSpriteForState(ControlState state) const {
  auto* s = lookupState(backgrounds_, state);
  return s ? *s : nullptr;
}

void ControlButton::setPreferredSize(const Size& size) {
  preferredSize_ = size;
  needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
  marginH_ = horizontal;
  marginV_ = vertical;
  needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool on) {
  adjustBackground_ = on;
  needsLayout();
}

void ControlButton::setEnabled(bool on) {
  // Puts the scale back at once, without waiting for the touch to end; the zoom(false) at its end
  // then does nothing.
  if (!on && zoomed_) zoom(false);
  Control::setEnabled(on);
}

void ControlButton::setSelected(bool on) { Control::setSelected(on); }

void ControlButton::setHighlighted(bool on) { Control::setHighlighted(on); }

void ControlButton::setOpacity(uint8_t o) {
  Node::setOpacity(o);
}

void ControlButton::needsLayout() {
  // Stops a setter used below from starting a second layout if it leads back here. A return added
  // before inLayout_ is cleared would turn off every later layout.
  if (inLayout_ || !title_) return;
  inLayout_ = true;
  ControlState state = getState();

  // Title of the state.
  std::string text = getTitleForState(state);
  // With no entry for the state or for Normal, the label keeps the font and size it has, at first
  // those from the constructor.
  if (auto* f = lookupState(titleFonts_, state); f && title_->getFontName() != *f) title_->setFontName(*f);
  if (auto* s = lookupState(titleSizes_, state); s && title_->getFontSize() != *s) title_->setFontSize(*s);
  if (title_->getString() != text) title_->setString(text);
  title_->setTextColor(getTitleColorForState(state));
  title_->setVisible(!text.empty());
  Size titleSize = text.empty() ? Size() : title_->getContentSize();

  // Background of the state.
  Scale9SpritePtr bg = getBackgroundSpriteForState(state);
  for (auto& [s, sprite] : backgrounds_) {
    if (sprite) sprite->setVisible(sprite == bg);
  }
  currentBackground_ = bg;

  // Size: the preferred size, grown to the title with its margins.
  Size size = preferredSize_;
  // With a preferred size of 100 x 40, a title of 120 x 30 and margins 12 and 6, the width is
  // max(100, 144) = 144 and the height max(40, 42) = 42.
  if (adjustBackground_ && !text.empty()) {
    size.width = std::max(size.width, titleSize.width + 2 * marginH_);
    size.height = std::max(size.height, titleSize.height + 2 * marginV_);
  }
  // Fills only the sides still unset, first from the background and then from the bare title. A 50
  // x 20 title with adjusting on has already made 74 x 32, so the background's original size plays
  // no part there.
  if (size.empty() && bg) {
    Size orig = bg->getOriginalSize();
    if (size.width <= 0) size.width = orig.width;
    if (size.height <= 0) size.height = orig.height;
  }
  if (size.width <= 0) size.width = titleSize.width;
  if (size.height <= 0) size.height = titleSize.height;
  Node::setContentSize(size);

  Vec2 centre(size.width / 2, size.height / 2);
  for (auto& [s, sprite] : backgrounds_) {
    if (!sprite) continue;
    sprite->setPreferredSize(size);
    sprite->setPosition(centre);
  }
  title_->setPosition(centre);
  inLayout_ = false;
}

void ControlButton::zoom(bool down) {
  // Without this check a second zoom(true) would save the enlarged scale as the one to restore. A
  // button at 0.5 goes to 0.55 and back to 0.5.
  if (down == zoomed_) return;
  if (down) {
    scaleBeforeZoomX_ = getScaleX();
    scaleBeforeZoomY_ = getScaleY();
    setScale(scaleBeforeZoomX_ * 1.1f, scaleBeforeZoomY_ * 1.1f);
  } else {
    setScale(scaleBeforeZoomX_, scaleBeforeZoomY_);
  }
  zoomed_ = down;
}

bool ControlButton::onTouchBegan(Touch& t) {
  // Inside a scroll view the list must see the touch too, so that dragging
  // over a button still scrolls.
  bool inScroll = false;
  for (Node* p = getParent(); p; p = p->getParent()) {
    if (dynamic_cast<ScrollView*>(p)) inScroll = true;
  }
  // Worked out anew for each touch, as the button may have moved to another parent; it overrides
  // what setSwallowTouches() set.
  listener_->swallow = !inScroll;
  if (!Control::onTouchBegan(t)) return false;
  if (zoomOnTouchDown_) zoom(true);
  return true;
}

void ControlButton::onTouchEnded(Touch& t) {
  // Comes before the base hook, so the handlers run with the scale restored. Dragging off the
  // button ends only the highlight; the zoom stays until the touch ends or is cancelled.
  zoom(false);
  Control::onTouchEnded(t);
}

void ControlButton::onTouchCancelled(Touch& t) {
  zoom(false);
  Control::onTouchCancelled(t);
}

}  // namespace engine
