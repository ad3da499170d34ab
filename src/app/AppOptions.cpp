#include "app/AppOptions.h"

#include <charconv>
#include <cstdio>

#include "qapFW/util/Config.h"

std::string appUsage() {
  return "usage: ddz [--device] [--headless] [--frames N] [--screenshot FILE.png]\n"
         "           [--data-dir DIR] [--env official|test|mirror] [--demo engine|page] [--size WxH]";
}

std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = "missing value after " + a;
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--device") o.device = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--env") {
      std::string v;
      if (!value(v)) return std::nullopt;
      o.env = envFromName(v);
      if (!o.env) {
        error = "--env must be official, test or mirror";
        return std::nullopt;
      }
    } else if (a == "--size") {
      std::string v;
      if (!value(v)) return std::nullopt;
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, such as 1280x720";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--demo") {
      if (!value(o.demo)) return std::nullopt;
    } else {
      error = "unknown argument " + a;
      return std::nullopt;
    }
  }
  return o;
}
