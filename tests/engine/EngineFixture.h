#pragma once
// Headless director for the engine tests: a fresh scheduler, an open
// off-screen back end and a running scene; everything is torn down after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/Engine.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "support/HeadlessStage.h"

class EngineTest : public ::testing::Test {
 protected:
  // Pixels of the headless frame; the design width stays 1920.
  virtual int pixelWidth() const { return 192; }
  virtual int pixelHeight() const { return 108; }

  void SetUp() override {
    platform::scheduler().reset();
    ASSERT_TRUE(testutil::startHeadless(pixelWidth(), pixelHeight()));
    scene = engine::Scene::create();
    engine::director().runWithScene(scene);
  }

  void TearDown() override {
    scene.reset();
    engine::director().shutdown();
    platform::scheduler().reset();
    if (!tmp_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tmp_, ec);
    }
  }

  // A scratch folder removed after the test.
  std::string tempDir() {
    if (tmp_.empty()) {
      auto base = std::filesystem::temp_directory_path() /
                  ("ddz-engine-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(base);
      tmp_ = base.string() + "/";
    }
    return tmp_;
  }

  void frames(int n, double dt = 1.0 / 60) { engine::director().stepFrames(n, dt); }

  engine::ScenePtr scene;
  std::vector<std::string> log;  // event records that outlive the scene

 private:
  std::string tmp_;
};

// The same at the design size, one pixel a design unit (pixel checks).
class RenderTest : public EngineTest {
 protected:
  int pixelWidth() const override { return 1920; }
  int pixelHeight() const override { return 1080; }
};
