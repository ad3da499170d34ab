#pragma once
// The lobby's own work that lives beside the session, in other files of the
// lobby: the screen router, game start and re-entry, the shop lists, the
// lobby's web requests, the rating prompt and the task counts. The lobby
// logic calls it at the points of its session (after a login, on a notice).
// Every call is pure: LobbyOwnWork answers the router and the game start
// with the logic's own operations, the shop (LobbyShop) answers the shop,
// web and task calls; tests take the recording fake of tests/support.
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
  // The one-time offer of the coin shortage and whether it applies now.
  virtual bool isShowShuangTanLiBao() = 0;
  virtual void showNewLiBaoLayer() = 0;
  // The wild-card tips, which continue with startGameByTypLevel2(1, level).
  virtual void showLaiZiTips(int level) = 0;
  virtual void showBiSaiWinScene() = 0;
  virtual void showBiSaiFailScene(const Json& initParam) = 0;
  virtual void goBackToMain() = 0;

  // ---- Game start ----------------------------------------------------------------
  virtual void startRobotGame() = 0;
  virtual void reEnterGame(int gameId, int serverId) = 0;
  // The quick pay of a coin shortage: coins needed (0: unknown) and the source kind.
  virtual void quickPay(int64_t money, int kind) = 0;

  // ---- Lobby work of the shop, web and task services -------------------------------
  virtual void requestHTTPPaymentItems(int boxType) = 0;
  virtual void gettuiSongData() = 0;
  virtual void getHuoDongData() = 0;
  virtual void getTaskData() = 0;
  virtual void reqDoublechestData() = 0;
  virtual void getMoblieBindStatus() = 0;
  virtual void checkEvaluate() = 0;
  // The order of the last rating reply, handed over once (null: none).
  virtual Json takeRatingOrder() = 0;
  virtual void wifiDownload() = 0;
  // Listeners of the lobby's own bus: the task lists, the achievements and
  // the finish of a module download.
  virtual void onGetDayTaskData(const Json& answer) = 0;
  virtual void onGetAchieveData(const Json& answer) = 0;
  virtual void onWiFiDownload(const Json& result) = 0;

 protected:
  LobbyLogic* logic_ = nullptr;
};

// The lobby logic's own work: the router's and the game start's operations
// of the attached logic; the shop, web and task calls go to the shop the
// logic has installed (an error line when it has none yet). The running
// client's work derives from it; so does the work of a lobby without
// screens of its own.
class LobbyOwnWork : public LobbyWork {
 public:
  void EnterLobby(const Json& initParam) override;
  void showLoginTypeLayer() override;
  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override;
  void showDengLuJiangLiLayer() override;
  void showLoadingNullScene(const std::string& kind, int gameId) override;
  void startBigGame(const std::string& key) override;
  void showYouXiBiBuZu(const Json& room) override;
  bool isShowShuangTanLiBao() override;
  void showNewLiBaoLayer() override;
  void showLaiZiTips(int level) override;
  void showBiSaiWinScene() override;
  void showBiSaiFailScene(const Json& initParam) override;
  void goBackToMain() override;
  void startRobotGame() override;
  void reEnterGame(int gameId, int serverId) override;
  void quickPay(int64_t money, int kind) override;
  void requestHTTPPaymentItems(int boxType) override;
  void gettuiSongData() override;
  void getHuoDongData() override;
  void getTaskData() override;
  void reqDoublechestData() override;
  void getMoblieBindStatus() override;
  void checkEvaluate() override;
  Json takeRatingOrder() override;
  void wifiDownload() override;
  void onGetDayTaskData(const Json& answer) override;
  void onGetAchieveData(const Json& answer) override;
  void onWiFiDownload(const Json& result) override;

 private:
  // The installed shop that is not this work (null: none yet).
  LobbyWork* shop(const char* call);
};
