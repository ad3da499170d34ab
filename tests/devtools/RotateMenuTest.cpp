// The carousel: its placement maths as tables, then the widget under touches.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EngineFixture.h"
#include "engine/RotateMenu.h"

using engine::carousel::Placement;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr float W = 768, H = 1080;  // 0.4 of the design width by its height
}  // namespace

TEST(CarouselMaths, FiveItemsAtAngleZeroPutItemFiveInFrontWithOneAndFourBesideIt) {
  const int n = 5;
  const Placement front = engine::carousel::place(5, n, 0, W, H);
  EXPECT_FLOAT_EQ(front.x, W / 2);
  EXPECT_FLOAT_EQ(front.y, H / 2 - H / 8);
  EXPECT_EQ(front.opacity, 255);
  EXPECT_FLOAT_EQ(front.scale, 1);
  const Placement one = engine::carousel::place(1, n, 0, W, H);
  const Placement four = engine::carousel::place(4, n, 0, W, H);
  EXPECT_GT(one.x, W / 2);
  EXPECT_LT(four.x, W / 2);
  EXPECT_NEAR(one.x - W / 2, W / 2 - four.x, 1e-3);
  for (const Placement& side : {one, four}) {
    EXPECT_EQ(side.opacity, 211);  // 192 + 63 cos 72°
    EXPECT_NEAR(side.scale, 0.75 + 0.25 * std::cos(2 * kPi / 5), 1e-6);
    EXPECT_LT(side.zOrder, front.zOrder);  // the front stands lowest, drawn on top
  }
  const Placement back = engine::carousel::place(5, n, kPi, W, H);  // half a turn: at the back
  EXPECT_EQ(back.opacity, 129);
  EXPECT_FLOAT_EQ(back.scale, 0.5f);
  EXPECT_EQ(engine::carousel::frontItem(n, 0), 5);
  EXPECT_EQ(engine::carousel::hitOrder(n, 0), (std::vector<int>{5, 1, 4, 2, 3}));
  EXPECT_EQ(engine::carousel::frontItem(0, 0), 0);
  EXPECT_TRUE(engine::carousel::hitOrder(0, 0).empty());
}

TEST(CarouselMaths, FrontItemFollowsTheTurn) {
  const double u = engine::carousel::unitAngle(5);
  struct Case { double angle; int front; };
  for (const Case c : {Case{-u, 1}, Case{-2 * u, 2}, Case{u, 4}, Case{-4 * u, 4}, Case{-2 * u + 0.01, 2}}) {
    EXPECT_EQ(engine::carousel::frontItem(5, c.angle), c.front) << c.angle;
    EXPECT_EQ(engine::carousel::hitOrder(5, c.angle).front(), c.front) << c.angle;
  }
  EXPECT_NEAR(engine::carousel::angleToFront(2, 5), -2 * u, 1e-12);
  EXPECT_EQ(engine::carousel::frontItem(5, engine::carousel::angleToFront(3, 5)), 3);
}

// A drag of a third of a step or more in its direction moves on by one step;
// less comes back to where it was.
TEST(CarouselMaths, ReleaseSnapsToAWholeStepInTheDragsDirection) {
  const double u = engine::carousel::unitAngle(5);
  struct Case { double steps; double snappedSteps; };
  for (const Case c : {Case{0.4, 1}, Case{-0.4, -1}, Case{0.3, 0}, Case{-0.3, 0}, Case{1.4, 2}, Case{0, 0}}) {
    const double d = c.steps * W / 2;  // half the width is one step
    const double angle = engine::carousel::disToAngle(d, u, W);
    EXPECT_NEAR(angle, c.steps * u, 1e-9);
    const double snapped = engine::carousel::rectify(angle, d, u);
    // The same ring position, whole turns aside.
    const double diff = std::remainder(snapped - c.snappedSteps * u, 2 * kPi);
    EXPECT_NEAR(diff, 0, 1e-9) << c.steps;
    EXPECT_GE(snapped, 0);
    EXPECT_LE(snapped, 2 * kPi + 1e-9);
  }
}

class RotateMenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    menu = engine::RotateMenu::create();
    menu->setPosition(960, 540);
    for (int i = 1; i <= 5; ++i) {
      auto item = std::make_shared<engine::MenuItem>();
      item->setContentSize({200, 150});
      item->setCallback([this, i](engine::Node*) { activated.push_back(i); });
      menu->addMenuItem(item);
    }
    scene->addChild(menu);
    frames(30);  // the settle animation ends
  }
  // A world point of the layer's own point p.
  engine::Vec2 world(engine::Vec2 p) const { return menu->convertToWorldSpace(p); }
  engine::Vec2 itemCentre(int tag) const { return world(menu->items()[size_t(tag - 1)]->getPosition()); }
  void drag(engine::Vec2 from, float dx) {
    auto& ev = engine::eventDispatcher();
    ev.dispatchTouch(engine::TouchPhase::Began, from);
    ev.dispatchTouch(engine::TouchPhase::Moved, {from.x + dx / 2, from.y});
    ev.dispatchTouch(engine::TouchPhase::Moved, {from.x + dx, from.y});
    ev.dispatchTouch(engine::TouchPhase::Ended, {from.x + dx, from.y});
    frames(30);
  }
  void tap(engine::Vec2 at) {
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, at);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, at);
    frames(30);
  }

  engine::RotateMenuPtr menu;
  std::vector<int> activated;
};

TEST_F(RotateMenuTest, ItemsStandOnTheEllipseWithTheFrontOnTop) {
  EXPECT_FLOAT_EQ(menu->getContentSize().width, W);
  EXPECT_FLOAT_EQ(menu->getContentSize().height, H);
  EXPECT_EQ(menu->getTopItem()->getTag(), 5);
  auto top = menu->items()[4];
  EXPECT_EQ(top->getOpacity(), 255);
  EXPECT_FLOAT_EQ(top->getScale(), 1);
  EXPECT_NEAR(itemCentre(5).x, 960, 0.5);
  for (auto& item : menu->items()) {
    if (item != top) {
      EXPECT_LT(item->getZOrder(), top->getZOrder());
    }
  }
}

TEST_F(RotateMenuTest, TapsAndDrags) {
  // A tap on the front item activates it.
  tap(itemCentre(5));
  EXPECT_EQ(activated, (std::vector<int>{5}));
  // A short drag that began on it (under a twelfth of the width) too.
  drag(itemCentre(5), W / 12 - 10);
  EXPECT_EQ(activated, (std::vector<int>{5, 5}));
  EXPECT_EQ(menu->getTopItem()->getTag(), 5);
  // A longer one turns the ring a step and activates nothing.
  drag(itemCentre(5), 0.4f * W / 2);
  EXPECT_EQ(activated, (std::vector<int>{5, 5}));
  EXPECT_EQ(menu->getTopItem()->getTag(), 4);
  menu->reset();
  // A tap on item 2 brings it to the front without activating it.
  tap(itemCentre(2));
  EXPECT_EQ(activated, (std::vector<int>{5, 5}));
  EXPECT_EQ(menu->getTopItem()->getTag(), 2);
  EXPECT_NEAR(itemCentre(2).x, 960, 0.5);
  EXPECT_FALSE(menu->items()[1]->isSelected());
}

TEST_F(RotateMenuTest, ATouchOutsideIsNotTakenAndReachesWhatLiesBelow) {
  int below = 0;
  scene->setTouchHandler([&](engine::TouchPhase phase, engine::Vec2) {
    if (phase == engine::TouchPhase::Began) ++below;
    return true;
  }, 10);
  const engine::Vec2 outside{100, 540};
  drag(outside, 300);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(menu->getTopItem()->getTag(), 5);
  EXPECT_TRUE(activated.empty());
  // Inside, the carousel takes the touch and still lets it through.
  tap(itemCentre(5));
  EXPECT_EQ(below, 2);
  EXPECT_EQ(activated, (std::vector<int>{5}));
}
