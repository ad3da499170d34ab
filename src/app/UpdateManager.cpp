/*
 * Takes the client from launch to its real start: it asks the server about a new app version,
 * loads the session plug-ins, decides which script and resource packages to fetch, installs them
 * and hands over to the ClientStart object. A state name drives the steps; runNextState advances
 * it and runSameState runs the step for it. The resource manager reports batches back through the
 * listener methods, which record what is installed in the user defaults. Every path to the client
 * ends in runMain, which starts it once and can be held back while an overlay is open.
 */
#include "app/UpdateManager.h"

#include <filesystem>

#include "app/BaseLogic.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "platform/FileUtils.h"
#include "platform/Reachability.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/CodePackage.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/UrlTable.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::instance(); }

// The writable folder's "game/", the only place the first run may clear.
std::string gamesRoot() {
  std::string root = platform::writablePath();
  if (!root.empty() && root.back() != '/') root += '/';
  // Leading slashes are dropped so that the join has a single one: "/data/app" and "/game/" give
  // "/data/app/game/".
  std::string sub = RESOURCE_PATH;
  while (!sub.empty() && sub.front() == '/') sub.erase(0, 1);
  return root + sub;
}

// Guards the folder removal in preparePath, since the folder names come from stored text. Paths
// are compared part by part, so a sibling such as "game2/x" does not pass for "game/", and any
// name containing ".." is refused.
bool isUnderGamesRoot(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(gamesRoot()).lexically_normal();
  const fs::path f = fs::path(folder).lexically_normal();
  if (folder.find("..") != std::string::npos) return false;
  auto r = root.begin(), p = f.begin();
  for (; r != root.end() && !r->empty(); ++r, ++p)
    if (p == f.end() || *p != *r) return false;
  // Something must be left after the root, so the root itself is not accepted.
  return p != f.end() && !p->empty();
}

// A missing or unreadable number counts as 0 and so loses against any positive version.
int64_t numberOf(const Json& v) { return toInt64(v).value_or(0); }

// Finds the first record of type 0, the code package. The reference points into the list passed
// in, which must outlive its use; without a match it is a static null value.
const Json& codeEntry(const Json& list) {
  static const Json none;
  for (auto it = list.begin(); list.is_object() && it != list.end(); ++it)
    if (it->is_object() && getInt(it.value(), "type") == 0) return it.value();
  return none;
}

}  // namespace

UpdateManager::UpdateManager(std::shared_ptr<ClientStart> start) : start_(std::move(start)) { preparePath(); }

void UpdateManager::init(const std::string& name, const Json& info, int64_t fw) {
  packageName = name;
  versionInfo = info.is_object() ? info : Json::object();
  fwVersion = fw;
}

// ---- Installed state ------------------------------------------------------------------------

void UpdateManager::storeResDir() {
  Json set = Json::object();
  // The folders are stored as the keys of an object, each with the value 1; preparePath reads the
  // keys back and also accepts a plain array.
  for (const auto& f : mainGameCfg.resDir) set[f] = 1;
  defaults().setString("mainGameRes", set.dump());
}

void UpdateManager::preparePath() {
  mainGameCfg.code = defaults().getString("mainGameCode", "");
  const std::string res = defaults().getString("mainGameRes", "");
  if (auto j = parseJson(res); j && j->is_object()) {
    for (auto it = j->begin(); it != j->end(); ++it) mainGameCfg.resDir.insert(it.key());
  } else if (j && j->is_array()) {
    for (const Json& f : *j)
      if (f.is_string()) mainGameCfg.resDir.insert(f.get<std::string>());
  } else {
    defaults().setString("mainGameRes", "{}");
  }
  // A value of 0, or none, marks the first start; it becomes 1 below. On that start the recorded
  // folders are removed and the package records emptied together, so that no record claims a
  // version whose files are gone.
  if (defaults().getInteger("firstRun", 0) == 0) {
    for (const auto& folder : mainGameCfg.resDir) {
      if (isUnderGamesRoot(folder)) platform::removeFolder(folder);
      else echoError("update: %s is outside the download folders; not removed", folder);
    }
    defaults().setString("MAIN_VERSION", "");
    defaults().setString("mainGameRes", "{}");
    mainGameCfg.resDir.clear();
  } else if (const std::string v = defaults().getString("MAIN_VERSION", ""); !v.empty()) {
    if (auto j = parseJson(v); j && j->is_object()) installedVersions = *j;
    else echoError("update: the stored package list is unreadable; every package counts as changed");
  }
  defaults().setInteger("firstRun", 1);
  // Comes after the clearing, so that removed folders do not enter the search path.
  for (const auto& folder : mainGameCfg.resDir) platform::addSearchPath(folder);
}

