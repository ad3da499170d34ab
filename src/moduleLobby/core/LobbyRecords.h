#pragma once
// Small records of the lobby logic, one per concern. The logic owns each one
// and hands it out read-only; what changes them is a named operation of the
// logic (or of its mix-ins, which fill them from the server's answers).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Json.h"

// Features that the online parameters switch on (1) for client versions up
// to their ver_codes.
struct LobbyFeatures {
  int ver_codes = 0;  // 0 when the parameters gave none
  int jihuoma = 0, vip = 0, promotion = 0, exitgame = 0, minigamedownload = 0, gonggao = 0, safe = 0, guidhelp = 0;
};

// How the player reaches customer service.
struct LobbyContacts {
  std::string helpDesk;  // the help desk's QQ number
  std::string phone, weixin, qqqun;
};

// What the lobby's web services announce: the notice board, the activities
// and the push messages.
struct LobbyAnnouncements {
  std::string gongGaoContent = "暂无公告";
  std::string gongGaotitle = "公告";
  int hasqiangtuigonggao = 0;  // 1: a notice the player has not seen (its aid changed)
  Json huoDongData;            // null: not fetched yet
  bool isNewHuoDong = false;
  Json tuiSongData;            // null: absent; else the list of push messages to show
  Json tuiSongGlobalParms;     // the push reply's globalParms, kept beside the list
};

// The phone binding of the account (whether it is bound is among the
// player's facts).
struct LobbyPhoneBinding {
  Json BindPhone = 0;        // the bound number the service last named
  int64_t bindReward = 5000;  // coins for binding
};

// The task counts of the three task lists ("dayTask", "newTask",
// "achieveTask": {count, isReceived}) and their unreceived total.
struct LobbyTaskCounts {
  Json task;
  int totalTaskNum = 0;
};

// What the lobby page remembers between its visits.
class LobbySceneState {
 public:
  // A return from a game: the next lobby page asks for a new match's status.
  void markBackFromGame() { backFromGame_ = true; }
  bool backFromGame() const { return backFromGame_; }
  void backFromGameHandled() { backFromGame_ = false; }
  // The player went broke at a table: the next lobby page offers coins.
  void markBrokeToLobby() { brokeToLobby_ = true; }
  bool brokeToLobby() const { return brokeToLobby_; }
  void brokeToLobbyHandled() { brokeToLobby_ = false; }
  // The tip the lobby shows after a leave (none until a table set one).
  void setLeaveTip(int tip) { leaveTip_ = tip; }
  std::optional<int> leaveTip() const { return leaveTip_; }
  // The side mini-game's tip, shown until the player starts that game.
  bool sideMiniGameTip() const { return sideMiniGameTip_; }
  void hideSideMiniGameTip() { sideMiniGameTip_ = false; }
  // The daily sign-in is being offered (from the first login on).
  void setSignInShowing(bool showing) { signInShowing_ = showing; }
  bool signInShowing() const { return signInShowing_; }
  // The daily must-do pop-up was offered in this run (isShowMeiRi).
  void setMeiRiOffered() { meiRiOffered_ = true; }
  bool meiRiOffered() const { return meiRiOffered_; }
  // The first automatic check of the first lobby page only marks itself
  // done: true that once.
  bool firstAutoCheck() {
    if (autoCheckDone_) return false;
    autoCheckDone_ = true;
    return true;
  }
  bool autoCheckDone() const { return autoCheckDone_; }

  // A touch on a game tile: a move of more than 20 pixels after a drag is a
  // swipe of the list, not a tap.
  void tileTouchBegan(int x) { touchX_ = x; }
  void tileTouchMoved() { touchMoved_ = true; }
  // At the touch's end: whether it was a swipe (then the tile does nothing).
  bool tileTouchWasSwipe(int x) {
    if (touchX_ != 0) touchX_ = x - touchX_;
    if (!touchMoved_ || std::abs(touchX_) <= 20) return false;
    touchMoved_ = false;
    touchX_ = 0;
    return true;
  }

 private:
  bool backFromGame_ = false;
  bool brokeToLobby_ = false;
  std::optional<int> leaveTip_;
  bool sideMiniGameTip_ = true;
  bool signInShowing_ = false;
  bool meiRiOffered_ = false;
  bool autoCheckDone_ = false;
  int touchX_ = 0;
  bool touchMoved_ = false;
};

// Marks of the lobby session: the game the player left or must get back
// to, the account playing elsewhere, and the logout the next lobby page owes.
class LobbySessionMarks {
 public:
  // A ticket login: no error, nothing elsewhere, no game left behind.
  void loggedIn() {
    lobbyErr_ = 0;
    otherPlayIn_ = 0;
    onGameExit_ = false;
  }
  int lobbyErr() const { return lobbyErr_; }
  void setLobbyErr(int err) { lobbyErr_ = err; }

  // The account plays elsewhere: 1 when a game learnt it, 2 when the lobby
  // was told; 0 otherwise.
  int otherPlayIn() const { return otherPlayIn_; }
  void setOtherPlayIn(int where) { otherPlayIn_ = where; }

  // The player left a running game (the system plays on for them), at a
  // match table or not, until the game's end is heard.
  void leftRunningGame(int isMatch) {
    matchOnGameExit_ = isMatch;
    onGameExit_ = true;
  }
  bool onGameExit() const { return onGameExit_; }
  int matchOnGameExit() const { return matchOnGameExit_; }
  void gameExitSettled() { onGameExit_ = false; }

  // The server holds an unfinished game that the player is to re-enter.
  void markGameToReEnter() { gameToReEnter_ = true; }
  bool gameToReEnter() const { return gameToReEnter_; }
  void reEnterSettled() { gameToReEnter_ = false; }

  // The next lobby page ends the platform session first.
  void markSessionLogout() { sessionLogout_ = true; }
  bool sessionLogoutDue() const { return sessionLogout_; }
  void sessionLogoutDone() { sessionLogout_ = false; }

 private:
  int lobbyErr_ = 0;
  int otherPlayIn_ = 0;
  bool onGameExit_ = false;
  int matchOnGameExit_ = 0;
  bool gameToReEnter_ = false;
  bool sessionLogout_ = false;
};
