#pragma once
// What the lobby home and login screens ask of the rest of the lobby: the
// screen router's pop-ups and pages (with their way when no lobby logic
// runs), the mini-game catalogue and the login start. Every call's body is
// the real behaviour. The application overrides the login check with its
// own; tests install a recording fake (setLobbyHomeRoutes). What only the
// lobby logic, its work or its shop does (the game starts, the generic
// pop-up, the offline game, the no-network box, the offer gates, the SMS
// code) the screens ask of them directly.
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

  // ---- Mini-game catalogue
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
};

LobbyHomeRoutes& lobbyHomeRoutes();
// Opens a lobby pop-up page by name over the current page (one per name).
void openLobbyPopUp(const std::string& pageName, const std::string& layout);
void setLobbyHomeRoutes(std::shared_ptr<LobbyHomeRoutes> routes);
