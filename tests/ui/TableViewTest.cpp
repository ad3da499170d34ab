// Table views: top-down filling, cell reuse while scrolling, reload and the
// scroll and touch callbacks.
#include <set>

#include "engine/Label.h"
#include "engine/TableView.h"
#include "UiTestEnv.h"

using namespace engine;

namespace {

// A data source of `count` cells of 100 units; counts the cells it builds.
struct Source {
  long count = 100;
  int built = 0;
  std::vector<long> asked;
  void attach(TableView& tv) {
    tv.setNumberOfCellsHandler([this](TableView*) { return count; });
    tv.setCellSizeHandler([](TableView*, long) { return Size(400, 100); });
    tv.setCellAtIndexHandler([this](TableView* t, long idx) {
      asked.push_back(idx);
      TableViewCellPtr cell = t->dequeueCell();
      if (!cell) {
        cell = TableViewCell::create();
        auto label = Label::create("", "Helvetica", 20);
        label->setTag(7);
        cell->addChild(label);
        ++built;
      }
      std::static_pointer_cast<Label>(cell->getChildByTag(7))->setString("row " + std::to_string(idx));
      return cell;
    });
  }
};

TableViewPtr makeTable(Scene& scene, Source& src) {
  auto tv = TableView::create(Size(400, 500));
  tv->setVerticalFillOrder(TableViewFillOrder::TopDown);
  tv->setPosition(100, 100);
  src.attach(*tv);
  scene.addChild(tv);
  tv->reloadData();
  return tv;
}

}  // namespace

TEST_F(UiTest, TableFillsFromTheTopWithOnlyVisibleCells) {
  Source src;
  auto tv = makeTable(*scene, src);
  EXPECT_EQ(tv->numberOfCells(), 100);
  EXPECT_EQ(tv->getContainer()->getContentSize().height, 10000);
  // Five cells fill the view exactly.
  ASSERT_EQ(tv->cellsInView().size(), 5u);
  for (long i = 0; i < 5; ++i) ASSERT_TRUE(tv->cellAtIndex(i));
  EXPECT_FALSE(tv->cellAtIndex(5));
  // Cell 0 sits at the top of the view.
  Vec2 top = tv->getContainer()->convertToWorldSpace(tv->cellAtIndex(0)->getPosition());
  EXPECT_FLOAT_EQ(top.y, 100 + 500 - 100);
  EXPECT_FLOAT_EQ(top.x, 100);
}

TEST_F(UiTest, ScrollingReusesCells) {
  Source src;
  auto tv = makeTable(*scene, src);
  int builtAtStart = src.built;
  std::set<TableViewCell*> seen;
  for (auto& c : tv->cellsInView()) seen.insert(c.get());
  // Scroll through the whole list in steps of 50 units.
  Vec2 o = tv->getContentOffset();
  for (int step = 0; step < 200; ++step) {
    o.y += 50;
    tv->scrollToOffset(o);
    for (auto& c : tv->cellsInView()) seen.insert(c.get());
  }
  EXPECT_FLOAT_EQ(tv->getContentOffset().y, 0);  // the bottom end
  EXPECT_TRUE(tv->cellAtIndex(99));
  EXPECT_LE(src.built, builtAtStart + 1);  // at most one cell more than a view's worth
  EXPECT_LE(seen.size(), 6u);
  // Every index was asked for, in order, while scrolling down.
  std::set<long> asked(src.asked.begin(), src.asked.end());
  EXPECT_EQ(asked.size(), 100u);
  // A reused cell shows its new index.
  auto last = tv->cellAtIndex(99);
  EXPECT_EQ(std::static_pointer_cast<Label>(last->getChildByTag(7))->getString(), "row 99");
  EXPECT_EQ(last->getIdx(), 99);
}

TEST_F(UiTest, ReloadTakesNewCountAndKeepsCells) {
  Source src;
  auto tv = makeTable(*scene, src);
  int built = src.built;
  src.count = 3;
  tv->reloadData();
  EXPECT_EQ(tv->cellsInView().size(), 3u);
  EXPECT_EQ(src.built, built);  // cells came from the free queue
  // A short list is shown from the top.
  Vec2 top = tv->getContainer()->convertToWorldSpace(tv->cellAtIndex(0)->getPosition());
  EXPECT_FLOAT_EQ(top.y, 500);
  src.count = 0;
  tv->reloadData();
  EXPECT_TRUE(tv->cellsInView().empty());
}

