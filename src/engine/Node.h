#pragma once
// The scene-graph node. Nodes are always held by std::shared_ptr (make them
// with create() or std::make_shared); a parent owns its children, a child
// knows its parent by a plain pointer that the parent clears when the child
// leaves.
//
// Node events. A node becomes "running" when it enters a running scene:
//   enter       top-down (the node, then its children)
//   enterTransitionDidFinish  top-down, once the scene's entry has finished
//   exitTransitionDidStart    top-down, when a leaving scene's transition starts
//   exit        bottom-up (the children, then the node)
//   cleanup     bottom-up; stops actions, timers and input listeners
// Removal with clean-up sends exit, then cleanup. Actions of a node that is
// not running wait until it runs; its timers skip their ticks meanwhile.
//
// Transform: position is where the anchor point lies in the parent's space
// (or the bottom-left corner when the anchor is ignored for position, as for
// layers and scenes); scale and rotation (degrees, clockwise) act about the
// anchor point.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "platform/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Node;
struct Touch;
struct TouchListener;
struct KeyListener;
enum class KeyCode;
enum class TouchPhase;

using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

enum class NodeEvent { Enter, Exit, EnterTransitionDidFinish, ExitTransitionDidStart, Cleanup };
const char* nodeEventName(NodeEvent e);  // "enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"

// What a parent hands down while drawing.
struct DrawContext {
  Transform transform;          // node-to-world of the node being drawn
  uint8_t opacity = 255;        // displayed opacity (cascaded)
  Color3B color;                // displayed colour (cascaded where enabled)
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> create();

  // ---- Tree -----------------------------------------------------------------
  // Adds a child (a child that has a parent is moved here). Drawing order is
  // by z order, then by the order of adding.
  virtual void addChild(NodePtr child, int zOrder = 0);
  virtual void addChild(NodePtr child, int zOrder, int tag);
  // Removes a child; with cleanup its actions, timers and listeners stop.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }
  void removeFromParent(bool cleanup = true);
  void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
  // Moves the node under another parent, keeping it (and its actions) alive.
  // The tag kInvalidTag keeps the node's own tag.
  void reparent(Node* newParent, int zOrder, int tag = kInvalidTag);
  void reparent(Node* newParent) { reparent(newParent, zOrder_, tag_); }
  // Changes a child's z order.
  virtual void reorderChild(Node* child, int zOrder);

  NodePtr getChildByTag(int tag) const;
  NodePtr getChildByName(const std::string& name) const;
  // Depth-first search of the whole subtree by name.
  NodePtr findDescendantByName(const std::string& name) const;
  // Children in drawing order. Loop over a copy when the loop adds or
  // removes children.
  const std::vector<NodePtr>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  NodePtr getParentPtr() const;
  bool isAncestorOf(const Node* other) const;
  // The scene at the root of the tree, or null.
  Node* getRoot();

