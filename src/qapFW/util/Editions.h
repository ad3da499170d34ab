#pragma once
// The edition tag (which logo the lobby shows) and edition switches chosen
// by the package name. The tables
// (edition tag -> package names, and the two edition lists) are the
// "editions" section of res/settings/config.json.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The application controller's package name; the controller installs it.
void setPackageNameProvider(std::function<std::string()> provider);

// Runs judgePackageName on the controller's package name, then returns the
// package's edition tag ("default" for a package under no tag). Without an
// argument the controller's package is used.
std::string editionLogoTag(std::optional<std::string> packageName = std::nullopt);
// SHOW_SIGNED = false for the packages of the first list; IS_TELMAR = true
// for the package of the second; anything else changes nothing.
void judgePackageName(std::string_view packageName);
