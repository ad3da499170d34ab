#include "platform/Log.h"

#include <cstdio>

namespace platform {
namespace {

LinePrinter& currentPrinter() {
  static LinePrinter p = [](std::string_view line) { printRelease(line); };
  return p;
}

bool gPrinting = true;

std::function<void(std::string_view)>& infoHandler() {
  static std::function<void(std::string_view)> h;
  return h;
}

std::function<void(std::string_view)>& errorHandler() {
  static std::function<void(std::string_view)> h;
  return h;
}

}  // namespace

void printRelease(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void print(std::string_view line) {
  if (auto& p = currentPrinter()) p(line);
}

void setPrinter(LinePrinter p) {
  if (!p) p = [](std::string_view line) { printRelease(line); };
  currentPrinter() = std::move(p);
  gPrinting = true;
}

void silencePrinter() {
  currentPrinter() = [](std::string_view) {};
  gPrinting = false;
}

bool printing() { return gPrinting; }

const LinePrinter& printer() { return currentPrinter(); }

void logInfo(std::string_view text) {
  if (auto& h = infoHandler()) return h(text);
  print(std::string("[INFO] ").append(text));
}

void logError(std::string_view text) {
  if (auto& h = errorHandler()) return h(text);
  print(std::string("[ERR] ").append(text));
}

void setLogHandlers(std::function<void(std::string_view)> info, std::function<void(std::string_view)> error) {
  infoHandler() = std::move(info);
  errorHandler() = std::move(error);
}

}  // namespace platform
