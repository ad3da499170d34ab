#pragma once
// The application state that the lobby decides: where the player is (login,
// lobby, a table, the offline game, a mini-game), whether the offline robot
// game runs, the item indexes the item lists show, the open game list, a
// mini-game holding the screen, the downloaded expression pack and the
// double value of the order being paid. The lobby logic owns one; the
// framework reads the mini-game flag through the lobby's hook.
#include <map>
#include <utility>

#include "moduleLobby/GameLobby.h"  // the application states (stateInLobby, ...)

class LobbyState {
 public:
  // The item indexes start as the configuration's (CONFIG_GAME_USE_ITEMS).
  LobbyState();

  int currentState() const { return currentState_; }
  void setCurrentState(int state) { currentState_ = state; }
  // Whether the offline robot game runs.
  bool isRobot() const { return robot_; }
  void setRobot(bool robot) { robot_ = robot; }
  const std::map<int, int>& gameItems() const { return gameItems_; }
  void setGameItems(std::map<int, int> items) { gameItems_ = std::move(items); }
  // The game type whose list is open on the lobby page; -1 when none.
  int inGamelist() const { return inGamelist_; }
  void setInGamelist(int type) { inGamelist_ = type; }
  bool isMiniGameForScreen() const { return miniGameForScreen_; }
  void setMiniGameForScreen(bool value) { miniGameForScreen_ = value; }
  // The table's expression pack of this script version is on disk.
  bool hasDownloadBiaoqing() const { return biaoqing_; }
  void setHasDownloadBiaoqing(bool value) { biaoqing_ = value; }
  // The order being paid is a double-value pack (its coins count twice).
  bool isDoublePay() const { return doublePay_; }
  void setDoublePay(bool value) { doublePay_ = value; }

 private:
  int currentState_ = stateUpgrade;
  bool robot_ = false;
  std::map<int, int> gameItems_;
  int inGamelist_ = -1;
  bool miniGameForScreen_ = false;
  bool biaoqing_ = false;
  bool doublePay_ = false;
};
