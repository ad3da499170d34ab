#pragma once
// BaseLogic: the application controller (gBaseLogic). One object lives for
// the process. It owns the scene manager, the lobby logic and the plug-in
// manager, runs the start-up sequence (run), reacts to the application going
// to the background and coming back (the running table is the module
// registry's; the state the lobby decides is the lobby's), starts modules by name, keeps the
// analytics counters, carries the login flow from the native login result to
// the lobby login, and offers the coin animations, the coin-shortage entries
// and the environment switch to the screens.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "moduleLobby/core/LobbyApp.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "platform/Json.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/UiAppController.h"

class MBPluginManager;
class SceneManager;
class LobbyWork;

class BaseLogic : public UiAppController, public qap::SessionHost, public std::enable_shared_from_this<BaseLogic> {
 public:
  // The application states are the lobby's (LobbyState.h).
  // Seconds in the background from which a shown table is left on return.
  static constexpr int64_t kLeaveTableAfter = 180;
  // The writable folder's "download/" folder.
  static std::string DownloadPath();

  BaseLogic();
  ~BaseLogic() override;
  // Makes one object with init on first use (gBaseLogic) and returns it.
  static std::shared_ptr<BaseLogic> getInstance();

  // Fields of init, observers of the application notifications. The lobby's
  // screens (router) may be given; the stand-in of the app is used otherwise.
  BaseLogic& init(std::shared_ptr<LobbyWork> router = nullptr);
  // The start-up sequence; no value counts as a successful update.
  void run(std::optional<bool> updaterSuccOrFail = std::nullopt);
  void initPluginManager();
  void setPackage(const std::string& name);
  void setVersion(const std::string& version) { versionNum = version; }
  void setSocketConfig(const Json& config) override;
  void getStartData();
  void onEnterBackground();
  void onEnterForeground();
  // Starts a module's game session by name (the module registry): the
  // record's game_id kept as the local data "lastMineGameid", the game-time
  // label logged. False (nothing stored) when the module cannot run.
  bool runModule(const std::string& moduleName, const Json& config);

  // ---- Analytics -----------------------------------------------------------------
  void initLogCounter();
  void addLogCounter(const std::string& name, int step);
  void logDurationStart(const std::string& name);
  void logDurationSetPlus(const std::string& name, int64_t seconds);
  void logDurationEnd(const std::string& name);
  void logEventLabelDuration(const std::string& name, const std::string& label, int phase);
  void addLogDdefine(const std::string& event, const std::string& key, const Json& value);

  // ---- Login flow --------------------------------------------------------------------
  void checkLogin();
  void autoReg();
  void prepareRelogin() override;
  void onPressCancelLogin();
  // The login's wait layer with the text and its cancel button (onPressCancelLogin).
  void blockLoginWait(const std::string& text);
  void reqLogin();
  void setDefaultUser(const Json& user, const std::string& sessionType, bool remember);
  void setTestUser(const Json& user);
  bool checkGameUpdate(const Json&) { return false; }
  void onSessionResult(const Json& result) override;
  void setOnLogining(bool value) override { onLogining = value; }

  // ---- Native results ----------------------------------------------------------------
  void onPayResult(const Json& result) override;
  void onHeadImageResult(const Json& result) override;
  void getlogoPath(const std::string& packageName) override;

  // ---- Coin animations, coin shortage, environment switch ------------------------------
  void coin_drop(std::function<void()> onDone = nullptr);
  struct BombOptions {
    Json pos_start;  // {x, y, w, h}; any of them may be missing
    std::optional<int> num;
    std::optional<float> scale;
    std::function<void()> callback;
  };
  void bomb_coin_drop(const BombOptions& opts = {});
  void month_drop(const Json& award = Json());
  void showButtonCommonAction(const std::shared_ptr<engine::Node>& node, std::function<void()> onComplete, int kind,
                              std::optional<float> scale = std::nullopt);
  void onNeedMoneyMainGame(const std::string& msgTyp, int64_t money, int kind);
  void onNeedMoney(const std::string& msgTyp = "", int64_t money = 0, int kind = 0);
  void switchEnv(int env);

  // ---- What the framework reads (qap::AppController) ------------------------------------
  bool isForceUpgrade() override { return isForceUpgrade_; }
  std::string packageName() override { return packageName_; }
  std::string socketType() override;
  std::string downloadPath() override { return DownloadPath(); }
  int inPayBox() override { return inPayBox_; }
  void setInPayBox(int value) override { inPayBox_ = value; }

  // ---- Fields -------------------------------------------------------------------------
  std::shared_ptr<SceneManager> sceneManager;
  int64_t SessionResultLastTime = 0;

  std::shared_ptr<LobbyLogic> lobbyLogic;
  bool onLogining = false;
  bool isInCancelLogin = false;
  int64_t onbackGroundtime = 0;
  int64_t inGround1 = 0;
  int64_t inGround2 = 0;
  Json logCounter, logDuration, loglabelDuration;
  bool hasPopupBangDing = false;

  std::shared_ptr<::MBPluginManager> MBPluginManager;
  Json deviceInfo;
  std::string versionNum;
  Json socketConfig;
  bool updaterSuccOrFail = true;
  bool isInBackground = false;
  std::string ply_guid_;
  // The rating prompt's order number, reported once on the next return to
  // the foreground.
  std::optional<std::string> ratingOrder;
  // The running coin rain's container.
  std::shared_ptr<engine::Node> nodeAni;

  // Fields the framework reads through its accessors.
  bool isForceUpgrade_ = false;
  int inPayBox_ = 0;
  std::string packageName_;

  // The text of the last dialog the lobby logic showed (its reports of a
  // failed connection or login).
  std::string lastLobbyDialog;

  // The desktop entry keeps the configured lobby endpoint on a login.
  bool isDesktop = true;

 private:
  void sessionSucceeded(const Json& result);
  void sessionFailed(const Json& result);
  void unblock();
  void afterOnlineParams(bool firstRun);
  void installServices();

  std::shared_ptr<LobbyApp> lobbyApp_;
  std::shared_ptr<LobbyWork> router_;
};

// The application controller of the process (null until an entry makes it).
extern std::shared_ptr<BaseLogic> gBaseLogic;
// The updater's start-up step timers ({LOGIN_STEP_DURA, DOWNLOADING}), null
// when none; the first remembered login reports them once and clears them.
extern Json StartUpdater;