std::string UpdateManager::readSubPkgVer(int, const std::string& name) {
  // A package without a record gives an empty text, which differs from any real version and so
  // marks the package as changed.
  return getString(field(installedVersions, name), "v");
}

// ---- The machine ------------------------------------------------------------------------------

void UpdateManager::run() { runNextState(); }

// Moves along init, CheckTotal, CheckSDK, CheckScript, SilenceDownload; the last of these and
// Finish have no successor. The listener hears the new name before the step runs, so reports from
// the step arrive under the right state.
void UpdateManager::runNextState() {
  if (state == "init") state = "CheckTotal";
  else if (state == "CheckTotal") state = "CheckSDK";
  else if (state == "CheckSDK") state = "CheckScript";
  else if (state == "CheckScript") state = "SilenceDownload";
  else if (state == "Finish") state = "Finish";
  if (auto l = listener()) l->onNextState(state);
  runSameState();
}

void UpdateManager::runSameState() {
  if (state == "CheckTotal") runCheckTotal();
  else if (state == "CheckSDK") runCheckSDK();
  else if (state == "CheckScript") runCheckScript();
  else if (state == "SilenceDownload") runSilenceDownload();
  else if (state == "Finish") runFinish();
}

bool UpdateManager::hasNetwork() { return desktop || platform::isInternetReachable(); }

// The state is left as it was, so runSameState can repeat the step that failed.
void UpdateManager::failNoNetwork() {
  if (auto l = listener())
    l->onCheckFail({{"canContinue", false}, {"failReason", "totalUpdateHTTP"}, {"failState", state}});
}

void UpdateManager::runCheckTotal() {
  if (!hasNetwork()) return failNoNetwork();
  auto manager = qap::services().pluginManager;
  // The label of the plug-in manager picks the package family the server is asked for; without a
  // manager it is "mainDefault".
  const bool arm64 = manager && manager->distText("scriptlabel") == "p64q21";
  Json params = {{"pid", 0},
                 {"pn", packageName},
                 {"gameid", MAIN_GAME_ID},
                 {"version", VERSION},
                 {"fwversion", fwVersion},
                 {"versioncode", SCRIPT_VERSION},
                 {"paramname", packageName + ".config2"},
                 {"sgtype", arm64 ? "mainArm64" : "mainDefault"}};
  if (auto l = listener()) {
    l->onAnalyseTimerBegin("LOGIN_STEP_DURA", "UpdaterTotalHttp");
    l->showLoadingPercent(10, 100);
  }
  // An answer that arrives after the manager is gone is dropped.
  std::weak_ptr<UpdateManager> weak = weak_from_this();
  HTTPPostRequest(getString(URL, "APP_UPDATE_INIT_ALL"), params, [weak](const std::optional<Json>& reply) {
    if (auto self = weak.lock()) self->onUpdateCheck(reply);
  });
}

