// The frame loop: a frame that looks like the last one is not drawn again,
// whatever kind of change makes it differ; the loop sleeps while nothing is
// due and ends on a signal's request with its screenshot.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "EngineFixture.h"

using namespace engine;

namespace {
// A 4 x 4 texture of one colour.
TexturePtr solid(Color4B c) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return Texture::fromRgba(px.data(), 4, 4);
}
}  // namespace

// Each change that alters the picture draws exactly one new frame, and the
// pixels then show it; still frames in between draw nothing.
TEST_F(RenderTest, OnlyFramesThatLookDifferentAreDrawn) {
  auto tex = solid(Color4B(255, 0, 0, 255));
  auto sprite = Sprite::createWithTexture(tex);
  sprite->setScale(25);
  sprite->setPosition(100, 100);
  auto clip = ClippingNode::create(Rect(0, 0, 1920, 1080));
  clip->setContentSize(Size(1920, 1080));
  scene->addChild(clip);
  clip->addChild(sprite);
  auto label = Label::create("a", "", 30);
  label->setPosition(1000, 500);
  scene->addChild(label);

  frames(1);
  ASSERT_TRUE(director().lastFrameDrawn());
  auto still = [&] {
    uint64_t before = director().drawnFrameCount();
    frames(3);
    return director().drawnFrameCount() == before;
  };
  EXPECT_TRUE(still());

  auto* surface = tex->surface();
  struct Change {
    const char* what;
    std::function<void()> apply;
    Vec2 probe;
    std::function<bool(Color4B)> shows;
  };
  const std::vector<Change> changes = {
      {"move", [&] { sprite->setPosition(300, 100); }, {300, 100}, [](Color4B c) { return c.r == 255; }},
      {"opacity", [&] { sprite->setOpacity(0); }, {300, 100}, [](Color4B c) { return c.r == 0; }},
      {"shown again", [&] { sprite->setOpacity(255); }, {300, 100}, [](Color4B c) { return c.r == 255; }},
      {"pixels rewritten",
       [&] {
         SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
         tex->markDirty();
       },
       {300, 100}, [](Color4B c) { return c.b == 255 && c.r == 0; }},
      {"clip narrowed", [&] { clip->setClippingRect(Rect(0, 0, 200, 1080)); }, {300, 100},
       [](Color4B c) { return c.b == 0; }},
      {"clear colour", [&] { director().setClearColor(Color4B(0, 80, 0, 255)); }, {1800, 1000},
       [](Color4B c) { return c.g == 80; }},
  };
  for (const auto& c : changes) {
    uint64_t before = director().drawnFrameCount();
    c.apply();
    frames(1);
    EXPECT_EQ(director().drawnFrameCount(), before + 1) << c.what;
    Color4B px = director().pixelAtWorld(c.probe);
    EXPECT_TRUE(c.shows(px)) << c.what << ": " << int(px.r) << "," << int(px.g) << "," << int(px.b);
    EXPECT_TRUE(still()) << c.what;
  }

  // A new text is a new picture even at the same place and size.
  uint64_t before = director().drawnFrameCount();
  label->setString("b");
  frames(1);
  EXPECT_EQ(director().drawnFrameCount(), before + 1);
  // An explicit render always draws.
  director().render();
  EXPECT_EQ(director().drawnFrameCount(), before + 2);
}

TEST_F(EngineTest, IdleTimeIsZeroWhileSomethingMovesElseTheNextTimer) {
  frames(1);
  EXPECT_TRUE(std::isinf(director().idleSeconds()));

  platform::TimerId t = platform::scheduler().scheduleOnce(2.5, [] {});
  frames(1, 0.5);
  EXPECT_NEAR(director().idleSeconds(), 2.0, 1e-9);

  auto node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(1, {10, 0}));
  EXPECT_EQ(director().idleSeconds(), 0);
  frames(61);  // the move has ended
  EXPECT_NEAR(director().idleSeconds(), 2.0 - 61.0 / 60, 1e-6);

  platform::scheduler().cancel(t);
  director().replaceScene(Scene::create(), TransitionKind::SlideInFromLeft, 0.3);
  EXPECT_EQ(director().idleSeconds(), 0);  // a scene change is pending
  frames(30);
  EXPECT_TRUE(std::isinf(director().idleSeconds()));
}

