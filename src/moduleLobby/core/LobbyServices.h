#pragma once
// The lobby's side of the framework's lobby interface: where a table that
// lost its server goes back to is the lobby's decision. The lobby's host
// adapter derives from this and answers the three operations. Also the one
// login question that several lobby interfaces ask.
#include "qapFW/logic/Services.h"

// Whether a player is logged in; the lobby's interfaces that need it derive
// from this virtually, so one implementation answers for all of them.
class LobbyLoginState {
 public:
  virtual ~LobbyLoginState() = default;
  virtual bool userHasLogined() = 0;
};

class LobbyServices : public qap::Lobby {
 public:
  // After a lobby error (lobbyErr 1) the login page comes back, else the lobby.
  void returnFromTable() override {
    if (lobbyErr() == 1) showLoginScene(false);
    else EnterLobby();
  }

  virtual int lobbyErr() = 0;
  virtual void showLoginScene(bool showMsg) = 0;
  virtual void EnterLobby() = 0;
};
