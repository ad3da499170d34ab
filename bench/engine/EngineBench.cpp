// Frame time of the headless back end: a 1920 x 1080 frame of 1,000 sprites
// and 100 labels, still, moving (an action on every sprite) and rotated,
// each drawn in full every frame (bench_frames measures skipped frames).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/Engine.h"
#include "platform/Scheduler.h"

using namespace engine;

namespace {

struct BenchScene {
  ScenePtr scene;
  std::vector<SpritePtr> sprites;

  BenchScene(bool rotated, bool moving) {
    platform::scheduler().reset();
    RunOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    director().init(o);
    scene = Scene::create();
    director().runWithScene(scene);
    // A 64 x 64 card-like image with soft alpha at the edge.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &px[size_t(y * 64 + x) * 4];
        p[0] = uint8_t(x * 4);
        p[1] = uint8_t(y * 4);
        p[2] = 200;
        p[3] = (x < 2 || y < 2 || x > 61 || y > 61) ? 128 : 255;
      }
    auto tex = Texture::fromRgba(px.data(), 64, 64, "bench");
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> X(0, 1920), Y(0, 1080), R(0, 360);
    for (int i = 0; i < 1000; ++i) {
      auto s = Sprite::createWithTexture(tex);
      s->setPosition(X(rng), Y(rng));
      if (rotated) s->setRotation(R(rng));
      if (moving) s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1, {50, 0}), MoveBy::create(1, {-50, 0}))));
      scene->addChild(s, i % 7);
      sprites.push_back(s);
    }
    for (int i = 0; i < 100; ++i) {
      auto l = Label::create("玩家 " + std::to_string(i) + " 12.5万", "Helvetica", 28);
      l->setPosition(X(rng), Y(rng));
      scene->addChild(l, 10);
    }
    director().stepFrame(1.0 / 60);  // first uploads
  }
  ~BenchScene() {
    sprites.clear();
    scene.reset();
    director().shutdown();
  }
};

void run(benchmark::State& state, bool rotated, bool moving) {
  BenchScene b(rotated, moving);
  for (auto _ : state) {
    director().setNeedsRedraw();
    director().stepFrame(1.0 / 60);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_1000Sprites_100Labels(benchmark::State& state) { run(state, false, false); }
void BM_Frame_1000Sprites_100Labels_Moving(benchmark::State& state) { run(state, false, true); }
void BM_Frame_1000Sprites_100Labels_Rotated(benchmark::State& state) { run(state, true, false); }

// The cost of the scene graph alone: a frame of the same tree without drawing.
void BM_ActionsAndTimers_1000Sprites(benchmark::State& state) {
  BenchScene b(false, true);
  for (auto _ : state) {
    ActionManager::instance().beginFrame();
    platform::scheduler().advance(1.0 / 60);
    ActionManager::instance().update(1.0 / 60);
  }
}

}  // namespace

BENCHMARK(BM_Frame_1000Sprites_100Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000Sprites_100Labels_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000Sprites_100Labels_Rotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActionsAndTimers_1000Sprites)->Unit(benchmark::kMicrosecond);
