#pragma once
// Command line of the `ddz` executable: the one parser of it. Parsing checks
// the form and range of every value; checkAppOptions() then checks what the
// run would need of the file system, before anything starts.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool device = false;      // start through the updater
  bool headless = false;    // render off-screen
  int frames = -1;          // stop after this many frames (-1: run until quit)
  std::string screenshot;   // save the last frame as PNG
  std::string dataDir;      // writable folder
  std::optional<int> env;   // server environment id from --env official|test|mirror
  std::string demo;         // demo scene to show instead of the client ("engine", "page")
  int width = 0, height = 0;  // window or surface size in pixels (--size WxH)
  bool verbose = false;     // also print the start-up details
  std::optional<int> testMode;  // IS_TEST_MODE of a test run (--test-mode N)
  bool help = false;
};

// Ranges of the numeric options.
inline constexpr int kMinFrames = 1, kMaxFrames = 1000000;
inline constexpr int kMinSide = 64, kMaxSide = 8192;
inline constexpr int kMaxTestMode = 999;

// Parses argv; on a bad argument returns no value and sets `error`.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args, std::string& error);
// Checks the folders the options name: the data folder must be a folder
// that can be written (it is made when missing), the screenshot's folder
// must exist. False with `error` set otherwise.
bool checkAppOptions(const AppOptions& options, std::string& error);
// The usage line and every option with its range.
std::string appUsage();
