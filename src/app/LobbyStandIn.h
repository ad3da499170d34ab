#pragma once
// Until the lobby's own screens exist: the lobby's router as the start-up
// needs it, and a plain lobby page ("LobbyScene") that starts the first-run
// login and shows the player's name and coins once logged in.
#include <memory>

#include "moduleLobby/logics/LobbyWork.h"

class BaseLogic;

std::shared_ptr<LobbyWork> makeLobbyStandIn(std::weak_ptr<BaseLogic> controller);
// Registers the plain lobby page over the lobby module's "LobbyScene".
void registerLobbyStandInPages();
