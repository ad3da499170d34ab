/*
 * Holds a constant table from package name to digest text and a mini-game table that starts empty;
 * preLoadMiniGame empties it again, dropping entries added since.
 */
#include "app/version_control.h"

const std::map<std::string, std::string> PRE_INSTALLED_VERSION = {
    {"images", "6f1c2a9e0d3b4c5a8e7f6a5b4c3d2e1f"},         {"imagesGame", "0a1b2c3d4e5f60718293a4b5c6d7e8f9"},
    {"interfaces", "9e8d7c6b5a4f3e2d1c0b9a8f7e6d5c4b"},     {"interfacesGame", "1f2e3d4c5b6a79880f1e2d3c4b5a6978"},
    {"script", "5a4b3c2d1e0f9a8b7c6d5e4f3a2b1c0d"},         {"sounds", "c0ffee00d15ea5e5ba5eba11deadbeef"}};

Json PRE_INSTALLED_MINIGAME = Json::object();

void preLoadMiniGame() { PRE_INSTALLED_MINIGAME = Json::object(); }
