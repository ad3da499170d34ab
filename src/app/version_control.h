#pragma once
// version_control: the digests of the packages installed with the app and
// the table of preinstalled mini-games.
#include <map>
#include <string>

#include "platform/Json.h"

// The six packages installed with the app and their MD5 texts; nothing reads it.
extern const std::map<std::string, std::string> PRE_INSTALLED_VERSION;
// The preinstalled mini-games (id -> {version, code, resDir}); preLoadMiniGame sets it.
extern Json PRE_INSTALLED_MINIGAME;
// Sets PRE_INSTALLED_MINIGAME to an empty table, on every platform.
void preLoadMiniGame();
