#pragma once
// The lobby's work as the running client composes it: the lobby's own work
// (router pages, game starts). Making it also installs the lobby screens'
// routes, whose start-up login check is the application controller's.
#include <memory>

#include "moduleLobby/core/LobbyWork.h"

class BaseLogic;

std::shared_ptr<LobbyWork> makeClientLobbyWork(std::weak_ptr<BaseLogic> controller);
