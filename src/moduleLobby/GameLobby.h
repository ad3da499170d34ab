#pragma once
// GameLobby: what a card table asks of the lobby, and the only header of the
// lobby that a game module includes, in parts by concern: the player's
// account (LobbyAccount: identity, coins, items, relief), rooms and matches
// (LobbyMatches), the ways back to the lobby and re-entry (LobbyWaysBack),
// offers and pay (LobbyOffers), and the lobby socket and bus with the few
// application calls a table makes (LobbyTableServices). The lobby logic
// implements them all and installs itself; gameLobby() hands it to the games.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"

class LogicBus;
namespace qap {
class GameLogic;
}

// The controller's application states (gBaseLogic.currentState).
inline constexpr int stateUpgrade = 0;
inline constexpr int stateLogin = 1;
inline constexpr int stateInLobby = 2;
inline constexpr int stateInRealGame = 5;
inline constexpr int stateInSingleGame = 6;
inline constexpr int stateInMiniGame = 7;
inline constexpr int stateInNewbieGuide = 8;
inline constexpr int stateInMatchGame = 9;

// A confirm box of the application: its text, the two buttons and what
// each runs.
struct LobbyConfirmBox {
  std::string msg;
  std::string confirmTitle;
  std::string cancelTitle;
  std::function<void()> onConfirm;
  std::function<void()> onCancel;
  std::string title;  // "": the box's own title
  float msgSize = 0;  // 0: the box's own text size
};

// One item the player holds, as the lobby's user record lists it.
struct LobbyItem {
  int index = 0;
  int64_t count = 0;
  std::string name;
  std::string pictureUrl;
};

// What a table logs in to its game server with.
struct LobbyLoginIdentity {
  Json guid;  // the player's id as the lobby has it (null: none)
  std::string nickname;
  std::string ticket;
};

// The lobby for games comes in parts by concern, so that a module can depend
// on the part it needs; GameLobby is all of them.

// The player's account: identity, coins, items and relief.
class LobbyAccount {
 public:
  virtual ~LobbyAccount() = default;
  // Whether the lobby login succeeded in this run.
  virtual bool loggedIn() const = 0;
  // Logged in and the user record is not empty.
  virtual bool hasUserRecord() const = 0;
  virtual LobbyLoginIdentity loginIdentity() const = 0;
  // The player's coins (0 without a record) and their new value after a
  // table's change; nothing is stored without a user record.
  virtual int64_t coins() const = 0;
  virtual void setCoins(int64_t coins) = 0;
  virtual void setNickname(const std::string& name) = 0;
  // The player changed the nickname in this run.
  virtual void markNameChanged() = 0;
  virtual std::string faceUrl() const = 0;
  virtual int vipLevel() const = 0;
  virtual bool hasBoundPhone() const = 0;

  // The held item of an index (none when not held) and its count (0).
  virtual std::optional<LobbyItem> item(int index) const = 0;
  virtual int64_t itemCount(int index) const = 0;
  // A new count of a held item; the lobby's derived item lists follow.
  // Nothing when the player holds no such item.
  virtual void setItemCount(int index, int64_t count) = 0;

  virtual int64_t reliefTimesLeft() const = 0;
  virtual void requestRelief() = 0;
  // One relief was granted: one fewer left today.
  virtual void reliefGranted() = 0;
  // The player went broke at the table and is sent to the lobby's free coins.
  virtual void markBrokeToLobby() = 0;
};

// Rooms and the running match.
class LobbyMatches {
 public:
  virtual ~LobbyMatches() = default;
  virtual int64_t matchScore() const = 0;
  virtual void setMatchScore(int64_t score) = 0;
  // A match table's game started: the lobby stops waiting for its end.
  virtual void matchGameStarted() = 0;
  // The match dealt again: the count of unfinished tables is stale.
  virtual void matchCardsDealt() = 0;
  // The lobby's room records (an array; the server's fields and the parsed
  // isLaiZi, level, min_money_ and maxMoney).
  virtual Json roomList() const = 0;
  // The name of the room a table moves the player to.
  virtual void setNextRoomName(const std::string& name) = 0;
};

// The ways back to the lobby and the login, re-entry, and the lobby's pages
// and games a table opens.
class LobbyWaysBack {
 public:
  virtual ~LobbyWaysBack() = default;
  // Ends the game session and shows the lobby page, marked as a return from a game.
  virtual void backToLobby() = 0;
  // The next lobby page is a return from a game.
  virtual void markBackFromGame() = 0;
  // The tip the lobby shows after a leave.
  virtual void setLeaveTip(int tip) = 0;
  // The player left a running game (the system plays on for them).
  virtual void markLeftRunningGame(int isMatch) = 0;
  virtual void toLoginScene() = 0;
  virtual void reShowLogin(bool reload) = 0;
  // The account was taken over elsewhere: the lobby's kick-off flow.
  virtual void kickedOff(const std::string& text) = 0;
  // Whether the lobby learnt that the account plays elsewhere, and learning it.
  virtual bool signedInElsewhere() const = 0;
  virtual void markSignedInElsewhere() = 0;
  virtual void reEnterRoom(int gameId, int serverId) = 0;
  virtual void reEnterMatch(int gameId, int serverId) = 0;
  virtual void launchMiniGame(int gameId) = 0;
  // The table's side mini-game: its tip goes, the default mini-game starts.
  virtual void startSideMiniGame() = 0;
  // A lobby page over the table by its home route ("showChatLayer", ...).
  virtual void showHomePage(const std::string& route) = 0;
  // The wild-card rule tip of the offline table.
  virtual void showOfflineWildCardTips() = 0;
};