void UpdateManager::onUpdateCheck(const std::optional<Json>& reply) {
  if (auto l = listener()) {
    l->onAnalyseTimerEnd("LOGIN_STEP_DURA", "UpdaterTotalHttp");
    l->showLoadingPercent(30, 100);
  }
  // All three sections must be present. Otherwise the check fails as a whole, nothing of the
  // answer is kept and the state stays CheckTotal.
  if (!reply || !reply->is_object() || !has(*reply, "versionupdate") || !has(*reply, "gameconfig") ||
      !has(*reply, "onlineparam")) {
    echoError("update check: no answer or an incomplete one");
    if (auto l = listener())
      l->onCheckFail({{"canContinue", false}, {"failReason", "totalUpdateHTTP"}, {"failState", state}});
    return;
  }
  updateInfo = *reply;
  ONLINE_PARAM = field(*reply, "onlineparam");
  if (getInt(ONLINE_PARAM, "skipUpgrade") == 1) {
    // Finish follows itself in runNextState, so this jumps over the remaining steps and starts the
    // app's own build through runFinish.
    state = "Finish";
    return runNextState();
  }
  const Json& up = field(*reply, "versionupdate");
  Json info = {{"version_name", field(up, "vs")},
               {"version_code", toInt64(field(up, "vn")).value_or(0)},
               {"download_url", getString(up, "url")},
               {"msg", getString(up, "msg")}};
  const bool missing = getString(up, "vs").empty() || !toInt64(field(up, "vn"));
  // No upgrade is offered without a version name and a numeric code, or when the code is not
  // higher: with version_code 120, an answer of 120 moves on and 121 asks the player.
  if (missing || numberOf(field(up, "vn")) <= numberOf(field(versionInfo, "version_code"))) return runNextState();
  const bool forced = getInt(up, "ef") != 0;
  info["force_update"] = forced;
  if (getString(info, "msg").empty()) info["msg"] = forced ? "发现新版本，请升级!" : "发现新版本，是否升级？";
  // The machine stops here by design of the flow: nothing below advances it, and the state remains
  // CheckTotal until runNextState is called again.
  if (auto l = listener()) l->onCheckUIState({{"canContinue", !forced}, {"state", "CheckTotal"}, {"info", info}});
}

void UpdateManager::runCheckSDK() {
  if (!hasNetwork()) return failNoNetwork();
  if (auto l = listener()) {
    l->showLoadingPercent(0, 100);
    l->loadSessionPlugins();
  }
  auto manager = qap::services().pluginManager;
  const double delay = manager && manager->dist("sdkUpgradeDelay") ? 0.5 : 0.0;
  std::weak_ptr<UpdateManager> weak = weak_from_this();
  platform::scheduler().scheduleOnce(delay, [weak] {
    // The state is checked again because the machine may have moved while the timer waited; a
    // second advance would skip a step.
    if (auto self = weak.lock(); self && self->state == "CheckSDK") self->runNextState();
  });
}

