#pragma once
// A table view is a scroll view of cells along one axis. Only the cells in
// view exist as nodes: when a cell scrolls out it goes to a queue of free
// cells, and the data source can take one back with dequeueCell() instead of
// building a new one. The data source is three callbacks: the cell count,
// the size of the cell at an index, and the cell for an index.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class TableViewCell : public Node {
 public:
  TableViewCell();
  static std::shared_ptr<TableViewCell> create();
  // The index the cell shows; -1 for a free cell.
  long getIdx() const { return idx_; }
  void setIdx(long idx) { idx_ = idx; }
  // Called when the cell goes to the free queue.
  virtual void reset() { idx_ = -1; }

 private:
  long idx_ = -1;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

enum class TableViewFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
 public:
  using CountFn = std::function<long(TableView*)>;
  using CellSizeFn = std::function<Size(TableView*, long idx)>;
  using CellAtIndexFn = std::function<TableViewCellPtr(TableView*, long idx)>;
  using CellTouchedFn = std::function<void(TableView*, TableViewCell*)>;
  using TableScrollFn = std::function<void(TableView*)>;

  TableView();
  static std::shared_ptr<TableView> create(const Size& viewSize);

  void setVerticalFillOrder(TableViewFillOrder order);
  TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

  void setNumberOfCellsHandler(CountFn fn) { countFn_ = std::move(fn); }
  void setCellSizeHandler(CellSizeFn fn) { sizeFn_ = std::move(fn); }
  void setCellAtIndexHandler(CellAtIndexFn fn) { cellFn_ = std::move(fn); }
  void setCellTouchedHandler(CellTouchedFn fn) { touchedFn_ = std::move(fn); }
  // Called on every change of the offset (scrolling, reload).
  void setTableScrollHandler(TableScrollFn fn) { tableScrollFn_ = std::move(fn); }

  // Asks the data source again: every cell goes to the free queue, the
  // content is sized and the cells in view are made. The view shows the
  // first cell (top-down: the top of the content).
  void reloadData();
  // The cell shown for an index, or null when it is not in view.
  TableViewCellPtr cellAtIndex(long idx) const;
  // A free cell to fill again, or null when the queue is empty.
  TableViewCellPtr dequeueCell();
  // Asks the data source for the cell of an index again (when in view).
  void updateCellAtIndex(long idx);
  // One cell more at idx (the data source already counts it): the cells from
  // idx on move one place down the list and the new cell is asked for when
  // it is in view. The rows in view stay where they are.
  void insertCellAtIndex(long idx);
  // The cell at idx is gone (the data source no longer counts it): its node
  // goes to the free queue and the cells after it move up one place.
  void removeCellAtIndex(long idx);

  long numberOfCells() const { return count_; }
  const std::vector<TableViewCellPtr>& cellsInView() const { return used_; }
  size_t freeCellCount() const { return free_.size(); }
  // Cells built by the data source in total (tests, benchmarks).
  size_t cellsRequested() const { return requested_; }
  // The index at a point of the container's space, or -1.
  long indexAtContainerPoint(Vec2 p) const;
  // Bottom-left corner of a cell in the container.
  Vec2 cellOrigin(long idx) const;

 protected:
  void onOffsetChanged() override;

 public:
  void onEnter() override;
  void cleanup() override;

 private:
  bool cellTouchAttached_ = true;

 private:
  void layoutVisibleCells();
  // Reads the count and the cell sizes and sizes the content.
  void measure();
  // Distance from the fill origin to the start of the view along the axis.
  float scrolledDistance() const;
  // After the cells changed in number: the view keeps its scrolled distance,
  // the cells in view move to their new places and missing ones are made.
  void relayoutKeeping(float distance);
  void placeCell(const TableViewCellPtr& cell, long idx);
  void moveToFree(const TableViewCellPtr& cell);
  bool vertical() const { return getDirection() != ScrollDirection::Horizontal; }

  TableViewFillOrder fillOrder_ = TableViewFillOrder::BottomUp;
  CountFn countFn_;
  CellSizeFn sizeFn_;
  CellAtIndexFn cellFn_;
  CellTouchedFn touchedFn_;
  TableScrollFn tableScrollFn_;
  long count_ = 0;
  std::vector<float> positions_;  // start of each cell along the axis from the fill origin; count_ + 1 entries
  std::vector<TableViewCellPtr> used_;
  std::vector<TableViewCellPtr> free_;
  size_t requested_ = 0;
  bool reloading_ = false;
  std::shared_ptr<TouchListener> cellTouch_;
  Vec2 cellTouchStart_;
  long touchedIdx_ = -1;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace engine
