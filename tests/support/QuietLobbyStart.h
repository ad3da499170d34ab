#pragma once
// A logged-in lobby with nothing over it: the player of the desktop login
// has signed in today (no sign-in pop-up), has bought the first-recharge
// pack and holds a month card claimed today (no standing offer opens on the
// lobby's first entry). For composed tests of pages the lobby's buttons
// open; call it after the accounts are loaded and before the client starts.
#include <string>

#include "moduleLobby/core/LobbyLogic.h"
#include "peer/LobbyPeer.h"
#include "peer/WebPeer.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

namespace testutil {

inline void quietLobbyStart(ddzpeer::LobbyPeer& lobby, ddzpeer::WebPeer* web, const std::string& pid) {
  platform::userDefaults().setString(pid + "QianDaoTime", lobbytext::shortDate(platform::epochSeconds()));
  if (auto* a = lobby.account(std::stoll(pid))) a->monthCard = -3;
  if (web) web->set("shop/7", Json::array());
}

}  // namespace testutil
