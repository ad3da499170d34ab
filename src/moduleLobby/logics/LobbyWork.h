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

class LobbyWork {
 public:
  virtual ~LobbyWork() = default;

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
  virtual void wifiDownload() {}
  // Listeners of the lobby's own bus: the task lists, the achievements and
  // the finish of a module download.
  virtual void onGetDayTaskData(const Json& answer) {}
  virtual void onGetAchieveData(const Json& answer) {}
  virtual void onWiFiDownload(const Json& result) {}
};
