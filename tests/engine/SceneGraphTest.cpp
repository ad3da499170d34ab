// Scene graph: drawing order, tags, moving nodes between parents, the order
// of node events, clean-up, and coordinate conversion.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
// Lists the child names in the order getChildren() holds them, which the z order tests read as the
// drawing order.
std::vector<std::string> names(const Node& n) {
  std::vector<std::string> out;
  for (auto& c : n.getChildren()) out.push_back(c->getName());
  return out;
}

NodePtr named(const std::string& name) {
  auto n = Node::create();
  n->setName(name);
  return n;
}

// Records the node events of a node under its name.
void record(const NodePtr& n, std::vector<std::string>& log) {
  // The name is copied when the listener is added, so setName must come before record. The log is
  // held by reference and must outlive the listener. The node itself is not captured, which would
  // make it own itself.
  n->addNodeEventListener([&log, name = n->getName()](NodeEvent e) { log.push_back(name + ":" + nodeEventName(e)); });
}
}  // namespace

TEST_F(EngineTest, ChildrenDrawInZOrderThenInOrderOfAddingAndReorderMovesToTheEndOfItsLevel) {
  auto p = Node::create();
  p->addChild(named("a"), 1);
  p->addChild(named("b"), -1);
  p->addChild(named("c"), 1);
  p->addChild(named("d"), 0);
  // Levels sort first, -1, 0, 1, and within level 1 "a" precedes "c" because it was added earlier.
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "d", "a", "c"}));
  p->reorderChild(p->getChildByName("a").get(), 1);  // same z: goes after c
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "d", "c", "a"}));
  p->getChildByName("b")->setZOrder(5);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(EngineTest, TagsFindChildrenAndRemoveByTag) {
  auto p = Node::create();
  // The test keeps its own pointer to this child so that its parent can still be checked after the
  // removal.
  auto a = named("a");
  p->addChild(a, 0, 7);
  p->addChild(named("b"), 0, 8);
  EXPECT_EQ(p->getChildByTag(7), a);
  EXPECT_EQ(p->getChildByTag(9), nullptr);
  p->removeChildByTag(7);
  EXPECT_EQ(p->getChildByTag(7), nullptr);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(p->getChildrenCount(), 1u);
}

TEST_F(EngineTest, ANodeCannotBecomeItsOwnDescendant) {
  auto a = Node::create(), b = Node::create();
  a->addChild(b);
  // Both this call and the next would close a loop in the tree. They must leave it as it was, with
  // a as the root and b as its one child.
  b->addChild(a);
  a->addChild(a);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getParent(), a.get());
  EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(EngineTest, ReparentKeepsTheNodeItsActionsAndListenersAlive) {
  auto from = Node::create(), to = Node::create();
  scene->addChild(from);
  scene->addChild(to);
  std::weak_ptr<Node> weak;
  {
    auto n = named("n");
    weak = n;
    from->addChild(n, 3, 42);
    n->runAction(MoveBy::create(1, {100, 0}));
  }
  // Recording starts after the node has entered the scene, so the log holds just what the move
  // itself causes.
  record(weak.lock(), log);
  // The pointer from lock() lasts to the end of this statement. The lock below therefore shows
  // that the node still has an owner once the move is over.
  weak.lock()->reparent(to.get());
  auto n = weak.lock();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->getParent(), to.get());
  EXPECT_EQ(n->getTag(), 42);
  EXPECT_EQ(n->getZOrder(), 3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"n:exit", "n:enter", "n:enterTransitionFinish"}));  // no cleanup
  // Sixty steps of 1/60 s make up the action's full second. No frame ran before the move, so the
  // whole distance of 100 is covered under the new parent.
  frames(60, 1.0 / 60);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

