#pragma once
// The lobby's dialogs: the exit dialog with its free-coin and mini-game
// offers, the exit request of the back key (the channel's own exit page, the
// lobby's open game list, or the exit dialog) and the wild-card rule tip
// shown before a wild-card game starts. They are pop boxes of the current
// page's view.
#include <memory>
#include <string>

#include "moduleLobby/core/LobbyServices.h"

// What the lobby's dialogs ask of the lobby logic; the lobby's host adapter
// answers it (setLobbyActions; without one installed, the hooks of the
// installed lobby logic).
class LobbyActions : public virtual LobbyLoginState {
 public:
  virtual ~LobbyActions() = default;
  virtual int defaultminigameid() = 0;
  virtual void showFreeCoinLayer() = 0;
  virtual void startMiniGame(int gameId) = 0;
  virtual void startGameByTypLevel2(int gameType, int level) = 0;
};

// The installed actions (kept in the framework's services, reset with them).
LobbyActions& lobbyActions();
void setLobbyActions(std::shared_ptr<LobbyActions> actions);

void gameExit();
void confirmExit();
// gameType 0: the offline table's wild-card game (level unused); else a room kind and level.
void showLaiZiTips(int gameType, int level = 0);

// The user-default key of the wild-card tip's skip choice.
inline constexpr const char* kLaiZiTipKey = "laizitip";
