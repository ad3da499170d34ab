#pragma once
// The console line sink of the client and the log hook that lower layers
// (platform, engine) report through. The framework's logging installs its
// own info/error handlers at start so these lines also reach the log file.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using LinePrinter = std::function<void(std::string_view line)>;

// Writes one line through the installed console printer.
void print(std::string_view line);
// Writes one line to standard output, whatever printer is installed.
void printRelease(std::string_view line);
void setPrinter(LinePrinter printer);  // empty restores printRelease
const LinePrinter& printer();
// Installs a printer that drops every line. printing() is false from then
// until the next setPrinter, so callers may skip building debug lines that
// nothing would show.
void silencePrinter();
bool printing();

// Information and error lines of the lower layers. By default they print
// "[INFO] text" / "[ERR] text"; the framework replaces the handlers.
void logInfo(std::string_view text);
void logError(std::string_view text);
void setLogHandlers(std::function<void(std::string_view)> info, std::function<void(std::string_view)> error);

}  // namespace platform
