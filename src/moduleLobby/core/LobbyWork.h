#pragma once
// The screens the lobby's session shows and the game starts it asks for, at
// the points of its session (after a login, on a notice). Every call is
// pure: LobbyOwnWork answers them with the logic's own router and game
// start; tests take the recording fake of tests/support. The shop's, web and
// task requests are not here: the logic calls its shop (LobbyShop) itself.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Json.h"

class LobbyLogic;

class LobbyWork {
 public:
  virtual ~LobbyWork() = default;
  // The lobby logic whose work this is; the lobby logic attaches itself.
  void attachLogic(LobbyLogic* logic) { logic_ = logic; }
  LobbyLogic* attachedLogic() const { return logic_; }

  // ---- Screen router -----------------------------------------------------------
  // EnterLobby(initParam): nothing while the lobby page is the current page.
  virtual void EnterLobby(const Json& initParam) = 0;
  virtual void showLoginTypeLayer() = 0;
  // The generic lobby pop-up; onConfirm runs when the player confirms it.
  virtual void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) = 0;
  virtual void showDengLuJiangLiLayer() = 0;
  virtual void showLoadingNullScene(const std::string& kind, int gameId) = 0;
  // A big game of the catalogue by its key, through the lobby page.
  virtual void startBigGame(const std::string& key) = 0;

  // The coin-shortage pop-up with an affordable room's start record (null: none).
  virtual void showYouXiBiBuZu(const Json& room) = 0;
  // The wild-card tips, which continue with startGameByTypLevel2(1, level).
  virtual void showLaiZiTips(int level) = 0;
  virtual void showBiSaiWinScene() = 0;
  virtual void showBiSaiFailScene(const Json& initParam) = 0;
  virtual void goBackToMain() = 0;

  // ---- Game start ----------------------------------------------------------------
  virtual void startRobotGame() = 0;
  virtual void reEnterGame(int gameId, int serverId) = 0;

 protected:
  LobbyLogic* logic_ = nullptr;
};

// The lobby logic's own work: the router's and the game start's operations
// of the attached logic. The running client's work derives from it; so does
// the work of a lobby without screens of its own.
class LobbyOwnWork : public LobbyWork {
 public:
  void EnterLobby(const Json& initParam) override;
  void showLoginTypeLayer() override;
  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override;
  void showDengLuJiangLiLayer() override;
  void showLoadingNullScene(const std::string& kind, int gameId) override;
  void startBigGame(const std::string& key) override;
  void showYouXiBiBuZu(const Json& room) override;
  void showLaiZiTips(int level) override;
  void showBiSaiWinScene() override;
  void showBiSaiFailScene(const Json& initParam) override;
  void goBackToMain() override;
  void startRobotGame() override;
  void reEnterGame(int gameId, int serverId) override;
};
