// Actions under stepped time: where and when each lands, how composites
// hand time on, and how actions behave when their node leaves.
#include <cmath>
#include <functional>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
// Adds the node to the running scene before handing it out, because actions do not advance while
// their node is off stage. The scene shares ownership, so the node outlives the caller's pointer
// until it is removed.
NodePtr runningNode(const ScenePtr& scene) {
  auto n = Node::create();
  scene->addChild(n);
  return n;
}
}  // namespace

TEST_F(EngineTest, SequenceOfMoveDelayAndCallLandsExactlyWhereAndWhenItShould) {
  auto n = runningNode(scene);
  n->setPosition(0, 0);
  int calls = 0;
  double calledAt = -1;
  n->runAction(Sequence::create(MoveTo::create(1.0, {300, -60}), DelayTime::create(0.5), CallFunc::create([&] {
    ++calls;
    calledAt = platform::scheduler().now();
  })));
  // Five steps cover half of the one-second move: 300 / 2 = 150 and -60 / 2 = -30.
  frames(5, 0.1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 150);
  EXPECT_FLOAT_EQ(n->getPositionY(), -30);
  frames(5, 0.1);  // 1.0 s: the move is done, to the unit
  EXPECT_EQ(n->getPosition(), Vec2(300, -60));
  EXPECT_EQ(calls, 0);
  // The clock stands at 1.4 s, one step before the delay ends, so a call made at the end of the
  // move or early in the wait would show up here.
  frames(4, 0.1);
  EXPECT_EQ(calls, 0);
  frames(1, 0.1);  // 1.5 s
  EXPECT_EQ(calls, 1);
  // The fixture resets the scheduler, so its clock counts from the start of the test. The
  // tolerance is needed because fifteen additions of 0.1 do not give exactly 1.5 in binary.
  EXPECT_NEAR(calledAt, 1.5, 1e-9);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  // A further second of frames shows that the finished sequence neither calls again nor moves the
  // node.
  frames(10, 0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(n->getPosition(), Vec2(300, -60));
}

TEST_F(EngineTest, ALongFrameRunsEveryPartOfASequenceItCovers) {
  auto n = runningNode(scene);
  std::vector<int> order;
  n->runAction(Sequence::create(MoveBy::create(0.2, {10, 0}), CallFunc::create([&] { order.push_back(1); }),
                                MoveBy::create(0.2, {0, 10}), CallFunc::create([&] { order.push_back(2); }),
                                DelayTime::create(1)));
  frames(1, 0.3);  // the first move, the first call and half of the second move
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  EXPECT_FLOAT_EQ(n->getPositionY(), 5);
  // 5 s is far more than the 0.1 s of move and 1 s of delay that remain, so the rest of the
  // sequence has to finish in this one frame, with the calls still in order.
  frames(1, 5);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

TEST_F(EngineTest, SpawnEndsWithTheLongestPartAndEveryPartAtItsEnd) {
  auto n = runningNode(scene);
  n->setOpacity(0);
  // The parts last 0.5, 1, 0.25 and 0.5 s and run side by side, so the spawn takes its length from
  // the fade.
  auto spawn = Spawn::create(ScaleTo::create(0.5, 2, 3), FadeIn::create(1), RotateBy::create(0.25, 45),
                             TintTo::create(0.5, 10, 20, 30));
  EXPECT_DOUBLE_EQ(spawn->duration(), 1);
  n->runAction(spawn);
  // At 0.75 s the scale, rotation and tint are past their ends and must hold their final values.
  // The fade is still under way, which keeps the one running action alive.
  frames(3, 0.25);
  EXPECT_FLOAT_EQ(n->getScaleX(), 2);
  EXPECT_FLOAT_EQ(n->getScaleY(), 3);
  EXPECT_FLOAT_EQ(n->getRotation(), 45);
  EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  frames(1, 0.25);
  EXPECT_EQ(n->getOpacity(), 255);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, RepeatRunsItsActionTheGivenTimesAndRepeatForeverCarriesTimeOver) {
  auto n = runningNode(scene);
  int calls = 0;
  // A round takes 0.5 s, so the three rounds are over at 1.5 s.
  n->runAction(Repeat::create(Sequence::create(MoveBy::create(0.5, {1, 0}), CallFunc::create([&] { ++calls; })), 3));
  frames(2, 0.5);
  EXPECT_EQ(calls, 2);
  // These frames offer time for five more rounds, but one is left. The count stops at 3, and x is
  // 3 from three moves of 1.
  frames(5, 0.5);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(n->getPositionX(), 3);

  auto m = runningNode(scene);
  int ticks = 0;
  m->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.3), CallFunc::create([&] { ++ticks; }))));
  frames(10, 0.1);  // 1.0 s: calls at 0.3, 0.6, 0.9
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
  // A RepeatForever has no end of its own, so it has to be stopped; the next second of frames then
  // adds no ticks.
  m->stopAllActions();
  frames(10, 0.1);
  EXPECT_EQ(ticks, 3);
}

