/*
 * Keeps the catalogue of mini-games as JSON entries keyed by game id and takes a game from listing
 * to running. The server's reply fills the entries, and each one is compared with the versions in
 * user defaults to decide whether it is ready. Room data from onSockConfig is then merged in, so
 * the catalogue has to come first. A download batch installs its packages, records their versions,
 * marks the entry ready and sends a lobby event; resetDownload undoes those records. runGame
 * starts the module and manages its resource search path.
 */
#include "app/MiniGameManager.h"
#include "app/BaseLogic.h"
#include "app/version_control.h"

#include <algorithm>
#include <random>

#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/OutsideInput.h"
#include "qapFW/util/UrlTable.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

const char* kMsgNoFile = "下载文件失败";
const char* kMsgNoCopy = "更新文件失败，您的手机可能装有一些软件限制了更新功能";
const char* kPreInstallKey = "MiniGameManager:initPreInstall";

std::string idText(int gameId) { return std::to_string(gameId); }

std::string pkgVerKey(int gameId, const std::string& name) {
  // Game 12 with package script gives miniGamePkgVer_12_script.
  return "miniGamePkgVer_" + idText(gameId) + "_" + name;
}

// A module name from the catalogue used in an image name: letters, digits and "_".
bool plainName(const std::string& s) {
  // The parameter is unsigned char because isalnum is undefined for negative values, which bytes
  // of non-ASCII text can be. An empty name, a dot or a slash fails the test, so a module name
  // cannot lead out of the image folder.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

Json* MiniGameManager::entry(int gameId) {
  const std::string key = idText(gameId);
  auto it = miniGameCfg.find(key);
  // The pointer refers to the catalogue itself, so writes through it change the entry. Do not keep
  // it across a catalogue update, and expect null for an unknown game.
  return it != miniGameCfg.end() && it->is_object() ? &*it : nullptr;
}

std::optional<Json> MiniGameManager::getMiniGame(int gameId) {
  // Hands out a copy, so the caller cannot change the catalogue through it.
  if (Json* e = entry(gameId)) return *e;
  return std::nullopt;
}

Json MiniGameManager::getMiniGameCfg(int gameId, const std::string& name) {
  Json* e = entry(gameId);
  // An unknown game gives a null JSON value.
  return e ? field(*e, name) : Json();
}

std::optional<int> MiniGameManager::getRandomMiniGame() {
  std::vector<int> ready;
  // Only ready entries take part. Big games are entered as ready, so they can be drawn too.
  for (auto it = miniGameCfg.begin(); it != miniGameCfg.end(); ++it)
    if (getBool(it.value(), "versionReady"))
      if (auto id = toInt64(Json(it.key()))) ready.push_back(int(*id));
  // Needed before the draw: with an empty list, size() - 1 would wrap to a huge index.
  if (ready.empty()) return std::nullopt;
  static std::mt19937 rng{std::random_device{}()};
  return ready[std::uniform_int_distribution<size_t>(0, ready.size() - 1)(rng)];
}

std::vector<qap::MiniGames::Entry> MiniGameManager::catalogue() {
  std::vector<std::pair<int64_t, Entry>> sorted;
  for (auto it = miniGameCfg.begin(); it != miniGameCfg.end(); ++it) {
    auto id = toInt64(Json(it.key()));
    if (!id || !it.value().is_object()) continue;
    sorted.push_back({getInt64(it.value(), "order"),
                      {int(*id), getString(it.value(), "gameName"), getString(it.value(), "version")}});
  }
  // Stable, so games with the same order value keep the sequence they have in the catalogue.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Entry> out;
  for (auto& [order, e] : sorted) out.push_back(e);
  return out;
}

// ---- The catalogue ------------------------------------------------------------------------------

void MiniGameManager::initPreInstall() {
  preLoadMiniGame();
  const Json pre = PRE_INSTALLED_MINIGAME;
  // The marker lets the versions shipped with the app be recorded only once. Writing them at each
  // start would overwrite the versions of later downloads.
  if (!defaults().getString(kPreInstallKey, "").empty()) return;
  defaults().setString(kPreInstallKey, "installed");
  for (auto it = pre.begin(); it != pre.end(); ++it) {
    // The same keys that checkMiniGameVersion and initMiniGameInfo read, so a pre-installed game
    // is treated like a downloaded one.
    defaults().setString("miniGameVersion_" + it.key(), getString(it.value(), "version"));
    defaults().setString("miniGameCode_" + it.key(), getString(it.value(), "code"));
    defaults().setString("miniGameRes_" + it.key(), getString(it.value(), "resDir"));
  }
}

void MiniGameManager::init(const Json& playerId, std::function<void()> askServers) {
  initPreInstall();
  Json params = {{"flag", "lobby"}, {"pid", Json(0)}, {"pn", qap::appPackageName()}, {"version", VERSION}};
  // Without a known player the request goes out with pid 0.
  if (!playerId.is_null()) params["pid"] = playerId;
  std::weak_ptr<MiniGameManager> weak = weak_from_this();
  HTTPPostRequest(getString(URL, "MINIGAME_CONFIG"), params, [weak, askServers](const std::optional<Json>& reply) {
    auto self = weak.lock();
    if (!self) return;
    // With no answer askServers is not called either.
    if (!reply) {
      echoInfo("mini-game catalogue: no answer; the catalogue stays as it was");
      return;
    }
    // The entries must exist before the servers are asked, because onSockConfig drops rooms of
    // games that have no entry.
    self->onCatalogue(*reply);
    if (askServers) askServers();
  });
}

void MiniGameManager::onCatalogue(const Json& reply) {
  if (!reply.is_array()) {
    echoError("mini-game catalogue: the answer is no list; ignored");
    return;
  }
  // Works on a copy, since the reply is const and the limit is applied in place.
  Json answer = reply;
  qap::keepAtMost(answer, "mini-game catalogue");
  for (const Json& e : answer) {
    if (!e.is_object()) continue;
    // Big games branch off before the numeric id check, because their key may be any non-empty
    // text.
    if (getInt(e, "gameType") == 1) {
      initBigGameInfo(field(e, "game_id"), e);
      continue;
    }
    auto id = toInt64(field(e, "game_id"));
    // Checked before the cast to int: 2147483647 is the largest id that passes, and 2147483648 is
    // refused instead of turning into another number.
    if (!id || *id <= 0 || *id > 0x7fffffff) {
      echoError("mini-game catalogue: an entry without a game id; ignored");
      continue;
    }
    initMiniGameInfo(int(*id), e);
  }
}

void MiniGameManager::initBigGameInfo(const Json& id, const Json& e) {
  const std::string key = id.is_string() ? id.get<std::string>() : asString(id);
  if (key.empty()) return;
  // Replaces the whole entry, so room lists collected earlier are emptied. It is ready at once, as
  // big games do not go through checkMiniGameVersion.
  miniGameCfg[key] = {{"typ", "bigGame"},
                      {"game_id", id},
                      {"versionReady", true},
                      {"isDownloading", false},
                      {"key", field(e, "key")},
                      {"gameModule", getString(e, "game_module")},
                      {"gameName", getString(e, "game_name")},
                      {"version", asString(field(e, "version"))},
                      {"iconFile1", getString(e, "icon")},
                      {"iconFile2", getString(e, "icon")},
                      {"order", getInt64(e, "order")},
                      {"SocketConfigList", Json::array()},
                      {"initparamList", Json::array()},
                      {"versionFiles", field(e, "version_files")},
                      {"code", "fake"},
                      {"resDir", "fake"}};
}

void MiniGameManager::initMiniGameInfo(int gameId, const Json& e) {
  const std::string id = idText(gameId);
  const std::string module = getString(e, "game_module");
  const std::string name = getString(e, "displayName");
  Json versionFiles = field(e, "version_files");
  // Later code walks this field by key, so anything but an object becomes an empty one.
  if (!versionFiles.is_object()) versionFiles = Json::object();
  Json r = {{"typ", "miniGame"},
            {"game_id", gameId},
            {"versionReady", false},
            {"isDownloading", false},
            {"gameModule", module},
            {"gameName", name},
            {"version", asString(field(e, "version"))},
            {"icon", getString(e, "icon")},
            {"icon2", getString(e, "icon2")},
            {"order", getInt64(e, "order")},
            {"SocketConfigList", Json::array()},
            {"initparamList", Json::array()},
            {"versionFiles", versionFiles}};
  const std::string own = "images/MiniGames/lobby_" + module + ".png";
  // The game's own icon is used only if the module name is plain and the image is found on the
  // search paths.
  if (plainName(module) && !platform::fullPathForFilename(own).empty()) {
    r["isUseLocalIcon"] = true;
    r["iconFile1"] = own;
    r["iconFile2"] = own;
  } else {
    // Two fallback icons alternate by id: game 7 gets number 2, game 8 number 1. They do not show
    // which game it is, so the name is stored as defaultTitle below.
    const std::string fallback = "images/MiniGames/lobby_moduleDefault" + std::to_string(gameId % 2 + 1) + ".png";
    r["isUseLocalIcon"] = false;
    r["iconFile1"] = fallback;
    r["iconFile2"] = fallback;
    r["defaultTitle"] = name;
  }
  // Paths recorded by an earlier installation; both are empty for a game that was not installed.
  r["code"] = defaults().getString("miniGameCode_" + id, "");
  r["resDir"] = defaults().getString("miniGameRes_" + id, "");
  miniGameCfg[id] = std::move(r);
  // In development mode the version check is skipped and each listed mini-game counts as ready.
  if (MINIGAME_IN_DEVELOP) {
    miniGameCfg[id]["versionReady"] = true;
    return;
  }
  checkMiniGameVersion(gameId, getString(miniGameCfg[id], "version"));
}

void MiniGameManager::checkMiniGameVersion(int gameId, const std::string& version) {
  Json* e = entry(gameId);
  if (!e) return;
  const bool noDownload = qap::services().plugins && qap::plugins().distribution("nominigamedownload");
  // A matching game version settles it without looking at the packages. Where downloads are
  // switched off, the game is ready whatever its version.
  if (defaults().getString("miniGameVersion_" + idText(gameId), "") == version || noDownload) {
    (*e)["versionReady"] = true;
    return;
  }
  (*e)["gameVersion"] = version;
  bool any = false;
  Json& files = (*e)["versionFiles"];
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (!it->is_object()) continue;
    // A package recorded as 3 and listed as 4 differs and holds the game back, unless it is marked
    // lazy. Lazy packages get hasDiff false even when their version has changed.
    const bool same = readSubPkgVer(gameId, it.key()) == getString(it.value(), "v");
    const bool diff = !same && getInt(it.value(), "isLazy") != 1;
    it.value()["hasDiff"] = diff;
    any = any || diff;
  }
  // The game version can change while each required package is still current; nothing has to be
  // fetched then.
  if (!any) (*e)["versionReady"] = true;
}

