/*
 * Routes touches, keys and text input to registered listeners. Adding a listener puts it in a list
 * with its node and a running order number; a touch that begins sorts the active ones by priority
 * and drawing order and remembers those that claim it, and later phases go to these alone. Text
 * goes to the single focused listener, which also sees key presses before the key listeners do.
 * Handlers may add or remove listeners while an event is being delivered, so the loops that call
 * them run over copies and check the registered flag again before each call.
 */
#include "engine/Touch.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "";
}

EventDispatcher& EventDispatcher::instance() {
  static EventDispatcher* d = new EventDispatcher;  // lives to the end (nodes may outlive statics)
  return *d;
}

// ---- Listeners ----------------------------------------------------------------------

void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener) { addTouchListener(std::move(listener), nullptr); }

namespace {
// Touch and key listeners share one bookkeeping: a listener is in at most one
// list, marked registered, with the node it belongs to and its adding order.
template <class L>
void detach(L& l) {
  // Clearing the flag is what makes a dispatch loop running over a copied list skip this listener.
  // Clearing the node leaves no pointer to a node that may soon be gone.
  l.registered = false;
  l.node = nullptr;
}

template <class L>
void removeListener(std::vector<std::shared_ptr<L>>& v, const std::shared_ptr<L>& listener) {
  if (!listener) return;
  auto it = std::find(v.begin(), v.end(), listener);
  if (it == v.end()) return;
  detach(**it);
  v.erase(it);
}

template <class L>
void addListener(std::vector<std::shared_ptr<L>>& v, std::shared_ptr<L> listener, Node* node, uint64_t& nextOrder) {
  if (!listener) return;
  // Adding a listener again moves it: it leaves its old place and gets the new node and a later
  // order number, so it is never listed twice.
  if (listener->registered) removeListener(v, listener);
  listener->node = node;
  listener->order = nextOrder++;
  listener->registered = true;
  v.push_back(std::move(listener));
}

template <class L>
void removeListenersOf(std::vector<std::shared_ptr<L>>& v, Node* node) {
  if (!node) return;
  // Each match is detached before its pointer is erased, as others may still hold the listener.
  std::erase_if(v, [&](const std::shared_ptr<L>& l) {
    if (l->node != node) return false;
    detach(*l);
    return true;
  });
}

template <class L>
void removeAll(std::vector<std::shared_ptr<L>>& v) {
  for (auto& l : v) detach(*l);
  v.clear();
}
}  // namespace

// Touch and key listeners take their order from the same counter, so the numbers within one list
// may have gaps but always rise.
void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node* node) {
  addListener(touchListeners_, std::move(listener), node, nextOrder_);
}

void EventDispatcher::removeTouchListener(const std::shared_ptr<TouchListener>& listener) {
  removeListener(touchListeners_, listener);
}

void EventDispatcher::removeTouchListenersOf(Node* node) { removeListenersOf(touchListeners_, node); }

void EventDispatcher::addKeyListener(std::shared_ptr<KeyListener> listener, Node* node) {
  addListener(keyListeners_, std::move(listener), node, nextOrder_);
}

void EventDispatcher::removeKeyListener(const std::shared_ptr<KeyListener>& listener) {
  removeListener(keyListeners_, listener);
}

void EventDispatcher::removeKeyListenersOf(Node* node) { removeListenersOf(keyListeners_, node); }

void EventDispatcher::setTextInputFocus(std::shared_ptr<TextInputListener> listener, const Rect& worldRect) {
  if (textFocus_ && textFocus_ != listener) {
    // The old listener is taken out before its callback runs, so a clearTextInputFocus() for it
    // from inside onFocusLost finds no focus and does nothing.
    auto old = std::move(textFocus_);
    textFocus_.reset();
    if (old->onFocusLost) old->onFocusLost();
  }
  textFocus_ = std::move(listener);
  // Without SDL video the focus is still tracked, but SDL's text input is left alone.
  bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (textFocus_) {
    if (video) {
      auto& d = Director::instance();
      // In world space y grows upwards, so the top-left corner on screen comes from minX and maxY,
      // and the bottom-right one from maxX and minY. An empty rectangle still gives SDL a box of 1
      // by 1.
      Vec2 a = d.worldToScreen({worldRect.getMinX(), worldRect.getMaxY()});
      Vec2 b = d.worldToScreen({worldRect.getMaxX(), worldRect.getMinY()});
      SDL_Rect r{int(a.x), int(a.y), std::max(1, int(b.x - a.x)), std::max(1, int(b.y - a.y))};
      SDL_SetTextInputRect(&r);
      SDL_StartTextInput();
    }
  } else if (video) {
    SDL_StopTextInput();
  }
}