// A removal with clean-up whose exit hook gives the node a new parent leaves
// the node to that parent: its actions keep running and it stays there.
TEST_F(EngineTest, ANodeMovedByItsExitHookKeepsItsActionsAndNewParent) {
  // Each entry takes both nodes and ignores the one it does not need, so the loop body can run the
  // same checks on either way of removing.
  const std::pair<const char*, std::function<void(const NodePtr& from, const NodePtr& n)>> removals[] = {
      {"removeFromParent", [](const NodePtr&, const NodePtr& n) { n->removeFromParent(true); }},
      {"removeAllChildren", [](const NodePtr& from, const NodePtr&) { from->removeAllChildren(true); }},
  };
  for (const auto& [what, remove] : removals) {
    SCOPED_TRACE(what);
    auto from = Node::create(), to = Node::create(), n = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    from->addChild(n);
    n->runAction(MoveBy::create(1, {100, 0}));
    // The listener is stored in n, so a strong pointer to n inside it would form a cycle and keep
    // the node alive for good.
    std::weak_ptr<Node> weakN = n, weakTo = to;
    bool moved = false;
    n->addNodeEventListener([&moved, weakN, weakTo](NodeEvent e) {
      auto node = weakN.lock();
      auto target = weakTo.lock();
      if (e != NodeEvent::Exit || moved || !node || !target) return;
      // Set before addChild, so that an exit event arriving later, such as the one from clearing
      // the scene at the end of the loop body, does not add the node to the target again.
      moved = true;
      target->addChild(node);
    });
    remove(from, n);
    ASSERT_TRUE(moved);
    EXPECT_EQ(n->getParent(), to.get());
    EXPECT_EQ(to->getChildrenCount(), 1u);
    EXPECT_EQ(from->getChildrenCount(), 0u);
    EXPECT_TRUE(n->isRunning());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(60, 1.0 / 60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    // Empties the scene for the next way of removing. This makes n exit once more while the
    // captured flag is still in scope.
    scene->removeAllChildren();
  }
}

TEST_F(EngineTest, NodeEventsRunEnterTopDownAndExitThenCleanupBottomUp) {
  auto parent = named("parent");
  auto child = named("child");
  auto grandchild = named("grandchild");
  parent->addChild(child);
  child->addChild(grandchild);
  // All three listeners are in place before the tree joins the scene, so the entry events are
  // logged from the first one.
  for (auto& n : {parent, child, grandchild}) record(n, log);

  scene->addChild(parent);
  // Entry takes two passes: the whole subtree enters before any node hears that the transition has
  // finished.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "child:enter", "grandchild:enter", "parent:enterTransitionFinish",
                                           "child:enterTransitionFinish", "grandchild:enterTransitionFinish"}));
  log.clear();
  parent->removeFromParent();
  // Removal also takes two passes, children before parents: the whole subtree has exited before
  // the first cleanup. The call passes no argument, so cleaning up is the default.
  EXPECT_EQ(log, (std::vector<std::string>{"grandchild:exit", "child:exit", "parent:exit", "grandchild:cleanup",
                                           "child:cleanup", "parent:cleanup"}));
  EXPECT_FALSE(grandchild->isRunning());
}

