#pragma once
// The lobby's own work that lives beside the session, in other files of the
// lobby: the screen router, game start and re-entry, the shop lists, the
// lobby's web requests, the rating prompt and the task counts. The lobby
// logic calls it at the points of its session (after a login, on a notice);
// every call has a harmless default (the router's calls log a line), and tests
// install a recording fake.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Json.h"

class LobbyLogic;

class LobbyWork {
 public:
  virtual ~LobbyWork() = default;
  // The lobby logic whose work this is; the lobby logic attaches itself.
  // The defaults of the router and of the game start run that logic's own
  // operations (LobbyRouter, LobbyGameLogic); without one they log.
  void attachLogic(LobbyLogic* logic) { logic_ = logic; }

  // ---- Screen router -----------------------------------------------------------
  // EnterLobby(initParam): nothing while the lobby page is the current page.
  virtual void EnterLobby(const Json& initParam);
  virtual void showLoginTypeLayer();
  // The generic lobby pop-up; onConfirm runs when the player confirms it.
  virtual void showYouXiTanChu(const Json& param, std::function<void()> onConfirm);
  virtual void showDengLuJiangLiLayer();
  virtual void showLoadingNullScene(const std::string& kind, int gameId);
  virtual void showNewbieGuide(const std::string& enterType);
  virtual void startBigGame(const std::string& key) {}

  // The coin-shortage pop-up with an affordable room's start record (null: none).
  virtual void showYouXiBiBuZu(const Json& room);
  // The one-time offer of the coin shortage and whether it applies now.
  virtual bool isShowShuangTanLiBao() { return false; }
  virtual void showNewLiBaoLayer() {}
  // The wild-card tips, which continue with startGameByTypLevel2(1, level).
  virtual void showLaiZiTips(int level);
  virtual void showBiSaiWinScene();
  virtual void showBiSaiFailScene(const Json& initParam);
  // The 0.3 s step that starts the game socket of the game then running.
  virtual void showFakeLoadingScene(const std::string& moduleName);
  virtual void goBackToMain();

  // ---- Game start ----------------------------------------------------------------
  virtual void startRobotGame();
  virtual void reEnterGame(int gameId, int serverId);
  // The quick pay of a coin shortage: coins needed (0: unknown) and the source kind.
  virtual void quickPay(int64_t money, int kind);

  // ---- Lobby work of the shop, web and task services -------------------------------
  virtual void requestHTTPPaymentItems(int boxType) {}
  virtual void gettuiSongData() {}
  virtual void getHuoDongData() {}
  virtual void getTaskData() {}
  virtual void reqDoublechestData() {}
  virtual void getMoblieBindStatus() {}
  virtual void checkEvaluate() {}
  // The order of the last rating reply, handed over once (null: none).
  virtual Json takeRatingOrder() { return Json(); }
  virtual void wifiDownload() {}
  // Listeners of the lobby's own bus: the task lists, the achievements and
  // the finish of a module download.
  virtual void onGetDayTaskData(const Json& answer) {}
  virtual void onGetAchieveData(const Json& answer) {}
  virtual void onWiFiDownload(const Json& result) {}

 protected:
  LobbyLogic* logic_ = nullptr;
};
