/*
 * Keeps a tree in which parents own their children through shared pointers and children point back
 * with a plain pointer. Entering, exiting and cleanup travel down the tree, and the running flag
 * set on the way decides whether timer callbacks may run. Drawing goes down it too: visit combines
 * transform, opacity and colour with the parent's and hands the result on. Actions, timers and
 * input listeners are registered with shared managers and also recorded on the node, so that
 * cleanup or destruction can withdraw them. Hooks may change the lists being walked, so event and
 * action loops run over copies and recheck membership.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Touch.h"
#include "platform/Log.h"

namespace engine {

namespace {
// One counter for all nodes; a later stamp puts a child after its siblings of equal z-order.
uint64_t gArrival = 1;
}

const char* nodeEventName(NodeEvent e) {
  switch (e) {
    case NodeEvent::Enter: return "enter";
    case NodeEvent::Exit: return "exit";
    case NodeEvent::EnterTransitionDidFinish: return "enterTransitionFinish";
    case NodeEvent::ExitTransitionDidStart: return "exitTransitionStart";
    case NodeEvent::Cleanup: return "cleanup";
  }
  return "";
}

Node::Node() = default;

// Children may outlive the node when others hold them, so their plain parent pointers are cleared.
// The timers and the action tracking are withdrawn here as well, since a node can be destroyed
// without cleanup() having run.
Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
  // Listeners hold a plain pointer to their node: take them out first.
  EventDispatcher::instance().removeTouchListenersOf(this);
  EventDispatcher::instance().removeKeyListenersOf(this);
  for (auto id : timers_) platform::scheduler().cancel(id);
  if (tracked_) ActionManager::instance().untrack(this);
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

// ---- Tree ---------------------------------------------------------------------

void Node::addChild(NodePtr child, int zOrder) {
  // Read before the call below, because moving child into it leaves the pointer empty.
  int tag = child ? child->tag_ : kInvalidTag;
  addChild(std::move(child), zOrder, tag);
}

void Node::addChild(NodePtr child, int zOrder, int tag) {
  if (!child) {
    platform::logError("Node::addChild: null child ignored");
    return;
  }
  // A cycle would make the walks up through parent_ endless and let the nodes own each other for
  // ever.
  if (child.get() == this || child->isAncestorOf(this)) {
    platform::logError("Node::addChild: a node cannot become its own descendant");
    return;
  }
  if (child->parent_) {
    // Adding a child to its present parent only changes its order and tag; no exit or enter hooks
    // run.
    if (child->parent_ == this) {
      reorderChild(child.get(), zOrder);
      child->tag_ = tag;
      return;
    }
    // Removed without cleanup, so actions, timers and listeners survive the move to the new
    // parent.
    child->parent_->removeChild(child.get(), false);
  }
  child->parent_ = this;
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = gArrival++;
  children_.push_back(child);
  childrenDirty_ = true;
  // The child is fully linked by now, so its enter hooks can see the parent and siblings. A parent
  // that is not running leaves this to its own onEnter().
  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

// Runs exit, then cleanup, then unlinks, so the hooks still find the node under its parent. With
// cleanup false the node keeps its actions, timers and listeners and can be added again.
void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  NodePtr keep = *it;  // alive until the hooks have run
  if (keep->running_) keep->onExit();
  if (keep->parent_ != this) return;  // an exit hook removed or moved it already
  if (cleanup) keep->cleanup();
  // The hooks may have changed the children: look again.
  it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
  keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (auto c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Hooks run over a copy first and the unlinking follows in a second pass. Children that a hook
  // adds are not in the copy and therefore stay.
  auto old = children_;
  for (auto& c : old) {
    if (c->parent_ != this) continue;
    if (c->running_) c->onExit();
    if (cleanup && c->parent_ == this) c->cleanup();  // an exit hook may have moved it elsewhere
  }
  for (auto& c : old) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) {
      children_.erase(it);
      c->parent_ = nullptr;
    }
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// Moves the node without cleanup; self keeps it alive between the two parents. Passing kInvalidTag
// keeps the present tag. The local position is untouched, so the place on screen can change with
// the new parent.
void Node::reparent(Node* newParent, int zOrder, int tag) {
  if (!newParent) return;
  NodePtr self = shared_from_this();
  int keepTag = tag == kInvalidTag ? tag_ : tag;
  removeFromParent(false);
  newParent->addChild(self, zOrder, keepTag);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  // The new stamp moves the child behind its equals in the order even when z is unchanged: with A,
  // B, C all at 0, reordering A to 0 gives B, C, A, so A is drawn last.
  child->arrival_ = gArrival++;
  childrenDirty_ = true;
}

void Node::setZOrder(int z) {
  if (parent_)
    parent_->reorderChild(this, z);
  else
    zOrder_ = z;
}

// Sorting is put off until the order is needed, so a run of additions costs one sort. Code that
// reads children_ directly gets no such guarantee.
void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

NodePtr Node::getChildByTag(int tag) const {
  for (auto& c : getChildren())
    if (c->tag_ == tag) return c;
  return nullptr;
}

NodePtr Node::getChildByName(const std::string& name) const {
  for (auto& c : getChildren())
    if (c->name_ == name) return c;
  return nullptr;
}

// Searches depth first: a child's whole subtree is looked through before its next sibling, and the
// node itself is not tested.
NodePtr Node::findDescendantByName(const std::string& name) const {
  for (auto& c : getChildren()) {
    if (c->name_ == name) return c;
    if (auto d = c->findDescendantByName(name)) return d;
  }
  return nullptr;
}

NodePtr Node::getParentPtr() const { return parent_ ? parent_->shared_from_this() : nullptr; }

bool Node::isAncestorOf(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

Node* Node::getRoot() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// ---- Geometry -------------------------------------------------------------------

void Node::setPosition(float x, float y) { position_ = {x, y}; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// The rightmost factor acts first: shift the anchor to the origin, scale, rotate, then move to the
// position. With the anchor at (50, 25) points, scale 2 and position (200, 100), the local origin
// goes to (-50, -25), then (-100, -50), and ends at (100, 50). An ignored anchor is added to the
// position, so the unscaled, unrotated corner sits there while the pivot stays at the anchor.
Transform Node::getNodeToParentTransform() const {
  Vec2 ap = getAnchorPointInPoints();
  float x = position_.x, y = position_.y;
  if (ignoreAnchor_) {
    x += ap.x;
    y += ap.y;
  }
  Transform t = Transform::translation(x, y);
  if (rotation_ != 0) t = t * Transform::rotation(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) t = t * Transform::scaling(scaleX_, scaleY_);
  if (ap.x != 0 || ap.y != 0) t = t * Transform::translation(-ap.x, -ap.y);
  return t;
}

Transform Node::getNodeToWorldTransform() const {
  Transform t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, since its transform applies after those below it.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Transform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// The AR pair measures from the anchor point instead of the bottom-left corner.
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + getAnchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }

bool Node::containsWorldPoint(Vec2 worldPoint) const {
  Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// ---- Actions --------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
  if (!action) return nullptr;
  auto& mgr = ActionManager::instance();
  // An action started during an update is stamped with that pass so that stepActions() skips it
  // until the next one; otherwise it would be advanced by time that passed before it began.
  action->passStamp_ = mgr.isUpdating() ? mgr.pass() : 0;
  actions_.push_back(action);
  action->startWithTarget(this);
  mgr.track(this);
  return action;
}

void Node::stopAllActions() {
  // The list is emptied before any stop() runs, so an action started from within a stop lands in
  // the new list and is kept.
  auto old = std::move(actions_);
  actions_.clear();
  for (auto& a : old) a->stop();
}

void Node::stopAction(const ActionPtr& action) {
  auto it = std::find(actions_.begin(), actions_.end(), action);
  if (it == actions_.end()) return;
  ActionPtr keep = *it;
  actions_.erase(it);
  keep->stop();
}

void Node::stopActionByTag(int tag) {
  if (auto a = getActionByTag(tag)) stopAction(a);
}

ActionPtr Node::getActionByTag(int tag) const {
  for (auto& a : actions_)
    if (a->getTag() == tag) return a;
  return nullptr;
}

size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

void Node::stepActions(double dt) {
  if (actions_.empty()) return;
  auto& mgr = ActionManager::instance();
  // A step may start or stop actions on this node, so the loop walks a copy and checks each entry
  // against the live list.
  auto snapshot = actions_;
  for (auto& a : snapshot) {
    if (std::find(actions_.begin(), actions_.end(), a) == actions_.end()) continue;  // stopped meanwhile
    if (mgr.isUpdating() && a->passStamp_ == mgr.pass()) continue;                 // started in this pass
    a->step(dt);
    if (a->isDone()) {
      // Looked up again because the step may have removed the action itself; in that case stop()
      // is not called a second time.
      auto it = std::find(actions_.begin(), actions_.end(), a);
      if (it != actions_.end()) {
        actions_.erase(it);
        a->stop();
      }
    }
  }
}

// ---- Timers ---------------------------------------------------------------------

platform::TimerId Node::schedule(std::function<void(double)> fn, double interval) {
  // The timer holds the node weakly and so does not keep it alive. Ticks that fall while the node
  // is not running are skipped, not saved up. The node must already be owned by a shared_ptr, or
  // the weak pointer is empty and fn never runs.
  std::weak_ptr<Node> weak = weak_from_this();
  auto id = platform::scheduler().scheduleRepeat(interval, [weak, fn = std::move(fn)](double dt) {
    auto self = weak.lock();
    if (self && self->running_) fn(dt);
  });
  timers_.push_back(id);
  return id;
}

platform::TimerId Node::scheduleOnce(std::function<void()> fn, double delay) {
  std::weak_ptr<Node> weak = weak_from_this();
  // The id is known only after scheduling, so the callback reads it through this shared holder to
  // strike itself from timers_. If the node is not running when the delay ends, fn is dropped, not
  // postponed.
  auto holder = std::make_shared<platform::TimerId>(0);
  auto id = platform::scheduler().scheduleOnce(delay, [weak, holder, fn = std::move(fn)]() {
    auto self = weak.lock();
    if (!self) return;
    auto& ts = self->timers_;
    ts.erase(std::remove(ts.begin(), ts.end(), *holder), ts.end());
    if (self->running_) fn();
  });
  *holder = id;
  timers_.push_back(id);
  return id;
}

void Node::unschedule(platform::TimerId id) {
  platform::scheduler().cancel(id);
  timers_.erase(std::remove(timers_.begin(), timers_.end(), id), timers_.end());
}

void Node::unscheduleAll() {
  // Taken out first so that the list is already empty while the timers are cancelled.
  auto old = std::move(timers_);
  timers_.clear();
  for (auto id : old) platform::scheduler().cancel(id);
}

// ---- Node events ----------------------------------------------------------------

void Node::fireNodeEvent(NodeEvent e) {
  if (nodeEventListeners_.empty()) return;
  // A listener may add or remove listeners; this round still calls those registered when it began.
  auto snapshot = nodeEventListeners_;
  for (auto& l : snapshot)
    if (l.fn) l.fn(e);
}

// The flag is set before the event, so a child added by an Enter listener is entered at once by
// addChild(). The loop then skips it because it is already running.
void Node::onEnter() {
  running_ = true;
  fireNodeEvent(NodeEvent::Enter);
  auto kids = getChildren();
  for (auto& c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  transitionFinished_ = true;
  fireNodeEvent(NodeEvent::EnterTransitionDidFinish);
  auto kids = getChildren();
  for (auto& c : kids)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  fireNodeEvent(NodeEvent::ExitTransitionDidStart);
  auto kids = getChildren();
  for (auto& c : kids)
    if (c->parent_ == this) c->onExitTransitionDidStart();
}

// Works in the opposite order to onEnter(): children leave first, and the Exit event fires once
// this node's running flag is down.
void Node::onExit() {
  auto kids = getChildren();
  for (auto& c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
  running_ = false;
  transitionFinished_ = false;
  fireNodeEvent(NodeEvent::Exit);
}

// Children are cleaned before their parent. The Cleanup event comes last, when actions, timers and
// input are already gone; node event listeners are kept, so they also hear later events.
void Node::cleanup() {
  auto kids = getChildren();
  for (auto& c : kids)
    if (c->parent_ == this) c->cleanup();
  stopAllActions();
  unscheduleAll();
  removeAllTouchListeners();
  removeKeyHandler();
  fireNodeEvent(NodeEvent::Cleanup);
}

int Node::addNodeEventListener(NodeEventHandler fn) {
  int id = nextListenerId_++;
  nodeEventListeners_.push_back({id, std::move(fn)});
  return id;
}

void Node::removeNodeEventListener(int id) {
  auto& v = nodeEventListeners_;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const EventListener& l) { return l.id == id; }), v.end());
}

void Node::removeAllNodeEventListeners() {
  nodeEventListeners_.clear();
  // Zero marks a free slot; a stale id would make the next setter try to remove a listener that no
  // longer exists.
  for (int& id : setterListenerIds_) id = 0;
}

namespace {
// Each setter owns one slot, so setting again replaces only its own earlier function and leaves
// listeners from addNodeEventListener() alone. An empty function just clears the slot.
void setOne(Node& node, int& slot, NodeEvent kind, std::function<void()> fn) {
  if (slot) node.removeNodeEventListener(slot);
  slot = 0;
  if (fn) slot = node.addNodeEventListener([kind, fn = std::move(fn)](NodeEvent e) {
    if (e == kind) fn();
  });
}
}  // namespace

void Node::setOnEnter(std::function<void()> fn) { setOne(*this, setterListenerIds_[0], NodeEvent::Enter, std::move(fn)); }
void Node::setOnExit(std::function<void()> fn) { setOne(*this, setterListenerIds_[1], NodeEvent::Exit, std::move(fn)); }
void Node::setOnCleanup(std::function<void()> fn) { setOne(*this, setterListenerIds_[2], NodeEvent::Cleanup, std::move(fn)); }
void Node::setOnEnterTransitionDidFinish(std::function<void()> fn) {
  setOne(*this, setterListenerIds_[3], NodeEvent::EnterTransitionDidFinish, std::move(fn));
}

// ---- Input ----------------------------------------------------------------------

void Node::setTouchHandler(TouchHandler fn, int priority, bool swallow) {
  removeTouchHandler();
  if (!fn) return;
  auto l = TouchListener::create();
  // The four callbacks share one handler object, so state kept inside it carries over from one
  // phase to the next. Only the result for Began is used.
  auto shared = std::make_shared<TouchHandler>(std::move(fn));
  l->onBegan = [shared](Touch& t) { return (*shared)(TouchPhase::Began, t.location); };
  l->onMoved = [shared](Touch& t) { (*shared)(TouchPhase::Moved, t.location); };
  l->onEnded = [shared](Touch& t) { (*shared)(TouchPhase::Ended, t.location); };
  l->onCancelled = [shared](Touch& t) { (*shared)(TouchPhase::Cancelled, t.location); };
  l->priority = priority;
  l->swallow = swallow;
  touchHandlerListener_ = l;
  addTouchListener(l);
}

void Node::removeTouchHandler() {
  if (!touchHandlerListener_) return;
  auto l = std::move(touchHandlerListener_);
  touchHandlerListener_.reset();
  removeTouchListener(l);
}

void Node::addTouchListener(std::shared_ptr<TouchListener> listener) {
  if (!listener) return;
  touchListeners_.push_back(listener);
  EventDispatcher::instance().addTouchListener(std::move(listener), this);
}

void Node::removeTouchListener(const std::shared_ptr<TouchListener>& listener) {
  auto& v = touchListeners_;
  auto it = std::find(v.begin(), v.end(), listener);
  if (it == v.end()) return;
  // Keeps the listener alive through the dispatcher call, even if the argument refers to the very
  // element being erased.
  auto keep = *it;
  v.erase(it);
  EventDispatcher::instance().removeTouchListener(keep);
}

// Forgets the handler's listener too, so a later removeTouchHandler() has nothing left to do.
void Node::removeAllTouchListeners() {
  touchListeners_.clear();
  touchHandlerListener_.reset();
  EventDispatcher::instance().removeTouchListenersOf(this);
}

void Node::setKeyHandler(KeyHandler fn) {
  removeKeyHandler();
  if (!fn) return;
  auto l = KeyListener::create();
  l->onPressed = [fn = std::move(fn)](KeyCode k, int) { fn(k); };
  keyListener_ = l;
  EventDispatcher::instance().addKeyListener(l, this);
}

void Node::removeKeyHandler() {
  if (!keyListener_) return;
  auto l = std::move(keyListener_);
  keyListener_.reset();
  EventDispatcher::instance().removeKeyListener(l);
}

// ---- Drawing --------------------------------------------------------------------

DrawContext Node::childContext(const DrawContext& parent) const {
  DrawContext ctx;
  ctx.transform = parent.transform * getNodeToParentTransform();
  // Adding 127 rounds to the nearest value: opacity 130 under a parent at 100 gives 13127 / 255 =
  // 51, where plain truncation would give 50. Two values of 255 stay 255.
  ctx.opacity = uint8_t((unsigned(opacity_) * parent.opacity + 127) / 255);
  ctx.color = Color3B(uint8_t((unsigned(color_.r) * parent.color.r + 127) / 255),
                      uint8_t((unsigned(color_.g) * parent.color.g + 127) / 255),
                      uint8_t((unsigned(color_.b) * parent.color.b + 127) / 255));
  return ctx;
}

void Node::visit(Renderer& renderer, const DrawContext& parent) {
  if (!visible_) return;
  displayed_ = childContext(parent);
  // The node itself is drawn with displayed_. With cascading off, children start again from full
  // opacity or white, which cuts off the ancestors' share as well as this node's.
  DrawContext inherit = displayed_;
  if (!cascadeOpacity_) inherit.opacity = 255;
  if (!cascadeColor_) inherit.color = Color3B::white();
  sortChildrenIfNeeded();
  size_t i = 0, n = children_.size();
  // Children with a negative z-order are drawn beneath the node's own content and the rest above
  // it. This loop stops at the first child at 0 or more, which is correct only because the list
  // has just been sorted.
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, inherit);
  draw(renderer, displayed_);
  for (; i < n && i < children_.size(); ++i) children_[i]->visit(renderer, inherit);
}

}  // namespace engine
