#pragma once
// What the lobby home and login screens ask of the rest of the lobby: the
// screen router's pop-ups and pages, the game starts and the login start.
// Every call's body is the real behaviour: it reaches the lobby logic (its
// router, game start and login) and the shop installed as its work. The
// application overrides the login check with its own; tests install a
// recording fake (setLobbyHomeRoutes).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"

class LobbyHomeRoutes {
 public:
  virtual ~LobbyHomeRoutes() = default;

  // ---- Pop-ups and pages of the lobby
  virtual void showGameListLayer(int kind);
  // Opens the room list pop-up of a kind (the router's showGameListLayer ends here).
  void showGameListPage(int kind);
  virtual void showLoginTypeLayer();
  virtual void showDengLuShouJiLayer();
  // A page that a later screen provides (shop, tasks, personal centre, ...):
  // the name of its show operation and its start record.
  virtual void showPage(const std::string& show, const Json& param = Json::object());
  virtual void showYouXiTanChu(const Json& param);
  virtual void onNoNet(int kind, const std::string& message);
  // The shop's offer gates (false without a shop).
  virtual bool isShowShuangTanLiBao();
  virtual bool checkBuyOnce();

  // ---- Game starts
  virtual void startGame(const std::string& moduleName, int kind);
  virtual void startGameByTypLevel(int type, int level);
  virtual void startMiniGame(int gameId);
  virtual void startRobotGame();
  // A random game of the mini-game catalogue; none when it is empty.
  virtual std::optional<int> getRandomMiniGame();
  // Whether the mini-game catalogue holds a game.
  virtual bool hasMiniGame(int gameId);
  // The mini-game catalogue by game id (text keys): order, iconFile1, iconFile2, defaultTitle.
  virtual Json miniGameCfg();

  // ---- Login
  // The application's login check at start-up (remembered type, guest, or the
  // choice); here the choice.
  virtual void checkLogin();
  virtual void sessionLogin(const std::string& sessionType);
  // The native phone login with its record of texts.
  virtual void userItemsLogin(const Json& record);
  // Asks the lobby for an SMS code; the callback gets the reply.
  virtual void getMoblieBindCode(const std::string& phone, const std::string& flag, std::function<void(const Json&)> callback);
};

LobbyHomeRoutes& lobbyHomeRoutes();
// Opens a lobby pop-up page by name over the current page (one per name).
void openLobbyPopUp(const std::string& pageName, const std::string& layout);
void setLobbyHomeRoutes(std::shared_ptr<LobbyHomeRoutes> routes);
