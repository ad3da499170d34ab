#pragma once
// What the lobby logic needs of the application controller (gBaseLogic) and
// of the plug-in manager and mini-game manager it holds: the controller's
// login and game-session fields, the wait layer and the dialogs, analytics,
// distribution switches and the mini-game catalogue. The application
// controller implements it; a call is pure, or its body is the real
// behaviour (the game session kept in the module registry). Tests take the
// recording fake of tests/support.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/GameLobby.h"
#include "platform/Json.h"

namespace qap {
class GameLogic;
}

class LobbyApp {
 public:
  virtual ~LobbyApp() = default;

  // ---- Controller fields ---------------------------------------------------
  virtual std::string socketType() = 0;   // gBaseLogic.socketConfig.socketType
  virtual std::string packageName() = 0;  // gBaseLogic.packageName
  virtual void setInGamelist(int value) = 0;
  virtual void setOnLogining(bool value) = 0;
  virtual void setCurrentState(int state) = 0;
  virtual int currentState() = 0;
  virtual void setIsRobot(int value) = 0;
  // gBaseLogic.is_robot: non-zero in the offline game.
  virtual int isRobot() = 0;
  // gBaseLogic.gameItems: the item indexes the item lists show.
  virtual void setGameItems(const std::map<int, int>& items) = 0;
  virtual void setHasDownloadBiaoqing(bool value) = 0;

  // gBaseLogic:reqLogin(): the login wait layer and a new lobby connection
  // that ends in a ticket login.
  virtual void reqLogin() = 0;
  // The game session (gBaseLogic.gameLogic) and its package name
  // (gBaseLogic.currentGame); by default the module registry's.
  virtual std::shared_ptr<qap::GameLogic> gameLogic();
  virtual void setGameLogic(std::shared_ptr<qap::GameLogic> game, const std::string& currentGame);
  // Whether a game session (gBaseLogic.gameLogic) exists.
  virtual bool hasGameSession();
  // Ends the running game session: its resource folder off the search
  // paths, its onGameExit, the session dropped. Nothing when none runs.
  virtual void endGameSession();
  // gBaseLogic.isMiniGameForScreen and gBaseLogic.inGamelist.
  virtual bool isMiniGameForScreen() = 0;
  virtual void setIsMiniGameForScreen(bool value) = 0;
  virtual int inGamelist() = 0;
  // The package's version code (the plug-in manager's getVersionInfo).
  virtual int64_t versionCode();
  // gBaseLogic:LoadpayList(): the pay-method list.
  virtual void LoadpayList();

  // ---- Wait layer and dialogs ------------------------------------------------
  virtual void blockUI() = 0;
  virtual void blockUI(const std::string& text, bool autoUnblock) = 0;
  virtual void unblockUI() = 0;
  // The login's wait layer: the text with a cancel button that cancels the
  // login (gBaseLogic:onPressCancelLogin).
  virtual void blockUIWithLoginCancel(const std::string& text) = 0;
  virtual void qapMessageBox(const std::string& text, const std::string& title) = 0;
  using ConfirmBox = LobbyConfirmBox;
  virtual void confirmBox(const ConfirmBox& box) = 0;
  // Closes the confirm box when one is open.
  virtual void closeConfirmBox() = 0;
  // Name of the scene manager's current page ("" when none).
  virtual std::string currentPageName() = 0;

  // ---- Analytics and the coin flows ----------------------------------------------
  virtual void logEventLabelMyBegin(const std::string& event, const std::string& label) = 0;
  virtual void logEventLabelMyEnd(const std::string& event, const std::string& label) = 0;
  virtual void logEventEnd(const std::string& event) = 0;
  // gBaseLogic:addLogDdefine(event, key, value): one key-value pair; for "gameType"
  // the pair maps the key to the key followed by the value (laizi2).
  virtual void addLogDdefine(const std::string& event, const std::string& key, int value) = 0;
  virtual void logEventLabelDuration(const std::string& event, const std::string& label, int64_t ms) = 0;
  // gBaseLogic:addLogCounter(name, step): the analytics counters ("matchCounter").
  virtual void addLogCounter(const std::string& name, int step) = 0;
  virtual void coin_drop() = 0;
  virtual void onNeedMoney(const std::string& reason, int64_t minimum) = 0;
  // gBaseLogic:onNeedMoneyMainGame(reason, minimum, kind): the quick-pay offer.
  virtual void onNeedMoneyMainGame(const std::string& reason, int64_t minimum, int kind) = 0;

  // ---- Switches and texts of the plug-in manager ----------------------------------
  virtual bool dist(const std::string& key) = 0;
  virtual std::vector<std::string> trumpetFilterWords() = 0;
  virtual std::string replaceText(const std::string& text) = 0;

  // ---- Mini-game catalogue (qap.miniGameManager) ---------------------------------
  virtual void miniGameInit() = 0;
  virtual void miniGameOnSockConfig(const Json& answer) = 0;
  // The catalogue entry of an id; no value when the game is not offered.
  virtual std::optional<Json> getMiniGame(int gameId) = 0;
};
