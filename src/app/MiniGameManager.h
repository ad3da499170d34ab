#pragma once
// The mini-game manager (qap.miniGameManager): the catalogue of the
// downloadable mini-games and of the big games, filled after each login from
// the static-content service; which games need a download; the installed
// package versions per game in the user defaults; the installation of what
// the resource manager fetched (tag "miniGameDownload"); and each game's
// servers from the lobby's pt_lc_get_miniGame_ack. A package is data:
// nothing in it runs (qapFW/util/CodePackage.h).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moduleLobby/minigames/MiniGamePackages.h"
#include "platform/Json.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/ResourceManager.h"

class MiniGameManager : public qap::MiniGames,
                        public MiniGamePackages,
                        public BatchDownloadListener,
                        public std::enable_shared_from_this<MiniGameManager> {
 public:
  static constexpr const char* kTag = "miniGameDownload";

  // The catalogue: game id (decimal text) -> record {typ, game_id,
  // gameModule, gameName, version, icon, icon2, iconFile1, iconFile2,
  // isUseLocalIcon, defaultTitle, order, key, versionFiles, versionReady,
  // isDownloading, code, resDir, versionFile, SocketConfig, initparam,
  // SocketConfigList, initparamList}.
  Json miniGameCfg = Json::object();

  // After each login: the preinstalled games once, then the catalogue
  // request for the player; askServers (the lobby's reqMiniGameSend) runs
  // once it answered.
  void init(const Json& playerId, std::function<void()> askServers);
  // Fills the catalogue from the service's answer (a list of entries).
  void onCatalogue(const Json& answer);

  std::optional<Json> getMiniGame(int gameId) override;
  Json getMiniGameCfg(int gameId, const std::string& name);
  // A random id among the ready records (big games included).
  std::optional<int> getRandomMiniGame();
  void initBigGameInfo(const Json& id, const Json& entry);
  void initMiniGameInfo(int gameId, const Json& entry);
  void checkMiniGameVersion(int gameId, const std::string& version);
  // The game servers of the lobby's answer (pt_lc_get_miniGame_ack).
  void onSockConfig(const Json& answer);
  void resetDownload(int gameId) override;
  // Starts the batch download of a game's packages; false when it is not
  // offered, has no packages or no resource manager runs.
  bool startDownload(int gameId);
  void startGameDownload(int gameId) override { startDownload(gameId); }
  bool runGame(const std::string& module, const Json& record) override;

  bool hasMiniGame(int gameId) override { return entry(gameId) != nullptr; }
  // Every record, sorted by order.
  std::vector<Entry> catalogue() override;

  void onBeginDownload(int gameId, const std::string& tag) override;
  std::string readSubPkgVer(int gameId, const std::string& packageName) override;
  void writeSubPkgVer(int gameId, const std::string& packageName, const std::string& v);
  void onCheckBatchFinished(int gameId, Json& packages) override;
  void onBatchDownloadFinish(const Json& result) override;

 private:
  Json* entry(int gameId);
  void initPreInstall();
};

// The mini-game manager of the run, made by qapFWInit.
std::shared_ptr<MiniGameManager> miniGameManager();