TEST_F(EngineTest, CleanupStopsActionsTimersAndTouchesButRemovalWithoutCleanupKeepsThem) {
  auto keep = Node::create(), drop = Node::create();
  int keepTicks = 0, dropTicks = 0;
  for (auto& n : {keep, drop}) {
    scene->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    n->setTouchHandler([](TouchPhase, Vec2) { return true; });
  }
  keep->schedule([&](double) { ++keepTicks; }, 0.1);
  drop->schedule([&](double) { ++dropTicks; }, 0.1);
  keep->removeFromParent(false);
  drop->removeFromParent(true);
  EXPECT_EQ(keep->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(drop->getNumberOfRunningActions(), 0u);
  // Back in the scene, the kept node must carry on with the timer and action it had, without
  // either being set up again.
  scene->addChild(keep);
  // Three frames of 0.1 s against an interval of 0.1 s give three ticks, and at 90 degrees a
  // second the node has begun to turn.
  frames(3, 0.1);
  EXPECT_EQ(keepTicks, 3);
  EXPECT_EQ(dropTicks, 0);
  EXPECT_GT(keep->getRotation(), 0);
  eventDispatcher().dispatchTouch(TouchPhase::Began, {10, 10});
  EXPECT_EQ(eventDispatcher().claimedCount(), 1u);  // only keep's handler is left
}

TEST_F(EngineTest, RemoveAllChildrenCleansEveryChildUp) {
  auto a = named("a"), b = named("b");
  scene->addChild(a);
  scene->addChild(b);
  record(a, log);
  record(b, log);
  a->runAction(DelayTime::create(5));
  scene->removeAllChildren();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // Each child exits and is cleaned up before the next one is touched, unlike the nodes of one
  // subtree, which all exit first.
  EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "a:cleanup", "b:exit", "b:cleanup"}));
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(EngineTest, AHandlerMayRemoveItsOwnNodeFromInsideAnEvent) {
  auto a = named("a");
  scene->addChild(a);
  std::weak_ptr<Node> weak = a;
  // This hook changes the child list while the node's own action is removing it. The weak pointer
  // keeps the hook from owning its node, and the locked one holds the node during the call.
  a->setOnExit([weak] {
    if (auto n = weak.lock()) n->removeAllChildren();
  });
  a->addChild(Node::create());
  a->runAction(Sequence::create(DelayTime::create(0.1), RemoveSelf::create()));
  // With the test's pointer gone, the weak one can expire only if the scene and the finished
  // action have let go of the node too.
  a.reset();
  frames(2, 0.1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, TransformsHonourAnchorScaleRotationAndIgnoredAnchor) {
  auto parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  auto n = Node::create();
  n->setContentSize(Size(40, 20));
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(10, 10);
  parent->addChild(n);

  // The anchor lies half the size, (20, 10), in from the corner, so a node placed at (10, 10) has
  // its corner at (-10, 0) in its parent.
  EXPECT_EQ(n->getBoundingBox(), Rect(-10, 0, 40, 20));
  Vec2 w = n->convertToWorldSpace({0, 0});
  // The corner (-10, 0) is doubled by the parent's scale and then shifted by its position, giving
  // (80, 50).
  EXPECT_FLOAT_EQ(w.x, 100 + 2 * -10);
  EXPECT_FLOAT_EQ(w.y, 50 + 2 * 0);
  Vec2 back = n->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // The AR variants measure from the anchor point instead of the bottom left corner.
  EXPECT_NEAR(n->convertToNodeSpaceAR(n->convertToWorldSpaceAR({3, 4})).x, 3, 1e-4);

  n->setRotation(90);  // clockwise: the node's x axis points down
  Vec2 r = n->convertToWorldSpaceAR({10, 0});
  Vec2 c = n->convertToWorldSpaceAR({0, 0});
  EXPECT_NEAR(r.x - c.x, 0, 1e-3);
  // Ten units along the node's x axis become 20 through the parent's scale. Subtracting the
  // converted origin leaves the direction alone.
  EXPECT_NEAR(r.y - c.y, -20, 1e-3);

  n->setScale(1.5f, 0.5f);
  n->setRotation(0);
  // The size becomes 40 * 1.5 by 20 * 0.5, or 60 by 10, and half of that is taken from the
  // position: 10 - 30 = -20 and 10 - 5 = 5.
  EXPECT_EQ(n->getBoundingBox(), Rect(-20, 5, 60, 10));

  // A layer's position is its corner; it scales about its centre.
  auto layer = Layer::create();
  layer->setContentSize(Size(100, 100));
  layer->setScale(2);
  Vec2 corner = layer->convertToWorldSpace({0, 0});
  // Scaling by 2 about the centre (50, 50) puts the corner 100 away from it on each axis, at -50.
  EXPECT_FLOAT_EQ(corner.x, -50);
  EXPECT_FLOAT_EQ(corner.y, -50);
}

TEST_F(EngineTest, DisplayMetricsFollowTheWindowAspectAtAFixedDesignWidth) {
  const auto& m = director().metrics();
  EXPECT_FLOAT_EQ(m.width, 1920);
  // The height follows from the window's shape: 1920 * 108 / 192 = 1080.
  EXPECT_FLOAT_EQ(m.height, 1080);  // 192 x 108 pixels
  EXPECT_FLOAT_EQ(m.cx, 960);
  EXPECT_FLOAT_EQ(m.c_left, -960);
  EXPECT_FLOAT_EQ(m.c_bottom, -540);
  EXPECT_FLOAT_EQ(m.top, 1080);
  EXPECT_EQ(m.sizeInPixels, Size(192, 108));

  // A window of another shape shows the whole design, centred: bands at the
  // top and bottom of a tall one, at the sides of a wide one.
  struct Case {
    int w, h;
    // The bands are in whole window pixels, while the scale is window pixels per design unit.
    float scale, left, bottom;
  };
  // The smaller of the two ratios wins. At 300x200 the width gives 0.15625, so the design is
  // 168.75 pixels high and half of the remaining 31.25 rounds to 16. At 400x100 the height
  // decides, and the side bands are 111.
  for (Case c : {Case{300, 200, 300.0f / 1920, 0, 16}, Case{800, 600, 800.0f / 1920, 0, 75}, Case{400, 100, 100.0f / 1080, 111, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RunOptions o;
    o.headless = true;
    o.width = c.w;
    o.height = c.h;
    ASSERT_TRUE(director().init(o));
    EXPECT_EQ(director().metrics().size, Size(1920, 1080));
    EXPECT_FLOAT_EQ(director().designScale(), c.scale);
    Vec2 corner = director().worldToScreen({0, 0});  // the design's bottom left
    EXPECT_FLOAT_EQ(corner.x, c.left);
    // Screen y runs downwards, so the design's bottom edge lies at the window height less the
    // band: 200 - 16 = 184 in the first case.
    EXPECT_FLOAT_EQ(corner.y, float(c.h) - c.bottom);
    Vec2 centre = director().screenToWorld({float(c.w) / 2, float(c.h) / 2});
    // Allows two window pixels, expressed in design units, for the rounding of the bands.
    EXPECT_NEAR(centre.x, 960, 2 / c.scale);
    EXPECT_NEAR(centre.y, 540, 2 / c.scale);
    // What is drawn at the design's centre lands at the window's.
    auto dot = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
    // A layer is placed by its corner, so 200 by 200 at (860, 440) is centred on (960, 540).
    dot->setPosition(860, 440);
    scene->addChild(dot);
    director().render();
    EXPECT_EQ(director().pixelAt(c.w / 2, c.h / 2), Color4B(255, 0, 0, 255));
    dot->removeFromParent();
  }
  director().setDesignBaseSize(1136, 640);
  EXPECT_EQ(director().metrics().size, Size(1136, 640));
}

TEST_F(EngineTest, ReplaceSceneSwapsAtTheNextFrameWithExitBeforeCleanupBeforeTheNewEntry) {
  scene->setName("old");
  record(scene, log);
  auto next = Scene::create();
  next->setName("new");
  record(next, log);
  director().replaceScene(next);
  // The swap is only queued at this point; the old scene keeps running until the next frame.
  EXPECT_EQ(director().getRunningScene(), scene);
  frames(1);
  EXPECT_EQ(director().getRunningScene(), next);
  EXPECT_EQ(log, (std::vector<std::string>{"old:exit", "old:cleanup", "new:enter", "new:enterTransitionFinish"}));
}

TEST_F(EngineTest, SlideInMovesTheNewSceneInAndFinishesEntryAtTheEnd) {
  scene->setName("old");
  record(scene, log);
  auto next = Scene::create();
  next->setName("new");
  record(next, log);
  director().replaceScene(next, TransitionKind::SlideInFromLeft, 0.5);
  frames(1, 0.1);
  EXPECT_TRUE(director().isInTransition());
  // The first frame starts the transition without advancing it, so the new scene stands one full
  // design width to the left.
  EXPECT_FLOAT_EQ(next->getPositionX(), -1920);
  EXPECT_EQ(log, (std::vector<std::string>{"old:exitTransitionStart", "new:enter"}));
  frames(2, 0.1);
  // Two more frames make 0.2 of 0.5 s. At 40 percent of an even slide, 60 percent of the distance
  // is left.
  EXPECT_NEAR(next->getPositionX(), -1920 * 0.6, 0.01);
  frames(3, 0.1);
  EXPECT_FALSE(director().isInTransition());
  EXPECT_FLOAT_EQ(next->getPositionX(), 0);
  // The old scene exits and is cleaned up when the slide ends, before the new one hears that its
  // entry is finished.
  EXPECT_EQ(log, (std::vector<std::string>{"old:exitTransitionStart", "new:enter", "old:exit", "old:cleanup",
                                           "new:enterTransitionFinish"}));
}

TEST_F(EngineTest, HeadlessMainLoopRunsTheAskedFramesAndSavesTheLastOne) {
  auto layer = LayerColor::create(Color4B(0, 0, 255, 255));
  scene->addChild(layer);
  int ticks = 0;
  // The interval equals one frame at 60 per second, so three ticks show that the headless loop
  // advanced time by 1/60 s for each of its three frames.
  platform::scheduler().scheduleRepeat(1.0 / 60, [&](double) { ++ticks; });
  RunOptions o;
  o.headless = true;
  o.frames = 3;
  o.screenshotPath = tempDir() + "shot.png";
  EXPECT_EQ(director().runMainLoop(o), 0);
  EXPECT_EQ(ticks, 3);
  // Reading the saved file back checks the picture on disk, not just the loop's return value.
  auto tex = TextureCache::instance().tryAddImage(o.screenshotPath);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->pixelAt(5, 5), Color4B(0, 0, 255, 255));

  o.screenshotPath = tempDir() + "no-such-folder/shot.png";
  // A screenshot that cannot be written must show in the return value, here because its folder
  // does not exist.
  EXPECT_EQ(director().runMainLoop(o), 1);
}
