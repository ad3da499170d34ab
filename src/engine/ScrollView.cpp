#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr float kDecelerationPerFrame = 0.92f;  // velocity kept per 1/60 s of glide
constexpr float kStopSpeed = 30;                // units per second
constexpr double kRelocateSeconds = 0.15;
constexpr double kPageSeconds = 0.25;
constexpr float kPageFlickSpeed = 600;          // a faster release turns the page
}  // namespace

ScrollView::ScrollView() {
  // Placed by its bottom-left corner, as layers are.
  setIgnoreAnchorPointForPosition(true);
  container_ = Node::create();
  Node::addChild(container_, 0);
  listener_ = TouchListener::create();
  listener_->swallow = false;
  listener_->onBegan = [this](Touch& t) { return touchBegan(t); };
  listener_->onMoved = [this](Touch& t) { touchMoved(t); };
  listener_->onEnded = [this](Touch& t) { touchEnded(t); };
  listener_->onCancelled = [this](Touch& t) { touchEnded(t); };
  addTouchListener(listener_);
}

ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

std::shared_ptr<ScrollView> ScrollView::create(const Size& viewSize, NodePtr container) {
  auto sv = std::make_shared<ScrollView>();
  if (container) sv->setContainer(std::move(container));
  sv->setViewSize(viewSize);
  if (sv->container_->getContentSize().empty()) sv->setContentSize(viewSize);
  return sv;
}

void ScrollView::setViewSize(const Size& size) {
  viewSize_ = size;
  applyOffset(getContentOffset());
}

void ScrollView::setContainer(NodePtr container) {
  if (!container) return;
  Vec2 offset = getContentOffset();
  if (container_) Node::removeChild(container_.get(), true);
  container_ = std::move(container);
  container_->setIgnoreAnchorPointForPosition(false);
  container_->setAnchorPoint({0, 0});
  if (container_->getParent()) container_->removeFromParent(false);
  Node::addChild(container_, 0);
  Node::setContentSize(container_->getContentSize());
  container_->setPosition(offset);
}

void ScrollView::setContentSize(const Size& size) {
  Node::setContentSize(size);
  if (container_) container_->setContentSize(size);
}

// The base reads the tag before the child is moved, then calls the overload below.
void ScrollView::addChild(NodePtr child, int zOrder) { Node::addChild(std::move(child), zOrder); }