TEST_F(UiTest, ScrollCallbackAndCellTouch) {
  Source src;
  auto tv = makeTable(*scene, src);
  int scrolls = 0;
  tv->setTableScrollHandler([&](TableView*) { ++scrolls; });
  std::vector<long> touched;
  tv->setCellTouchedHandler([&](TableView*, TableViewCell* c) { touched.push_back(c->getIdx()); });
  tap(300, 560);  // in the first cell (500..600)
  tap(300, 120);  // in the fifth cell (100..200)
  EXPECT_EQ(touched, (std::vector<long>{0, 4}));
  drag({300, 200}, {300, 500});  // a drag is no touch of a cell
  EXPECT_EQ(touched.size(), 2u);
  EXPECT_GT(scrolls, 0);
  EXPECT_GT(tv->getContentOffset().y, -9500);
}

TEST_F(UiTest, InsertAndRemoveSingleCells) {
  Source src;
  src.count = 10;
  auto tv = makeTable(*scene, src);
  auto text = [&](long idx) {
    auto cell = tv->cellAtIndex(idx);
    return cell ? std::static_pointer_cast<Label>(cell->getChildByTag(7))->getString() : std::string("-");
  };
  auto worldTop = [&](long idx) { return tv->getContainer()->convertToWorldSpace(tv->cellAtIndex(idx)->getPosition()).y; };
  Vec2 offsetBefore = tv->getContentOffset();

  // A new row 1: the old row 1 moves down, the new one is asked for; row 0 stays at the top.
  src.count = 11;
  src.asked.clear();
  tv->insertCellAtIndex(1);
  EXPECT_EQ(tv->numberOfCells(), 11);
  EXPECT_EQ(src.asked, std::vector<long>{1});
  EXPECT_EQ(text(0), "row 0");
  EXPECT_EQ(text(1), "row 1");  // the new cell
  EXPECT_EQ(text(2), "row 1");  // the old row 1 node, one place down
  EXPECT_EQ(text(4), "row 3");
  EXPECT_FALSE(tv->cellAtIndex(5));
  EXPECT_FLOAT_EQ(worldTop(0), 500);
  EXPECT_FLOAT_EQ(worldTop(2), 300);
  EXPECT_EQ(tv->getContainer()->getContentSize().height, 1100);
  EXPECT_FLOAT_EQ(tv->getContentOffset().y, offsetBefore.y - 100);
  EXPECT_EQ(tv->cellsInView().size(), 5u);

  // Row 0 goes: the others move up and one row more comes into view at the bottom.
  src.count = 10;
  src.asked.clear();
  int built = src.built;
  tv->removeCellAtIndex(0);
  EXPECT_EQ(tv->numberOfCells(), 10);
  EXPECT_EQ(src.asked, std::vector<long>{4});
  EXPECT_EQ(text(0), "row 1");
  EXPECT_EQ(text(1), "row 1");
  EXPECT_FLOAT_EQ(worldTop(0), 500);
  EXPECT_EQ(tv->cellsInView().size(), 5u);
  EXPECT_EQ(src.built, built);  // the row that came into view took the removed node

  // Out-of-range indexes change nothing; a source that disagrees reloads.
  tv->removeCellAtIndex(10);
  tv->removeCellAtIndex(-1);
  EXPECT_EQ(tv->numberOfCells(), 10);
  src.count = 3;
  tv->insertCellAtIndex(0);
  EXPECT_EQ(tv->numberOfCells(), 3);
  EXPECT_EQ(tv->cellsInView().size(), 3u);

  // The first row of an empty list shows at the top.
  src.count = 0;
  tv->reloadData();
  src.count = 1;
  tv->insertCellAtIndex(0);
  ASSERT_EQ(tv->cellsInView().size(), 1u);
  EXPECT_FLOAT_EQ(worldTop(0), 500);
}