void EventDispatcher::clearTextInputFocus(const TextInputListener* listener) {
  // Only the current holder can give up the focus; a late call from a field that has already lost
  // it changes nothing. onFocusLost is not called here.
  if (textFocus_ && textFocus_.get() == listener) {
    textFocus_.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  }
}

bool EventDispatcher::hasTextInputFocus(const TextInputListener* listener) const {
  return textFocus_ && textFocus_.get() == listener;
}

// ---- Touch routing --------------------------------------------------------------------

namespace {
// Numbers every visible node of the tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, uint64_t>& order, uint64_t& next) {
  // An invisible node takes its whole subtree out of the numbering, and so out of touch routing.
  if (!node->isVisible()) return;
  const auto& kids = node->getChildren();
  size_t i = 0;
  // Children with a negative z are drawn behind their parent and so are numbered before it. With
  // leaf children at z -1, 0 and 2 and next at 1, the first child gets 1, the node 2 and the
  // others 3 and 4. Stopping at the first child that is not negative relies on the children being
  // sorted by z.
  for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) numberInDrawOrder(kids[i].get(), order, next);
  order[node] = next++;
  for (; i < kids.size(); ++i) numberInDrawOrder(kids[i].get(), order, next);
}
}  // namespace

bool EventDispatcher::listenerActive(const TouchListener& l) const {
  if (!l.enabled || !l.registered) return false;
  if (!l.node) return true;
  return l.node->isRunning() && l.node->isTouchEnabled() && l.node->isVisibleInTree();
}

std::vector<std::shared_ptr<TouchListener>> EventDispatcher::orderedTouchListeners() const {
  std::unordered_map<const Node*, uint64_t> drawOrder;
  // Numbering starts at 1 so that 0 can stand for a listener without a node.
  uint64_t next = 1;
  if (auto scene = Director::instance().getRunningScene()) numberInDrawOrder(scene.get(), drawOrder, next);

  struct Entry {
    std::shared_ptr<TouchListener> l;
    uint64_t draw;  // 0 for listeners without a node
  };
  std::vector<Entry> entries;
  for (auto& l : touchListeners_) {
    if (!listenerActive(*l)) continue;
    uint64_t draw = 0;
    if (l->node) {
      auto it = drawOrder.find(l->node);
      // A node may be running and visible and still have no number, when it is not below the
      // running scene; its listener is left out.
      if (it == drawOrder.end()) continue;  // not in the running scene
      draw = it->second;
    }
    entries.push_back({l, draw});
  }
  // At equal priority, listeners with draw numbers 5, 9 and 0 are asked in the order 9, 5, 0. A
  // listener with priority -1 comes before all of them, wherever its node is drawn. Listeners that
  // share a node fall back to the order in which they were added.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.l->priority != b.l->priority) return a.l->priority < b.l->priority;
    bool an = a.draw != 0, bn = b.draw != 0;
    if (an != bn) return an;                      // node listeners before free ones
    if (an && a.draw != b.draw) return a.draw > b.draw;  // drawn on top first
    return a.l->order < b.l->order;
  });
  std::vector<std::shared_ptr<TouchListener>> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(std::move(e.l));
  return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 worldPoint) {
  if (phase == TouchPhase::Began) {
    // There is one touch at a time, so the open one is cancelled, and its claimants told, before
    // its state is overwritten.
    if (touchActive_) cancelTouch();
    touch_ = Touch{};
    touch_.id = nextTouchId_++;
    touch_.location = touch_.startLocation = touch_.previousLocation = worldPoint;
    touchActive_ = true;
    claimed_.clear();
    // The touch still counts as active but has no claimants, so its later phases reach nobody,
    // even once the transition is over.
    if (Director::instance().isInTransition()) return;  // no touches while scenes change
    for (auto& l : orderedTouchListeners()) {
      // The order was fixed before the first handler ran, and an earlier handler may since have
      // removed or disabled this listener or hidden its node.
      if (!l->registered || !listenerActive(*l) || !l->onBegan) continue;
      if (l->onBegan(touch_)) {
        claimed_.push_back(l);
        if (l->swallow) break;
      }
      if (!touchActive_) break;  // a handler cancelled the touch
    }
    return;
  }
  if (!touchActive_) return;
  touch_.previousLocation = touch_.location;
  touch_.location = worldPoint;
  auto claimed = claimed_;
  // The touch is closed before the handlers run, so a handler that calls cancelTouch() during
  // Ended or Cancelled does not set off another round.
  if (phase != TouchPhase::Moved) {
    touchActive_ = false;
    claimed_.clear();
  }
  // Handlers get a local copy, so the dispatcher's touch_ does not change if they write to it;
  // listeners called later in this loop do see such changes.
  Touch t = touch_;
  for (auto& w : claimed) {
    // Claims are weak pointers and do not keep a listener alive. One that was destroyed or removed
    // since Began is skipped, while one that was merely disabled still gets the rest of its touch.
    auto l = w.lock();
    if (!l || !l->registered) continue;
    switch (phase) {
      case TouchPhase::Moved:
        if (l->onMoved) l->onMoved(t);
        break;
      case TouchPhase::Ended:
        if (l->onEnded) l->onEnded(t);
        break;
      case TouchPhase::Cancelled:
        if (l->onCancelled) l->onCancelled(t);
        break;
      case TouchPhase::Began: break;
    }
  }
}

