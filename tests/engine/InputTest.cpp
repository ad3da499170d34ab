// Touch routing (order, claiming, swallowing, priority, per-node switches)
// and key routing (back and menu keys, the focused text field).
#include <SDL.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
// A node of 100 x 100 at (x, y) that logs its touches and claims those that
// begin inside it.
struct Pad {
  NodePtr node;
  std::vector<std::string>* log;
};

// The handler keeps a reference to the log, so the log must outlive the node. Higher z puts a node
// on top of its siblings, while priority is passed on with the handler and outranks z.
Pad pad(const NodePtr& parent, const std::string& name, float x, float y, std::vector<std::string>& log, bool swallow,
        int z = 0, int priority = 0) {
  auto n = Node::create();
  n->setContentSize(Size(100, 100));
  n->setPosition(x, y);
  parent->addChild(n, z);
  // The node stores this handler, so capturing a strong pointer would make the node own itself and
  // keep it alive after its parent lets go.
  std::weak_ptr<Node> weak = n;
  n->setTouchHandler(
      [weak, name, &log](TouchPhase phase, Vec2 p) {
        auto self = weak.lock();
        // Logged before the decision, so a declined began shows up too. A log entry means the node
        // was asked, not that it claimed.
        log.push_back(name + ":" + touchPhaseName(phase));
        return phase == TouchPhase::Began && self && self->containsWorldPoint(p);
      },
      priority, swallow);
  // Most callers drop the result; the parent then keeps the node alive.
  return {n, &log};
}

void tap(Vec2 p) {
  eventDispatcher().dispatchTouch(TouchPhase::Began, p);
  eventDispatcher().dispatchTouch(TouchPhase::Ended, p);
}
}  // namespace

TEST_F(EngineTest, TheNodeOnTopIsAskedFirstAndASwallowingClaimStopsTheTouch) {
  pad(scene, "below", 0, 0, log, true, 0);
  // The pads cover 0 to 100 and 50 to 150 on both axes, so (75, 75) lies in both and (25, 25) only
  // in the lower one.
  pad(scene, "above", 50, 50, log, true, 1);
  tap({75, 75});  // inside both
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "above:ended"}));
  log.clear();
  tap({25, 25});  // only inside "below": "above" is asked and declines
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "below:ended"}));
}

TEST_F(EngineTest, ANonSwallowingClaimLetsOthersClaimTooAndEachGetsTheRestOfTheTouch) {
  pad(scene, "below", 0, 0, log, false, 0);
  pad(scene, "above", 0, 0, log, false, 1);
  eventDispatcher().dispatchTouch(TouchPhase::Began, {10, 10});
  eventDispatcher().dispatchTouch(TouchPhase::Moved, {300, 300});  // moves outside still go to the claimers
  // Cancelling closes the touch just as an end does, which is why the later end finds no claimers.
  eventDispatcher().dispatchTouch(TouchPhase::Cancelled, {300, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "above:moved", "below:moved", "above:cancelled",
                                           "below:cancelled"}));
  log.clear();
  eventDispatcher().dispatchTouch(TouchPhase::Ended, {0, 0});  // no touch open: ignored
  EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, ALowerPriorityComesFirstWhateverIsDrawnOnTop) {
  pad(scene, "top", 0, 0, log, true, 10, 0);
  // Drawn beneath "top" (z 0 against 10) yet asked before it, since -100 is less than 0.
  pad(scene, "mask", 0, 0, log, true, 0, -100);
  auto fixed = TouchListener::create();
  fixed->priority = 5;
  fixed->onBegan = [&](Touch&) {
    log.push_back("fixed:began");
    return false;
  };
  eventDispatcher().addTouchListener(fixed);
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"mask:began", "mask:ended"}));
  log.clear();
  // Both pads swallow, but swallowing takes effect only with a claim, so the touch passes down to
  // the last listener.
  tap({500, 500});  // nobody claims: all are asked, in order
  EXPECT_EQ(log, (std::vector<std::string>{"mask:began", "top:began", "fixed:began"}));
  eventDispatcher().removeTouchListener(fixed);
}

TEST_F(EngineTest, HiddenDisabledAndOffStageNodesGetNoTouches) {
  auto a = pad(scene, "a", 0, 0, log, true).node;
  auto parent = Node::create();
  scene->addChild(parent);
  pad(parent, "b", 0, 0, log, true);
  // Held by this local, so "c" stays alive and its silence comes from being off the stage, not
  // from being destroyed.
  auto offStage = Node::create();
  pad(offStage, "c", 0, 0, log, true);

  a->setTouchEnabled(false);
  // Only the parent is hidden; "b" itself stays visible and enabled, and must still get nothing.
  parent->setVisible(false);
  tap({10, 10});
  EXPECT_TRUE(log.empty());
  parent->setVisible(true);
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:ended"}));
}

