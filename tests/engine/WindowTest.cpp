// The window back end (under SDL's dummy video driver): it opens, draws the
// same frame as the headless one, and turns mouse and key events into
// touches and keys.
#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "engine/Renderer.h"
#include "platform/Log.h"

using namespace engine;

namespace {
void push(SDL_Event e) { SDL_PushEvent(&e); }

void mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  push(e);
}
}  // namespace

TEST_F(EngineTest, TheWindowBackEndDrawsTheHeadlessPixelsAndTurnsMouseAndKeysIntoInput) {
  auto layer = LayerColor::create(Color4B(200, 100, 50, 255), 960, 1080);
  scene->addChild(layer);
  frames(1);
  Color4B headless = director().pixelAt(10, 10);

  RunOptions o;
  o.headless = false;
  o.width = 192;
  o.height = 108;
  o.frames = 1;
  if (!director().init(o)) GTEST_SKIP() << "no video driver";
  ASSERT_FALSE(director().isHeadless());
  std::vector<std::string> seen;
  Vec2 began;
  auto l = TouchListener::create();
  l->onBegan = [&](Touch& t) {
    began = t.getLocation();
    seen.push_back("began");
    return true;
  };
  l->onMoved = [&](Touch&) { seen.push_back("moved"); };
  l->onEnded = [&](Touch&) { seen.push_back("ended"); };
  eventDispatcher().addTouchListener(l);
  std::vector<KeyCode> keys;
  scene->setKeyHandler([&](KeyCode k) { keys.push_back(k); });

  mouse(SDL_MOUSEMOTION, 5, 5);  // no button held: no touch
  mouse(SDL_MOUSEBUTTONDOWN, 96, 54);
  mouse(SDL_MOUSEMOTION, 100, 54);
  mouse(SDL_MOUSEBUTTONUP, 100, 54);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  push(k);
  k.key.repeat = 1;  // a held back key counts once
  push(k);
  EXPECT_EQ(director().runMainLoop(o), 0);

  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_NEAR(began.x, 960, 0.01);
  EXPECT_NEAR(began.y, 540, 0.01);
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back}));
  EXPECT_EQ(director().pixelAt(10, 10), headless);
  eventDispatcher().removeTouchListener(l);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  o.frames = 0;  // until the window is closed
  EXPECT_EQ(director().runMainLoop(o), 0);
  EXPECT_TRUE(director().endRequested());
}

// An idle window sleeps with nothing scheduled, and input that arrives
// meanwhile wakes it and is handled, not lost.
TEST_F(EngineTest, AnIdleWindowWakesForInputAndHandlesIt) {
  RunOptions o;
  o.headless = false;
  o.width = 192;
  o.height = 108;
  if (!director().init(o)) GTEST_SKIP() << "no video driver";
  std::vector<KeyCode> keys;
  scene->setKeyHandler([&](KeyCode k) {
    keys.push_back(k);
    director().end();
  });
  // The key arrives once the loop has gone to sleep: the sleep it chose is
  // until input, and the key ends it at once.
  std::vector<double> sleeps;
  director().onSleep = [&](double s) {
    sleeps.push_back(s);
    if (sleeps.size() > 1) return;
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
  };
  o.frames = 0;
  EXPECT_EQ(director().runMainLoop(o), 0);
  director().onSleep = nullptr;
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back}));
  ASSERT_EQ(sleeps.size(), 1u);  // one frame, asleep until the key, its frame
  EXPECT_TRUE(std::isinf(sleeps[0])) << sleeps[0];
  EXPECT_EQ(director().frameCount(), 2u);
}

namespace {
// A scene of every kind of drawing: scaled, turned, mirrored and tinted
// images, a half-transparent one, a clip, text, a placeholder and a dimming
// layer.
void buildMixedScene(const ScenePtr& scene) {
  scene->addChild(LayerColor::create(Color4B(30, 90, 60, 255), 1920, 1080));
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[size_t(y * 64 + x) * 4];
      p[0] = uint8_t(x * 4);
      p[1] = uint8_t(y * 4);
      p[2] = 200;
      p[3] = 255;
    }
  auto tex = Texture::fromRgba(px.data(), 64, 64);
  auto a = Sprite::createWithTexture(tex);
  a->setScale(4);
  a->setPosition(400, 500);
  scene->addChild(a);
  auto b = Sprite::createWithTexture(tex);
  b->setScale(3);
  b->setRotation(30);
  b->setOpacity(180);
  b->setPosition(1000, 500);
  scene->addChild(b);
  auto c = Sprite::createWithTexture(tex);
  c->setScale(3);
  c->setFlipX(true);
  c->setColor(Color3B(255, 128, 128));
  c->setPosition(1500, 500);
  scene->addChild(c);
  auto clip = ClippingNode::create(Rect(1300, 100, 300, 150));
  clip->setContentSize(Size(1920, 1080));
  scene->addChild(clip);
  auto d = Sprite::createWithTexture(tex);
  d->setScale(5);
  d->setPosition(1400, 200);
  clip->addChild(d);
  auto l = Label::create("加速 Test 123", "", 60);
  l->setPosition(960, 900);
  scene->addChild(l);
  platform::setLogHandlers(nullptr, nullptr, [](std::string_view) {});
  auto ph = Sprite::create("images/none/missing_thing.png", Rect(0, 0, 200, 120));
  platform::setLogHandlers(nullptr, nullptr);
  ph->setPosition(300, 200);
  scene->addChild(ph);
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 100), 1920, 1080));
}

