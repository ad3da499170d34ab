/*
 * Copies the configured item indexes, so setGameItems later replaces only this object's map.
 */
#include "moduleLobby/core/LobbyState.h"

#include "qapFW/util/Config.h"

LobbyState::LobbyState() : gameItems_(CONFIG_GAME_USE_ITEMS) {}
