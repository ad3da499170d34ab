#pragma once
// The shop's follow-up of a pay result: the event for the shop buttons, the
// texts shown, the retry of a failed SMS order as a normal payment of an
// equal pack, the offline game's local counters and the one-time offers of
// the table page. It reads the lobby logic, its state and the shop directly;
// the plug-in manager hands every pay result here once the shop has
// started (LobbyShop::start registers it; a result after the shop or its
// lobby logic is gone is logged and dropped).
#include "qapFW/plugin/MBPluginManager.h"

class LobbyLogic;
class LobbyShop;

// The follow-up of one pay result for the shop and the lobby logic it serves.
void shopPayFollowUp(LobbyShop& shop, LobbyLogic& logic, MBPluginManager& manager,
                     const MBPluginManager::PayOutcome& outcome);