TEST_F(EngineTest, AClaimingNodeRemovedMidTouchGetsNoMoreEvents) {
  auto a = pad(scene, "a", 0, 0, log, true).node;
  eventDispatcher().dispatchTouch(TouchPhase::Began, {10, 10});
  a->removeFromParent();
  // Drops the last strong reference, so the dispatcher has to cope with a claimer that has gone in
  // the middle of a touch.
  a.reset();
  eventDispatcher().dispatchTouch(TouchPhase::Moved, {20, 20});
  eventDispatcher().dispatchTouch(TouchPhase::Ended, {20, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

TEST_F(EngineTest, TouchesTravelInWorldCoordinatesFromWindowPixels) {
  Vec2 seen;
  auto l = TouchListener::create();
  l->onBegan = [&](Touch& t) {
    seen = t.getLocation();
    return true;
  };
  eventDispatcher().addTouchListener(l);
  // 192 x 108 pixels show 1920 x 1080 design units; y grows upward.
  eventDispatcher().dispatchTouch(TouchPhase::Began, director().screenToWorld({19.2f, 0}));
  // At ten units a pixel, 19.2 pixels give x = 192; pixel row 0 is the top edge, hence y = 1080.
  EXPECT_NEAR(seen.x, 192, 1e-3);
  EXPECT_NEAR(seen.y, 1080, 1e-3);
  // The handler writes to the local variable above, so the listener must leave the shared
  // dispatcher before the test returns.
  eventDispatcher().removeTouchListener(l);
}

TEST_F(EngineTest, EscapeIsTheBackKeyF1TheMenuKeyAndOnlyRunningNodesHearThem) {
  std::vector<KeyCode> keys;
  auto n = Node::create();
  n->setKeyHandler([&](KeyCode k) { keys.push_back(k); });
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);
  EXPECT_TRUE(keys.empty());  // not on stage yet
  scene->addChild(n);
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, false);  // releases are not presses
  eventDispatcher().dispatchSdlKey(SDLK_F1, true);
  // A key without a special role still arrives, as Other.
  eventDispatcher().dispatchSdlKey(SDLK_a, true);
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Menu, KeyCode::Other}));
  n->setKeypadEnabled(false);
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);
  EXPECT_EQ(keys.size(), 3u);
  // Switched on again first, so that the silence below can only come from the lost handler and not
  // from this switch.
  n->setKeypadEnabled(true);
  n->removeFromParent();  // clean-up drops the handler
  scene->addChild(n);
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);
  EXPECT_EQ(keys.size(), 3u);
}

TEST_F(EngineTest, TheFocusedTextFieldSeesKeysAndTextFirst) {
  std::vector<KeyCode> keys;
  auto n = Node::create();
  scene->addChild(n);
  n->setKeyHandler([&](KeyCode k) { keys.push_back(k); });
  auto field = std::make_shared<TextInputListener>();
  std::string text;
  bool lost = false;
  field->onText = [&](const std::string& s) { text += s; };
  // Returning true consumes the key, which keeps it from the nodes' key handlers.
  field->onKey = [&](int key) { return key == SDLK_BACKSPACE || key == SDLK_ESCAPE; };
  field->onFocusLost = [&] { lost = true; };
  eventDispatcher().setTextInputFocus(field);
  eventDispatcher().dispatchTextInput("你好");
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);  // consumed by the field
  EXPECT_EQ(text, "你好");
  EXPECT_TRUE(keys.empty());
  auto other = std::make_shared<TextInputListener>();
  // Handing the focus to another field is enough to tell the old one that it lost it.
  eventDispatcher().setTextInputFocus(other);
  EXPECT_TRUE(lost);
  // Null leaves no field focused: typed text then goes nowhere, and Escape reaches the node as
  // Back again.
  eventDispatcher().setTextInputFocus(nullptr);
  eventDispatcher().dispatchTextInput("x");
  eventDispatcher().dispatchSdlKey(SDLK_ESCAPE, true);
  EXPECT_EQ(text, "你好");
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back}));
}

TEST_F(EngineTest, NoTouchesReachNodesWhileScenesChange) {
  auto next = Scene::create();
  pad(next, "n", 0, 0, log, true);
  director().replaceScene(next, TransitionKind::SlideInFromRight, 0.2);
  frames(1, 0.1);
  tap({10, 10});
  // The pad logs even touches outside itself, so an empty log shows it was not asked at all,
  // wherever the slide has moved it.
  EXPECT_TRUE(log.empty());
  frames(3, 0.1);
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
}
