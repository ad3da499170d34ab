#pragma once
// LobbyRouter: the one place that opens the lobby's screens, a mix-in base
// of LobbyLogic. Each show operation names a route (page name, layout file,
// document controller, scene or pop-up, placement) and the start record it
// hands over; pages are built through the page registry, so a page that a
// later module registers is opened the day it lands. While a page is not
// registered the router logs that it is not there yet, tells the player so
// in a top tip (kNotBuiltYet) and the player stays where they are. Beside the routes: the return from a game (goBackToMain),
// the lobby entry and the 0.3 s game-socket start after a game start.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"

class LobbyLogic;
class LogicPage;

struct LobbyRoute {
  enum Kind { Scene, SceneWait, PopUp };
  std::string page;
  std::string layout;      // "" for a code page
  std::string controller;  // the layout's document controller
  Kind kind = PopUp;
  bool atOrigin = false;   // pop-up at (0, 0) instead of the centre
  bool maskStays = false;  // a touch on the mask does not close it
  bool onView = false;     // child of the current page's view
  float scale = 1.0f;
};

// What the player reads when a page or game of the lobby is not built yet.
inline constexpr const char* kNotBuiltYet = "该功能暂未开放，敬请期待";
// What the player reads when a room's game is not built yet.
inline constexpr const char* kGameNotBuiltYet = "这个玩法还在制作中，暂未开放，敬请期待";
// Shows kNotBuiltYet as a top tip.
void notBuiltYet();

// Whether a server-given address may be opened: http or https only.
bool isWebAddress(const std::string& url);

// The route of a show operation by its name; null for an unknown name.
const LobbyRoute* lobbyRoute(const std::string& operation);
// Name of the scene manager's current page ("" when none).
std::string currentPageName();

// A page controller that asks for the player's promotion code once its page
// is entered (the promotion page and the prize exchange).
class PromotionSource {
 public:
  virtual ~PromotionSource() = default;
  virtual void getPromote() = 0;
};

class LobbyRouter {
 public:
  virtual ~LobbyRouter();

  // Runs a show operation by name with its start record: an operation with
  // rules of its own (gates, refusals, the shop's offers, the Sky SMS pay)
  // runs them (true); any other opens its route. False when nothing opened:
  // an unknown operation, a page not registered yet (logged), or a pop-up of
  // that name already open.
  bool show(const std::string& operation, const Json& initParam = Json::object());
  // The name of every show operation: the routes, the operations that open
  // another's page and those with rules of their own, sorted.
  static std::vector<std::string> operations();

  // Lobby entry: nothing while the lobby page is current.
  void EnterLobby(const Json& initParam = Json::object());
  void goBackToMain();
  void showLoginTypeLayer();
  void closeLoginTypeLayer();
  void showGameListLayer(int typeId);
  // The code pop-ups of the game pages and the mini-game list, with the wait layer.
  void showGameList(int type);
  void showMiniGameList();
  void showYouXiTanChu(const Json& initParam, const std::string& layoutFile = "");
  void showYouXiBiBuZu(const Json& room);
  void showShopScene();
  // The first-recharge pop-up of a pack ({data, showtab, tehuilibao}); a pack
  // payable by the Sky SMS method (29) while that is the SMS pay type is paid
  // at once by SMS instead.
  void showSaledLayer(const Json& initParam);
  // The customer-service box of the shop (nothing without the shop).
  void showKeFupops();
  // The new-pack offer and the first-recharge pack, through the shop's gates.
  void showNewLiBaoLayer();
  void showShuangTanLiBaoLayer();
  void gotoVipShop();
  void showThirdPartyAbout();
  // The promotion page, entered, then its controller's getPromote().
  void showPromotionScene();
  void showTuiSongZhanShi(const Json& initParam);
  // The rating prompt; a rating address that is no web address is refused.
  void showPingJia(const Json& initParam);
  void showBiSaiWinScene();
  void showBiSaiFailScene(const Json& initParam);
  void showHalfTimeLayer();
  void showBaoMingLayer(const Json& data);
  // 0.3 s later the game then running starts its socket; a later start
  // replaces a pending one, so two quick starts connect once.
  void showFakeLoadingScene(const std::string& moduleName);
  // A changed nickname on every open screen that shows it (the lobby, the
  // personal centre and the running table's own name).
  void onUserNameUpdate(const Json& message);
  // The press animation of the lobby's buttons.
  void showButtonCommonAction(const std::shared_ptr<engine::Node>& node, std::function<void()> onComplete = nullptr);

  // What the next generic pop-up's confirm button runs; the pop-up takes it
  // when it is built (none: nothing).
  void setPopUpConfirm(std::function<void()> onConfirm) { popUpConfirm = std::move(onConfirm); }
  std::function<void()> takePopUpConfirm() { return std::exchange(popUpConfirm, nullptr); }
  // Seconds before the fake-loading step starts the game socket.
  static constexpr double kFakeLoadingWait = 0.3;

 protected:
  // Opens the route of a show operation as it stands, without its rules.
  bool openRoute(const std::string& operation, const Json& initParam = Json::object());
  // Ends the running game session (resource folder, onGameExit, drop).
  void endRunningGame(bool withFlags);

 private:
  // What the generic pop-up's confirm button runs (set with the pop-up).
  std::function<void()> popUpConfirm;
  // Pages the router opened, by page name (lobbyScene is "LobbyScene"); the
  // scene manager owns them, and a page holds its logic.
  std::map<std::string, std::weak_ptr<LogicPage>> openedPages;
  using Rule = std::function<void(LobbyLogic&, const Json&)>;
  // The operations with rules of their own, by name.
  static const std::map<std::string, Rule>& ruleTable();
  LobbyLogic& self();
  bool open(const LobbyRoute& route, const Json& initParam, const std::string& layoutOverride = "");
  platform::TimerId fakeLoadingTimer_ = 0;
};
