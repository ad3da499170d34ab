/*
 * Takes downloaded package batches through installation, version records and a closing report. For
 * the main game, startDownload keeps the package list, onCheckBatchFinished installs and records,
 * and onBatchDownloadFinish starts the client or asks for the same list again. For mini-games the
 * same callbacks work on catalogue entries found by game id, and the outcome goes out as a lobby
 * event. User defaults carry the installed versions and folders from one start to the next, so
 * they are written only after the installation has succeeded.
 */
#include "app/DownloadListeners.h"

#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

const char* kMsgNoFile = "下载文件失败";
const char* kMsgNoCopy = "更新文件失败，您的手机可能装有一些软件限制了更新功能";

// A missing download and a failed copy share the code -11; only the message tells them apart.
Json installFailure(int gameId, const ResourceManager::InstallResult& r) {
  return {{"ret", -11}, {"gameId", gameId}, {"msg", r.missing ? kMsgNoFile : kMsgNoCopy}};
}

// The user default that holds the installed version of a mini-game's package.
std::string miniGamePkgVerKey(int gameId, const std::string& name) {
  // Game 12 with package images gives miniGamePkgVer_12_images. Reading and writing both go
  // through this function, so the keys match.
  return "miniGamePkgVer_" + std::to_string(gameId) + "_" + name;
}

// The stored text counts only if it parses and has the JSON type of the fallback. A missing,
// damaged or differently typed value yields the fallback, so callers can iterate over the result
// without checking it.
Json parsedDefault(const std::string& key, Json fallback) {
  auto j = parseJson(defaults().getString(key, ""));
  return j && j->type() == fallback.type() ? *j : fallback;
}

}  // namespace

// ---- Update manager ---------------------------------------------------------------------------

UpdateManager::UpdateManager() {
  installedVersions = parsedDefault("MAIN_VERSION", Json::object());
  // Folders restored here count as known: addResFolders adds a search path only for a folder that
  // is not yet in this set.
  for (const Json& f : parsedDefault("mainGameRes", Json::array()))
    if (f.is_string()) resFolders.insert(f.get<std::string>());
}

void UpdateManager::startDownload(std::shared_ptr<ResourceManager> rm, const Json& packages) {
  // The manager and the list are kept for the retries, which request the same packages again. A
  // new download starts with a full set of retries.
  rm_ = rm;
  packages_ = packages;
  retries_ = 0;
  // With no resource manager nothing starts and no result is reported. The listener is passed as a
  // shared pointer, so this object must itself be owned by one.
  if (rm) rm->startBatchDownload(packages, kTag, MAIN_GAME_ID, shared_from_this());
}

std::string UpdateManager::readSubPkgVer(int, const std::string& name) {
  // A package that was not installed before reads as an empty string.
  return getString(field(installedVersions, name), "v");
}

void UpdateManager::addResFolders(const Json& packages) {
  for (const auto& r : packages) {
    const std::string folder = getString(r, "targetPath");
    if (folder.empty()) continue;
    // insert reports true only for a new folder, which keeps a repeated batch from adding the same
    // search path twice.
    if (resFolders.insert(folder).second) platform::addSearchPath(folder);
  }
  // The list is rebuilt from the whole set, so folders of earlier batches stay recorded.
  Json list = Json::array();
  for (const auto& f : resFolders) list.push_back(f);
  defaults().setString("mainGameRes", list.dump());
}

// A lazy batch only makes its folders known; no version is recorded at this point.
void UpdateManager::onAddLazyBatchFinished(int, Json& packages) { addResFolders(packages); }

void UpdateManager::onCheckBatchFinished(int gameId, Json& packages) {
  const auto installed = ResourceManager::installPackages(packages);
  if (!installed.ok) {
    // Nothing is recorded: the next start downloads and installs again.
    onBatchDownloadFinish(installFailure(gameId, installed));
    return;
  }
  Json code = Json::array();
  // Only an object has keys to read, so the condition lets other JSON types skip the loop.
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it) {
    if (const std::string target = getString(it.value(), "codeTarget"); !target.empty()) code.push_back(target);
    installedVersions[it.key()] = {{"v", getString(it.value(), "v")}};
  }
  addResFolders(packages);
  defaults().setString("mainGameCode", code.dump());
  defaults().setString("MAIN_VERSION", installedVersions.dump());
  // Comes after the writes above because a successful result starts the client.
  onBatchDownloadFinish({{"ret", 0}, {"gameId", gameId}});
}

void UpdateManager::onBatchDownloadFinish(const Json& result) {
  if (dispatchToUpdater) dispatchToUpdater("MSG_RES_MODULE_BATCH_DOWNLOAD", result);
  // A result without a ret field reads as -1 and so counts as a failure.
  if (getInt(result, "ret", -1) == 0) {
    defaults().setString("mainGameVersion", SCRIPT_VERSION);
    if (startClient) startClient();
    return;
  }
  // Up to kRetries repeats follow the first attempt. Once they are used up, or the resource
  // manager is gone, the failure is final and is handed to onUpdateFailed.
  if (retries_ >= kRetries || rm_.expired()) {
    echoError("update: main game packages failed (%d): %s", getInt(result, "ret"), getString(result, "msg"));
    if (onUpdateFailed) onUpdateFailed(result);
    return;
  }
  ++retries_;
  // Started on the next tick: the resource manager is still inside the
  // failed batch's report.
  std::weak_ptr<UpdateManager> weak = weak_from_this();
  platform::scheduler().scheduleOnce(0, [weak] {
    // If this manager or the resource manager is destroyed before the tick, no retry starts.
    auto self = weak.lock();
    auto rm = self ? self->rm_.lock() : nullptr;
    if (rm) rm->startBatchDownload(self->packages_, kTag, MAIN_GAME_ID, self);
  });
}

