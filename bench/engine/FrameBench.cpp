// Frames of the desktop shell at 1920 x 1080: a still page and a table-sized
// scene (three seats, a hand of 20 cards, 17 played cards, labels, a dimmed
// pop-up), each drawn (something changes every frame) and skipped (nothing
// changed, the frame is only compared). The software renderer is measured
// headless; the window's accelerated renderer where the machine has one
// (a display and an accelerated SDL driver), else those cases are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Scheduler.h"

using namespace engine;

namespace {

// A w x h image: a vertical gradient of `top` to `bottom`, with a frame of
// `edge` `border` pixels wide and, when `round`, transparent corners.
TexturePtr image(int w, int h, Color4B top, Color4B bottom, Color4B edge, int border, bool round) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  // The corner radius is a tenth of the shorter side: a 150 x 204 card gets 15 pixels. Zero means
  // square corners and switches off the cut below.
  const int r = round ? std::min(w, h) / 10 : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      // Runs from 0 in the first row to 1 in the last, so both end colours are reached; an image
      // one row high takes `top` instead of dividing by zero.
      float t = h > 1 ? float(y) / float(h - 1) : 0;
      Color4B c(uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                uint8_t(top.b + (bottom.b - top.b) * t), 255);
      if (x < border || y < border || x >= w - border || y >= h - border) c = edge;
      // How far the pixel lies outside the rectangle that joins the centres of the four corner
      // arcs, 0 along the straight sides. For a card (w 150, r 15) x = 0 and x = 149 both give 15,
      // so the corner pixel has 225 + 225 = 450, over 225, and is cut, while (5, 5) has 200 and
      // stays.
      int dx = std::max({r - x, x - (w - 1 - r), 0}), dy = std::max({r - y, y - (h - 1 - r), 0});
      // Comes after the border colour, so the cut goes through the border as well; pixels are
      // either kept or fully transparent, with no soft edge.
      if (r > 0 && dx * dx + dy * dy > r * r) c.a = 0;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  return Texture::fromRgba(px.data(), w, h);
}

enum class Back { Software, Accelerated };

// Opens the back end; false (with the reason) when it is not available.
bool open(Back back, std::string& why) {
  platform::scheduler().reset();
  RunOptions o;
  o.width = 1920;
  o.height = 1080;
  o.vsync = false;  // measure the drawing, not the display's refresh
  o.headless = back == Back::Software;
  if (back == Back::Accelerated) {
    // An empty DISPLAY counts as none, while WAYLAND_DISPLAY only has to be set. The check comes
    // before init(), so without a display no back end is opened.
    const char* d = std::getenv("DISPLAY");
    if ((!d || !*d) && !std::getenv("WAYLAND_DISPLAY")) {
      why = "no display";
      return false;
    }
  }
  if (!director().init(o)) {
    why = "the back end did not open";
    return false;
  }
  // init() can succeed with a renderer that is not accelerated. The director is then shut down
  // here, because frames() returns at once on false and does no clean-up of its own.
  if (back == Back::Accelerated && !director().isAccelerated()) {
    director().shutdown();
    why = "no accelerated renderer";
    return false;
  }
  return true;
}