// Compares the server's entry with the app and the installed build and names the outcome: "pre"
// starts the app's own build, "download" the installed package, "downloadNow" fetches before
// starting and "silence" fetches behind a running client. "downloadNow" needs both a forced update
// and Wi-Fi.
std::string UpdateManager::decidePackage(const Json& e) {
  mainGameCfg.version = asString(field(e, "version"));
  mainGameCfg.versionFiles = field(e, "version_files").is_object() ? field(e, "version_files") : Json::object();
  // The text copy is taken before the loop below adds its hasDiff marks.
  mainGameCfg.versionFiles_bak = mainGameCfg.versionFiles.dump();
  mainGameCfg.extparam = field(e, "extparam");
  mainGameCfg.forceupdate = getInt(e, "forceupdate") == 1;
  mainGameCfg.versionReady = false;
  mainGameCfg.isDownloading = false;
  const int64_t script = numberOf(Json(SCRIPT_VERSION));
  // The package asks for a newer app than this one: min_version 210 against a script version of
  // 200 gives "pre" before any download is considered.
  if (has(mainGameCfg.extparam, "min_version") && numberOf(field(mainGameCfg.extparam, "min_version")) > script)
    return "pre";
  if (auto l = listener()) l->onAnalyseTimerBegin("DOWNLOADING", "UpdaterSucc");
  if (auto rm = qap::services().resourceManager) rm->setFrameworkVersion(fwVersion);
  const int64_t server = numberOf(field(e, "versioncode"));
  const int64_t installed = numberOf(Json(defaults().getString("mainGameVersion", "")));
  Json& files = mainGameCfg.versionFiles;
  // The app's own scripts are at least as new as the server's build, so only optional packages are
  // queued and the app's version is recorded as the installed one.
  if (server <= script) {
    Json lazy = Json::object();
    for (auto it = files.begin(); it != files.end(); ++it)
      if (getInt(it.value(), "isLazy") == 1) lazy[it.key()] = it.value();
    if (!lazy.empty())
      if (auto rm = qap::services().resourceManager) rm->addBatchLazyDownload(lazy, kTag, MAIN_GAME_ID, shared_from_this());
    defaults().setString("mainGameVersion", SCRIPT_VERSION);
    return "pre";
  }
  if (installed == server) {
    mainGameCfg.versionReady = true;
    return "download";
  }
  mainGameCfg.gameVersion = std::to_string(server);
  mainGameCfg.isDownloading = true;
  // Cleared until the new batch is installed; continueWithInstalled reads the old value back from
  // the user defaults.
  mainGameCfg.code = "";
  bool any = false;
  Json lazy = Json::object();
  // Sorts the packages by recorded version. With "3" installed, an offered "3" is unchanged; an
  // offered "4" goes to the lazy batch when isLazy is 1, and otherwise gets hasDiff and makes a
  // main download necessary.
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (!it->is_object()) continue;
    if (readSubPkgVer(MAIN_GAME_ID, it.key()) == getString(it.value(), "v")) {
      it.value()["hasDiff"] = false;
    } else if (getInt(it.value(), "isLazy") == 1) {
      it.value()["hasDiff"] = false;
      lazy[it.key()] = it.value();
    } else {
      it.value()["hasDiff"] = true;
      any = true;
    }
  }
  if (!lazy.empty())
    if (auto rm = qap::services().resourceManager) rm->addBatchLazyDownload(lazy, kTag, MAIN_GAME_ID, shared_from_this());
  if (!any) return "pre";
  // The desktop decides its downloads as a phone does, so that `ddz --device`
  // shows the background download of an optional build.
  return mainGameCfg.forceupdate && platform::isWifiReachable() ? "downloadNow" : "silence";
}

void UpdateManager::runCheckScript() {
  if (!hasNetwork()) return failNoNetwork();
  const Json& list = field(updateInfo, "gameconfig");
  if (!list.is_array() || list.empty()) return runMain("pre");
  // Only the first entry of the list is used.
  const std::string decision = decidePackage(list.front());
  if (decision == "pre" || decision == "download") return runMain(decision);
  if (decision == "silence") return runNextState();
  if (auto l = listener()) {
    l->setPageState("downloading");
    l->showHideLoadingBar("show");
  }
  std::weak_ptr<UpdateManager> weak = weak_from_this();
  platform::scheduler().scheduleOnce(0.1, [weak] {
    if (auto self = weak.lock()) self->startDownloadScript();
  });
}

void UpdateManager::runSilenceDownload() {
  // The client starts at once while the batch goes on. When it completes later, its runMain call
  // finds the client started, so the new build is used from the next launch, when installed and
  // server versions are equal.
  startDownloadScript();
  runMain("pre");
}

void UpdateManager::runFinish() { runMain("pre"); }

void UpdateManager::startDownloadScript() {
  auto rm = qap::services().resourceManager;
  if (!rm) {
    echoError("update: no resource manager; nothing downloaded");
    return;
  }
  // Measured before the start and kept, because checkDownloadStatus reports it as the total
  // whenever it is above 0.
  allDownloadSize = rm->getBatchDownloadSize(mainGameCfg.versionFiles);
  rm->startBatchDownload(mainGameCfg.versionFiles, kTag, MAIN_GAME_ID, shared_from_this());
}

