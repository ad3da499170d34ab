#pragma once
// What the lobby logic needs of the application controller (gBaseLogic) and
// of the plug-in manager and mini-game manager it holds: the controller's
// login and game-session fields, the wait layer and the dialogs, analytics,
// distribution switches and the mini-game catalogue. The controller
// implements it; every call has a harmless default, so a lobby logic without
// a controller (the local tools, early start-up) never crashes, and tests
// install a recording fake.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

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

class LobbyApp {
 public:
  virtual ~LobbyApp() = default;

  // ---- Controller fields ---------------------------------------------------
  virtual std::string socketType() { return "PacketSocket"; }  // gBaseLogic.socketConfig.socketType
  virtual std::string packageName();                             // gBaseLogic.packageName
  virtual void setInGamelist(int value) {}
  virtual void setOnLogining(bool value) {}
  virtual void setCurrentState(int state) {}
  virtual int currentState() { return stateInLobby; }
  virtual void setIsRobot(int value) {}
  // gBaseLogic.is_robot: non-zero in the offline game.
  virtual int isRobot() { return 0; }
  // gBaseLogic.gameItems: the item indexes the item lists show.
  virtual void setGameItems(const std::map<int, int>& items) {}
  virtual void setHasDownloadBiaoqing(bool value) {}

  // gBaseLogic:reqLogin(): the login wait layer and a new lobby connection
  // that ends in a ticket login.
  virtual void reqLogin();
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
  virtual bool isMiniGameForScreen() { return false; }
  virtual void setIsMiniGameForScreen(bool value) {}
  virtual int inGamelist() { return -1; }
  // The package's version code (the plug-in manager's getVersionInfo).
  virtual int64_t versionCode();
  // gBaseLogic:LoadpayList(): the pay-method list.
  virtual void LoadpayList();

  // ---- Wait layer and dialogs ------------------------------------------------
  virtual void blockUI() {}
  virtual void blockUI(const std::string& text, bool autoUnblock) {}
  virtual void unblockUI() {}
  // The login's wait layer: the text with a cancel button that cancels the
  // login (gBaseLogic:onPressCancelLogin). Without a controller: the plain
  // wait layer.
  virtual void blockUIWithLoginCancel(const std::string& text) { blockUI(text, false); }
  virtual void qapMessageBox(const std::string& text, const std::string& title);
  struct ConfirmBox {
    std::string msg;
    std::string confirmTitle;
    std::string cancelTitle;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
  };
  virtual void confirmBox(const ConfirmBox& box);
  // Closes the confirm box when one is open.
  virtual void closeConfirmBox() {}
  // Name of the scene manager's current page ("" when none).
  virtual std::string currentPageName() { return ""; }

  // ---- Analytics and the coin flows ----------------------------------------------
  virtual void logEventLabelMyBegin(const std::string& event, const std::string& label) {}
  virtual void logEventLabelMyEnd(const std::string& event, const std::string& label) {}
  virtual void logEventEnd(const std::string& event) {}
  virtual void addLogDdefine(const std::string& key, const std::string& value, int gameId) {}
  virtual void logEventLabelDuration(const std::string& event, const std::string& label, int64_t ms) {}
  // gBaseLogic:addLogCounter(name, step): the analytics counters ("matchCounter").
  virtual void addLogCounter(const std::string& name, int step) {}
  virtual void coin_drop() {}
  virtual void onNeedMoney(const std::string& reason, int64_t minimum) {}
  // gBaseLogic:onNeedMoneyMainGame(reason, minimum, kind): the quick-pay offer.
  virtual void onNeedMoneyMainGame(const std::string& reason, int64_t minimum, int kind) {}

  // ---- Switches and texts of the plug-in manager ----------------------------------
  virtual bool dist(const std::string& key) { return false; }
  virtual std::vector<std::string> trumpetFilterWords() { return {}; }
  virtual std::string replaceText(const std::string& text) { return text; }

  // ---- Mini-game catalogue (qap.miniGameManager) ---------------------------------
  virtual void miniGameInit() {}
  virtual void miniGameOnSockConfig(const Json& answer) {}
  // The catalogue entry of an id; no value when the game is not offered.
  virtual std::optional<Json> getMiniGame(int gameId) { return std::nullopt; }

};
