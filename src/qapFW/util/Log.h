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
// Path of this run's log file; empty when the file log is off.
extern std::string superLogFile;

// "[" + upper-cased tag + "] " + formatted text.
std::string getLogText(std::string_view tag, std::string_view text);

void echoInfoText(std::string_view text);
void echoErrorText(std::string_view text);
void echoVerbText(std::string_view text);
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
void echoVerb(std::string_view fmt, const Args&... args) {
  if (DEBUG < 3) return;  // skipped before any formatting work
  echoVerbText(formatLine(fmt, args...));
}

// Routes the platform's and engine's log lines through echoInfo/echoError.
void installFrameworkLogging();