std::optional<Json> UpdateManager::checkDownloadStatus() {
  auto rm = qap::services().resourceManager;
  auto status = rm ? rm->checkDlStatus(MAIN_GAME_ID) : std::nullopt;
  if (status && allDownloadSize > 0) (*status)["downloadTotal"] = allDownloadSize;
  return status;
}

// ---- Installation ---------------------------------------------------------------------------

void UpdateManager::onAddLazyBatchFinished(int, Json& packages) {
  // Adds to the folders already known, whereas onCheckBatchFinished replaces the set. Package
  // versions are not recorded here.
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it)
    if (const std::string t = getString(it.value(), "targetPath"); !t.empty()) mainGameCfg.resDir.insert(t);
  for (const auto& folder : mainGameCfg.resDir) platform::addSearchPath(folder);
  storeResDir();
}

void UpdateManager::onCheckBatchFinished(int gameId, Json& packages) {
  // Every downloaded file is put in place before anything is recorded; a
  // failed copy or extraction ends the batch and records nothing.
  const auto installed = ResourceManager::installPackages(packages);
  // Missing files carry no failReason, so once the retries are used up this is reported as a
  // failed download that the player cannot pass.
  if (!installed.ok && installed.missing) return onBatchDownloadFinish({{"ret", -11}, {"gameId", gameId}});
  if (!installed.ok) {
    // The package itself is refused (what it holds, its size): no download
    // will mend that, and the installed build is untouched, so the player
    // may go on with it.
    return onBatchDownloadFinish(
        {{"ret", -11}, {"gameId", gameId}, {"msg", kMsgNotInstalled}, {"failReason", "installFail"}});
  }
  std::set<std::string> resDir;
  std::string code;
  // Starts from the existing records, so packages that are not in this batch keep theirs.
  Json stored = installedVersions.is_object() ? installedVersions : Json::object();
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it) {
    const Json& r = it.value();
    const std::string target = getString(r, "codeTarget");
    // Pending means optional, with no unpacked file named and a version other than the recorded
    // one. Recording it now would make the next check take it for installed.
    const bool lazyPending = getInt(r, "isLazy") == 1 && getString(r, "unzipFileName").empty() &&
                             readSubPkgVer(gameId, it.key()) != getString(r, "v");
    if (getInt(r, "type") == 0) {
      if (!target.empty()) code = target;
    } else if (const std::string folder = getString(r, "targetPath"); !folder.empty()) {
      resDir.insert(folder);
    }
    // A lazy package still waiting for its download keeps the version it had.
    if (!lazyPending) stored[it.key()] = r;
  }
  mainGameCfg.resDir = resDir;
  mainGameCfg.code = code;
  installedVersions = stored;
  // The build number "mainGameVersion" is written after these, in onBatchDownloadFinish. If the
  // run ends in between, the next launch still sees the old number and compares the packages
  // again.
  defaults().setString("mainGameCode", code);
  storeResDir();
  defaults().setString("MAIN_VERSION", stored.dump());
  onBatchDownloadFinish({{"ret", 0}, {"gameId", gameId}, {"versionFile", mainGameCfg.versionFiles}});
}

void UpdateManager::onBatchDownloadFinish(const Json& result) {
  if (auto l = listener()) l->dispatchEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", result);
  // A result without "ret" counts as a failure.
  if (getInt(result, "ret", -1) == 0) {
    mainGameCfg.versionReady = true;
    mainGameCfg.isDownloading = false;
    if (auto l = listener()) l->onAnalyseTimerEnd("DOWNLOADING", "UpdaterSucc");
    defaults().setString("mainGameVersion", mainGameCfg.gameVersion);
    runMain("download");
    return;
  }
  // With kRetries at 2, the first two failures each start the batch again and the third is
  // reported.
  if (reDownloadCounter < kRetries) {
    ++reDownloadCounter;
    // On the next tick: the resource manager is still inside the failed batch's report.
    std::weak_ptr<UpdateManager> weak = weak_from_this();
    platform::scheduler().scheduleOnce(0, [weak] {
      if (auto self = weak.lock()) self->startDownloadScript();
    });
    return;
  }
  echoError("update: the main game's packages failed (%d): %s", getInt(result, "ret"), getString(result, "msg"));
  // After a background download the player is already in the client, so the failure ends in the
  // log.
  if (gameStarted) return;
  if (auto l = listener()) {
    Json fail = {{"canContinue", false}, {"failState", state}, {"failReason", "downloadFail"}};
    if (has(result, "msg")) fail["msg"] = field(result, "msg");
    if (getString(result, "failReason") == "installFail") {
      fail["failReason"] = "installFail";
      fail["canContinue"] = true;
    }
    l->onCheckFail(fail);
  }
}

