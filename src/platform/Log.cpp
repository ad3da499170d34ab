/*
 * Sends log lines through two layers. Each log function first tries the handler for its level,
 * which receives the bare text and replaces all further output; without one, the text gets a
 * prefix and goes to print(), printNotice() or printError(). Those use the installed printer, or
 * stdout and stderr when none is set. Quiet mode holds back only print() on the default stream.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {
namespace {

using Handler = std::function<void(std::string_view)>;

// The printers of ordinary and error lines; empty means the default stream.
struct Printers {
  LinePrinter out;
  LinePrinter err;
};

// The static is built on first use, so lines printed during the start-up of other statics find it
// ready.
Printers& printers() {
  static Printers p;
  return p;
}

// False while the installed printer drops every line (silencePrinter).
bool gPrinting = true;
// The default console shows only notices, warnings and errors.
bool gQuiet = false;

Handler& infoHandler() {
  static Handler h;
  return h;
}

Handler& warningHandler() {
  static Handler h;
  return h;
}

Handler& errorHandler() {
  static Handler h;
  return h;
}

Handler& noticeHandler() {
  static Handler h;
  return h;
}

void writeLine(std::FILE* f, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  // Flushed per line, so a line is not left in the buffer if the process dies.
  std::fflush(f);
}

}  // namespace

void printRelease(std::string_view line) { writeLine(stdout, line); }

void printReleaseError(std::string_view line) { writeLine(stderr, line); }

void print(std::string_view line) {
  if (auto& p = printers().out)
    p(line);
  else if (!gQuiet)
    printRelease(line);
}

void printNotice(std::string_view line) {
  if (auto& p = printers().out)
    p(line);
  else
    printRelease(line);
}

void setQuietConsole(bool quiet) { gQuiet = quiet; }
bool quietConsole() { return gQuiet; }

void printError(std::string_view line) {
  if (auto& p = printers().err)
    p(line);
  else
    printReleaseError(line);
}

// An empty p brings back the default streams, and printing() is true again in either case.
void setPrinter(LinePrinter p) {
  printers().out = p;
  printers().err = std::move(p);
  gPrinting = true;
}

// Handlers set through setLogHandlers() still receive their lines, since they run before any
// printer.
void silencePrinter() {
  LinePrinter drop = [](std::string_view) {};
  printers().out = drop;
  printers().err = std::move(drop);
  gPrinting = false;
}

bool printing() { return gPrinting; }

const LinePrinter& printer() {
  static const LinePrinter standard = [](std::string_view line) { printRelease(line); };
  // The reference may be to the installed printer itself, so a later setPrinter() changes what it
  // calls.
  return printers().out ? printers().out : standard;
}

void logInfo(std::string_view text) {
  if (auto& h = infoHandler()) return h(text);
  print(std::string("[INFO] ").append(text));
}

void logNotice(std::string_view text) {
  if (auto& h = noticeHandler()) return h(text);
  printNotice(std::string("[INFO] ").append(text));
}

void logWarning(std::string_view text) {
  if (auto& h = warningHandler()) return h(text);
  printNotice(std::string("[WARN] ").append(text));
}

void logError(std::string_view text) {
  if (auto& h = errorHandler()) return h(text);
  printError(std::string("[ERR] ").append(text));
}

// An empty handler returns its level to the printers. Note the order: error comes before warning.
void setLogHandlers(Handler info, Handler error, Handler warning, Handler notice) {
  infoHandler() = std::move(info);
  errorHandler() = std::move(error);
  warningHandler() = std::move(warning);
  noticeHandler() = std::move(notice);
}

}  // namespace platform