// ---- Servers -----------------------------------------------------------------------------------

void MiniGameManager::onSockConfig(const Json& answer) {
  const Json& rooms = field(answer, "server_datas_");
  if (!rooms.is_array()) return;
  for (const Json& room : rooms) {
    auto id = toInt64(field(room, "game_id_"));
    Json* e = id ? entry(int(*id)) : nullptr;
    if (!e) continue;  // a game the catalogue does not offer
    // The lists collect each room, while SocketConfig and initparam keep the last one of the
    // answer: with two rooms for a game, both are listed and the second is current.
    Json socket = {{"socketIp", field(room, "server_addr_")}, {"socketPort", field(room, "server_port_")}};
    Json param = {{"min_money_", field(room, "min_money_")}, {"base_bet_", field(room, "base_bet_")}};
    (*e)["SocketConfig"] = socket;
    (*e)["initparam"] = param;
    // push_back needs an array, so a missing or differently typed list is replaced first.
    if (!(*e)["SocketConfigList"].is_array()) (*e)["SocketConfigList"] = Json::array();
    if (!(*e)["initparamList"].is_array()) (*e)["initparamList"] = Json::array();
    (*e)["SocketConfigList"].push_back(socket);
    (*e)["initparamList"].push_back(param);
  }
}

// ---- Downloads and installation -------------------------------------------------------------