  void setZOrder(int z);
  void setLocalZOrder(int z) { setZOrder(z); }
  int getZOrder() const { return zOrder_; }
  int getLocalZOrder() const { return zOrder_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  // Free slot for the owner's data (pages keep their controller here).
  std::any& userData() { return userData_; }

  // ---- Geometry -------------------------------------------------------------
  void setPosition(float x, float y);
  void setPosition(Vec2 p) { setPosition(p.x, p.y); }
  void setPositionX(float x) { setPosition(x, position_.y); }
  void setPositionY(float y) { setPosition(position_.x, y); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 a);
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float s) { setScaleX(s); setScaleY(s); }
  void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
  void setScaleX(float s);
  void setScaleY(float s);
  float getScale() const { return scaleX_; }  // the x scale when they differ
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // The content rectangle in the parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;
  // Node-to-parent, node-to-world and their inverses.
  Transform getNodeToParentTransform() const;
  Transform getNodeToWorldTransform() const;
  Transform getWorldToNodeTransform() const;
  // World point to node space (origin at the content's bottom-left), and back.
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch& touch) const;
  // Whether a world point lies inside the content rectangle.
  bool containsWorldPoint(Vec2 worldPoint) const;

  // ---- Look -----------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Visible itself and every ancestor visible.
  bool isVisibleInTree() const;
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayed_.opacity; }
  // Colour tint multiplied into the node's own drawing (white = none).
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayed_.color; }
  // Opacity passes on to children (default on); colour does not (default off).
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // ---- Actions --------------------------------------------------------------
  // Starts an action on this node (it begins at once; its first step comes
  // with the next frame). Returns the action.
  ActionPtr runAction(ActionPtr action);
  void stopAllActions();
  void stopAction(const ActionPtr& action);
  void stopActionByTag(int tag);
  ActionPtr getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;
  // Advances this node's actions by dt (the action manager calls this).
  void stepActions(double dt);

  // ---- Timers ---------------------------------------------------------------
  // Timers of the global scheduler owned by the node: cancelled at clean-up
  // and skipped while the node is not running. An interval of 0 fires once a
  // frame (a per-frame update).
  platform::TimerId schedule(std::function<void(double dt)> fn, double interval);
  platform::TimerId scheduleOnce(std::function<void()> fn, double delay);
  void unschedule(platform::TimerId id);
  void unscheduleAll();

  // ---- Node events ----------------------------------------------------------
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  // Stops actions, timers and listeners of the node and its subtree.
  virtual void cleanup();
  // Callbacks for the node events of this node (not of its children).
  using NodeEventHandler = std::function<void(NodeEvent)>;
  int addNodeEventListener(NodeEventHandler fn);
  void removeNodeEventListener(int id);
  void removeAllNodeEventListeners();
  void setOnEnter(std::function<void()> fn);
  void setOnExit(std::function<void()> fn);
  void setOnCleanup(std::function<void()> fn);
  void setOnEnterTransitionDidFinish(std::function<void()> fn);

  // ---- Input ----------------------------------------------------------------
  // A touch handler attached to the node: called for every touch while the
  // node runs, is visible and has touch enabled; returning true from Began
  // claims the touch (its Moved/Ended/Cancelled follow). Points are in world
  // coordinates. A lower priority is asked first; among equal priorities the
  // node drawn on top first. `swallow` keeps a claimed touch from the others.
  using TouchHandler = std::function<bool(TouchPhase phase, Vec2 worldPoint)>;
  void setTouchHandler(TouchHandler fn, int priority = 0, bool swallow = false);
  void removeTouchHandler();
  // A listener of the node's own kind (controls use this).
  void addTouchListener(std::shared_ptr<TouchListener> listener);
  void removeTouchListener(const std::shared_ptr<TouchListener>& listener);
  void removeAllTouchListeners();
  // Per-node switch for every touch listener attached to the node.
  virtual void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }
  // Key handler (back and menu keys) while the node runs.
  using KeyHandler = std::function<void(KeyCode key)>;
  void setKeyHandler(KeyHandler fn);
  void removeKeyHandler();
  void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // ---- Drawing --------------------------------------------------------------
  // Draws the node and its subtree: children with z < 0, the node, the rest.
  virtual void visit(Renderer& renderer, const DrawContext& parent);
  // Draws the node's own content (nothing for a plain node).
  virtual void draw(Renderer& renderer, const DrawContext& ctx) {}
  // The context this node draws with, given its parent's.
  DrawContext childContext(const DrawContext& parent) const;
  // The displayed values of the last visit.
  const DrawContext& displayed() const { return displayed_; }

 protected:
  void sortChildrenIfNeeded() const;
  void fireNodeEvent(NodeEvent e);
  // The drawing context of the last visit (kept for getDisplayed*).
  DrawContext displayed_;

 private:
  friend class ActionManager;
  friend class EventDispatcher;

  Node* parent_ = nullptr;
  mutable std::vector<NodePtr> children_;
  mutable bool childrenDirty_ = false;
  int zOrder_ = 0;
  uint64_t arrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  std::any userData_;

  Vec2 position_;
  Vec2 anchor_;
  bool ignoreAnchor_ = false;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = false;

  bool running_ = false;
  bool transitionFinished_ = false;
  bool tracked_ = false;  // listed by the action manager
  std::vector<ActionPtr> actions_;
  std::vector<platform::TimerId> timers_;

  struct EventListener {
    int id;
    NodeEventHandler fn;
  };
  std::vector<EventListener> nodeEventListeners_;
  int nextListenerId_ = 1;
  int setterListenerIds_[5] = {0, 0, 0, 0, 0};  // the setOn* callbacks, by NodeEvent

  bool touchEnabled_ = true;
  bool keypadEnabled_ = true;
  std::vector<std::shared_ptr<TouchListener>> touchListeners_;
  std::shared_ptr<TouchListener> touchHandlerListener_;
  std::shared_ptr<KeyListener> keyListener_;
};

}  // namespace engine
