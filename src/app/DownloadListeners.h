#pragma once
// The resource manager's batch listeners: the update manager, which installs
// the main game's packages (tag "mainGameDownload"), and the mini-game
// manager, which keeps the mini-game catalogue and installs a mini-game's
// packages (tag "miniGameDownload"). Both install a finished batch through
// ResourceManager::installPackages and record the new versions only once
// every package is in place. A package is data: nothing in it runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/ResourceManager.h"

class UpdateManager : public BatchDownloadListener, public std::enable_shared_from_this<UpdateManager> {
 public:
  static constexpr const char* kTag = "mainGameDownload";
  // A failed batch is started again this many times before the update fails.
  static constexpr int kRetries = 3;

  // The main game's installed versions (MAIN_INSTALLED_VERSION): package
  // name -> {v}; read from the user default "MAIN_VERSION".
  Json installedVersions = Json::object();
  // The main game's resource folders (the user default "mainGameRes").
  std::set<std::string> resFolders;
  // The updater's side: its event bus, the start of the client proper and
  // the report of a failed update.
  std::function<void(const std::string& event, const Json& message)> dispatchToUpdater;
  std::function<void()> startClient;
  std::function<void(const Json& result)> onUpdateFailed;

  UpdateManager();
  // Downloads the changed packages of the main game (retries included).
  void startDownload(std::shared_ptr<ResourceManager> rm, const Json& packages);

  std::string readSubPkgVer(int gameId, const std::string& packageName) override;
  void onAddLazyBatchFinished(int gameId, Json& packages) override;
  void onCheckBatchFinished(int gameId, Json& packages) override;
  void onBatchDownloadFinish(const Json& result) override;

 private:
  void addResFolders(const Json& packages);
  std::weak_ptr<ResourceManager> rm_;
  Json packages_;
  int retries_ = 0;
};

class MiniGameManager : public qap::MiniGames,
                        public BatchDownloadListener,
                        public std::enable_shared_from_this<MiniGameManager> {
 public:
  static constexpr const char* kTag = "miniGameDownload";

  // The catalogue: game id (decimal text) -> entry {typ, gameName, version,
  // game_id, versionFiles, versionReady, isDownloading, SocketConfig, ...}.
  Json miniGameCfg = Json::object();

  // The catalogue entry of a game, no value when it is not offered.
  std::optional<Json> getMiniGame(int gameId) const;
  // The mini-game rooms of the lobby's answer (pt_lc_get_miniGame_ack).
  void onSockConfig(const Json& answer);
  // Starts the download of a mini-game's packages; false when it has none or
  // is not offered.
  bool startDownload(int gameId);

  bool hasMiniGame(int gameId) override { return getMiniGame(gameId).has_value(); }
  std::vector<Entry> catalogue() override;

  void onBeginDownload(int gameId, const std::string& tag) override;
  std::string readSubPkgVer(int gameId, const std::string& packageName) override;
  void onCheckBatchFinished(int gameId, Json& packages) override;
  void onBatchDownloadFinish(const Json& result) override;

 private:
  Json* entry(int gameId);
  // The packages of the batch that just finished, by game id.
  std::map<int, Json> finished_;
};

// The mini-game manager of the run (qap.miniGameManager), made by qapFWInit.
std::shared_ptr<MiniGameManager> miniGameManager();
