/*
 * Shows a long list with cells only for the part in view, taking the count, sizes and cells from
 * callbacks. measure() adds the sizes up into positions_, from which cell places, touches and the
 * visible range are worked out. A change of offset runs layoutVisibleCells, which moves cells that
 * left the view to free_ and asks the source for those that entered, so the source can reuse them
 * through dequeueCell. Inserting or removing a cell keeps the scrolled distance, while reloadData
 * goes back to the first cell.
 */
#include "engine/TableView.h"

#include <algorithm>

namespace engine {

TableViewCell::TableViewCell() { setAnchorPoint({0, 0}); }

std::shared_ptr<TableViewCell> TableViewCell::create() { return std::make_shared<TableViewCell>(); }

TableView::TableView() {
  setDirection(ScrollDirection::Vertical);
  cellTouch_ = TouchListener::create();
  cellTouch_->swallow = false;
  cellTouch_->onBegan = [this](Touch& t) {
    if (!touchedFn_ || !isRunning() || !isVisibleInTree() || !viewRectInWorld().containsPoint(t.location)) return false;
    cellTouchStart_ = t.location;
    touchedIdx_ = indexAtContainerPoint(getContainer()->convertToNodeSpace(t.location));
    return touchedIdx_ >= 0;
  };
  cellTouch_->onEnded = [this](Touch& t) {
    long idx = touchedIdx_;
    // Cleared before the handler runs, so each way out of here leaves no touch pending.
    touchedIdx_ = -1;
    if (idx < 0 || isTouchMoved()) return;
    // A tap counts only when it ends on the cell it began on.
    if (indexAtContainerPoint(getContainer()->convertToNodeSpace(t.location)) != idx) return;
    // The local pointer keeps the cell alive even if the handler reloads the table.
    if (auto cell = cellAtIndex(idx); cell && touchedFn_) touchedFn_(this, cell.get());
  };
  cellTouch_->onCancelled = [this](Touch&) { touchedIdx_ = -1; };
  addTouchListener(cellTouch_);
}

std::shared_ptr<TableView> TableView::create(const Size& viewSize) {
  auto tv = std::make_shared<TableView>();
  tv->setViewSize(viewSize);
  tv->setContentSize(viewSize);
  return tv;
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
  if (fillOrder_ == order) return;
  fillOrder_ = order;
  if (!used_.empty()) reloadData();
}

// The caller must also take the cell out of used_, or it would be both shown and offered for
// reuse.
void TableView::moveToFree(const TableViewCellPtr& cell) {
  cell->reset();
  if (cell->getParent()) cell->removeFromParent(false);
  free_.push_back(cell);
}

TableViewCellPtr TableView::dequeueCell() {
  if (free_.empty()) return nullptr;
  TableViewCellPtr cell = free_.front();
  free_.erase(free_.begin());
  return cell;
}

void TableView::reloadData() {
  if (reloading_) return;
  // While this is set layoutVisibleCells does nothing, so no cell is requested against half-built
  // positions. It must be cleared before the scroll below, which brings in the new cells.
  reloading_ = true;
  for (auto& cell : used_) moveToFree(cell);
  used_.clear();

  measure();
  reloading_ = false;
  // Show the first cell: the start of the content.
  Vec2 start = vertical() ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
  if (vertical() && fillOrder_ == TableViewFillOrder::BottomUp) start = Vec2(0, 0);
  scrollToOffset(start);
}

// Sizes 40, 60, 50 give positions_ 0, 40, 100, 150: cell i runs from entry i to entry i + 1, and
// the last entry is the total, present even with no cells. Negative sizes count as 0, because the
// binary searches need sums that never fall.
void TableView::measure() {
  count_ = countFn_ ? std::max(0L, countFn_(this)) : 0;
  positions_.assign(size_t(count_) + 1, 0.0f);
  for (long i = 0; i < count_; ++i) {
    Size s = sizeFn_ ? sizeFn_(this, i) : Size();
    positions_[size_t(i) + 1] = positions_[size_t(i)] + std::max(0.0f, vertical() ? s.height : s.width);
  }
  float total = positions_.back();
  Size view = getViewSize();
  setContentSize(vertical() ? Size(view.width, total) : Size(total, view.height));
}

float TableView::scrolledDistance() const {
  Vec2 offset = getContentOffset();
  if (!vertical()) return -offset.x;
  if (fillOrder_ == TableViewFillOrder::BottomUp) return -offset.y;
  // Top-down: from the top of the content to the top of the view.
  float total = getContainer()->getContentSize().height * getContainer()->getScaleY();
  // With content 300 high in a view of 100, offset -200 shows the top (distance 0) and offset -150
  // gives 50.
  return total + offset.y - getViewSize().height;
}

// The inverse of scrolledDistance. If that content grows to 350, distance 50 needs offset -200.
// Top-down origins are counted from the total, so the cells in use are placed again first.
void TableView::relayoutKeeping(float distance) {
  for (auto& cell : used_) cell->setPosition(cellOrigin(cell->getIdx()));
  Vec2 offset = getContentOffset();
  if (!vertical()) {
    offset.x = -distance;
  } else if (fillOrder_ == TableViewFillOrder::BottomUp) {
    offset.y = -distance;
  } else {
    float total = getContainer()->getContentSize().height * getContainer()->getScaleY();
    offset.y = distance - total + getViewSize().height;
  }
  // The offset change lays out the cells in view (and tells the scroll handler).
  scrollToOffset(offset);
}

// The source must already count the new cell. The distance is taken before measure() changes the
// total.
void TableView::insertCellAtIndex(long idx) {
  if (idx < 0 || reloading_) return;
  float distance = scrolledDistance();
  long before = count_;
  measure();
  if (count_ <= before || idx >= count_) {
    // The source did not grow by this cell: show what it says now.
    reloadData();
    return;
  }
  // Inserting at 4 turns cells 3, 4, 5 into 3, 5, 6; the gap at 4 makes the next layout ask for
  // the new cell if it is in view.
  for (auto& cell : used_) {
    if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
  }
  relayoutKeeping(distance);
}

// The source must already have dropped the cell; idx is checked against the count from before the
// removal.
void TableView::removeCellAtIndex(long idx) {
  if (idx < 0 || idx >= count_ || reloading_) return;
  float distance = scrolledDistance();
  long before = count_;
  auto it = std::find_if(used_.begin(), used_.end(), [idx](const TableViewCellPtr& c) { return c->getIdx() == idx; });
  if (it != used_.end()) {
    moveToFree(*it);
    used_.erase(it);
  }
  for (auto& cell : used_) {
    if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
  }
  measure();
  if (count_ != before - 1) {
    reloadData();
    return;
  }
  // Cells past the new end (none when the source agrees) leave too.
  for (auto c = used_.begin(); c != used_.end();) {
    if ((*c)->getIdx() >= count_) {
      moveToFree(*c);
      c = used_.erase(c);
    } else {
      ++c;
    }
  }
  relayoutKeeping(distance);
}

Vec2 TableView::cellOrigin(long idx) const {
  if (idx < 0 || idx >= count_) return {};
  float start = positions_[size_t(idx)], end = positions_[size_t(idx) + 1];
  if (!vertical()) return {start, 0};
  // A cell's origin is its lower edge: with sizes 40, 60, 50, cell 0 sits at 150 - 40 = 110 and
  // cell 2 at 0.
  if (fillOrder_ == TableViewFillOrder::TopDown) return {0, positions_.back() - end};
  return {0, start};
}

long TableView::indexAtContainerPoint(Vec2 p) const {
  if (count_ <= 0) return -1;
  float along = vertical() ? p.y : p.x;
  if (vertical() && fillOrder_ == TableViewFillOrder::TopDown) along = positions_.back() - along;
  if (along < 0 || along >= positions_.back()) return -1;
  // A point on a border belongs to the later cell: with positions 0, 40, 100, 150, 40 finds entry
  // 2 and so cell 1. Cells of size 0 are never hit.
  auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
  return long(it - positions_.begin()) - 1;
}

TableViewCellPtr TableView::cellAtIndex(long idx) const {
  for (auto& c : used_) {
    if (c->getIdx() == idx) return c;
  }
  return nullptr;
}

void TableView::placeCell(const TableViewCellPtr& cell, long idx) {
  cell->setIdx(idx);
  cell->setAnchorPoint({0, 0});
  cell->setPosition(cellOrigin(idx));
  if (cell->getParent() != getContainer().get()) {
    if (cell->getParent()) cell->removeFromParent(false);
    getContainer()->addChild(cell);
  }
}

void TableView::updateCellAtIndex(long idx) {
  if (idx < 0 || idx >= count_ || !cellFn_) return;
  auto it = std::find_if(used_.begin(), used_.end(), [idx](const TableViewCellPtr& c) { return c->getIdx() == idx; });
  if (it == used_.end()) return;
  // This copy keeps the cell alive through the erase. It is freed before cellFn_ is called, so the
  // source can take it back and refill it. The cell's size is not measured again.
  TableViewCellPtr old = *it;
  used_.erase(it);
  moveToFree(old);
  ++requested_;
  if (TableViewCellPtr cell = cellFn_(this, idx)) {
    placeCell(cell, idx);
    used_.push_back(cell);
  }
}

void TableView::layoutVisibleCells() {
  if (reloading_ || count_ <= 0 || !cellFn_) return;
  const NodePtr& c = getContainer();
  Vec2 offset = c->getPosition();
  Size view = getViewSize();
  float t0, t1;
  if (vertical()) {
    float sy = c->getScaleY() != 0 ? c->getScaleY() : 1;
    float y0 = -offset.y / sy, y1 = y0 + view.height / sy;
    if (fillOrder_ == TableViewFillOrder::TopDown) {
      // t0 and t1 bound the view as distances from the first cell. With a total of 150, a view of
      // 60 and offset -50, y runs from 50 to 110, so t runs from 40 to 100.
      t0 = positions_.back() - y1;
      t1 = positions_.back() - y0;
    } else {
      t0 = y0;
      t1 = y1;
    }
  } else {
    float sx = c->getScaleX() != 0 ? c->getScaleX() : 1;
    t0 = -offset.x / sx;
    t1 = t0 + view.width / sx;
  }
  // First cell ending after t0, last cell starting before t1.
  long first = long(std::upper_bound(positions_.begin() + 1, positions_.end(), t0) - positions_.begin()) - 1;
  // For positions 0, 40, 100, 150 and a view from 40 to 100, first and last are both 1: cells that
  // only touch an edge stay out. The clamps keep an end cell when the list is dragged past its
  // end.
  long last = long(std::lower_bound(positions_.begin(), positions_.end() - 1, t1) - positions_.begin()) - 1;
  first = std::clamp(first, 0L, count_ - 1);
  last = std::clamp(last, 0L, count_ - 1);

  // Cells that left the view go to the free queue.
  for (auto it = used_.begin(); it != used_.end();) {
    long idx = (*it)->getIdx();
    if (idx < first || idx > last) {
      moveToFree(*it);
      it = used_.erase(it);
    } else {
      ++it;
    }
  }
  for (long idx = first; idx <= last; ++idx) {
    if (cellAtIndex(idx)) continue;
    ++requested_;
    TableViewCellPtr cell = cellFn_(this, idx);
    // The index stays empty and is asked for again at the next layout.
    if (!cell) continue;
    placeCell(cell, idx);
    used_.push_back(cell);
  }
}

void TableView::onEnter() {
  // cleanup() clears this flag, so a table that enters again afterwards gets its listener back.
  if (!cellTouchAttached_) {
    addTouchListener(cellTouch_);
    cellTouchAttached_ = true;
  }
  ScrollView::onEnter();
}

void TableView::cleanup() {
  ScrollView::cleanup();
  cellTouchAttached_ = false;
  touchedIdx_ = -1;
}

void TableView::onOffsetChanged() {
  // Cells come first, so the scroll handler sees those of the new offset.
  layoutVisibleCells();
  if (tableScrollFn_) tableScrollFn_(this);
}

}  // namespace engine