// Actions that change the screen only now and then (an animation's pictures,
// delays, the waits of a repeated blink) let the loop sleep until the next
// change; a move inside them needs every frame.
TEST_F(EngineTest, RunningActionsSetThePaceOfTheLoop) {
  frames(1);
  std::vector<uint8_t> px(40 * 10 * 4, 255);
  auto tex = Texture::fromRgba(px.data(), 40, 10, "pace");
  auto anim = Animation::create(0.25f);
  for (int i = 0; i < 4; ++i) anim->addGridCell(tex, 4, 1, i);
  auto spinner = Sprite::createWithTexture(tex, Rect(0, 0, 10, 10));
  scene->addChild(spinner);
  spinner->runAction(RepeatForever::create(Animate::create(anim)));
  EXPECT_NEAR(director().idleSeconds(), 0.25, 1e-6);
  frames(1, 0.1);
  EXPECT_NEAR(director().idleSeconds(), 0.15, 1e-6);
  frames(1, 0.3);  // into the second picture
  EXPECT_NEAR(director().idleSeconds(), 0.1, 1e-6);

  auto blink = Node::create();
  scene->addChild(blink);
  blink->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(2), FadeOut::create(0.5), DelayTime::create(1), FadeIn::create(0.5))));
  spinner->stopAllActions();
  EXPECT_NEAR(director().idleSeconds(), 2, 1e-6);
  frames(1, 1.5);
  EXPECT_NEAR(director().idleSeconds(), 0.5, 1e-6);
  frames(1, 0.75);  // fading: every frame
  EXPECT_EQ(director().idleSeconds(), 0);
  frames(1, 0.5);   // a quarter into the second wait
  EXPECT_NEAR(director().idleSeconds(), 0.75, 1e-6);

  // A timer that comes first sets the pace; a spawn with a move needs every frame.
  platform::TimerId t = platform::scheduler().scheduleOnce(0.2, [] {});
  EXPECT_NEAR(director().idleSeconds(), 0.2, 1e-6);
  platform::scheduler().cancel(t);
  auto both = Node::create();
  scene->addChild(both);
  both->runAction(Spawn::create(DelayTime::create(3), MoveBy::create(1, {10, 0})));
  EXPECT_EQ(director().idleSeconds(), 0);
  frames(1, 1.5);  // the move is over, the delay runs on; the blink waits anew
  EXPECT_NEAR(director().idleSeconds(), 1.5, 1e-6);
  both->stopAllActions();
  EXPECT_NEAR(director().idleSeconds(), 1.75, 1e-6);
}

// A wall-clock run with nothing moving sleeps until its timer instead of
// running frames, and a signal's request ends it with the screenshot saved.
TEST_F(EngineTest, AnIdleRunSleepsUntilItsTimerAndEndsOnASignalRequest) {
  frames(1);
  uint64_t start = director().frameCount();
  platform::scheduler().scheduleOnce(0.2, [] { Director::requestEndFromSignal(); });
  RunOptions o;
  o.headless = true;
  o.width = 192;
  o.height = 108;
  o.screenshotPath = tempDir() + "end.png";
  int rc = director().runMainLoop(o);
  bool signalled = Director::endRequestedBySignal();
  Director::clearSignalRequest();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(signalled);
  EXPECT_TRUE(director().endRequested());
  // One frame at the start, one when the timer fell due (at most one more
  // when the wake-up came a hair early).
  EXPECT_LE(director().frameCount() - start, 3u);
  EXPECT_GE(platform::scheduler().now(), 0.2);
  EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));
}

// Filled rectangles are blended straight into a software surface; the
// pixels are the ones SDL's own software renderer gives, at every alpha,
// over every background value, inside a clip and at the edges.
TEST(SoftwareFillTest, MatchesSdlsBlendExactly) {
  const int w = 256, h = 64;
  auto make = [&] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
            SDL_MapRGBA(s->format, uint8_t(x), uint8_t(255 - x), uint8_t(x * 7), uint8_t(y * 4));
    return s;
  };
  SDL_Surface* ours = make();
  SDL_Surface* sdls = make();
  SDL_Renderer* ro = SDL_CreateSoftwareRenderer(ours);
  SDL_Renderer* rs = SDL_CreateSoftwareRenderer(sdls);
  ASSERT_TRUE(ro && rs);
  const Transform t = Renderer::designToPixel(float(w), w, h);
  {
    Renderer direct(ro, ours, t);  // knows its surface: fills it itself
    Renderer viaSdl(rs, w, h, t);  // only the SDL renderer
    for (Renderer* r : {&direct, &viaSdl}) {
      for (int a = 0; a < 256; a += 15) r->fillRect(Transform(), Rect(float(a), 0, 15, 40), Color4B(200, 30, 90, uint8_t(a)));
      r->fillRect(Transform(), Rect(-10, 50, 300, 20), Color4B(10, 250, 128, 255));
      r->pushClip(Rect(100, 0, 50, 30));
      r->fillRect(Transform(), Rect(0, 0, 256, 64), Color4B(255, 255, 255, 77));
      r->popClip();
    }
    SDL_RenderFlush(ro);
    SDL_RenderFlush(rs);
  }
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differ += static_cast<Uint32*>(ours->pixels)[y * (ours->pitch / 4) + x] !=
                static_cast<Uint32*>(sdls->pixels)[y * (sdls->pitch / 4) + x];
  EXPECT_EQ(differ, 0);
  SDL_DestroyRenderer(ro);
  SDL_DestroyRenderer(rs);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(sdls);
}

namespace {
// Draws a texture it makes in draw() and lets go at once.
class ShortLivedImage : public Node {
 public:
  void draw(Renderer& renderer, const DrawContext& ctx) override {
    auto tex = solid(colour);
    renderer.drawTexture(*tex, Rect(0, 0, 4, 4), ctx.transform, Rect(0, 0, 100, 100), Color4B(255, 255, 255, 255));
  }
  Color4B colour = Color4B(0, 255, 0, 255);
};
}  // namespace

// A frame is drawn from its record; when an image of the record is gone by
// then, the frame is drawn by walking the tree again, and still shows it.
TEST_F(RenderTest, AnImageGoneBeforeTheFrameIsDrawnIsStillShown) {
  auto node = std::make_shared<ShortLivedImage>();
  node->setPosition(500, 500);
  scene->addChild(node);
  frames(1);
  EXPECT_EQ(director().pixelAtWorld({550, 550}), Color4B(0, 255, 0, 255));
  node->colour = Color4B(0, 0, 255, 255);
  frames(1);  // a new texture each time: every frame differs
  EXPECT_EQ(director().pixelAtWorld({550, 550}), Color4B(0, 0, 255, 255));
}
