// The window back end (under SDL's dummy video driver): it opens, draws the
// same frame as the headless one, and turns mouse and key events into
// touches and keys.
#include <SDL.h>

#include "EngineFixture.h"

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