// A lobby-like page: background, panel, title, four buttons with labels,
// an avatar and a line of text.
NodePtr makePage(std::vector<NodePtr>& movers) {
  auto root = Node::create();
  auto bg = Sprite::createWithTexture(image(1920, 1080, Color4B(20, 60, 50, 255), Color4B(10, 30, 25, 255),
                                            Color4B(10, 30, 25, 255), 0, false));
  bg->setPosition(960, 540);
  root->addChild(bg);
  auto panel = Sprite::createWithTexture(image(1100, 620, Color4B(95, 88, 78, 255), Color4B(80, 74, 66, 255),
                                               Color4B(40, 30, 20, 255), 4, true));
  panel->setPosition(960, 540);
  root->addChild(panel);
  auto title = Label::create("页面框架演示", "", 56);
  title->setPosition(960, 760);
  root->addChild(title);
  auto buttonTex = image(360, 96, Color4B(130, 50, 20, 255), Color4B(100, 35, 15, 255), Color4B(60, 20, 5, 255), 3, true);
  const char* names[] = {"弹出窗口", "确认框", "顶部提示", "返回"};
  for (int i = 0; i < 4; ++i) {
    auto b = Sprite::createWithTexture(buttonTex);
    b->setPosition(600 + float(i % 2) * 720, 520 - float(i / 2) * 140);
    root->addChild(b);
    auto l = Label::create(names[i], "", 36);
    l->setPosition(b->getPosition());
    root->addChild(l);
  }
  auto avatar = Sprite::createWithTexture(image(120, 120, Color4B(200, 200, 210, 255), Color4B(150, 150, 170, 255),
                                                Color4B(90, 90, 90, 255), 3, true));
  avatar->setPosition(520, 760);
  root->addChild(avatar);
  auto text = Label::create("玩家 12345 · 金币 12.5万", "", 30);
  text->setPosition(960, 300);
  root->addChild(text);
  movers.push_back(text);
  return root;
}

// A table at play: felt, three seats with avatar, name, coins and card
// count, a hand of 20 cards, 17 played cards, a clock and a dimmed pop-up.
NodePtr makeTable(std::vector<NodePtr>& movers) {
  auto root = Node::create();
  auto felt = Sprite::createWithTexture(image(1920, 1080, Color4B(30, 110, 70, 255), Color4B(15, 70, 45, 255),
                                              Color4B(15, 70, 45, 255), 0, false));
  felt->setPosition(960, 540);
  root->addChild(felt);
  auto avatarTex = image(130, 130, Color4B(220, 210, 190, 255), Color4B(170, 150, 120, 255), Color4B(90, 60, 30, 255), 4, true);
  const Vec2 seats[] = {{140, 300}, {140, 820}, {1780, 820}};
  for (int i = 0; i < 3; ++i) {
    auto a = Sprite::createWithTexture(avatarTex);
    a->setPosition(seats[i]);
    root->addChild(a);
    auto name = Label::create("玩家" + std::to_string(1001 + i), "", 28);
    name->setPosition(seats[i].x, seats[i].y - 95);
    root->addChild(name);
    auto coins = Label::create("金币 " + std::to_string(12 + i) + ".5万", "", 26);
    coins->setPosition(seats[i].x, seats[i].y - 130);
    root->addChild(coins);
    auto count = Label::create("17", "", 40);
    count->setPosition(seats[i].x + 110, seats[i].y);
    root->addChild(count);
  }
  auto cardTex = image(150, 204, Color4B(255, 255, 255, 255), Color4B(235, 235, 228, 255), Color4B(120, 120, 120, 255), 2, true);
  for (int i = 0; i < 20; ++i) {
    auto c = Sprite::createWithTexture(cardTex);
    // Centres the hand on x = 960: 19 steps of 62 run from 371 to 1549. A card is 150 wide, so
    // neighbours overlap by 88 pixels.
    c->setPosition(960 - 9.5f * 62 + float(i) * 62, 120);
    root->addChild(c);
    auto r = Label::create(std::to_string(3 + i % 13), "", 40);
    r->setPosition(c->getPositionX() - 45, 190);
    root->addChild(r);
    // The table's only mover, a card from the middle of the hand at x = 991. It lies under the
    // full-screen dim layer added below, so moving it also changes what shows through that layer.
    if (i == 10) movers.push_back(c);
  }
  for (int i = 0; i < 17; ++i) {
    auto c = Sprite::createWithTexture(cardTex);
    c->setScale(0.6f);
    c->setPosition(960 - 8 * 45 + float(i) * 45, 560);
    root->addChild(c);
  }
  auto clock = Label::create("15", "", 48);
  clock->setPosition(960, 700);
  root->addChild(clock);
  auto tip = Label::create("底分 100  倍数 ×24", "", 30);
  tip->setPosition(960, 1040);
  root->addChild(tip);
  auto dim = LayerColor::create(Color4B(0, 0, 0, 140), 1920, 1080);
  // The orders 10, 11 and 12 keep the pop-up above the table, whose nodes are added without an
  // order: first the dimming, then the box, then its texts and button.
  root->addChild(dim, 10);
  auto box = Sprite::createWithTexture(image(760, 440, Color4B(245, 232, 205, 255), Color4B(230, 215, 185, 255),
                                             Color4B(140, 90, 40, 255), 5, true));
  box->setPosition(960, 540);
  root->addChild(box, 11);
  auto boxTitle = Label::create("提示", "", 44);
  boxTitle->setPosition(960, 700);
  root->addChild(boxTitle, 12);
  auto boxText = Label::create("金币不足，是否前往商城购买？", "", 32);
  boxText->setPosition(960, 560);
  root->addChild(boxText, 12);
  auto ok = Sprite::createWithTexture(image(260, 90, Color4B(230, 110, 50, 255), Color4B(200, 80, 30, 255),
                                            Color4B(120, 40, 10, 255), 3, true));
  ok->setPosition(960, 400);
  root->addChild(ok, 12);
  return root;
}

