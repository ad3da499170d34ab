/*
 * Turns typed arguments into log text and sends the lines to the console and, when enabled, to the
 * run's log file. The echo templates format through formatLog, and the matching Text functions add
 * a tag, print the line and pass it to fileEntry; verbose lines go to the console only.
 * superLogFile is the shared switch for the file: while it is empty, file entries are dropped, and
 * setupSuperLog fills it. The dump functions walk Json values and print them field by field.
 */
#include "qapFW/util/Log.h"

#include <cctype>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

int DEBUG = 0;
bool superLog = false;
std::string superLogFile;

LogArg::LogArg(const Json& j) {
  // The unsigned test must come before the integer test, which is also true for unsigned numbers;
  // otherwise values above the int64 maximum would turn negative. Records and lists are stored as
  // their JSON text.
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
        // The bool branch has to stand before the final to_string, which would write 1 or 0
        // instead of true or false.
        if constexpr (std::is_same_v<T, std::monostate>) return "nil";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, double>) {
          // Whole doubles print as integers: 3.0 gives "3", while 2.5 gives "2.5" and 1e15 gives
          // "1e+15". The finite and size tests also keep the cast to int64_t within range.
          if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) return std::to_string(int64_t(x));
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.14g", x);
          return buf;
        } else return std::to_string(x);
      },
      a.v);
}

}  // namespace

std::string logArgText(const LogArg& a) { return textOf(a); }

// Takes the format apart and lets snprintf write one directive at a time, with the length modifier
// replaced by one that fits the stored type. "%5ld" with 42 is cut to "%5", becomes "%5lld" and
// gives "   42". On a mismatch the text built so far is dropped and the whole format is returned;
// surplus arguments are ignored.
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
    // "%%" writes one percent sign and uses up no argument.
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // Conversion: %[flags][width][.precision]conv
    size_t j = i + 1;
    while (j < fmt.size() && std::strchr("-+ #0", fmt[j])) ++j;
    while (j < fmt.size() && std::isdigit((unsigned char)fmt[j])) ++j;
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      while (j < fmt.size() && std::isdigit((unsigned char)fmt[j])) ++j;
    }
    // Length modifiers (%ld, %lld, %zu, ...) say nothing here: every
    // argument carries its own type. They are dropped from the directive.
    size_t directiveEnd = j;
    while (j < fmt.size() && std::strchr("hlLqjzt", fmt[j])) ++j;
    // Also catches a format that ends inside a directive: "100%" comes back unchanged.
    if (j >= fmt.size() || j - i > 14) return std::string(fmt);
    char conv = fmt[j];
    // More directives than arguments: nothing is read past the end of the list.
    if (next >= args.size()) return std::string(fmt);
    const LogArg& a = args[next++];
    std::string directive(fmt.substr(i, directiveEnd - i));
    char buf[512];
    switch (conv) {
      case 's': {
        std::string t = textOf(a);
        directive += 's';
        std::snprintf(buf, sizeof buf, directive.c_str(), t.c_str());
        // snprintf truncates long texts; keep them whole when no width is given.
        if (directive == "%s") out += t;
        else out += buf;
        break;
      }
      case 'd':
      case 'i':
      case 'u': {
        long long n;
        // Signed values go on to the shared "lld" ending below. Unsigned ones are finished in
        // their own branch with "llu", so that numbers above the int64 maximum keep their value.
        if (auto* p = std::get_if<int64_t>(&a.v)) n = *p;
        else if (auto* u = std::get_if<uint64_t>(&a.v)) {
          directive += "llu";
          std::snprintf(buf, sizeof buf, directive.c_str(), (unsigned long long)*u);
          out += buf;
          break;
        } else if (auto* d = std::get_if<double>(&a.v)) {
          // A double fits only when it is whole: 3.0 prints as 3, 3.5 returns the format. The 9e18
          // limit lies below 2^63, so the cast cannot overflow.
          if (!std::isfinite(*d) || *d != std::trunc(*d) || std::fabs(*d) > 9e18) return std::string(fmt);
          n = (long long)*d;
        } else if (auto* s = std::get_if<std::string>(&a.v)) {
          // A text argument is accepted when toInt64 can read it. Booleans and nil reach the final
          // else and return the format.
          auto parsed = toInt64(Json(*s));
          if (!parsed) return std::string(fmt);
          n = *parsed;
        } else {
          return std::string(fmt);
        }
        directive += "lld";
        std::snprintf(buf, sizeof buf, directive.c_str(), n);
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
          // As with %d, a text is accepted here when it reads as a number.
          auto parsed = toDouble(Json(*s));
          if (!parsed) return std::string(fmt);
          d = *parsed;
        } else {
          return std::string(fmt);
        }
        directive += conv;
        std::snprintf(buf, sizeof buf, directive.c_str(), d);
        out += buf;
        break;
      }
      case 'x':
      case 'X': {
        unsigned long long n;
        // A negative number appears in its 64-bit two's complement form: -1 with "%x" gives
        // ffffffffffffffff. Doubles, texts, booleans and nil do not fit.
        if (auto* p = std::get_if<int64_t>(&a.v)) n = (unsigned long long)*p;
        else if (auto* u = std::get_if<uint64_t>(&a.v)) n = *u;
        else return std::string(fmt);
        directive += "ll";
        directive += conv;
        std::snprintf(buf, sizeof buf, directive.c_str(), n);
        out += buf;
        break;
      }
      default: return std::string(fmt);
    }
    // Leaves i on the conversion letter; the loop's ++i then steps past it.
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

