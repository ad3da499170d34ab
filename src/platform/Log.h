#pragma once
// The console line sink of the client and the log hook that lower layers
// (platform, engine) report through. The framework's logging installs its
// own handlers at start so these lines also reach the log file.
//
// Console routing: error lines go to standard error, every other line to
// standard output. An installed printer (a capture, or the silencing of the
// online print switch) receives both kinds alike.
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
void logWarning(std::string_view text);
void logError(std::string_view text);
void setLogHandlers(std::function<void(std::string_view)> info, std::function<void(std::string_view)> error,
                    std::function<void(std::string_view)> warning = nullptr);

}  // namespace platform