void EventDispatcher::cancelTouch() {
  if (!touchActive_) return;
  dispatchTouch(TouchPhase::Cancelled, touch_.location);
}

// ---- Keys and text ----------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, int sdlKey, bool pressed) {
  // The listeners to call are collected first, in adding order. Key handlers return nothing, so
  // none of them can stop a key from reaching the next.
  std::vector<std::shared_ptr<KeyListener>> active;
  for (auto& l : keyListeners_) {
    if (!l->enabled) continue;
    if (l->node && (!l->node->isRunning() || !l->node->isKeypadEnabled())) continue;
    active.push_back(l);
  }
  for (auto& l : active) {
    if (!l->registered) continue;  // removed by an earlier handler
    auto& fn = pressed ? l->onPressed : l->onReleased;
    if (fn) fn(key, sdlKey);
  }
}

void EventDispatcher::dispatchSdlKey(int sdlKey, bool pressed) {
  if (textFocus_ && pressed && textFocus_->onKey) {
    // The local pointer keeps the listener alive while its handler runs, as the handler may drop
    // the focus. Only presses are offered here; a release goes to the key listeners even if the
    // press was consumed.
    auto focus = textFocus_;
    if (focus->onKey(sdlKey)) return;
  }
  KeyCode code = KeyCode::Other;
  if (sdlKey == SDLK_ESCAPE || sdlKey == SDLK_AC_BACK) code = KeyCode::Back;
  if (sdlKey == SDLK_F1 || sdlKey == SDLK_MENU) code = KeyCode::Menu;
  dispatchKey(code, sdlKey, pressed);
}

void EventDispatcher::dispatchTextInput(const std::string& utf8) {
  if (textFocus_ && textFocus_->onText) {
    auto focus = textFocus_;
    focus->onText(utf8);
  }
}

void EventDispatcher::dispatchTextEditing(const std::string& utf8, int cursor) {
  if (textFocus_ && textFocus_->onEditing) {
    auto focus = textFocus_;
    focus->onEditing(utf8, cursor);
  }
}

// Nothing is told about this: no Cancelled and no onFocusLost is sent. The touch id and order
// counters run on.
void EventDispatcher::reset() {
  removeAll(touchListeners_);
  removeAll(keyListeners_);
  claimed_.clear();
  textFocus_.reset();
  touchActive_ = false;
}

}  // namespace engine