void ScrollView::addChild(NodePtr child, int zOrder, int tag) {
  if (!child) return;
  if (child == container_) {
    Node::addChild(std::move(child), zOrder, tag);
  } else {
    container_->addChild(std::move(child), zOrder, tag);
  }
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::minContainerOffset() const {
  Size c = container_->getContentSize();
  return {viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
  Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  // Content smaller than the view: it stays at its start (the top for vertical).
  float loX = std::min(lo.x, hi.x), hiX = std::max(lo.x, hi.x);
  float loY = std::min(lo.y, hi.y), hiY = std::max(lo.y, hi.y);
  if (lo.x > hi.x) loX = hiX = hi.x;
  if (lo.y > hi.y) loY = hiY = lo.y;
  return {std::clamp(o.x, loX, hiX), std::clamp(o.y, loY, hiY)};
}

void ScrollView::applyOffset(Vec2 offset) {
  if (!container_) return;
  if (direction_ == ScrollDirection::Horizontal) offset.y = container_->getPositionY();
  if (direction_ == ScrollDirection::Vertical) offset.x = container_->getPositionX();
  container_->setPosition(offset);
  onOffsetChanged();
  if (onScroll_) onScroll_(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kRelocateSeconds);
    return;
  }
  stopMotion();
  applyOffset(offset);
  notifyPage();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, double seconds) {
  stopMotion();
  animateTo(clampOffset(offset), seconds);
}

Rect ScrollView::viewRectInWorld() const {
  return getNodeToWorldTransform().applyRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

void ScrollView::visit(Renderer& renderer, const DrawContext& parent) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(renderer, parent);
    return;
  }
  DrawContext ctx = childContext(parent);
  renderer.pushClip(ctx.transform.applyRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
  Node::visit(renderer, parent);
  renderer.popClip();
}

void ScrollView::cleanup() {
  stopMotion();
  dragging_ = touchMoved_ = false;
  Node::cleanup();
  listenerAttached_ = false;
}

void ScrollView::onEnter() {
  if (!listenerAttached_) {
    addTouchListener(listener_);
    listenerAttached_ = true;
  }
  Node::onEnter();
}

// ---- Touch -------------------------------------------------------------------

bool ScrollView::touchBegan(Touch& t) {
  if (!isRunning() || !isVisibleInTree() || direction_ == ScrollDirection::None) return false;
  if (!viewRectInWorld().containsPoint(t.location)) return false;
  stopMotion();
  dragging_ = true;
  touchMoved_ = false;
  touchStart_ = t.location;
  dragStartPage_ = currentPage();
  velocity_ = {};
  lastMoveTime_ = platform::scheduler().now();
  return true;
}

void ScrollView::touchMoved(Touch& t) {
  if (!dragging_) return;
  if (!touchMoved_) {
    Vec2 d = t.location - touchStart_;
    float along = direction_ == ScrollDirection::Horizontal ? std::fabs(d.x)
                  : direction_ == ScrollDirection::Vertical ? std::fabs(d.y)
                                                              : d.length();
    if (along < kDragThreshold) return;
    touchMoved_ = true;
  }
  // The move in the container's parent space (this node's space).
  Vec2 now = convertToNodeSpace(t.location), before = convertToNodeSpace(t.previousLocation);
  Vec2 delta = now - before;
  if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
  if (direction_ == ScrollDirection::Vertical) delta.x = 0;
  Vec2 target = getContentOffset() + delta;
  Vec2 clamped = clampOffset(target);
  if (!bounceable_) {
    target = clamped;
  } else {
    // Past the ends the content follows at half speed.
    target = clamped + (target - clamped) * 0.5f;
  }
  double now_t = platform::scheduler().now();
  double dt = now_t - lastMoveTime_;
  if (dt > 0) velocity_ = delta / float(dt);
  else velocity_ = delta / float(kFrame);
  lastMoveTime_ = now_t;
  applyOffset(target);
}

void ScrollView::touchEnded(Touch& t) {
  if (!dragging_) return;
  dragging_ = false;
  bool moved = touchMoved_;
  // Keep touchMoved_ set until the controls under the touch have seen the end.
  scheduleOnce([this] { touchMoved_ = false; }, 0);
  if (!moved) return;
  if (paging_) {
    // A flick turns one page from where the drag began; a slow release
    // settles on the nearest page.
    float speed = direction_ == ScrollDirection::Vertical ? velocity_.y : velocity_.x;
    int page = currentPage();
    if (direction_ == ScrollDirection::Vertical) {
      if (speed > kPageFlickSpeed) page = dragStartPage_ + 1;
      else if (speed < -kPageFlickSpeed) page = dragStartPage_ - 1;
    } else {
      if (speed < -kPageFlickSpeed) page = dragStartPage_ + 1;
      else if (speed > kPageFlickSpeed) page = dragStartPage_ - 1;
    }
    scrollToPage(page, true);
    return;
  }
  startGlide();
}

void ScrollView::stopMotion() {
  if (motionTimer_) unschedule(motionTimer_);
  motionTimer_ = 0;
}

void ScrollView::startGlide() {
  stopMotion();
  motionTimer_ = schedule(
      [this](double) {
        Vec2 o = getContentOffset();
        Vec2 clamped = clampOffset(o);
        bool outside = !(clamped == o);
        if (outside || velocity_.length() < kStopSpeed) {
          stopMotion();
          if (outside) animateTo(clamped, kRelocateSeconds);
          else notifyPage();
          return;
        }
        applyOffset(o + velocity_ * float(kFrame));
        velocity_ = velocity_ * kDecelerationPerFrame;
      },
      kFrame);
}

void ScrollView::animateTo(Vec2 target, double seconds) {
  stopMotion();
  Vec2 from = getContentOffset();
  if (seconds <= 0 || from == target) {
    applyOffset(target);
    notifyPage();
    return;
  }
  auto elapsed = std::make_shared<double>(0);
  motionTimer_ = schedule(
      [this, from, target, seconds, elapsed](double dt) {
        *elapsed += dt;
        double t = std::min(1.0, *elapsed / seconds);
        double e = 1 - (1 - t) * (1 - t);  // ease out
        applyOffset(from + (target - from) * float(e));
        if (t >= 1) {
          stopMotion();
          notifyPage();
        }
      },
      kFrame);
}

// ---- Pages ---------------------------------------------------------------------

int ScrollView::pageCount() const {
  Size c = container_->getContentSize();
  if (direction_ == ScrollDirection::Vertical) {
    return viewSize_.height > 0 ? std::max(1, int(std::ceil(c.height * container_->getScaleY() / viewSize_.height - 1e-3))) : 1;
  }
  return viewSize_.width > 0 ? std::max(1, int(std::ceil(c.width * container_->getScaleX() / viewSize_.width - 1e-3))) : 1;
}

Vec2 ScrollView::pageOffset(int page) const {
  Vec2 o = getContentOffset();
  if (direction_ == ScrollDirection::Vertical) {
    o.y = minContainerOffset().y + page * viewSize_.height;
  } else {
    o.x = -page * viewSize_.width;
  }
  return clampOffset(o);
}

int ScrollView::currentPage() const {
  Vec2 o = getContentOffset();
  int page = 0;
  if (direction_ == ScrollDirection::Vertical) {
    if (viewSize_.height > 0) page = int(std::lround((o.y - minContainerOffset().y) / viewSize_.height));
  } else if (viewSize_.width > 0) {
    page = int(std::lround(-o.x / viewSize_.width));
  }
  return std::clamp(page, 0, pageCount() - 1);
}

void ScrollView::scrollToPage(int page, bool animated) {
  page = std::clamp(page, 0, pageCount() - 1);
  if (animated) {
    animateTo(pageOffset(page), kPageSeconds);
  } else {
    stopMotion();
    applyOffset(pageOffset(page));
    notifyPage();
  }
}

void ScrollView::notifyPage() {
  if (!paging_) return;
  int page = currentPage();
  if (page == lastPage_) return;
  lastPage_ = page;
  if (onPageChanged_) onPageChanged_(this, page);
}

}  // namespace engine
