#include "qapFW/util/Log.h"

#include <cctype>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Log.h"
#include "platform/Scheduler.h"

int DEBUG = 0;
std::string superLogFile;

LogArg::LogArg(const Json& j) {
  if (j.is_string()) v = j.get<std::string>();
  else if (j.is_number_unsigned()) v = j.get<uint64_t>();
  else if (j.is_number_integer()) v = j.get<int64_t>();
  else if (j.is_number_float()) v = j.get<double>();
  else if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_null()) v = std::monostate{};
  else v = j.dump();
}

namespace {

std::string textOf(const LogArg& a) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return "nil";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, double>) {
          if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) return std::to_string(int64_t(x));
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.14g", x);
          return buf;
        } else return std::to_string(x);
      },
      a.v);
}

}  // namespace

std::string formatLog(std::string_view fmt, const std::vector<LogArg>& args) {
  std::string out;
  out.reserve(fmt.size() + 16 * args.size());
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // Spec: %[flags][width][.precision]conv
    size_t j = i + 1;
    while (j < fmt.size() && std::strchr("-+ #0", fmt[j])) ++j;
    while (j < fmt.size() && std::isdigit((unsigned char)fmt[j])) ++j;
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      while (j < fmt.size() && std::isdigit((unsigned char)fmt[j])) ++j;
    }
    if (j >= fmt.size() || j - i > 12) return std::string(fmt);
    char conv = fmt[j];
    if (next >= args.size()) return std::string(fmt);
    const LogArg& a = args[next++];
    std::string spec(fmt.substr(i, j - i));
    char buf[512];
    switch (conv) {
      case 's': {
        std::string t = textOf(a);
        spec += 's';
        std::snprintf(buf, sizeof buf, spec.c_str(), t.c_str());
        // snprintf truncates long texts; keep them whole when no width is given.
        if (spec == "%s") out += t;
        else out += buf;
        break;
      }
      case 'd':
      case 'i': {
        long long n;
        if (auto* p = std::get_if<int64_t>(&a.v)) n = *p;
        else if (auto* u = std::get_if<uint64_t>(&a.v)) {
          spec += "llu";
          std::snprintf(buf, sizeof buf, spec.c_str(), (unsigned long long)*u);
          out += buf;
          break;
        } else if (auto* d = std::get_if<double>(&a.v)) {
          if (!std::isfinite(*d) || *d != std::trunc(*d) || std::fabs(*d) > 9e18) return std::string(fmt);
          n = (long long)*d;
        } else if (auto* s = std::get_if<std::string>(&a.v)) {
          auto parsed = toInt64(Json(*s));
          if (!parsed) return std::string(fmt);
          n = *parsed;
        } else {
          return std::string(fmt);
        }
        spec += "lld";
        std::snprintf(buf, sizeof buf, spec.c_str(), n);
        out += buf;
        break;
      }
      case 'f':
      case 'g':
      case 'e': {
        double d;
        if (auto* p = std::get_if<double>(&a.v)) d = *p;
        else if (auto* n = std::get_if<int64_t>(&a.v)) d = double(*n);
        else if (auto* u = std::get_if<uint64_t>(&a.v)) d = double(*u);
        else if (auto* s = std::get_if<std::string>(&a.v)) {
          auto parsed = toDouble(Json(*s));
          if (!parsed) return std::string(fmt);
          d = *parsed;
        } else {
          return std::string(fmt);
        }
        spec += conv;
        std::snprintf(buf, sizeof buf, spec.c_str(), d);
        out += buf;
        break;
      }
      case 'x':
      case 'X': {
        unsigned long long n;
        if (auto* p = std::get_if<int64_t>(&a.v)) n = (unsigned long long)*p;
        else if (auto* u = std::get_if<uint64_t>(&a.v)) n = *u;
        else return std::string(fmt);
        spec += "ll";
        spec += conv;
        std::snprintf(buf, sizeof buf, spec.c_str(), n);
        out += buf;
        break;
      }
      default: return std::string(fmt);
    }
    i = j;
  }
  return out;
}

std::string getLogText(std::string_view tag, std::string_view text) {
  std::string t(tag);
  for (auto& ch : t) ch = char(std::toupper((unsigned char)ch));
  std::string out = "[";
  out += t;
  out += "] ";
  out += text;
  return out;
}

void echoLogFile(std::string_view text) {
  if (superLogFile.empty()) return;
  std::ofstream f(superLogFile, std::ios::app | std::ios::binary);
  if (!f) {
    platform::print(std::string("where is the file?") + superLogFile);
    return;
  }
  f << text << '\n';
}

namespace {
void fileEntry(const std::string& line) {
  if (superLogFile.empty()) return;
  echoLogFile(std::to_string(platform::epochSeconds()) + ":" + line);
}
}  // namespace

void echoInfoText(std::string_view text) {
  std::string line = getLogText("INFO", text);
  platform::print(line);
  fileEntry(line);
}

void echoErrorText(std::string_view text) {
  std::string line = getLogText("ERR", text);
  // The stack trace of a C++ build is the frame of the call site only; we
  // print a fixed marker line so that console and file keep their pairs.
  std::string trace = "stack traceback: (not available)";
  platform::print(line);
  platform::print(trace);
  fileEntry(line);
  fileEntry(trace);
}

void echoVerbText(std::string_view text) { platform::print(text); }

void installFrameworkLogging() {
  platform::setLogHandlers([](std::string_view t) { echoInfoText(t); }, [](std::string_view t) { echoErrorText(t); });
}