TEST_F(EngineTest, EasingsKeepTheirEndPoints) {
  // The comparison at 0 and 1 is exact on purpose: a plain 1 - 2^(-10t) gives about 0.999 at t =
  // 1, which would leave a node just short of its target.
  for (EaseKind k : {EaseKind::Linear, EaseKind::ExponentialIn, EaseKind::ExponentialOut, EaseKind::ExponentialInOut,
                     EaseKind::SineIn, EaseKind::SineOut, EaseKind::SineInOut, EaseKind::QuadIn, EaseKind::QuadOut,
                     EaseKind::BackOut, EaseKind::ElasticOut, EaseKind::BounceOut}) {
    EXPECT_EQ(ease(k, 0), 0) << int(k);
    EXPECT_EQ(ease(k, 1), 1) << int(k);
  }
  // The shapes: out-easings run ahead, in-easings lag behind.
  EXPECT_GT(ease(EaseKind::ExponentialOut, 0.2), 0.7);
  // Halfway through, a sine-in curve is still below the middle, a sine-out curve is already above
  // it, and the in-out curve crosses it there.
  EXPECT_LT(ease(EaseKind::SineIn, 0.5), 0.5);
  EXPECT_GT(ease(EaseKind::SineOut, 0.5), 0.5);
  EXPECT_NEAR(ease(EaseKind::SineInOut, 0.5), 0.5, 1e-12);

  auto n = runningNode(scene);
  n->runAction(EaseExponentialOut(MoveTo::create(1, {100, 0})));
  frames(2, 0.1);
  // At 0.2 of the way the curve gives 1 - 2^(-10 * 0.2) = 0.75, so x is 75 where an even move
  // would be at 20.
  EXPECT_NEAR(n->getPositionX(), 100 * (1 - std::pow(2.0, -2.0)), 1e-3);
  frames(8, 0.1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  // MoveTo takes its start from where the node stands, here x = 100, and the easing must still
  // bring it fully to 0.
  n->runAction(EaseSineInOut(MoveTo::create(1, {0, 0})));
  frames(10, 0.1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
}

TEST_F(EngineTest, InstantActionsShowHidePlaceAndRemoveSelf) {
  auto n = runningNode(scene);
  // Neither action takes any time, so a single frame completes both.
  n->runAction(Sequence::create(Hide::create(), Place::create({5, 6})));
  frames(1);
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->getPosition(), Vec2(5, 6));
  bool cleaned = false;
  // The callback writes to a local of this test, which works because the node is removed before
  // the test returns.
  n->setOnCleanup([&] { cleaned = true; });
  n->runAction(Sequence::create(Show::create(), DelayTime::create(0.5), RemoveSelf::create()));
  // Show takes effect at once, and the delay is then half used, so the node must still have its
  // parent.
  frames(1, 0.25);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getParent(), scene.get());
  // The delay ends at 0.5 s and RemoveSelf runs in the same frame. The pointer held here keeps the
  // node alive for the checks that follow.
  frames(1, 0.25);
  EXPECT_EQ(n->getParent(), nullptr);
  EXPECT_TRUE(cleaned);
}

