// Cost of laying out a table view of 100 cells (each a 9-slice background
// and a label) in the headless back end: the first load, a scroll through
// the whole list with cell reuse, and one drawn frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/TableView.h"
#include "platform/FileUtils.h"

using namespace engine;

namespace {

struct Stage {
  Stage() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::addSearchPath(std::string(DDZ_SOURCE_DIR) + "/res");
    RunOptions o;
    o.headless = true;
    o.width = 960;
    o.height = 540;
    Director::instance().init(o);
    scene = Scene::create();
    Director::instance().runWithScene(scene);
  }
  ScenePtr scene;
};

Stage& stage() {
  static Stage s;
  return s;
}

TableViewPtr makeTable(long count, bool withText = true) {
  auto tv = TableView::create(Size(800, 900));
  tv->setVerticalFillOrder(TableViewFillOrder::TopDown);
  tv->setNumberOfCellsHandler([count](TableView*) { return count; });
  tv->setCellSizeHandler([](TableView*, long) { return Size(800, 120); });
  tv->setCellAtIndexHandler([withText](TableView* t, long idx) {
    TableViewCellPtr cell = t->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      auto bg = Scale9Sprite::create("images/demo/panel.png", Rect(12, 12, 24, 24));
      bg->setPreferredSize(Size(780, 110));
      bg->setAnchorPoint({0, 0});
      cell->addChild(bg);
      if (withText) {
        auto label = Label::create("", "Helvetica", 28);
        label->setTag(7);
        label->setPosition(400, 60);
        cell->addChild(label);
      }
    }
    if (auto label = std::static_pointer_cast<Label>(cell->getChildByTag(7))) label->setString("房间 " + std::to_string(idx));
    return cell;
  });
  return tv;
}

// Building the view and loading 100 cells (the cells in view are made).
void BM_TableView100_Load(benchmark::State& state) {
  auto& s = stage();
  for (auto _ : state) {
    auto tv = makeTable(100);
    s.scene->addChild(tv);
    tv->reloadData();
    benchmark::DoNotOptimize(tv->cellsInView().size());
    tv->removeFromParent();
  }
}
BENCHMARK(BM_TableView100_Load)->Unit(benchmark::kMicrosecond);

// Scrolling from the first to the last of 100 cells in 60 steps (reuse).
void BM_TableView100_ScrollThrough(benchmark::State& state) {
  auto& s = stage();
  auto tv = makeTable(100, state.range(0) != 0);
  s.scene->addChild(tv);
  for (auto _ : state) {
    tv->reloadData();
    Vec2 o = tv->getContentOffset();
    float step = -o.y / 60;
    for (int i = 0; i < 60; ++i) {
      o.y += step;
      tv->scrollToOffset(o);
    }
    benchmark::DoNotOptimize(tv->cellsInView().size());
  }
  state.counters["cells_per_pass"] = benchmark::Counter(double(tv->cellsRequested()), benchmark::Counter::kAvgIterations);
  tv->removeFromParent();
}
// Argument 1: cells with a label (text is laid out again for every reused
// cell); 0: background only, the table view's own layout cost.
BENCHMARK(BM_TableView100_ScrollThrough)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Reload plus one drawn headless frame of the visible cells.
void BM_TableView100_LoadAndDraw(benchmark::State& state) {
  auto& s = stage();
  auto tv = makeTable(100);
  s.scene->addChild(tv);
  for (auto _ : state) {
    tv->reloadData();
    Director::instance().render();
  }
  tv->removeFromParent();
}
BENCHMARK(BM_TableView100_LoadAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
