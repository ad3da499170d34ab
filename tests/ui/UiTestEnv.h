#pragma once
// Headless stage for the control and layout tests: a 960 x 540 off-screen
// director (design 1920 x 1080), a running scene, the resource folder on the
// search paths, touches by world point, and captured log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "support/HeadlessStage.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    platform::addSearchPath(std::string(DDZ_SOURCE_DIR) + "/res");
    ASSERT_TRUE(testutil::startHeadless(960, 540));
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    platform::setPrinter([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    platform::setPrinter({});
    testutil::stopHeadless();
    platform::scheduler().reset();
  }

  void frame(int n = 1) { engine::Director::instance().stepFrames(n, 1.0 / 60); }
  void touch(engine::TouchPhase p, float x, float y) { engine::eventDispatcher().dispatchTouch(p, {x, y}); }
  // A tap: began and ended at one point.
  void tap(float x, float y) {
    touch(engine::TouchPhase::Began, x, y);
    touch(engine::TouchPhase::Ended, x, y);
  }
  // A drag in steps, one frame between moves.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
    touch(engine::TouchPhase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      frame();
      engine::Vec2 p = from + (to - from) * (float(i) / steps);
      touch(engine::TouchPhase::Moved, p.x, p.y);
    }
    touch(engine::TouchPhase::Ended, to.x, to.y);
  }
  int countLogs(const std::string& needle) const {
    int n = 0;
    for (auto& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
  }

  engine::ScenePtr scene;
  std::vector<std::string> logLines;
};
