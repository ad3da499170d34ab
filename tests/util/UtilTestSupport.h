#pragma once
// Shared fixture helpers of the helper tests: a temporary writable folder with
// fresh user defaults, and a console capture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace utiltest {

// A fresh writable folder (and user defaults in it) for one test.
class TempDataDir {
 public:
  TempDataDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("ddz_util_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::setWritablePath(path_.string());
    platform::userDefaults().reset();
  }
  ~TempDataDir() {
    platform::userDefaults().reset();
    platform::resetWritablePath();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects every console line while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    platform::setPrinter([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~ConsoleCapture() { platform::setPrinter(nullptr); }
  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool contains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

}  // namespace utiltest