// Opens the file for appending and closes it again for each entry, so no handle is kept between
// calls.
void echoLogFile(std::string_view text) {
  if (superLogFile.empty()) return;
  std::ofstream f(superLogFile, std::ios::app | std::ios::binary);
  if (!f) {
    // Reported straight through the platform, because echoError would write to the file and come
    // back here.
    platform::print(std::string("where is the file?") + superLogFile);
    return;
  }
  f << text << '\n';
}

namespace {
void fileEntry(const std::string& line) {
  // Tested here as well as in echoLogFile, which saves building the time-stamped text when the
  // file log is off.
  if (superLogFile.empty()) return;
  echoLogFile(std::to_string(platform::epochSeconds()) + ":" + line);
}
}  // namespace

void echoInfoText(std::string_view text) {
  std::string line = getLogText("INFO", text);
  platform::print(line);
  fileEntry(line);
}

namespace {

// The calling code as one line: demangled function names of the frames above
// the logging functions, innermost first, joined by " <- ".
std::string stackTrace() {
  void* frames[24];
  int n = backtrace(frames, 24);
  // backtrace_symbols returns a single allocated block, so freeing the outer pointer releases all
  // the names. If it returns null, the loop does not run and the trace reads "(not available)".
  std::unique_ptr<char*, void (*)(void*)> syms(backtrace_symbols(frames, n), std::free);
  std::string out = "stack traceback:";
  int shown = 0;
  // The first three frames are skipped as logging code: without inlining, stackTrace,
  // echoErrorText and its direct caller, such as the echoError template. At most 10 names are
  // written.
  for (int i = 3; i < n && syms && shown < 10; ++i) {
    std::string s = syms.get()[i];
    // "binary(mangled+0x12) [0xaddr]": keep the function name.
    size_t b = s.find('('), e = s.find('+', b == std::string::npos ? 0 : b);
    std::string name;
    // An empty name, as in "binary(+0x12)", fails this test and falls back to the file name of the
    // binary.
    if (b != std::string::npos && e != std::string::npos && e > b + 1) {
      std::string mangled = s.substr(b + 1, e - b - 1);
      int status = 0;
      std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                 std::free);
      // Names that are not mangled C++ names, such as plain C functions, do not demangle and are
      // kept as they stand.
      name = (status == 0 && dem) ? dem.get() : mangled;
    } else {
      size_t sp = s.find(' ');
      name = s.substr(0, sp);
      size_t slash = name.rfind('/');
      if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    // 117 characters plus "..." keep a name at 120, since demangled templates can grow very long.
    if (name.size() > 120) name = name.substr(0, 117) + "...";
    out += shown ? " <- " : " ";
    out += name;
    ++shown;
  }
  if (shown == 0) out += " (not available)";
  return out;
}

}  // namespace

// stackTrace has to be called from here directly: it skips a fixed number of frames, and a helper
// in between would show up in the trace.
void echoErrorText(std::string_view text) {
  std::string line = getLogText("ERR", text);
  std::string trace = stackTrace();
  platform::printError(line);
  // The trace is for developers: the log file keeps it, a player's console
  // shows only the error line.
  if (!platform::quietConsole()) platform::printError(trace);
  fileEntry(line);
  fileEntry(trace);
}

void echoWarnText(std::string_view text) {
  std::string line = getLogText("WARN", text);
  platform::printNotice(line);
  fileEntry(line);
}

void echoNoticeText(std::string_view text) {
  std::string line = getLogText("INFO", text);
  platform::printNotice(line);
  fileEntry(line);
}

// No tag and no file entry. The DEBUG test sits in the echoVerb template, so a direct call prints
// at any level.
void echoVerbText(std::string_view text) { platform::print(text); }