// ---- Mini-game manager ------------------------------------------------------------------------

Json* MiniGameManager::entry(int gameId) {
  // Returns a pointer into the catalogue itself, so writes through it change the entry; do not
  // keep it across a change of the catalogue. The contains test comes first because operator[]
  // would create a missing key.
  const std::string key = std::to_string(gameId);
  return miniGameCfg.is_object() && miniGameCfg.contains(key) && miniGameCfg[key].is_object() ? &miniGameCfg[key]
                                                                                               : nullptr;
}

std::optional<Json> MiniGameManager::getMiniGame(int gameId) const {
  const Json& e = field(miniGameCfg, std::to_string(gameId));
  if (!e.is_object()) return std::nullopt;
  return e;
}

std::vector<qap::MiniGames::Entry> MiniGameManager::catalogue() {
  std::vector<Entry> out;
  for (auto it = miniGameCfg.begin(); miniGameCfg.is_object() && it != miniGameCfg.end(); ++it) {
    // The catalogue is keyed by the id as text; keys that are not numbers are skipped.
    auto id = toInt64(Json(it.key()));
    if (!id || !it.value().is_object()) continue;
    out.push_back({int(*id), getString(it.value(), "gameName"), getString(it.value(), "version")});
  }
  return out;
}

void MiniGameManager::onSockConfig(const Json& answer) {
  const Json& rooms = field(answer, "server_datas_");
  if (!rooms.is_array()) return;
  for (const Json& room : rooms) {
    auto id = toInt64(field(room, "game_id_"));
    Json* e = id ? entry(int(*id)) : nullptr;
    if (!e) continue;  // a game the catalogue does not offer
    // A game can have several rooms: the lists collect each one, while SocketConfig and initparam
    // hold the last. Two rooms add two list items, and the second is the current one.
    Json socket = {{"socketIp", field(room, "server_addr_")}, {"socketPort", field(room, "server_port_")}};
    Json param = {{"min_money_", field(room, "min_money_")}, {"base_bet_", field(room, "base_bet_")}};
    (*e)["SocketConfig"] = socket;
    (*e)["initparam"] = param;
    if (!(*e)["SocketConfigList"].is_array()) (*e)["SocketConfigList"] = Json::array();
    if (!(*e)["initparamList"].is_array()) (*e)["initparamList"] = Json::array();
    (*e)["SocketConfigList"].push_back(socket);
    (*e)["initparamList"].push_back(param);
  }
}

bool MiniGameManager::startDownload(int gameId) {
  Json* e = entry(gameId);
  auto rm = qap::services().resourceManager;
  // False means that no batch was started, so no finish event follows.
  if (!e || !rm || !field(*e, "versionFiles").is_object()) return false;
  rm->startBatchDownload((*e)["versionFiles"], kTag, gameId, shared_from_this());
  return true;
}

void MiniGameManager::onBeginDownload(int gameId, const std::string&) {
  if (Json* e = entry(gameId)) (*e)["isDownloading"] = true;
}

std::string MiniGameManager::readSubPkgVer(int gameId, const std::string& name) {
  return defaults().getString(miniGamePkgVerKey(gameId, name), "");
}

void MiniGameManager::onCheckBatchFinished(int gameId, Json& packages) {
  const auto installed = ResourceManager::installPackages(packages);
  if (!installed.ok) {
    // The versions stay as they were, so the next batch fetches the packages again.
    onBatchDownloadFinish(installFailure(gameId, installed));
    return;
  }
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it)
    defaults().setString(miniGamePkgVerKey(gameId, it.key()), getString(it.value(), "v"));
  // Kept for onBatchDownloadFinish, which reads the code and resource paths from it; its result
  // argument does not carry them.
  finished_[gameId] = packages;
  Json result = {{"ret", 0}, {"gameId", gameId}};
  // The event gets a copy of the entry taken before versionReady and isDownloading are updated.
  if (Json* e = entry(gameId)) result["entry"] = *e;
  onBatchDownloadFinish(result);
}

void MiniGameManager::onBatchDownloadFinish(const Json& result) {
  const int gameId = getInt(result, "gameId");
  if (getInt(result, "ret", -1) == 0) {
    if (Json* e = entry(gameId)) {
      (*e)["versionReady"] = true;
      (*e)["isDownloading"] = false;
      const std::string id = std::to_string(gameId);
      defaults().setString("miniGameVersion_" + id, getString(*e, "version"));
      // Packages without a path leave the stored value alone; if several name one, the last wins.
      // The lookup creates an empty record when there is none, and the erase below removes it.
      for (const auto& r : finished_[gameId]) {
        if (const std::string code = getString(r, "codeTarget"); !code.empty())
          defaults().setString("miniGameCode_" + id, code);
        if (const std::string res = getString(r, "targetPath"); !res.empty())
          defaults().setString("miniGameRes_" + id, res);
      }
    }
    finished_.erase(gameId);
  }
  // Sent last, so that listeners find the flags and stored versions already updated.
  if (auto bus = qap::lobby().lobbyLogic()) bus->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", result);
  else echoInfo("mini-game %d download ended (%d): no lobby logic", int64_t(gameId), getInt(result, "ret"));
}

std::shared_ptr<MiniGameManager> miniGameManager() {
  return std::dynamic_pointer_cast<MiniGameManager>(qap::services().miniGames);
}