bool MiniGameManager::startDownload(int gameId) {
  Json* e = entry(gameId);
  auto rm = qap::services().resourceManager;
  // An empty package list is refused as well, since such a batch would have nothing to install.
  // False tells the caller that no finish event will follow.
  if (!e || !rm || !field(*e, "versionFiles").is_object() || field(*e, "versionFiles").empty()) {
    echoError("mini-game %d: nothing to download", int64_t(gameId));
    return false;
  }
  // The entry's own list is passed, and this object as the listener, so it must be owned by a
  // shared pointer.
  rm->startBatchDownload((*e)["versionFiles"], kTag, gameId, shared_from_this());
  return true;
}

void MiniGameManager::onBeginDownload(int gameId, const std::string&) {
  if (Json* e = entry(gameId)) (*e)["isDownloading"] = true;
}

std::string MiniGameManager::readSubPkgVer(int gameId, const std::string& name) {
  // A package without a record reads as empty, which differs from any version text the catalogue
  // gives.
  return defaults().getString(pkgVerKey(gameId, name), "");
}

void MiniGameManager::writeSubPkgVer(int gameId, const std::string& name, const std::string& v) {
  defaults().setString(pkgVerKey(gameId, name), v);
}

void MiniGameManager::onCheckBatchFinished(int gameId, Json& packages) {
  // Every downloaded file is put in place first; a version is recorded only
  // once all of the batch is installed, so a failure leaves the game to be
  // fetched again.
  const auto installed = ResourceManager::installPackages(packages);
  if (!installed.ok) {
    // The failure takes the same path as a success, so listeners get one event in either case.
    onBatchDownloadFinish({{"ret", -11}, {"gameId", gameId}, {"msg", installed.missing ? kMsgNoFile : kMsgNoCopy}});
    return;
  }
  Json* e = entry(gameId);
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it) {
    writeSubPkgVer(gameId, it.key(), getString(it.value(), "v"));
    if (!e) continue;
    // A package counts as code or as resources: with a codeTarget its targetPath is not looked at.
    // If several packages of one kind name a path, the last wins.
    if (const std::string code = getString(it.value(), "codeTarget"); !code.empty()) (*e)["code"] = code;
    else if (const std::string res = getString(it.value(), "targetPath"); !res.empty()) (*e)["resDir"] = res;
  }
  // Carries a copy of the entry with the new paths, or null if the game is not in the catalogue.
  onBatchDownloadFinish({{"ret", 0}, {"gameId", gameId}, {"versionFile", e ? *e : Json()}});
}

