#pragma once
// Input: the mouse acts as a single touch (began, moved, ended, cancelled),
// the Escape key is the back key and F1 the menu key, and SDL text input
// feeds the focused text field.
//
// Touch routing. A touch begins by asking the touch listeners, in order of
// priority (lower first; at equal priority listeners of nodes drawn on top
// come first, then listeners without a node in the order they were added).
// A listener claims the touch by returning true from onBegan; it then gets
// the touch's moved, ended or cancelled events. A claiming listener that
// swallows stops the touch there; otherwise the next listeners are asked
// too. Listeners of a node take part only while the node runs, is visible
// with all its ancestors, and has touch enabled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase p);  // "began", "moved", "ended", "cancelled"

struct Touch {
  int id = 0;
  Vec2 location;       // world (design) coordinates
  Vec2 startLocation;  // where it began, world coordinates
  Vec2 previousLocation;
  Vec2 getLocation() const { return location; }
  Vec2 getStartLocation() const { return startLocation; }
  Vec2 getPreviousLocation() const { return previousLocation; }
  Vec2 getDelta() const { return location - previousLocation; }
};

struct TouchListener {
  std::function<bool(Touch&)> onBegan;  // true claims the touch
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;
  int priority = 0;
  bool swallow = false;
  bool enabled = true;

  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

  // Set by the dispatcher.
  Node* node = nullptr;  // null for a listener not attached to a node
  uint64_t order = 0;
  bool registered = false;
};

enum class KeyCode { Back, Menu, Other };

struct KeyListener {
  std::function<void(KeyCode key, int sdlKey)> onPressed;
  std::function<void(KeyCode key, int sdlKey)> onReleased;
  bool enabled = true;
  Node* node = nullptr;
  uint64_t order = 0;
  bool registered = false;
  static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
};

// The focused text field. Keys go to it first while it is focused; a key
// handler returning true consumes the key.
struct TextInputListener {
  std::function<void(const std::string& utf8)> onText;                       // committed text
  std::function<void(const std::string& utf8, int cursor)> onEditing;        // IME composition
  std::function<bool(int sdlKey)> onKey;                                     // Backspace, Return, ...
  std::function<void()> onFocusLost;                                         // another field took focus
};

class EventDispatcher {
 public:
  static EventDispatcher& instance();

  // ---- Listeners ------------------------------------------------------------
  // A listener without a node (fixed priority).
  void addTouchListener(std::shared_ptr<TouchListener> listener);
  // A listener attached to a node (the node keeps it; removed at clean-up).
  void addTouchListener(std::shared_ptr<TouchListener> listener, Node* node);
  void removeTouchListener(const std::shared_ptr<TouchListener>& listener);
  void removeTouchListenersOf(Node* node);

  void addKeyListener(std::shared_ptr<KeyListener> listener, Node* node = nullptr);
  void removeKeyListener(const std::shared_ptr<KeyListener>& listener);
  void removeKeyListenersOf(Node* node);

  // Focus for text input; starts SDL text input with the IME candidate box at
  // `worldRect`. A null listener stops text input.
  void setTextInputFocus(std::shared_ptr<TextInputListener> listener, const Rect& worldRect = Rect());
  void clearTextInputFocus(const TextInputListener* listener);
  bool hasTextInputFocus(const TextInputListener* listener) const;

  // ---- Events (the director feeds these from SDL; tests call them) -----------
  // A touch at a world point. Began starts a new touch (ending one still open
  // with Cancelled first); Moved/Ended/Cancelled without a touch are ignored.
  void dispatchTouch(TouchPhase phase, Vec2 worldPoint);
  void dispatchKey(KeyCode key, int sdlKey = 0, bool pressed = true);
  // Keys by SDL keycode: Escape/AC_BACK give Back, F1/Menu give Menu; the
  // focused text field sees them first.
  void dispatchSdlKey(int sdlKey, bool pressed);
  void dispatchTextInput(const std::string& utf8);
  void dispatchTextEditing(const std::string& utf8, int cursor);

  bool touchActive() const { return touchActive_; }
  // The listeners that claimed the current touch (tests).
  size_t claimedCount() const { return claimed_.size(); }
  // Cancels an open touch (window focus lost, scene replaced).
  void cancelTouch();
  // Drops every listener and focus (tests, shutdown).
  void reset();

 private:
  std::vector<std::shared_ptr<TouchListener>> orderedTouchListeners() const;
  bool listenerActive(const TouchListener& l) const;

  std::vector<std::shared_ptr<TouchListener>> touchListeners_;
  std::vector<std::shared_ptr<KeyListener>> keyListeners_;
  std::vector<std::weak_ptr<TouchListener>> claimed_;
  std::shared_ptr<TextInputListener> textFocus_;
  Touch touch_;
  bool touchActive_ = false;
  int nextTouchId_ = 1;
  uint64_t nextOrder_ = 1;
};

inline EventDispatcher& eventDispatcher() { return EventDispatcher::instance(); }

}  // namespace engine
