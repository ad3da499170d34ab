#pragma once
// The update state machine (qapFW.UpdateManager of the device start): one
// update check at the static-content service (newest app, newest packages
// of the main game, online parameters), the offer of an app upgrade, the
// package decision, the download and installation of changed packages
// (foreground, or in the background for the next start; three automatic
// retries) and the start of the client proper through runMain, with the
// app's own data ("pre") or with the installed package ("download").
// Installed packages live under the writable folder's
// "game/mainGameDownload10/"; their state is kept in the user defaults
// "mainGameCode", "mainGameRes", "MAIN_VERSION", "mainGameVersion" and
// "firstRun". A package is data (qapFW/util/CodePackage.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/Json.h"
#include "qapFW/util/ResourceManager.h"

// What the machine tells its listener, the updater, while it has one.
class UpdateListener {
 public:
  virtual ~UpdateListener() = default;
  virtual void onNextState(const std::string& state) = 0;
  // The upgrade offer {canContinue, state, info}.
  virtual void onCheckUIState(const Json& record) = 0;
  // A failure {canContinue, failReason, failState, msg}.
  virtual void onCheckFail(const Json& record) = 0;
  virtual void showLoadingPercent(double now, double total) = 0;
  virtual void onAnalyseTimerBegin(const std::string& group, const std::string& step) = 0;
  virtual void onAnalyseTimerEnd(const std::string& group, const std::string& step) = 0;
  virtual void dispatchEvent(const std::string& name, const Json& message) = 0;
  // The updater page's view: its state ("downloading") and its bar ("show").
  virtual void setPageState(const std::string& state) = 0;
  virtual void showHideLoadingBar(const std::string& how) = 0;
  // The plug-in step: the login plug-ins.
  virtual void loadSessionPlugins() = 0;
  // Milliseconds since the updater started.
  virtual int64_t millisecondsSinceStart() = 0;
};

// The start of the client proper.
class ClientStart {
 public:
  virtual ~ClientStart() = default;
  // The framework's one reset before a start with a downloaded package.
  virtual void cleanupAll() = 0;
  // The device entry (ios_main) with the start result.
  virtual void iosMain(bool updaterSuccOrFail) = 0;
};

class UpdateManager : public BatchDownloadListener, public std::enable_shared_from_this<UpdateManager> {
 public:
  static constexpr const char* kTag = "mainGameDownload";
  static constexpr int kRetries = 3;

  // Reads the installed state and puts the resource folders on the search
  // paths (preparePath); a first run clears what an earlier installation left.
  explicit UpdateManager(std::shared_ptr<ClientStart> start);

  void init(const std::string& packageName, const Json& versionInfo, int64_t fwVersion);
  void setListener(std::weak_ptr<UpdateListener> listener) { listener_ = std::move(listener); }
  bool hasListener() const { return !listener_.expired(); }

  void run();
  void runNextState();
  void runSameState();
  // kind "pre" or "download"; no succOrFail counts as true.
  void runMain(const std::string& kind, std::optional<bool> succOrFail = std::nullopt);
  // The download layer's progress record of the main game, downloadTotal
  // taken from the sizes when known; no value when no download runs.
  std::optional<Json> checkDownloadStatus();
  void startDownloadScript();
  // After an update that could not be installed: the client starts with the
  // build installed before ("download" when a package is installed, else "pre").
  void continueWithInstalled();
  // The failure text of an update whose package is refused.
  static constexpr const char* kMsgNotInstalled = "更新无法安装，您可以继续使用当前版本进入游戏。";

  // The updater page's opening overlay holds a start of the client proper
  // until it has been shown (gBaseLogic.isClose / runMainParam).
  void overlayBegins();
  void overlayEnded();

  // Package listener.
  std::string readSubPkgVer(int gameId, const std::string& packageName) override;
  void onAddLazyBatchFinished(int gameId, Json& packages) override;
  void onCheckBatchFinished(int gameId, Json& packages) override;
  void onBatchDownloadFinish(const Json& result) override;

  // The package decision alone, from one gameconfig entry (testable without
  // a server): "pre", "download" or "downloadNow" (foreground), "silence"
  // (background), with the side effects on mainGameCfg.
  std::string decidePackage(const Json& entry);

  // ---- State -------------------------------------------------------------------
  std::string state = "init";
  // MAIN_INSTALLED_VERSION: the version list of the installed packages.
  Json installedVersions = Json::object();
  struct MainGameCfg {
    std::string code;
    std::set<std::string> resDir;
    std::string version;
    Json versionFiles = Json::object();
    std::string versionFiles_bak;
    Json extparam;
    bool forceupdate = false;
    std::string gameVersion;
    bool versionReady = false;
    bool isDownloading = false;
  } mainGameCfg;
  std::string packageName;
  Json versionInfo = Json::object();
  int64_t fwVersion = 0;
  Json updateInfo;
  int64_t allDownloadSize = 0;
  bool gameStarted = false;
  int reDownloadCounter = 0;
  // The platform kind: on a desktop the network counts as reachable and the
  // updater page's opening overlay is short. Downloads are decided as on a
  // phone (forced on Wi-Fi in the foreground, else in the background).
  bool desktop = false;
  // gBaseLogic.isClose: no value (no overlay), false (the overlay runs),
  // true (a start is held); runMainParam is the held start.
  std::optional<bool> isClose;
  std::optional<std::pair<std::string, std::optional<bool>>> runMainParam;

 private:
  std::shared_ptr<UpdateListener> listener() const { return listener_.lock(); }
  void preparePath();
  void storeResDir();
  bool hasNetwork();
  void failNoNetwork();
  void runCheckTotal();
  void runCheckSDK();
  void runCheckScript();
  void runSilenceDownload();
  void runFinish();
  void onUpdateCheck(const std::optional<Json>& reply);
  void startMainNow(const std::string& kind, bool succOrFail);

  std::shared_ptr<ClientStart> start_;
  std::weak_ptr<UpdateListener> listener_;
};
