// The `ddz` executable as a player or CI starts it: command line, start-up
// lines, and a headless run that writes its screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AppOptions.h"
#include "qapFW/util/Config.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string output;  // both streams
  std::string out;     // standard output alone
  std::string err;     // standard error alone
};

std::string readAll(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs ddz with the arguments, without a display (no shell parsing of
// outside text: the arguments are our own constants and a temporary path).
// The two streams are caught apart and together.
RunResult runDdz(const std::string& args, const std::string& prefix = "") {
  RunResult r;
  static int seq = 0;
  fs::path base = fs::temp_directory_path() / ("ddz_app_out_" + std::to_string(::getpid()) + "_" + std::to_string(++seq));
  std::string cmd = "{ env -u DISPLAY -u WAYLAND_DISPLAY " + prefix + " " + std::string(DDZ_BINARY) + " " + args + " 2>" +
                    base.string() + ".err | tee " + base.string() + ".out; } 2>&1; exit ${PIPESTATUS[0]}";
  std::string wrapped = "bash -c '" + cmd + "'";
  FILE* p = popen(wrapped.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = readAll(base.string() + ".err");
  r.output = r.out + r.err;
  fs::remove(base.string() + ".err");
  fs::remove(base.string() + ".out");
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

// Each refusal names the option and, for a number, its range.
TEST(AppOptions, RefusesBadArgumentsWithAReason) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--frames"}, "missing value after --frames"},
      {{"--frames", "x"}, "from 1 to 1000000"},
      {{"--frames", "0"}, "from 1 to 1000000"},
      {{"--frames", "-1"}, "from 1 to 1000000"},
      {{"--frames", "3x"}, "from 1 to 1000000"},
      {{"--frames", "1000001"}, "from 1 to 1000000"},
      {{"--env", "staging"}, "official, test or mirror"},
      {{"--size", "10x10"}, "from 64 to 8192"},
      {{"--size", "9000x600"}, "from 64 to 8192"},
      {{"--size", "800x600junk"}, "from 64 to 8192"},
      {{"--size", "800x"}, "from 64 to 8192"},
      {{"--size", "wide"}, "from 64 to 8192"},
      {{"--demo", "lobby"}, "page or engine"},
      {{"--screenshot", "--headless"}, "missing value after --screenshot"},
      {{"--bogus"}, "unknown argument --bogus"},
  };
  for (const auto& [args, reason] : bad) {
    std::string error;
    EXPECT_FALSE(parseAppOptions(args, error)) << args[0];
    EXPECT_NE(error.find(reason), std::string::npos) << args[0] << ": " << error;
  }
  std::string error;
  auto edge = parseAppOptions({"--frames", "1", "--size", "64x8192"}, error);
  ASSERT_TRUE(edge) << error;
  EXPECT_EQ(edge->frames, 1);
}

TEST_F(AppStart, FoldersTheRunNeedsAreCheckedBeforeItStarts) {
  std::ofstream(dir / "file") << "x";
  fs::create_directories(dir / "shots");
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"--data-dir " + (dir / "file").string(), "is a file"},
      {"--data-dir " + (dir / "file" / "sub").string(), "cannot be made"},
      {"--headless --screenshot " + (dir / "nowhere" / "a.png").string(), "does not exist"},
      {"--headless --screenshot " + (dir / "shots").string(), "is a folder"},
  };
  for (const auto& [args, reason] : bad) {
    RunResult r = runDdz(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.err.find(reason), std::string::npos) << args << "\n" << r.output;
    EXPECT_EQ(r.out.find("starting"), std::string::npos) << "started anyway: " << args;
  }
  std::string error;
  AppOptions made;
  made.dataDir = (dir / "new" / "data").string();
  EXPECT_TRUE(checkAppOptions(made, error)) << error;
  EXPECT_TRUE(fs::is_directory(made.dataDir));
}

