#pragma once
// What a game session needs of the lobby and of the application controller
// beyond the lobby's record: the application state, the wait layer and
// dialogs, the lobby's ways back (to the lobby, the login form, another
// room), analytics, the table page and the sounds. The base forwards to
// the lobby for games (GameLobby) and the framework where they have the operation; what only
// the application controller knows (the network state, the phone-binding
// mark, the media tables and sounds, the next room's start) is pure, answered
// by the application's host (src/app) and by the tests' recording fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "moduleLobby/GameLobby.h"
#include "platform/Json.h"

class GameLogic;
class GameHost;

// The host the running client gives every session made without one
// (GameLogic::create() through the module registry). The application
// installs it; a session made without a host and without a factory is a
// composition error (std::logic_error).
using GameHostFactory = std::function<std::shared_ptr<GameHost>()>;
void setGameHostFactory(GameHostFactory factory);
std::shared_ptr<GameHost> makeInstalledGameHost();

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
  virtual void confirmBox(const LobbyConfirmBox& box);
  virtual void logEventLabelDuration(const std::string& event, const std::string& label, int64_t flag);
  virtual void addLogCounter(const std::string& name, int step);
  // The last recorded network state, and a fresh check of it.
  virtual bool lastNetworkUp() = 0;
  virtual bool checkNetworkUp() = 0;
  // gBaseLogic.hasPopupBangDing: the phone-binding pop-up was shown in this run.
  virtual bool hasPopupBangDing() = 0;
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
  // The design size of the screens (the director's).
  virtual double designWidth();
  virtual double designHeight();
  // Loads the package's animation and sound tables into the shared tables
  // (the session then makes its audio controller).
  virtual void loadTableMedia(const std::string& package) = 0;
  // Initialises the audio manager with the sound table (the game login).
  virtual void initAudio() = 0;
  // Stops the music and every sound (the session's exit).
  virtual void stopAllSounds() = 0;

  // ---- Lobby ---------------------------------------------------------------------
  virtual void goBackToMain();
  virtual void reEnterGame(int gameId, int serverId);
  // The lobby's match re-entry: the match's start record with its match id,
  // so the session sends the join-match request.
  virtual void reEnterMatchGame(int gameId, int serverId);
  virtual void reShowLoginScene(bool reload);
  virtual void showLoginScene();
  virtual void onKickNet(const std::string& text);
  // Ends this session and starts one for the room record (the lobby's start).
  virtual void realStartGame(const Json& room) = 0;
  virtual bool hasMiniGame(int gameId);
  virtual void startMiniGame(int gameId);
};