// Runs one test of this program again on a virtual X display (xvfb-run),
// with DDZ_ON_VIRTUAL_DISPLAY set and `env` (arguments of env(1): "-u NAME",
// "NAME=value"). False when that run failed; `skipped` when it skipped itself.
bool rerunOnVirtualDisplay(const std::string& test, const std::string& env, bool& skipped, std::string& out) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string cmd = "env " + env + " SDL_VIDEODRIVER=x11 DDZ_ON_VIRTUAL_DISPLAY=1 LSAN_OPTIONS=suppressions=" +
                    std::string(DDZ_SOURCE_DIR) + "/tests/support/x11-leaks.supp xvfb-run -a -s '-screen 0 1280x720x24' " +
                    self + " --gtest_filter=EngineTest." + test + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  skipped = out.find("[  SKIPPED ]") != std::string::npos;
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}
}  // namespace

// The accelerated renderer of a real window draws what the software one
// draws (screenshots and pixel reads come from the latter). The test runs
// itself again on a virtual X display, where SDL offers its OpenGL renderer
// (on Mesa's software rasteriser, which the window keeps only when
// SDL_RENDER_DRIVER names it).
TEST_F(EngineTest, TheAcceleratedWindowDrawsWhatTheSoftwareRendererDraws) {
  if (!std::getenv("DDZ_ON_VIRTUAL_DISPLAY")) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    bool skipped = false;
    std::string out;
    ASSERT_TRUE(rerunOnVirtualDisplay("TheAcceleratedWindowDrawsWhatTheSoftwareRendererDraws",
                                      "SDL_RENDER_DRIVER=opengl", skipped, out))
        << out;
    if (skipped) GTEST_SKIP() << "no accelerated renderer on the virtual display";
    return;
  }
  RunOptions o;
  o.headless = false;
  o.width = 960;
  o.height = 540;
  o.vsync = false;
  ASSERT_TRUE(director().init(o));
  if (!director().isAccelerated()) GTEST_SKIP() << "SDL offers no accelerated renderer here";
  scene = Scene::create();
  director().runWithScene(scene);
  buildMixedScene(scene);
  frames(1);
  director().render();  // drawn, not yet shown: the window's pixels can be read
  SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(SDL_RenderReadPixels(director().renderer()->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels,
                                 shown->pitch),
            0);
  // Filtering and edges differ a little between the two; nothing else may.
  int off = 0;
  for (int y = 0; y < 540; ++y)
    for (int x = 0; x < 960; ++x) {
      Color4B s = director().pixelAt(x, y);
      Uint32 v = static_cast<Uint32*>(shown->pixels)[y * (shown->pitch / 4) + x];
      int d = std::max({std::abs(int((v >> 16) & 255) - s.r), std::abs(int((v >> 8) & 255) - s.g),
                        std::abs(int(v & 255) - s.b)});
      off += d > 24;
    }
  SDL_FreeSurface(shown);
  EXPECT_LT(off, 960 * 540 / 1000) << "pixels that differ clearly";
}

// A window drawn by the software renderer, chosen (SDL_RENDER_DRIVER=software)
// or taken because the accelerated one is a software rasteriser (on a virtual
// display OpenGL is Mesa's): one line says so, the window surface goes to
// the display as it is, not through a texture that another renderer draws
// whole each frame, and drawn frames keep the frame rate instead of waiting
// for a vsync the software renderer only feigns.
TEST_F(EngineTest, ASoftwareWindowShowsItsOwnSurfaceAndKeepsTheFrameRate) {
  if (!std::getenv("DDZ_ON_VIRTUAL_DISPLAY")) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* env : {"-u SDL_RENDER_DRIVER", "SDL_RENDER_DRIVER=software"}) {
      bool skipped = false;
      std::string out;
      EXPECT_TRUE(rerunOnVirtualDisplay("ASoftwareWindowShowsItsOwnSurfaceAndKeepsTheFrameRate", env, skipped, out))
          << env << "\n" << out;
      EXPECT_FALSE(skipped) << env << "\n" << out;
    }
    return;
  }
  std::vector<std::string> notices;
  platform::setLogHandlers(nullptr, nullptr, nullptr, [&](std::string_view t) { notices.emplace_back(t); });
  RunOptions o;
  o.headless = false;
  o.width = 320;
  o.height = 180;
  bool opened = director().init(o);
  platform::setLogHandlers(nullptr, nullptr);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(director().isAccelerated());
  EXPECT_EQ(director().rendererName(), "software");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("drawing with the software renderer"), std::string::npos) << notices[0];
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  if (!driver) {
    EXPECT_NE(notices[0].find("software rasteriser"), std::string::npos) << notices[0];
  }

  scene = Scene::create();
  director().runWithScene(scene);
  scene->addChild(LayerColor::create(Color4B(30, 90, 60, 255), 1920, 1080));
  auto mover = LayerColor::create(Color4B(200, 100, 50, 255), 100, 100);
  scene->addChild(mover);
  mover->runAction(RepeatForever::create(MoveBy::create(1, Vec2(600, 0))));
  // A counted run: every frame is drawn, and between two the loop sleeps
  // for the rest of the frame's time (an event wakes it at once here).
  std::vector<double> sleeps;
  director().onSleep = [&](double s) {
    sleeps.push_back(s);
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  };
  o.frames = 8;
  EXPECT_EQ(director().runMainLoop(o), 0);
  director().onSleep = nullptr;
  EXPECT_EQ(director().drawnFrameCount(), 8u);
  EXPECT_EQ(sleeps.size(), 7u);
  for (double s : sleeps) EXPECT_GT(s, 0.004);
  // SDL keeps the texture it would show the surface through as window data.
  EXPECT_EQ(SDL_GetWindowData(director().window(), "_SDL_WindowTextureData"), nullptr);
}
