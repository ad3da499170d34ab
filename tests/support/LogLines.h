#pragma once
// The client's log lines captured while the object lives.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace testutil {

struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    platform::setPrinter([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() { platform::setPrinter(nullptr); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool has(const std::string& part) const { return count(part) > 0; }
  size_t count(const std::string& part) const {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  void clear() { lines.clear(); }
  // Every line on standard error, for a failed test's output.
  void print() const {
    for (const auto& l : lines) std::fprintf(stderr, "log: %s\n", l.c_str());
  }
};

}  // namespace testutil