void UpdateManager::continueWithInstalled() {
  // The failed batch cleared the code package in memory; what is installed
  // is still what the user defaults name.
  mainGameCfg.isDownloading = false;
  mainGameCfg.code = defaults().getString("mainGameCode", "");
  // Without a recorded code package there is nothing installed to run, so the app's own build
  // starts.
  runMain(mainGameCfg.code.empty() ? "pre" : "download");
}

// ---- The start of the client proper --------------------------------------------------------------

void UpdateManager::overlayBegins() { isClose = false; }

// isClose has three values: unset means no overlay, false an open one, and true an open one with a
// start waiting. In the last case the stored request is replayed now.
void UpdateManager::overlayEnded() {
  if (isClose == true && runMainParam) {
    auto held = *runMainParam;
    runMain(held.first, held.second);
    return;
  }
  isClose.reset();
}

void UpdateManager::runMain(const std::string& kind, std::optional<bool> succOrFail) {
  // An overlay is open, so the request is kept for overlayEnded instead of starting the client
  // under it.
  if (isClose == false) {
    isClose = true;
    runMainParam = {kind, succOrFail};
    return;
  }
  // Both are cleared before the start, so a held request cannot be replayed a second time.
  isClose.reset();
  runMainParam.reset();
  if (gameStarted) {
    echoError("runMain(%s): the client has started already", kind);
    return;
  }
  gameStarted = true;
  const bool succ = succOrFail.value_or(true);
  if (auto l = listener()) {
    if (!StartUpdater.is_object()) StartUpdater = {{"LOGIN_STEP_DURA", Json::object()}, {"DOWNLOADING", Json::object()}};
    StartUpdater["LOGIN_STEP_DURA"]["UpdaterTotal"] = l->millisecondsSinceStart();
  }
  // Let go before the client starts; a batch that ends later finds no listener and its events go
  // nowhere.
  listener_.reset();
  startMainNow(kind, succ);
}

void UpdateManager::startMainNow(const std::string& kind, bool succ) {
  if (kind == "download") {
    Json stored = installedVersions;
    // The record in the user defaults takes precedence over the one in memory, which serves only
    // when the stored text cannot be read.
    if (auto j = parseJson(defaults().getString("MAIN_VERSION", "")); j && j->is_object()) stored = *j;
    const std::string v = getString(codeEntry(stored), "v");
    const std::string code = mainGameCfg.code;
    // The tests run in this order, so a package is loaded only after it has matched its recorded
    // version. If any fails, control falls through to the app's own start below.
    if (!code.empty() && qap::codePackageMatches(code, v) && qap::loadCodePackage(code)) {
      for (const auto& folder : mainGameCfg.resDir) platform::addSearchPath(folder);
      echoInfo("runMain: the installed package of build %s starts", defaults().getString("mainGameVersion", ""));
      if (start_) {
        // What the present start set up is cleaned up first, because iosMain then begins again on
        // the loaded package.
        start_->cleanupAll();
        start_->iosMain(succ);
      }
      return;
    }
    echoError("runMain: the installed code package %s is not the one recorded or cannot be loaded; the app's own start",
              code.empty() ? "(none)" : code);
  }
  if (start_) start_->iosMain(succ);
}