// Without a display the client starts off-screen and ends once its login is
// decided: the official endpoint cannot be reached here, which it reports in
// warnings, and the run fails with status 3. A player's console shows the
// start, the warnings and the end; the rest of the log needs --verbose.
TEST_F(AppStart, WithoutADisplayStartsAndReportsThatItCannotConnect) {
  RunResult r = runDdz("--size 320x180 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.out.find("[INFO] ddz 3.3.2 (38009) starting, 正式环境"), std::string::npos) << r.output;
  EXPECT_NE(r.out.find("[WARN] start ended: 网络"), std::string::npos) << r.output;
  EXPECT_NE(r.out.find("[INFO] ddz ended (3)"), std::string::npos) << r.output;
  // Nothing of a developer's stream, no stack trace for the hosts it cannot reach.
  for (const char* dev : {"will load plugins from", "HTTPPostRequest", "url  start", "stack traceback", "key = ",
                          "SceneManager:", "writable folder"})
    EXPECT_EQ(r.output.find(dev), std::string::npos) << dev << "\n" << r.output;
  EXPECT_EQ(r.err.find("[ERR]"), std::string::npos) << r.err;
  EXPECT_LE(std::count(r.output.begin(), r.output.end(), '\n'), 20) << r.output;
  // The writable folder and the user defaults are the player's alone.
  EXPECT_EQ(fs::status(dir).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  fs::path defaults = dir / "UserDefault.json";
  ASSERT_TRUE(fs::exists(defaults));
  EXPECT_EQ(fs::status(defaults).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  RunResult v = runDdz("--size 320x180 --verbose --data-dir " + dir.string());
  EXPECT_EQ(v.status, 3) << v.output;
  EXPECT_NE(v.out.find("ddz 3.3.2 (38009) starting, 正式环境"), std::string::npos) << v.output;
  EXPECT_NE(v.out.find("will load plugins from"), std::string::npos) << v.output;
  EXPECT_NE(v.out.find("writable folder"), std::string::npos) << v.output;
  EXPECT_GT(std::count(v.output.begin(), v.output.end(), '\n'), std::count(r.output.begin(), r.output.end(), '\n'));
}

TEST_F(AppStart, TestEnvironmentUsesTheLocalLobby) {
  RunResult r = runDdz("--size 320x180 --verbose --env test --data-dir " + dir.string());
  // 0 when a local server answers, 3 when none runs.
  EXPECT_TRUE(r.status == 0 || r.status == 3) << r.output;
  EXPECT_NE(r.output.find("测试环境"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("lobby endpoint 127.0.0.1:7200"), std::string::npos) << r.output;
}

TEST_F(AppStart, BadArgumentExitsTwoWithUsageAndHelpListsTheRanges) {
  RunResult r = runDdz("--frames 0");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("ddz: --frames needs a whole number from 1 to 1000000"), std::string::npos) << r.output;
  EXPECT_NE(r.err.find("usage: ddz"), std::string::npos) << r.output;
  EXPECT_TRUE(r.out.empty()) << r.out;

  RunResult h = runDdz("--help");
  EXPECT_EQ(h.status, 0);
  for (const char* option : {"--headless", "--frames N", "--screenshot", "--size WxH", "from 64 to 8192", "--data-dir",
                             "--env official|test|mirror", "--demo page|engine", "--device", "--verbose", "--help"})
    EXPECT_NE(h.out.find(option), std::string::npos) << option;
}

// Whether two PNG files hold the same pixels.
bool samePixels(const fs::path& a, const fs::path& b, std::string& why) {
  SDL_Surface* x = IMG_Load(a.c_str());
  SDL_Surface* y = IMG_Load(b.c_str());
  bool same = false;
  if (!x || !y) {
    why = "cannot read " + std::string(!x ? a : b);
  } else if (x->w != y->w || x->h != y->h) {
    why = "sizes differ";
  } else {
    SDL_Surface* cx = SDL_ConvertSurfaceFormat(x, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cy = SDL_ConvertSurfaceFormat(y, SDL_PIXELFORMAT_RGBA32, 0);
    int differ = 0;
    for (int row = 0; row < cx->h; ++row)
      differ += std::memcmp(static_cast<uint8_t*>(cx->pixels) + row * cx->pitch,
                            static_cast<uint8_t*>(cy->pixels) + row * cy->pitch, size_t(cx->w) * 4) != 0;
    same = differ == 0;
    if (!same) why = std::to_string(differ) + " rows differ";
    SDL_FreeSurface(cx);
    SDL_FreeSurface(cy);
  }
  if (x) SDL_FreeSurface(x);
  if (y) SDL_FreeSurface(y);
  return same;
}

// A window on a virtual X display draws through the accelerated renderer
// where SDL offers one, or falls back to the software one with one line;
// either way its screenshot has the headless run's exact pixels.
TEST_F(AppStart, AWindowOnAVirtualDisplayShowsTheHeadlessPicture) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path headless = dir / "headless.png";
  RunResult h = runDdz("--headless --frames 3 --demo page --screenshot " + headless.string() + " --data-dir " + dir.string());
  ASSERT_EQ(h.status, 0) << h.output;
  // The display's system libraries keep some memory to the end; that is
  // not the client's leak.
  const std::string lsan = "LSAN_OPTIONS=suppressions=" + std::string(DDZ_SOURCE_DIR) + "/tests/support/x11-leaks.supp";
  for (const std::string driver : {"", "SDL_RENDER_DRIVER=software"}) {
    fs::path shot = dir / (driver.empty() ? "window.png" : "window-software.png");
    RunResult w = runDdz("--frames 3 --demo page --screenshot " + shot.string() + " --data-dir " + dir.string(),
                         "-u SDL_VIDEODRIVER " + driver + " " + lsan + " xvfb-run -a -s \"-screen 0 1280x720x24\"");
    ASSERT_EQ(w.status, 0) << driver << "\n" << w.output;
    size_t fallback = w.output.find("no accelerated renderer");
    if (!driver.empty()) {
      EXPECT_NE(fallback, std::string::npos) << w.output;
      EXPECT_EQ(w.output.find("no accelerated renderer", fallback + 1), std::string::npos) << "more than one line";
    }
    EXPECT_EQ(w.output.find("[ERR]"), std::string::npos) << w.output;
    std::string why;
    EXPECT_TRUE(samePixels(headless, shot, why)) << driver << ": " << why;
  }
}

// SIGTERM or SIGINT to a run without a frame count ends it as closing the
// window would: exit 0, the screenshot saved and the "ended" line written.
TEST_F(AppStart, ASignalEndsARunCleanly) {
  for (int sig : {SIGTERM, SIGINT}) {
    // SIGTERM: a run of many frames that wants a picture; SIGINT: a run
    // without a count that idles on the wall clock.
    bool withShot = sig == SIGTERM;
    fs::path shot = dir / ("signal" + std::to_string(sig) + ".png");
    fs::path data = dir / ("data" + std::to_string(sig));
    const testutil::Child child = testutil::spawnWithOutput([&] {
      if (withShot)
        execl(DDZ_BINARY, DDZ_BINARY, "--headless", "--frames", "1000000", "--screenshot", shot.c_str(), "--data-dir",
              data.c_str(), nullptr);
      else
        execl(DDZ_BINARY, DDZ_BINARY, "--headless", "--demo", "page", "--data-dir", data.c_str(), nullptr);
    });
    ASSERT_GE(child.pid, 0);
    const pid_t pid = child.pid;
    // Wait for the first line: the handlers are installed before anything
    // is printed, and the frame loop starts right after the set-up.
    std::string output;
    auto readSome = [&](int timeoutMs) { return testutil::readAvailable(child.out, output, timeoutMs) > 0; };
    while (output.find("starting") == std::string::npos && readSome(20000)) {
    }
    ASSERT_NE(output.find("starting"), std::string::npos) << output;
    ::kill(pid, sig);
    while (readSome(20000)) {
    }
    ::close(child.out);
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << "killed by signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(st), 0) << output;
    EXPECT_NE(output.find("[INFO] ddz ended (0)"), std::string::npos) << output;
    EXPECT_EQ(output.find("[ERR]"), std::string::npos) << output;
    EXPECT_EQ(fs::exists(shot), withShot) << output;
  }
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
