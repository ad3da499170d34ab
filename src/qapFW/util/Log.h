#pragma once
// Global logging of the client: tagged information and error lines, verbose
// lines and the run's log file. Formatting is printf-like ("%s", "%d", "%f",
// with flags, width and precision) but type-safe: a format that does not fit
// its arguments is written unchanged instead of reading garbage.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Json.h"

// One argument of a log format.
struct LogArg {
  std::variant<std::monostate, int64_t, uint64_t, double, bool, std::string> v;

  LogArg() = default;
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>, int> = 0>
  LogArg(T x) : v(int64_t(x)) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>, int> = 0>
  LogArg(T x) : v(uint64_t(x)) {}
  template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  LogArg(T x) : v(int64_t(x)) {}
  LogArg(float x) : v(double(x)) {}
  LogArg(double x) : v(x) {}
  LogArg(bool x) : v(x) {}
  LogArg(const char* s) : v(std::string(s ? s : "nil")) {}
  LogArg(std::string_view s) : v(std::string(s)) {}
  LogArg(const std::string& s) : v(s) {}
  LogArg(std::nullptr_t) {}
  LogArg(const Json& j);
};

// Applies the format to the arguments; the format unchanged when they do not fit.
std::string formatLog(std::string_view fmt, const std::vector<LogArg>& args);

template <typename... Args>
std::string formatLine(std::string_view fmt, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return formatLog(fmt, {});
  } else {
    return formatLog(fmt, std::vector<LogArg>{LogArg(args)...});
  }
}

// The log level (configuration DEBUG); verbose lines need 3 or more.
extern int DEBUG;
// The user-default boolean "superLog" as read by setupSuperLog().
extern bool superLog;
// Path of this run's log file; empty when the file log is off.
extern std::string superLogFile;

// Text of one argument as "%s" writes it.
std::string logArgText(const LogArg& a);

// "[" + upper-cased tag + "] " + formatted text.
std::string getLogText(std::string_view tag, std::string_view text);

void echoInfoText(std::string_view text);
void echoErrorText(std::string_view text);
void echoVerbText(std::string_view text);
// "[WARN] text" on the console (and the log file): a fault worked around,
// or an expected failure (a host that cannot be reached), without a stack
// trace. Shown at every console level.
void echoWarnText(std::string_view text);
// "[INFO] text" as echoInfo writes it, but shown at every console level: the
// lines a player or operator needs (start, login, end).
void echoNoticeText(std::string_view text);
// Appends one entry to superLogFile ("where is the file?" on failure).
void echoLogFile(std::string_view text);

template <typename... Args>
std::string getLog(std::string_view tag, std::string_view fmt, const Args&... args) {
  return getLogText(tag, formatLine(fmt, args...));
}
template <typename... Args>
void echoInfo(std::string_view fmt, const Args&... args) {
  echoInfoText(formatLine(fmt, args...));
}
template <typename... Args>
void echoError(std::string_view fmt, const Args&... args) {
  echoErrorText(formatLine(fmt, args...));
}
template <typename... Args>
void echoWarn(std::string_view fmt, const Args&... args) {
  echoWarnText(formatLine(fmt, args...));
}
template <typename... Args>
void echoNotice(std::string_view fmt, const Args&... args) {
  echoNoticeText(formatLine(fmt, args...));
}
template <typename... Args>
void echoVerb(std::string_view fmt, const Args&... args) {
  if (DEBUG < 3) return;  // skipped before any formatting work
  echoVerbText(formatLine(fmt, args...));
}

// Routes the platform's and engine's log lines through echoInfo/echoError.
void installFrameworkLogging();

// The device entry's file-log set-up: reads the user-default boolean
// "superLog"; when it is true makes "log/" under the writable folder, sets
// superLogFile to "<writable>/log/<start epoch seconds>.log" and logs
// "debug file will write to %s". When false, superLogFile stays empty.
void setupSuperLog();

// ---- Console switch --------------------------------------------------------
// The console printer as it was at start; never silenced.
void print_release(std::string_view line);
// The online parameter "print": 1 installs print_release as the console
// printer again, 0 installs a printer that drops every line. Other values
// change nothing. The log file is not affected.
void applyPrintSwitch(int64_t value);

// ---- Dumps -----------------------------------------------------------------
// A readable dump of a value, line by line, through the console printer.
void var_dump(const Json& value, int depth = 2, std::string_view indent = "");
// The same dump through print_release.
void var_dump_release(const Json& value, int depth = 2, std::string_view indent = "");
// The dump's lines, for callers that route them elsewhere.
std::vector<std::string> varDumpLines(const Json& value, int depth = 2, std::string_view indent = "");

// One console line of the values' texts joined by tabs, then an empty line.
void printxLine(const std::vector<LogArg>& args);
template <typename... Args>
void printx(const Args&... args) {
  printxLine(std::vector<LogArg>{LogArg(args)...});
}
// One console line per field ("key=value"); a nested record gives
// "key\t=" and then its own fields.
void printxTable(const Json& record);
