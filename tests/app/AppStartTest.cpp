// The `ddz` executable as a player or CI starts it: command line, start-up
// lines, and a headless run that writes its screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/AppOptions.h"
#include "qapFW/util/Config.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs ddz with the arguments (no shell parsing of outside text: the
// arguments are our own constants and a temporary path).
RunResult runDdz(const std::string& args) {
  RunResult r;
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + DDZ_BINARY + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ddz_app_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

}  // namespace

TEST(AppOptions, ParsesTheCommandLine) {
  std::string error;
  auto o = parseAppOptions({"--headless", "--frames", "3", "--screenshot", "a.png", "--data-dir", "/tmp/x",
                            "--env", "test", "--demo", "engine", "--size", "800x600", "--device"},
                           error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->device);
  EXPECT_EQ(o->frames, 3);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->env, ENV_TEST);
  EXPECT_EQ(o->demo, "engine");
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
}

TEST(AppOptions, RefusesBadArgumentsWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--env", "staging"},
      {"--size", "10x10"}, {"--size", "wide"}, {"--bogus"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parseAppOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

// Without a display the client starts off-screen and ends once its login is
// decided: the official endpoint cannot be reached here, which it reports.
TEST_F(AppStart, WithoutADisplayStartsAndReportsThatItCannotConnect) {
  RunResult r = runDdz("--size 320x180 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[INFO] ddz 3.3.2 (38009) starting, 正式环境"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("will load plugins from"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("start ended: 网络"), std::string::npos) << r.output;
  // The writable folder and the user defaults are the player's alone.
  EXPECT_EQ(fs::status(dir).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  fs::path defaults = dir / "UserDefault.json";
  ASSERT_TRUE(fs::exists(defaults));
  EXPECT_EQ(fs::status(defaults).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(AppStart, TestEnvironmentUsesTheLocalLobby) {
  RunResult r = runDdz("--size 320x180 --env test --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("测试环境"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("lobby endpoint 127.0.0.1:7200"), std::string::npos) << r.output;
}

TEST_F(AppStart, BadArgumentExitsTwoWithUsage) {
  RunResult r = runDdz("--frames");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("usage: ddz"), std::string::npos) << r.output;
}

// Both demos render headless and save a picture of the frame that differs
// from a blank one.
TEST_F(AppStart, HeadlessRunsSaveTheirScreenshots) {
  for (const char* demo : {"page", "engine"}) {
    fs::path shot = dir / (std::string(demo) + ".png");
    RunResult r = runDdz(std::string("--headless --frames 3 --demo ") + demo + " --screenshot " + shot.string() +
                         " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr) << demo << ": " << IMG_GetError();
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // The centre (panel or message box) differs from the top-left background.
    auto px = [&](int x, int y) { return static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]; };
    EXPECT_NE(px(640, 300), px(5, 5)) << demo;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
  }
}

// Without --frames, a headless run that asks for a screenshot ends by itself.
TEST_F(AppStart, HeadlessScreenshotWithoutFrameCountEnds) {
  fs::path shot = dir / "shot.png";
  RunResult r = runDdz("--headless --screenshot " + shot.string() + " --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(shot));
}
