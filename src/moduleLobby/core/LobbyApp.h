#pragma once
// What the lobby logic needs of the application controller (gBaseLogic) and
// of the plug-in manager and mini-game manager it holds: the login and its
// wait layer, analytics, distribution switches and texts, the coin flows and
// the mini-game catalogue. The wait layer and the dialogs are the
// framework's (LobbyPrompts.h); the package name and the socket kind are the
// framework's application values (qap::appPackageName, qap::appSocketType);
// the application state the lobby decides is its own (LobbyState.h); the
// running session is the module registry's. The application controller
// implements every call. Tests take the recording fake of tests/support.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/GameLobby.h"
#include "moduleLobby/core/LobbyState.h"
#include "platform/Json.h"

class LobbyApp {
 public:
  virtual ~LobbyApp() = default;

  // ---- The login ---------------------------------------------------------------
  // gBaseLogic:reqLogin(): the login wait layer and a new lobby connection
  // that ends in a ticket login.
  virtual void reqLogin() = 0;
  // Where the login under way stands as the lobby's login flow sees it:
  // Waiting shows the login's wait layer, the text with a cancel button that
  // cancels the login (gBaseLogic:onPressCancelLogin); Ended ends the login
  // under way (gBaseLogic.onLogining), the text unused.
  enum class LoginStep { Waiting, Ended };
  virtual void loginStep(LoginStep step, const std::string& text) = 0;

  // ---- Analytics and the coin flows ----------------------------------------------
  // An event with a label: Begin and End time it between them (the plug-in
  // manager's logEventLabelMyBegin / MyEnd; value unused); Duration is the
  // controller's timed label (gBaseLogic:logEventLabelDuration), value its
  // phase (0 starts it, 1 reports it).
  enum class LabelEvent { Begin, End, Duration };
  virtual void logEventLabel(LabelEvent kind, const std::string& event, const std::string& label, int64_t value) = 0;
  virtual void logEventEnd(const std::string& event) = 0;
  // gBaseLogic:addLogDdefine(event, key, value): one key-value pair; for "gameType"
  // the pair maps the key to the key followed by the value (laizi2).
  virtual void addLogDdefine(const std::string& event, const std::string& key, int value) = 0;
  // gBaseLogic:addLogCounter(name, step): the analytics counters ("matchCounter").
  virtual void addLogCounter(const std::string& name, int step) = 0;
  // The coin animations: gBaseLogic:coin_drop() (coins fall to the player
  // bar), bomb_coin_drop({}) (the burst of a sign-in or a claim) and
  // month_drop(award) (the month card's award banner; award only for it).
  enum class CoinAnimation { Drop, Burst, MonthCard };
  virtual void coinAnimation(CoinAnimation kind, const Json& award) = 0;
  // A coin shortage: with a source kind, gBaseLogic:onNeedMoneyMainGame(reason,
  // minimum, kind), the quick-pay offer of what the player lacks to minimum;
  // without one, gBaseLogic:onNeedMoney, a quick pay of an unknown amount.
  virtual void onNeedMoney(const std::string& reason, int64_t minimum, std::optional<int> kind) = 0;

  // ---- Switches and texts of the plug-in manager ----------------------------------
  virtual bool dist(const std::string& key) = 0;
  virtual std::vector<std::string> trumpetFilterWords() = 0;
  virtual std::string replaceText(const std::string& text) = 0;

  // ---- Mini-game catalogue (qap.miniGameManager) ---------------------------------
  virtual void miniGameInit() = 0;
  virtual void miniGameOnSockConfig(const Json& answer) = 0;
  // The catalogue entry of an id; no value when the game is not offered.
  virtual std::optional<Json> getMiniGame(int gameId) = 0;
  // Registers a big game of the lobby's own under its game id, entry {key,
  // order, game_module, game_name, version, icon} (initBigGameInfo).
  virtual void initBigGameInfo(int gameId, const Json& entry) = 0;
};