// The lobby's offers and pay.
class LobbyOffers {
 public:
  virtual ~LobbyOffers() = default;
  // The first special-offer pack (none when the lobby offers none).
  virtual std::optional<Json> specialOffer() const = 0;
  virtual void setSpecialOfferPaying(bool paying) = 0;
  virtual void showSpecialOfferPack(const Json& record) = 0;
  // The one-time gift offer of a coin shortage: whether it applies, and showing it.
  virtual bool giftOfferDue() = 0;
  virtual void showGiftOffer() = 0;
  virtual void quickPay(int64_t money, int kind) = 0;
  // Pays a shop pack by a method ("SMS", ...); false when there is no shop.
  virtual bool payPack(const Json& pack, const std::string& method, int status) = 0;
  // The shop's pack list (null: not loaded yet).
  virtual Json paymentPacks() const = 0;
};

// What a table needs of the lobby's link and of the application: the lobby
// socket and bus, the application state, the wait layer, the prompts, the
// analytics, the coin shortage and the task reload.
class LobbyTableServices {
 public:
  virtual ~LobbyTableServices() = default;
  virtual void sendOnLobby(const Json& packet) = 0;
  // The lobby's event bus (tables listen on it and leave events for it).
  virtual std::shared_ptr<LogicBus> bus() = 0;
  // The newest horn line ("" when none).
  virtual std::string latestHornLine() const = 0;

  virtual int appState() = 0;
  virtual int robotGame() = 0;
  virtual std::string socketType() = 0;
  virtual void blockUI(const std::string& text, bool autoUnblock) = 0;
  virtual void confirmBox(const LobbyConfirmBox& box) = 0;
  // The lobby's generic prompt; onConfirm (may be empty) runs on confirm.
  virtual void showPrompt(const Json& param, std::function<void()> onConfirm) = 0;
  virtual void logDuration(const std::string& event, const std::string& label, int64_t flag) = 0;
  virtual void addLogCounter(const std::string& name, int step) = 0;
  virtual void addLogDefine(const std::string& event, const std::string& key, int value) = 0;
  virtual void needMoney(const std::string& reason, int64_t minimum) = 0;
  virtual void requestTaskData() = 0;
};

// Every part: what a card table asks of the lobby.
class GameLobby : public LobbyAccount,
                  public LobbyMatches,
                  public LobbyWaysBack,
                  public LobbyOffers,
                  public LobbyTableServices {
 public:
  ~GameLobby() override = default;
};

// The lobby of the run for games (null when none is installed).
std::shared_ptr<GameLobby> gameLobby();

// What the lobby asks of a card-game session it started, beyond what every
// session answers: the card game's session implements it.
class LobbyTable {
 public:
  virtual ~LobbyTable() = default;
  // The start record of the room (the session's curSocketConfigList).
  virtual void setCurSocketConfigList(const Json& record) = 0;
  // Connects to the room's game server and logs in.
  virtual void startGamesocket() = 0;
  // The session's resource folder on the search paths ("" for none).
  virtual std::string resDir() = 0;
  // The lobby started the session as the offline game (1) or not (0).
  virtual void setIsRobot(int value) = 0;
  // Opens the table page.
  virtual void showGameScene() = 0;
  // A match started by the lobby:
  // {isMatch, curMatchID, curMatchOrderID, curMatchScore, curMatchRound, curMatchTRound}.
  virtual void setMatchFields(const Json& fields) = 0;
};

// The card table of a running session; null when the session is none or no card game.
LobbyTable* lobbyTableOf(qap::GameLogic* session);

// What the debug panel of test builds asks of the table page on screen (a
// card table's view implements it). Seats are 1 (the own seat) to the seat
// count; a seat the table lacks does nothing and answers false.
class TableDebugView {
 public:
  virtual ~TableDebugView() = default;
  virtual void debugShowGameTip(const std::string& text) = 0;
  // The landlord's bottom-card frame made; shown too with `show`.
  virtual void debugDiZhuDiPai(bool show) = 0;
  // The round task's finished count set and its mark redrawn.
  virtual void debugRoundTasks(int finished) = 0;
  // The multiple shown doubled (showDouble of twice the table's multiple).
  virtual void debugDouble() = 0;
  // The settlement screen of a result notice.
  virtual void debugGameResult(const Json& notice) = 0;
  // The side menu with its task list shown.
  virtual void debugSideMenu() = 0;
  enum class SeatEffect { ChatContent, ChatNot, CardAlarm, JiaBei, Bomb };
  virtual bool debugSeat(int seat, SeatEffect effect, int number, const std::string& text) = 0;
};
