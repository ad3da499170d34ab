#pragma once
// The lobby's work as the running client needs it: the lobby router's
// defaults, the start-up login check through the application controller,
// and the generic pop-up as a confirm box until that page exists.
#include <memory>

#include "moduleLobby/logics/LobbyWork.h"

class BaseLogic;

std::shared_ptr<LobbyWork> makeLobbyStandIn(std::weak_ptr<BaseLogic> controller);
