/*
 * Turns the command line into an AppOptions value in one left-to-right pass, then checks the named
 * folders in a second call. The parser touches no files, while the folder check may create the
 * data folder. Both stop at the first problem and describe it in the caller's error string, which
 * they leave alone on success.
 */
#include "app/AppOptions.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "qapFW/util/Config.h"

namespace fs = std::filesystem;

namespace {

// A whole decimal number and nothing else.
std::optional<int> wholeNumber(const std::string& text) {
  // from_chars takes a leading minus but no plus sign or spaces, and reports overflow through ec.
  // "12x" parses 12 but stops before the end, so the p != end test rejects it.
  int n = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return n;
}

// The usage text and the --demo error message spell these names out by hand, so a new demo has to
// be added there too.
const char* const kDemos[] = {"page", "engine"};

}  // namespace

// The ranges in this text are literals, not built from the constants in the header; change both
// together, along with the error messages below.
std::string appUsage() {
  return "usage: ddz [options]\n"
         "  --headless               draw off-screen instead of in a window\n"
         "  --frames N               stop after N frames, N from 1 to 1000000 (default: run until closed;\n"
         "                           frames follow the wall clock at 60 a second; a headless demo with a\n"
         "                           count goes as fast as it can)\n"
         "  --screenshot FILE.png    save the last frame as PNG; the folder must exist\n"
         "  --size WxH               window or surface size in pixels, W and H from 64 to 8192\n"
         "                           (default 1280x720)\n"
         "  --data-dir DIR           writable folder, made when missing (default $XDG_DATA_HOME/ddz-client,\n"
         "                           else ~/.local/share/ddz-client)\n"
         "  --env official|test|mirror  server environment for this run\n"
         "  --demo page|engine       demo scene to show\n"
         "  --device                 the device start: the desktop substitutes answer through the callbacks\n"
         "  --verbose                also print the start-up details\n"
         "  --test-mode N            test mode, N from 0 to 999: 777, 888 and 999 start a classic, wild-card\n"
         "                           or two-player game with the test account, 1 the lobby logged out, 2 the\n"
         "                           offline game; other values show the carousel; F1 opens the debug panel\n"
         "  --help, -h               print this help";
}

// A repeated option overwrites its earlier value. --help only sets a flag and parsing goes on, so
// a bad argument after it still makes the whole parse fail.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The option's value: the next argument, unless that is another option.
    auto value = [&](std::string& out) -> bool {
      // Only a leading "--" marks the next argument as an option. "--frames --headless" therefore
      // reports a missing value, while "--frames -5" passes -5 on to the range check and gets the
      // more exact message.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = "missing value after " + a;
        return false;
      }
      // Advancing i here makes the loop skip the value; a still refers to the option itself.
      out = args[++i];
      return true;
    };
    if (a == "--device") {
      o.device = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      auto n = wholeNumber(v);
      if (!n || *n < kMinFrames || *n > kMaxFrames) {
        error = "--frames needs a whole number from 1 to 1000000, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = *n;
    } else if (a == "--test-mode") {
      std::string v;
      if (!value(v)) return std::nullopt;
      auto n = wholeNumber(v);
      if (!n || *n < 0 || *n > kMaxTestMode) {
        error = "--test-mode needs a whole number from 0 to 999, not \"" + v + "\"";
        return std::nullopt;
      }
      o.testMode = *n;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--env") {
      std::string v;
      if (!value(v)) return std::nullopt;
      o.env = envFromName(v);
      if (!o.env) {
        error = "--env must be official, test or mirror, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--size") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // The split is at the first lower-case x: "1280x720" gives 1280 and 720, while "1280x720x2"
      // leaves "720x2", which wholeNumber rejects. Without an x both sides stay empty and end in
      // the same error.
      size_t x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : wholeNumber(v.substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : wholeNumber(v.substr(x + 1));
      if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) {
        error = "--size needs WIDTHxHEIGHT with each side from 64 to 8192 pixels, such as 1280x720, not \"" + v + "\"";
        return std::nullopt;
      }
      o.width = *w;
      o.height = *h;
    } else if (a == "--demo") {
      if (!value(o.demo)) return std::nullopt;
      bool known = false;
      for (const char* d : kDemos) known = known || o.demo == d;
      if (!known) {
        error = "--demo must be page or engine, not \"" + o.demo + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown argument " + a;
      return std::nullopt;
    }
  }
  return o;
}

// The data folder is handled first, so it may already have been made when the screenshot check
// then fails.
bool checkAppOptions(const AppOptions& o, std::string& error) {
  std::error_code ec;
  if (!o.dataDir.empty()) {
    fs::path dir(o.dataDir);
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
      error = "--data-dir " + o.dataDir + " is a file, not a folder";
      return false;
    }
    // The exists test comes first because create_directories also returns false when there was
    // nothing to make, which would look like a failure for a folder already there.
    if (!fs::exists(dir, ec) && !fs::create_directories(dir, ec)) {
      error = "--data-dir " + o.dataDir + " cannot be made: " + ec.message();
      return false;
    }
    // Making files in a folder takes search permission as well as write permission, hence both
    // flags.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
      error = "--data-dir " + o.dataDir + " cannot be written";
      return false;
    }
  }
  if (!o.screenshot.empty()) {
    fs::path shot(o.screenshot);
    fs::path folder = shot.parent_path();
    // A bare name such as "shot.png" has an empty parent path, which is_directory would refuse;
    // "." stands for the current folder.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) {
      error = "--screenshot " + o.screenshot + ": the folder " + folder.string() + " does not exist";
      return false;
    }
    if (fs::is_directory(shot, ec)) {
      error = "--screenshot " + o.screenshot + " is a folder, not a file name";
      return false;
    }
  }
  return true;
}
