#pragma once
// A scroll view shows a window (the view size) onto a larger content node,
// the container, which the player drags. The content offset is the
// container's position: (0, 0) shows the container's bottom-left corner at
// the view's bottom-left; offsets run from minContainerOffset() (the far end)
// to maxContainerOffset() = (0, 0). Children added to the scroll view go into
// the container. Its content size is the container's size.
//
// Drags move the content along the allowed direction; on release the view
// glides to a stop (or, with paging, to the nearest page) and comes back
// within bounds. Every change of the offset calls the scroll handler. Motion
// is driven by the node's timers, so it follows the (virtual) clock.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

enum class ScrollDirection { None, Horizontal, Vertical, Both };

class ScrollView : public Node {
 public:
  ScrollView();
  ~ScrollView() override;
  static std::shared_ptr<ScrollView> create();
  static std::shared_ptr<ScrollView> create(const Size& viewSize, NodePtr container = nullptr);

  void setViewSize(const Size& size);
  const Size& getViewSize() const { return viewSize_; }
  // The content node (never null).
  const NodePtr& getContainer() const { return container_; }
  void setContainer(NodePtr container);
  // Sets the container's size (and this node's content size).
  void setContentSize(const Size& size) override;

  void setDirection(ScrollDirection d) { direction_ = d; }
  ScrollDirection getDirection() const { return direction_; }
  void setBounceable(bool on) { bounceable_ = on; }
  bool isBounceable() const { return bounceable_; }
  // Paging: a release settles on a whole page of the view size.
  void setPagingEnabled(bool on) { paging_ = on; }
  bool isPagingEnabled() const { return paging_; }
  // Whether children outside the view are cut off (default true).
  void setClippingToBounds(bool on) { clipping_ = on; }
  bool isClippingToBounds() const { return clipping_; }

  void setContentOffset(Vec2 offset, bool animated = false);
  // Glides to the offset over `seconds` (clamped to the bounds).
  void setContentOffsetInDuration(Vec2 offset, double seconds);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  // Moves to the offset, keeping it within bounds.
  void scrollToOffset(Vec2 offset) { setContentOffset(clampOffset(offset)); }

  // Pages (paging): page i shows the content from i view widths (horizontal)
  // or i view heights (vertical, from the top) on.
  int currentPage() const;
  int pageCount() const;
  void scrollToPage(int page, bool animated = true);

  // A touch is down on the view / it has moved far enough to scroll.
  bool isDragging() const { return dragging_; }
  bool isTouchMoved() const { return touchMoved_; }
  // Glide or relocation under way.
  bool isScrolling() const { return motionTimer_ != 0; }
  // The view's area in world coordinates.
  Rect viewRectInWorld() const;

  using ScrollHandler = std::function<void(ScrollView*)>;
  void setScrollHandler(ScrollHandler fn) { onScroll_ = std::move(fn); }
  using PageHandler = std::function<void(ScrollView*, int page)>;
  void setPageChangedHandler(PageHandler fn) { onPageChanged_ = std::move(fn); }

  void addChild(NodePtr child, int zOrder = 0) override;
  void addChild(NodePtr child, int zOrder, int tag) override;
  void visit(Renderer& renderer, const DrawContext& parent) override;
  void cleanup() override;
  void onEnter() override;

  // Distance a touch travels before the view starts scrolling.
  static constexpr float kDragThreshold = 10;

 protected:
  // Called after every offset change (before the scroll handler).
  virtual void onOffsetChanged() {}
  virtual Vec2 clampOffset(Vec2 offset) const;
  void applyOffset(Vec2 offset);

 private:
  bool touchBegan(Touch& t);
  void touchMoved(Touch& t);
  void touchEnded(Touch& t);
  void stopMotion();
  void startGlide();
  void animateTo(Vec2 target, double seconds);
  Vec2 pageOffset(int page) const;
  void notifyPage();

  Size viewSize_;
  NodePtr container_;
  ScrollDirection direction_ = ScrollDirection::Both;
  bool bounceable_ = true;
  bool paging_ = false;
  bool clipping_ = true;
  bool dragging_ = false;
  bool touchMoved_ = false;
  Vec2 touchStart_;
  Vec2 velocity_;       // units per second, from the last moves
  double lastMoveTime_ = 0;
  platform::TimerId motionTimer_ = 0;
  int lastPage_ = -1;
  int dragStartPage_ = 0;
  std::shared_ptr<TouchListener> listener_;
  bool listenerAttached_ = true;
  ScrollHandler onScroll_;
  PageHandler onPageChanged_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine
