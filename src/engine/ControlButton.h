#pragma once
// Controls: nodes that take touches and report control events to handlers
// registered for an event mask. ControlButton shows a 9-slice background and
// a title per state (normal, highlighted, disabled) and reports "touch up
// inside" when a touch that began on it ends on it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"

namespace engine {

// Control-event bits; masks combine them.
enum ControlEvent : int {
  kControlEventTouchDown = 1 << 0,
  kControlEventTouchDragInside = 1 << 1,
  kControlEventTouchDragOutside = 1 << 2,
  kControlEventTouchDragEnter = 1 << 3,
  kControlEventTouchDragExit = 1 << 4,
  kControlEventTouchUpInside = 1 << 5,
  kControlEventTouchUpOutside = 1 << 6,
  kControlEventTouchCancel = 1 << 7,
  kControlEventValueChanged = 1 << 8,
};

enum class ControlState { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

class Control : public Node {
 public:
  // sender: the control; event: the single event bit that fired.
  using Handler = std::function<void(Node* sender, int event)>;

  Control();
  ~Control() override;

  // Registers a handler for every event of the mask; returns its id (> 0).
  // A zero mask registers nothing and returns 0.
  int addHandler(Handler fn, int eventMask);
  void removeHandler(int id);
  // Drops every handler registered for any event of the mask.
  void removeHandlersForEvents(int eventMask);
  size_t handlerCount() const { return handlers_.size(); }
  // Calls, for each event bit of the mask, the handlers registered for it.
  void sendActionsForControlEvents(int events);

  virtual void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  virtual void setSelected(bool on);
  bool isSelected() const { return selected_; }
  virtual void setHighlighted(bool on);
  bool isHighlighted() const { return highlighted_; }
  ControlState getState() const;

  // Whether a world point lies on the control.
  virtual bool isTouchInside(Vec2 worldPoint) const;
  // True while a scroll view holding the control is being dragged: a touch
  // that scrolled the list is no press of the control.
  bool insideDraggingScrollView() const;

  void setTouchPriority(int p);
  void setSwallowTouches(bool on);

  // Clean-up drops the node's touch listeners; entering again restores ours.
  void onEnter() override;
  void cleanup() override;

 protected:
  // Called when the state or the look changes.
  virtual void needsLayout() {}
  // Touch hooks; the base implements the usual press behaviour.
  virtual bool onTouchBegan(Touch& t);
  virtual void onTouchMoved(Touch& t);
  virtual void onTouchEnded(Touch& t);
  virtual void onTouchCancelled(Touch& t);
  // Whether the control may take a touch now (running, visible, enabled).
  bool canTakeTouch() const;

  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool pushed_ = false;        // a touch that began on the control is down
  bool touchWasInside_ = false;
  std::shared_ptr<TouchListener> listener_;
  bool listenerAttached_ = true;

 private:
  struct Entry {
    int id;
    int mask;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int nextHandlerId_ = 1;
};

class ControlButton : public Control {
 public:
  ControlButton();
  static std::shared_ptr<ControlButton> create();
  // A button with a title and a background for the normal state.
  static std::shared_ptr<ControlButton> create(const std::string& title, const std::string& fontName, float fontSize,
                                               Scale9SpritePtr background = nullptr);
  static std::shared_ptr<ControlButton> create(Scale9SpritePtr background);

  // Title per state; a state without its own falls back to the normal one.
  void setTitleForState(const std::string& title, ControlState state);
  std::string getTitleForState(ControlState state) const;
  void setTitleColorForState(const Color3B& color, ControlState state);
  Color3B getTitleColorForState(ControlState state) const;
  void setTitleTTFForState(const std::string& fontName, ControlState state);
  void setTitleTTFSizeForState(float size, ControlState state);
  const LabelPtr& getTitleLabel() const { return title_; }
  std::string getCurrentTitle() const { return getTitleForState(getState()); }

  // Background per state (a 9-slice sprite); fallback as for titles.
  void setBackgroundSpriteForState(Scale9SpritePtr sprite, ControlState state);
  void setBackgroundImageForState(const std::string& file, ControlState state, const Rect& capInsets = Rect());
  Scale9SpritePtr getBackgroundSpriteForState(ControlState state) const;
  // The background shown now.
  Scale9SpritePtr getCurrentBackground() const { return currentBackground_; }

  // With a preferred size the button is at least that large; the title and
  // its margins can make it larger.
  void setPreferredSize(const Size& size);
  const Size& getPreferredSize() const { return preferredSize_; }
  void setMargins(float horizontal, float vertical);
  // Grow the background to the title (default true).
  void setAdjustBackgroundImage(bool on);
  bool doesAdjustBackgroundImage() const { return adjustBackground_; }
  // Scale up slightly while pressed (default true).
  void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
  bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }

  void setEnabled(bool on) override;
  void setSelected(bool on) override;
  void setHighlighted(bool on) override;
  void setOpacity(uint8_t o) override;

  void needsLayout() override;

 protected:
  bool onTouchBegan(Touch& t) override;
  void onTouchEnded(Touch& t) override;
  void onTouchCancelled(Touch& t) override;

 private:
  void zoom(bool down);

  LabelPtr title_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color3B> titleColors_;
  std::map<ControlState, std::string> titleFonts_;
  std::map<ControlState, float> titleSizes_;
  std::map<ControlState, Scale9SpritePtr> backgrounds_;
  Scale9SpritePtr currentBackground_;
  Size preferredSize_;
  float marginH_ = 12, marginV_ = 6;
  bool adjustBackground_ = true;
  bool zoomOnTouchDown_ = true;
  bool zoomed_ = false;
  float scaleBeforeZoomX_ = 1, scaleBeforeZoomY_ = 1;
  bool inLayout_ = false;
};

using ControlPtr = std::shared_ptr<Control>;
using ControlButtonPtr = std::shared_ptr<ControlButton>;

}  // namespace engine
