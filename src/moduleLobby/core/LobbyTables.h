#pragma once
// The lobby's fixed tables: the plug-in games that come installed with the
// client and the button images of the shop's pay methods.
#include <map>

#include "platform/Json.h"

// Pre-installed plug-in games: {"RUV": {GAME_ID, GAME_Module, GAME_NAME,
// GAME_Res, code, iconFile, resDir, version, serverList}}.
extern const Json PLUGINS_GAMES;

// Pay-method id -> {default, normal, highlighted, disabled} button images.
extern const std::map<int, Json> MID_INFO;
// The images of a pay method; an empty record for an id without an entry.
Json midInfoOf(int payMethodId);