void setupSuperLog() {
  superLog = platform::userDefaults().getBool("superLog", false);
  // Cleared before the switch is tested, so a repeated call with "superLog" off ends the file log.
  superLogFile.clear();
  if (!superLog) return;
  std::string dir = platform::writablePath() + "log/";
  // Without the folder every entry reports "where is the file?" and the
  // start goes on. Made here through the platform, not the file helpers,
  // which log through this file.
  std::error_code ec;
  // The error_code form does not throw, and a folder that already exists is no error; the
  // folderExists test below decides whether to complain.
  std::filesystem::create_directory(dir, ec);
  // superLogFile is still empty at this point, so this error reaches the console only.
  if (!platform::folderExists(dir)) echoError("cannot make the log folder %s", dir);
  // Set before the echoInfo call, which makes that line the first entry of this run in the file.
  // The file itself is created by that first write.
  superLogFile = dir + std::to_string(platform::epochSeconds()) + ".log";
  echoInfo("debug file will write to %s", superLogFile);
}

void print_release(std::string_view line) { platform::printRelease(line); }

void applyPrintSwitch(int64_t value) {
  // The console as it was at start: ordinary lines to standard output,
  // errors to standard error.
  if (value == 1) platform::setPrinter(nullptr);
  else if (value == 0) platform::silencePrinter();
}

namespace {

// The words are Lua's type names, so lists and records are both "table". The default covers
// signed, unsigned and floating numbers.
const char* typeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return "nil";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::string: return "string";
    case Json::value_t::object:
    case Json::value_t::array: return "table";
    case Json::value_t::binary: return "userdata";
    default: return "number";
  }
}

std::string valueText(const Json& v) {
  if (v.is_structured()) {
    char buf[48];
    // The address only tells one nested value from another within a run; it says nothing about the
    // content.
    std::snprintf(buf, sizeof buf, "table: %p", static_cast<const void*>(&v));
    return buf;
  }
  return textOf(LogArg(v));
}

// Calls fn for the direct fields only; going deeper is left to the caller. A value that is neither
// record nor list produces no call.
template <typename Fn>
void forEachField(const Json& rec, Fn fn) {
  if (rec.is_object()) {
    for (auto it = rec.begin(); it != rec.end(); ++it) fn(it.key(), *it);
  } else if (rec.is_array()) {
    // Lists are numbered from 1, as the records they stand for.
    for (size_t i = 0; i < rec.size(); ++i) fn(std::to_string(i + 1), rec[i]);
  }
}

// d is the number of levels that may still be opened and s is the indent of the current one. With
// depth 2, {"a":{"b":{"c":1}}} opens the outer record and a, while b is written as a single
// "table: ..." line.
void dumpInto(std::vector<std::string>& out, const Json& v, int d, const std::string& s) {
  if (!v.is_structured()) {
    out.push_back(s + valueText(v) + "  (" + typeName(v) + ")");
    return;
  }
  // Reached only when the caller asks for depth 0, since the recursion below passes at least 1.
  // The "{}" therefore does not mean that the record is empty.
  if (d == 0) {
    out.push_back(s + "{}");
    return;
  }
  out.push_back(s + "{");
  std::string t = s + "    ";
  forEachField(v, [&](const std::string& key, const Json& val) {
    // Plain values, and nested ones at the last level, take one line with their type; the rest are
    // opened one level deeper with a wider indent.
    if (!val.is_structured() || d <= 1) {
      out.push_back(t + key + " = " + valueText(val) + "  (" + typeName(val) + ")");
    } else {
      out.push_back(t + key + " = ");
      dumpInto(out, val, d - 1, t);
    }
  });
  out.push_back(s + "},");
}

}  // namespace

std::vector<std::string> varDumpLines(const Json& value, int depth, std::string_view indent) {
  std::vector<std::string> out;
  dumpInto(out, value, depth, std::string(indent));
  return out;
}

void var_dump(const Json& value, int depth, std::string_view indent) {
  for (const auto& line : varDumpLines(value, depth, indent)) platform::print(line);
}

// Goes through print_release, so the dump still appears after applyPrintSwitch(0) has silenced the
// ordinary printer.
void var_dump_release(const Json& value, int depth, std::string_view indent) {
  for (const auto& line : varDumpLines(value, depth, indent)) print_release(line);
}

void printxLine(const std::vector<LogArg>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += '\t';
    line += textOf(args[i]);
  }
  platform::print(line);
  platform::print("");
}

// Unlike var_dump it has no depth limit and no indent, so nested fields follow their "key\t=" line
// at the left edge. A plain value passed at the top prints nothing.
void printxTable(const Json& record) {
  forEachField(record, [](const std::string& key, const Json& val) {
    if (val.is_structured()) {
      platform::print(key + "\t=");
      printxTable(val);
    } else {
      platform::print(key + "=" + textOf(LogArg(val)));
    }
  });
}

void installFrameworkLogging() {
  // The handlers are passed in the order information, error, warning, notice. They call the Text
  // functions rather than the templates, so a '%' in a platform line is not taken for a directive.
  platform::setLogHandlers([](std::string_view t) { echoInfoText(t); }, [](std::string_view t) { echoErrorText(t); },
                           [](std::string_view t) { echoWarnText(t); }, [](std::string_view t) { echoNoticeText(t); });
}
