#pragma once
// The lobby's work as the running client composes it: the lobby's own work
// (router pages, game starts) and the start-up login check through the
// application controller.
#include <memory>

#include "moduleLobby/logics/LobbyWork.h"

class BaseLogic;

std::shared_ptr<LobbyWork> makeClientLobbyWork(std::weak_ptr<BaseLogic> controller);
