#pragma once
// What the lobby logic needs of the application controller (gBaseLogic) and
// of the lobby work that lives outside the lobby session: the wait layer and
// the dialogs, the controller's login and game-session fields, analytics,
// distribution switches, the mini-game catalogue, the screen router and the
// lobby's web and shop requests. The controller implements it; every call
// has a harmless default that logs, so a lobby logic without a controller
// (the local tools, early start-up) never crashes, and tests install a
// recording fake.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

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
  // gBaseLogic.gameItems: the item indexes the item lists show.
  virtual void setGameItems(const std::map<int, int>& items) {}
  virtual void setHasDownloadBiaoqing(bool value) {}

  // gBaseLogic:reqLogin(): the login wait layer and a new lobby connection
  // that ends in a ticket login.
  virtual void reqLogin();
  // Whether a game session (gBaseLogic.gameLogic) exists.
  virtual bool hasGameSession() { return false; }
  // Ends the running game session: its resource folder off the search
  // paths, its onGameExit, the session dropped. Nothing when none runs.
  virtual void endGameSession() {}

  // ---- Wait layer and dialogs ------------------------------------------------
  virtual void blockUI() {}
  virtual void blockUI(const std::string& text, bool autoUnblock) {}
  virtual void unblockUI() {}
  virtual void qapMessageBox(const std::string& text, const std::string& title);
  struct ConfirmBox {
    std::string msg;
    std::string confirmTitle;
    std::string cancelTitle;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
  };
  virtual void confirmBox(const ConfirmBox& box);
  // Name of the scene manager's current page ("" when none).
  virtual std::string currentPageName() { return ""; }

  // ---- Screen router -----------------------------------------------------------
  // EnterLobby(initParam): nothing while the lobby page is the current page.
  virtual void EnterLobby(const Json& initParam);
  virtual void showLoginTypeLayer();
  // The generic lobby pop-up; onConfirm runs when the player confirms it.
  virtual void showYouXiTanChu(const Json& param, std::function<void()> onConfirm);
  virtual void showDengLuJiangLiLayer() {}
  virtual void showLoadingNullScene(const std::string& kind, int gameId) {}
  virtual void showNewbieGuide(const std::string& enterType) {}
  virtual void startBigGame(const std::string& key) {}

  // ---- Game start ----------------------------------------------------------------
  virtual void startRobotGame() {}
  virtual void reEnterGame(int gameId, int serverId) {}

  // ---- Analytics and the coin flows ----------------------------------------------
  virtual void logEventLabelMyBegin(const std::string& event, const std::string& label) {}
  virtual void logEventLabelMyEnd(const std::string& event, const std::string& label) {}
  virtual void logEventEnd(const std::string& event) {}
  virtual void addLogDdefine(const std::string& key, const std::string& value, int gameId) {}
  virtual void logEventLabelDuration(const std::string& event, const std::string& label, int64_t ms) {}
  virtual void coin_drop() {}
  virtual void onNeedMoney(const std::string& reason, int64_t minimum) {}

  // ---- Switches and texts of the plug-in manager ----------------------------------
  virtual bool dist(const std::string& key) { return false; }
  virtual std::vector<std::string> trumpetFilterWords() { return {}; }
  virtual std::string replaceText(const std::string& text) { return text; }

  // ---- Mini-game catalogue (qap.miniGameManager) ---------------------------------
  virtual void miniGameInit() {}
  virtual void miniGameOnSockConfig(const Json& answer) {}
  // The catalogue entry of an id; no value when the game is not offered.
  virtual std::optional<Json> getMiniGame(int gameId) { return std::nullopt; }

  // ---- Lobby work of the shop, web and task services -------------------------------
  virtual void requestHTTPPaymentItems(int boxType) {}
  virtual void gettuiSongData() {}
  virtual void getHuoDongData() {}
  virtual void getTaskData() {}
  virtual void reqDoublechestData() {}
  virtual void getMoblieBindStatus() {}
  virtual void checkEvaluate() {}
  virtual void wifiDownload() {}
  // Listeners of the lobby's own bus: the task lists, the achievements and
  // the finish of a module download.
  virtual void onGetDayTaskData(const Json& answer) {}
  virtual void onGetAchieveData(const Json& answer) {}
  virtual void onWiFiDownload(const Json& result) {}
};