// Runs one case from open() to shutdown(). `make` builds the content and hands back the nodes to
// move; with `changing` false nothing is touched between steps, so the loop times a step over an
// unchanged scene.
void frames(benchmark::State& state, Back back, NodePtr (*make)(std::vector<NodePtr>&), bool changing) {
  std::string why;
  if (!open(back, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto scene = Scene::create();
  std::vector<NodePtr> movers;
  scene->addChild(make(movers));
  director().runWithScene(scene);
  director().stepFrame(1.0 / 60);  // uploads and rasterised text
  // Read after the warm-up step, so that step is left out of the `drawn` counter.
  uint64_t drawn = director().drawnFrameCount();
  int n = 0;
  for (auto _ : state) {
    // n grows with every move and its parity gives +8, then -8, so a mover swings between two
    // heights. This needs an odd number of movers: with two, the first would get every odd n and
    // climb for ever. Both scenes supply one.
    if (changing)
      for (auto& m : movers) m->setPositionY(m->getPositionY() + ((++n & 1) ? 8.0f : -8.0f));
    director().stepFrame(1.0 / 60);
  }
  // Drawn frames per iteration: 1 when every step drew, 0 when all were skipped, which shows
  // whether a case measured what its name says. The lower bound of 1 prevents a division by zero.
  state.counters["drawn"] = double(director().drawnFrameCount() - drawn) / double(std::max<int64_t>(1, state.iterations()));
  state.SetLabel(director().rendererName());
  scene.reset();
  director().shutdown();
}

void BM_StillPage_Software_Skipped(benchmark::State& s) { frames(s, Back::Software, makePage, false); }
void BM_StillPage_Software_Drawn(benchmark::State& s) { frames(s, Back::Software, makePage, true); }
void BM_Table_Software_Skipped(benchmark::State& s) { frames(s, Back::Software, makeTable, false); }
void BM_Table_Software_Drawn(benchmark::State& s) { frames(s, Back::Software, makeTable, true); }
void BM_StillPage_Accelerated_Skipped(benchmark::State& s) { frames(s, Back::Accelerated, makePage, false); }
void BM_StillPage_Accelerated_Drawn(benchmark::State& s) { frames(s, Back::Accelerated, makePage, true); }
void BM_Table_Accelerated_Skipped(benchmark::State& s) { frames(s, Back::Accelerated, makeTable, false); }
void BM_Table_Accelerated_Drawn(benchmark::State& s) { frames(s, Back::Accelerated, makeTable, true); }

}  // namespace

// Skipped cases report in microseconds and drawn ones in milliseconds, so mind the unit when
// comparing a pair.
BENCHMARK(BM_StillPage_Software_Skipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillPage_Software_Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_Software_Skipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Table_Software_Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillPage_Accelerated_Skipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillPage_Accelerated_Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_Accelerated_Skipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Table_Accelerated_Drawn)->Unit(benchmark::kMillisecond);
