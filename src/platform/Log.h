#pragma once
// The console line sink of the client and the log hook that lower layers
// (platform, engine) report through. The framework's logging installs its
// own handlers at start so these lines also reach the log file.
//
// Console routing: error lines go to standard error, every other line to
// standard output. An installed printer (a capture, or the silencing of the
// online print switch) receives both kinds alike.
//
// Console level: a player's or operator's run (the default of `ddz`) shows
// on standard output only notices (start, login, end), warnings and errors;
// every other line needs the verbose level. An installed printer and the
// log file get every line whatever the level.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using LinePrinter = std::function<void(std::string_view line)>;

// Writes one line through the installed console printer.
void print(std::string_view line);
// Writes one error line through the installed printer (standard error by
// default).
void printError(std::string_view line);
// Writes one line a player or operator needs (start, login, warnings, end):
// standard output at every console level.
void printNotice(std::string_view line);
// true: standard output shows only notices, warnings and errors (print()
// lines are left out); false (the default): every line.
void setQuietConsole(bool quiet);
bool quietConsole();
// Writes one line to standard output / standard error, whatever printer is
// installed.
void printRelease(std::string_view line);
void printReleaseError(std::string_view line);
// Installs one printer for both kinds of line; empty restores the default
// routing (standard output and standard error).
void setPrinter(LinePrinter printer);
const LinePrinter& printer();
// Installs a printer that drops every line. printing() is false from then
// until the next setPrinter, so callers may skip building debug lines that
// nothing would show.
void silencePrinter();
bool printing();

// Information, warning and error lines of the lower layers. By default they
// print "[INFO] text", "[WARN] text" (standard output) and "[ERR] text"
// (standard error); the framework replaces the handlers. A warning is a
// fault the client works around (a missing image drawn as its placeholder).
void logInfo(std::string_view text);
// A line a player or operator needs ("screenshot saved: ..."): "[INFO] text"
// shown at every console level.
void logNotice(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
void setLogHandlers(std::function<void(std::string_view)> info, std::function<void(std::string_view)> error,
                    std::function<void(std::string_view)> warning = nullptr,
                    std::function<void(std::string_view)> notice = nullptr);

}  // namespace platform