void MiniGameManager::onBatchDownloadFinish(const Json& result) {
  const int gameId = int(getInt(result, "gameId"));
  // A result without ret reads as -1, so versions and flags change only on an explicit 0.
  if (getInt(result, "ret", -1) == 0) {
    if (Json* e = entry(gameId)) {
      const std::string id = idText(gameId);
      (*e)["versionReady"] = true;
      (*e)["isDownloading"] = false;
      (*e)["versionFile"] = field(result, "versionFile");
      defaults().setString("miniGameVersion_" + id, getString(*e, "version"));
      for (const char* f : {"code", "resDir"}) {
        const std::string key = std::string(f == std::string("code") ? "miniGameCode_" : "miniGameRes_") + id;
        // Works in both directions: an empty field is filled from the stored path, a filled one is
        // stored. A batch that brings only resources thus keeps the known code path.
        if (getString(*e, f).empty()) (*e)[f] = defaults().getString(key, "");
        else defaults().setString(key, getString(*e, f));
      }
    }
  }
  // Sent after the entry and the defaults are updated, so listeners read the new state.
  if (auto bus = qap::lobby().lobbyLogic()) bus->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", result);
  else echoInfo("mini-game %d download ended (%d): no lobby logic", int64_t(gameId), getInt(result, "ret"));
}

void MiniGameManager::resetDownload(int gameId) {
  const std::string id = idText(gameId);
  Json* e = entry(gameId);
  // The stored records below are cleared even for a game that is not in the catalogue.
  if (e) {
    (*e)["versionReady"] = false;
    (*e)["isDownloading"] = false;
    // Removed so that paths of the discarded installation are not written back when the next batch
    // finishes.
    e->erase("code");
    e->erase("resDir");
  }
  for (const char* key : {"miniGameVersion_", "miniGameCode_", "miniGameRes_"}) defaults().setString(key + id, "");
  // The four packages every game has, and whatever else its list names, so
  // that every package counts as changed.
  for (const char* name : {"script", "images", "sounds", "interfaces"}) writeSubPkgVer(gameId, name, "");
  if (e && field(*e, "versionFiles").is_object())
    for (auto it = (*e)["versionFiles"].begin(); it != (*e)["versionFiles"].end(); ++it) {
      writeSubPkgVer(gameId, it.key(), "");
      // Marks the required packages as changed again; lazy ones stay out, as in
      // checkMiniGameVersion.
      if (it->is_object()) it.value()["hasDiff"] = getInt(it.value(), "isLazy") != 1;
    }
}

bool MiniGameManager::runGame(const std::string& module, const Json& record) {
  if (!gBaseLogic) {
    echoError("mini-game %s: no application controller to run it", module);
    return false;
  }
  // The module has to start first: if it fails, the search paths and the remembered folder stay
  // untouched.
  if (!gBaseLogic->runModule(module, record)) return false;
  // The session that now runs owns the game's resource folder.
  if (const std::string res = getString(record, "resDir"); !res.empty() && qap::modules().gameLogic) {
    // A folder of a game that this one replaced without a return goes.
    std::string& kept = qap::modules().runningResDir;
    // Starting the same game again keeps its folder. If folder a is remembered and the new game
    // uses b, a leaves the search paths and b is remembered.
    if (!kept.empty() && kept != res) platform::removeSearchPath(kept);
    kept = res;
  }
  return true;
}

std::shared_ptr<MiniGameManager> miniGameManager() {
  // Null when no service is registered or when it is another implementation, so callers must
  // check.
  return std::dynamic_pointer_cast<MiniGameManager>(qap::services().miniGames);
}