TEST_F(EngineTest, ActionsWaitWhileTheirNodeIsOffStage) {
  auto n = Node::create();
  // Started before the node has a parent: the action is kept but does not move it during the 0.5 s
  // off stage. Once the node is added, one second on stage completes the move.
  n->runAction(MoveBy::create(1, {10, 0}));
  frames(5, 0.1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  scene->addChild(n);
  frames(10, 0.1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(EngineTest, ActionsStartedInsideTheActionPassFirstStepNextFrame) {
  auto n = runningNode(scene);
  int later = 0;
  // The outer call runs in the middle of the action pass and adds to the node being stepped. The
  // new action must wait for the following pass, so a callback that restarts itself cannot loop
  // within one frame.
  n->runAction(CallFunc::create([&] { n->runAction(CallFunc::create([&] { ++later; })); }));
  frames(1);
  EXPECT_EQ(later, 0);
  frames(1);
  EXPECT_EQ(later, 1);
}

TEST_F(EngineTest, NextFrameNeverFiresInTheFrameItWasStartedIn) {
  auto n = runningNode(scene);
  int fired = 0;
  // Started from a timer, which runs before the frame's action pass.
  platform::scheduler().scheduleOnce(0.05, [&] { n->runAction(NextFrame::create([&] { ++fired; })); });
  // The timer falls due at 0.05 s, inside this frame, so the action is already there when the pass
  // begins and still has to hold back.
  frames(1, 0.1);
  EXPECT_EQ(fired, 0);
  frames(1, 0.1);
  EXPECT_EQ(fired, 1);
  n->runAction(NextFrame::create([&] { ++fired; }));  // between frames
  frames(1, 0.1);
  EXPECT_EQ(fired, 2);
}

TEST_F(EngineTest, AnimateShowsEachFrameForItsDelayAndStopsOnTheLast) {
  // A sheet of 4 cells of 10 x 10 in one row.
  std::vector<uint8_t> px(40 * 10 * 4, 255);
  auto tex = Texture::fromRgba(px.data(), 40, 10, "sheet");
  auto anim = Animation::create(0.1f);
  // The grid is four columns by one row, so cell i starts at x = 10 * i; the checks below tell the
  // pictures apart by that x.
  for (int i = 0; i < 4; ++i) anim->addGridCell(tex, 4, 1, i);
  EXPECT_NEAR(anim->duration(), 0.4, 1e-6);
  auto sprite = Sprite::createWithTexture(tex, Rect(0, 0, 10, 10));
  scene->addChild(sprite);
  sprite->runAction(Animate::create(anim));
  std::vector<float> xs;
  // Each reading comes after a step: 0.1 s is already the second cell, at x = 10. The animation
  // ends at 0.4 s and leaves the last cell showing instead of going back to the first.
  for (int i = 0; i < 5; ++i) {
    frames(1, 0.1);
    xs.push_back(sprite->getTextureRect().origin.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{10, 20, 30, 30, 30}));
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

  AnimationCache::instance().addAnimation(anim, "walk");
  EXPECT_EQ(AnimationCache::instance().getAnimation("walk"), anim);
  EXPECT_EQ(AnimationCache::instance().getAnimation("run"), nullptr);
}

TEST_F(EngineTest, StopActionByTagAndCloneRunIndependently) {
  auto a = runningNode(scene), b = runningNode(scene);
  auto move = MoveBy::create(1, {10, 0});
  move->setTag(5);
  a->runAction(move);
  // The clone has to be a separate action with its own progress: stopping the tagged one on the
  // first node must leave the second node's move running to 10.
  b->runAction(move->clone());
  EXPECT_EQ(a->getActionByTag(5), move);
  a->stopActionByTag(5);
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
  frames(10, 0.1);
  EXPECT_FLOAT_EQ(a->getPositionX(), 0);
  EXPECT_FLOAT_EQ(b->getPositionX(), 10);
}

TEST_F(EngineTest, EachIntervalActionEndsExactlyOnItsTarget) {
  // One row per action: before sets the starting state, make builds a new action for the row, and
  // check looks at the end state. A null check marks the row that is examined halfway instead.
  struct Case {
    const char* name;
    std::function<void(Node&)> before;
    std::function<ActionPtr()> make;
    std::function<void(Node&)> check;
  };
  std::vector<Case> cases = {
      {"RotateTo takes the short way", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(0.5, 10); },
       [](Node& n) { EXPECT_NEAR(std::fmod(n.getRotation() + 360, 360.0f), 10, 1e-3); }},
      {"RotateTo halfway is past 360", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(0.5, 10); },
       nullptr},
      {"ScaleBy multiplies", [](Node& n) { n.setScale(2, 3); }, [] { return ScaleBy::create(0.5, 1.5f, 2); },
       [](Node& n) {
         // The factors multiply the starting scale: 2 * 1.5 = 3 across and 3 * 2 = 6 up.
         EXPECT_FLOAT_EQ(n.getScaleX(), 3);
         EXPECT_FLOAT_EQ(n.getScaleY(), 6);
       }},
      {"FadeTo", [](Node& n) { n.setOpacity(255); }, [] { return FadeTo::create(0.5, 30); },
       [](Node& n) { EXPECT_EQ(n.getOpacity(), 30); }},
      {"FadeOut", [](Node& n) { n.setOpacity(200); }, [] { return FadeOut::create(0.5); },
       [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
      {"TintTo", [](Node& n) { n.setColor(Color3B(0, 0, 0)); }, [] { return TintTo::create(0.5, 166, 166, 166); },
       [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(166, 166, 166)); }},
      {"MoveBy adds", [](Node& n) { n.setPosition(1, 2); }, [] { return MoveBy::create(0.5, {10, -20}); },
       [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(11, -18)); }},
      {"ScaleTo per axis", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(0.5, 0.5f, 2); },
       [](Node& n) {
         EXPECT_FLOAT_EQ(n.getScaleX(), 0.5f);
         EXPECT_FLOAT_EQ(n.getScaleY(), 2);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = runningNode(scene);
    c.before(*n);
    n->runAction(c.make());
    frames(3, 0.1);
    if (!c.check) {
      // At 0.3 of 0.5 s the short way gives 350 + 20 * 0.6 = 362, while the long way back would
      // already be at 146.
      EXPECT_GT(n->getRotation(), 355);  // 350 -> 370 by way of 360
      continue;
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Five steps of 0.1 s reach the full 0.5 s, so the action must be gone and its target met in
    // the same frame.
    frames(2, 0.1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    c.check(*n);
  }
}

TEST_F(EngineTest, CallFuncNGetsItsNodeAndNodeTimersSkipWhileOffStage) {
  auto n = runningNode(scene);
  Node* got = nullptr;
  n->runAction(CallFuncN::create([&](Node* t) { got = t; }));
  frames(1);
  EXPECT_EQ(got, n.get());

  int ticks = 0;
  n->schedule([&](double) { ++ticks; }, 0.1);
  frames(2, 0.1);
  // Passing false takes the node off stage but keeps its timers. The two frames spent away are
  // neither counted nor made up later: two ticks before and one after give 3.
  n->removeFromParent(false);
  frames(2, 0.1);
  scene->addChild(n);
  frames(1, 0.1);
  EXPECT_EQ(ticks, 3);
  int once = 0;
  n->scheduleOnce([&] { ++once; }, 0.15);
  n.reset();  // the node dies first: its timers go with it
  // The scene still holds the node after the pointer above is reset; this drops that last
  // reference before the 0.15 s timer is due. The 0.3 s that follow would have fired it.
  scene->removeAllChildren();
  frames(3, 0.1);
  EXPECT_EQ(once, 0);
}
