#pragma once
// What a game session needs of the lobby and of the application controller
// beyond the lobby logic's own fields: the application state, the wait layer
// and dialogs, the lobby's ways back (to the lobby, the login form, another
// room), analytics, the table page and the sounds. The default forwards to
// the lobby logic where it has the operation and logs otherwise; tests
// install a recording fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "moduleLobby/logics/LobbyApp.h"
#include "platform/Json.h"

class GameLogic;

// A table pop-up: a page over the table page with the session as its logic.
struct TablePopUp {
  std::string page;            // page name
  std::string package;         // the package whose page it is
  std::string controllerName;  // the layout's controller name
  std::string layout;          // "interfaces/..."
  bool centred = true;         // root at half the design width and height
  double x = 0, y = 0;         // the root's place when not centred
  double scale = 1;
  bool maskClosesOnTouch = true;
  bool dimmingMask = true;     // the framework's dimming mask
  Json initParam{};            // null: none
};
class LobbyLogic;
class LogicPage;

class GameHost {
 public:
  virtual ~GameHost() = default;

  // ---- Application controller ------------------------------------------------
  // gBaseLogic.currentState (stateInRealGame, stateInSingleGame, ...).
  virtual int currentState();
  // gBaseLogic.is_robot: non-zero in the offline game.
  virtual int isRobot();
  virtual std::string socketType();
  virtual void blockUI(const std::string& text, bool autoUnblock);
  virtual void unblockUI();
  virtual void messageBox(const std::string& text, const std::string& title);
  virtual void confirmBox(const LobbyApp::ConfirmBox& box);
  virtual void logEventLabelDuration(const std::string& event, const std::string& label, int64_t flag);
  virtual void addLogCounter(const std::string& name, int step);
  // The last recorded network state, and a fresh check of it.
  virtual bool lastNetworkUp() { return true; }
  virtual bool checkNetworkUp() { return true; }
  // gBaseLogic.hasPopupBangDing: the phone-binding pop-up was shown in this run.
  virtual bool hasPopupBangDing() { return false; }
  // A distribution switch of the plug-in manager.
  virtual bool distribution(const std::string& name);
  // The coin-shortage purchase (onNeedMoneyMainGame).
  virtual void onNeedMoneyMainGame(const std::string& kind, int64_t minMoney, int status);

  // ---- Table page and sounds ---------------------------------------------------
  // Opens the table page of the package over the session and returns it
  // (null while the module has no table page to open).
  virtual std::shared_ptr<LogicPage> openTablePage(GameLogic& session, const std::string& package);
  // Shows a table pop-up over the current page and returns its page; a
  // pop-up of that page name already shown is not shown twice (its page is
  // returned). Null while the page is not registered or nothing is shown.
  virtual std::shared_ptr<LogicPage> showPopUp(GameLogic& session, const TablePopUp& popUp);
  // Whether the chat expression pictures are on the device.
  virtual bool hasDownloadBiaoqing();
  // The lobby's special-offer pack and its generic pop-up.
  virtual void showSaledLayer(const Json& record);
  virtual void showYouXiTanChu(const Json& param);
  // The design size of the screens.
  virtual double designWidth() { return 1920; }
  virtual double designHeight() { return 1080; }
  // Loads the package's animation and sound tables into the shared tables
  // and makes a new table audio controller in place of any earlier one.
  virtual void loadTableMedia(const std::string& package) {}
  virtual void initAudio() {}
  virtual void stopAllSounds() {}

  // ---- Lobby ---------------------------------------------------------------------
  virtual void goBackToMain();
  virtual void reEnterGame(int gameId, int serverId);
  virtual void reEnterMatchGame(int gameId, int serverId);
  virtual void reShowLoginScene(bool reload);
  virtual void showLoginScene();
  virtual void onKickNet(const std::string& text);
  // Ends this session and starts one for the room record.
  virtual void realStartGame(const Json& room);
  virtual bool hasMiniGame(int gameId);
  virtual void startMiniGame(int gameId);
};
