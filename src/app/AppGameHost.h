#pragma once
// The game session's host in the running client: what only the application
// controller knows (the network state, the phone-binding mark), the table's
// media tables and sounds, and the next room's start through the lobby.
#include <memory>

class BaseLogic;

// Installs the host that every session made without one receives.
void installAppGameHost(const std::weak_ptr<BaseLogic>& controller);
