#pragma once
// Command line of the `ddz` executable.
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
  bool help = false;
};

// Parses argv; on a bad argument returns no value and sets `error`.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string appUsage();
