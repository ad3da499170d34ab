#pragma once
// The resource manager's batch listeners: the update manager, which installs
// the main game's packages (tag "mainGameDownload"), and the mini-game
// manager, which keeps the mini-game catalogue and installs a mini-game's
// packages (tag "miniGameDownload"). Both record a new version only once
// every package of its batch is in place. A package is data: nothing in it runs.
#include "app/MiniGameManager.h"
#include "app/UpdateManager.h"
