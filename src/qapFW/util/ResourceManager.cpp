/*
 * Downloads a game's packages, checks them and puts them in place. openBatch files the records in
 * downloadInfo_ under the game id, settlePackage decides which packages need fetching, and each
 * call of checkBatchFinish starts a queued one or, when all are done, hands the records to the
 * listener and forgets the batch. installPackages takes such records and installs them through
 * StagedInstall. Lazy packages do not hold up a batch: they wait in a list in the user defaults
 * until startLazyDownload fetches them through imgFileDown, which also serves images. Callbacks
 * test a weak copy of alive_ before they touch the manager.
 */
#include "qapFW/util/ResourceManager.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/UserDefaults.h"
#include "platform/Zip.h"
#include "qapFW/util/CodePackage.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/FileHelpers.h"
#include "qapFW/util/Log.h"

namespace {

// The user defaults key of the lazy list; the packages already recorded are found only under this
// name.
const char* kLazyKey = "lazyDownloads";
const char* kMsgFolder = "无法创建目录";
const char* kMsgNetwork = "资源文件加载失败，请检查网络或稍后重试";
const char* kMsgMissing = "资源文件加载失败，请重新启动应用";
const char* kMsgMismatch = "资源文件无法对应";

// Joins two folders with exactly one slash between them and one at the end: "/data" and "/res/"
// give "/data/res/". Callers append file names directly, so they rely on the closing slash.
std::string joinFolder(std::string base, std::string_view part) {
  while (!part.empty() && part.front() == '/') part.remove_prefix(1);
  if (!base.empty() && base.back() != '/') base += '/';
  base += part;
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

// A package of type 0 is installed as a zip file (codeTarget); one of another type is extracted
// into a folder (targetPath).
bool isCodePackage(const Json& r) { return getInt(r, "type") == 0; }

// The record for onBatchDownloadFinish. In this code ret is -8 for a checksum mismatch, -10 for a
// folder or name that cannot be used and -11 for a file that did not arrive.
Json result(int ret, int gameId, const std::string& msg) {
  return Json{{"ret", ret}, {"gameId", gameId}, {"msg", msg}};
}

// Installs packages in two steps, so that a failure leaves every installed
// folder and file exactly as it was: stage() extracts a resource package into
// a staging copy of its folder (hard links of the installed files, each
// replaced whole by an extracted one) and copies a code package beside its
// target; commit() then renames everything into place. Whatever was staged
// and not committed is removed when the installer ends.
class StagedInstall {
 public:
  ~StagedInstall() {
    for (const auto& [target, staging] : folders_) platform::removeFolder(staging);
    for (const auto& [target, staged] : files_) platform::removeFile(staged);
  }

  // Empty when staged, else why not.
  std::string stageFolder(const std::string& zip, const std::string& target) {
    // Without its closing slash the folder name can take a suffix: "a/b/" becomes "a/b", and the
    // staging copy "a/b.staging" lies beside it, not inside it.
    const std::string base = trimmed(target);
    auto [it, fresh] = folders_.emplace(base, base + ".staging");
    const std::string& staging = it->second;
    // Several packages may share one folder. The first prepares the staging copy and the later
    // ones extract into that same copy, so it must not be made anew for them.
    if (fresh) {
      recover(base);
      // A staging folder left by an earlier run would mix its files into this install.
      platform::removeFolder(staging);
      std::error_code ec;
      if (platform::folderExists(base)) {
        namespace fs = std::filesystem;
        const auto opts = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        // Hard links avoid copying the data, but a link shares its bytes with the installed file:
        // a staged file must be replaced, never written in place. Where links cannot be made, the
        // half-made copy is dropped and a real copy is tried.
        fs::copy(base, staging, opts | fs::copy_options::create_hard_links, ec);
        if (ec) {
          platform::removeFolder(staging);
          ec.clear();
          fs::copy(base, staging, opts, ec);
        }
        if (ec) return "cannot copy " + base + ": " + ec.message();
      }
      if (!platform::makeFolder(staging)) return "cannot make " + staging;
    }
    auto unzipped = platform::extractZip(zip, staging, qap::packageZipOptions());
    return unzipped ? "" : unzipped.error;
  }

  std::string stageFile(const std::string& zip, const std::string& target) {
    // The archive is checked before anything is written, as a code package is not extracted here
    // and would otherwise show its defects only later.
    if (auto checked = platform::checkZip(zip, qap::packageZipOptions()); !checked) return checked.error;
    const std::string staged = target + ".staged";
    // Noted before the copy starts, so that the destructor also removes a copy that broke off
    // halfway.
    files_[target] = staged;
    if (!platform::copyFile(zip, staged)) return "copy to " + staged + " failed";
    return "";
  }

  // Puts every staged folder and file in place; false (logged) when a rename fails.
  bool commit() {
    // A failed rename does not stop the others; false means that at least one target is not in
    // place, while the rest may be.
    bool ok = true;
    for (const auto& [target, staged] : files_)
      if (!platform::renameFile(staged, target)) {
        echoError("ResourceManager: cannot put %s in place", target);
        ok = false;
      }
    files_.clear();
    for (const auto& [base, staging] : folders_) {
      // A folder is swapped by two renames: the installed one moves to ".old", then the staging
      // copy takes its name. The old one is deleted only after the second rename, so it can still
      // be put back if that fails.
      const std::string old = base + ".old";
      platform::removeFolder(old);
      const bool hadOne = platform::folderExists(base);
      if (hadOne && !platform::renameFile(base, old)) {
        echoError("ResourceManager: cannot put %s in place", base);
        ok = false;
        continue;
      }
      if (!platform::renameFile(staging, base)) {
        echoError("ResourceManager: cannot put %s in place", base);
        if (hadOne) platform::renameFile(old, base);
        ok = false;
        continue;
      }
      platform::removeFolder(old);
    }
    return ok;
  }

 private:
  static std::string trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  // A swap cut short (the process ended between its two renames) leaves the
  // installed folder aside: it is put back before anything else.
  static void recover(const std::string& base) {
    const std::string old = base + ".old";
    // With the folder missing, ".old" is the only installed copy and goes back. With both present
    // the swap had finished, and ".old" is just a leftover for the next line to remove.
    if (!platform::folderExists(base) && platform::folderExists(old)) platform::renameFile(old, base);
    platform::removeFolder(old);
  }

  std::map<std::string, std::string> folders_;  // installed folder -> staging copy
  std::map<std::string, std::string> files_;    // code package target -> staged copy
};

}  // namespace

// Accepts letters, digits and the underscore only. A name that passes holds no slash and no dot,
// so it can neither name a subfolder nor be "..".
bool isSafePathPart(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

// Sets the network flags and makes the download folder that cachePathOf builds its names in.
ResourceManager::ResourceManager() {
  // The desktop has internet and Wi-Fi (the platform's reachability is true/true).
  netState = true;
  wifiState = true;
  downloadPath = platform::writablePath() + "download/";
  platform::makeFolder(downloadPath);
}

// Cancels the requests still running, both package downloads and those of imgFileDown. A request
// id of 0 marks a download that has not started or has ended.
ResourceManager::~ResourceManager() {
  for (auto& [key, t] : threads_)
    if (t.request) platform::httpClient().cancel(t.request);
  for (auto& [id, _] : imageRequests_) platform::httpClient().cancel(id);
}

// The tag and the id form one folder name: tag "game" and id 12 end in "game12/".
std::string ResourceManager::gameFolder(const std::string& tag, int gameId) const {
  return joinFolder(joinFolder(platform::writablePath(), RESOURCE_PATH), tag + std::to_string(gameId));
}

bool ResourceManager::makeGameFolders(const std::string& tag, int gameId) {
  // The name is tested first, so a bad tag creates no folder. A negative id fails as well, because
  // its minus sign is not an accepted character.
  const bool ok = isSafePathPart(tag + std::to_string(gameId)) &&
                  platform::makeFolder(joinFolder(platform::writablePath(), RESOURCE_PATH)) &&
                  platform::makeFolder(gameFolder(tag, gameId));
  if (!ok) {
    onError(gameId, result(-10, gameId, kMsgFolder));
    echoError("ResourceManager:CAN'T SET download PATH");
  }
  return ok;
}

// The pointer leads into downloadInfo_ and is good only while the batch is open; checkBatchFinish
// erases the batch. The contains test keeps operator[] from adding an empty record for an unknown
// name.
Json* ResourceManager::record(int gameId, const std::string& name) {
  auto it = downloadInfo_.find(gameId);
  if (it == downloadInfo_.end() || !it->second.contains(name)) return nullptr;
  return &it->second[name];
}

// Gives a copy, so later progress does not show in it; a null value when the game has no open
// batch.
Json ResourceManager::packagesOf(int gameId) const {
  auto it = downloadInfo_.find(gameId);
  return it == downloadInfo_.end() ? Json() : it->second;
}

// ---- Batches ---------------------------------------------------------------------------------

Json* ResourceManager::openBatch(const Json& packages, const std::string& tag, int gameId,
                                 std::shared_ptr<BatchDownloadListener> listener) {
  // Set before the folders are made, because makeGameFolders reports its failure through this
  // listener.
  listener_[gameId] = std::move(listener);
  tags_[gameId] = tag;
  if (!makeGameFolders(tag, gameId)) return nullptr;
  // An open batch keeps its records, so a second call for the same game does not lose the status
  // of downloads that are queued or running.
  if (!downloadInfo_.count(gameId)) downloadInfo_[gameId] = packages.is_object() ? packages : Json::object();
  return &downloadInfo_[gameId];
}

// Decides what happens to one package: given is the catalogue's record, r the one kept in the
// batch, which receives the target and the status. Done covers three cases: installed in this
// version, downloaded earlier in this batch, or put off as lazy.
ResourceManager::Settled ResourceManager::settlePackage(int gameId, const std::string& folder, const std::string& name,
                                                        const Json& given, Json& r) {
  const std::string ext = getString(given, "ext");
  // A package's folder and file come from the catalogue: they must stay
  // inside the game folder.
  if (!isSafePathPart(name) || !isSafePathPart(ext)) {
    echoError("ResourceManager: package %s of game %d has an unsafe name or folder; refused", name, gameId);
    return Settled::Refused;
  }
  const std::string pkgFolder = joinFolder(folder, ext);
  const auto& listener = listener_[gameId];
  // Without a listener the installed version is the empty text, which matches no version that is
  // set.
  const std::string installed = listener ? listener->readSubPkgVer(gameId, name) : "";
  // No unzipFileName is set here, so installPackages passes over a package that is up to date.
  if (installed == getString(given, "v")) {
    if (isCodePackage(given))
      r["codeTarget"] = pkgFolder + name + ".zip";
    else
      r["targetPath"] = pkgFolder;
    r["downloadStatus"] = DL_DONE;
    return Settled::Done;
  }
  if (getInt(r, "downloadStatus") == DL_DONE) return Settled::Done;
  if (getInt(given, "isLazy") == 1) {
    // The target must be set before the record is stored: lazyFetched reads it from the stored
    // copy, perhaps in a later run. The key for package "map" of game 12 is "12_map".
    r["targetPath"] = pkgFolder;
    addLazyDownload(std::to_string(gameId) + "_" + name, r);
    // The batch counts a lazy package as done, so it can finish without that file.
    r["downloadStatus"] = DL_DONE;
    return Settled::Done;
  }
  return Settled::NeedsDownload;
}

bool ResourceManager::prepareBatchDownload(const Json& packages, const std::string& tag, int gameId,
                                           std::shared_ptr<BatchDownloadListener> listener) {
  // Called before the listener is moved into openBatch, after which this pointer is empty.
  if (listener) listener->onBeginDownload(gameId, tag);
  Json* kept = openBatch(packages, tag, gameId, std::move(listener));
  if (!kept) return false;
  const std::string folder = gameFolder(tag, gameId);

  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it) {
    const std::string name = it.key();
    const Json& given = it.value();
    // A record already in the batch wins over the new one, since it carries the status and the
    // targets.
    if (!kept->contains(name)) (*kept)[name] = given;
    Json& r = (*kept)[name];
    const Settled settled = settlePackage(gameId, folder, name, given, r);
    if (settled == Settled::Refused) {
      // A failed record keeps checkBatchFinish from ending the batch, while the remaining packages
      // are still queued.
      r["downloadStatus"] = DL_FAILED;
      onError(gameId, result(-10, gameId, kMsgFolder));
    }
    if (settled != Settled::NeedsDownload) continue;
    // A new download record when there is none or the last one failed; a
    // queued or running one is left as it is.
    const auto key = std::make_pair(gameId, name);
    if (!threads_.count(key) || getInt(r, "downloadStatus") == DL_FAILED) {
      DownloadThread t;
      t.url = getString(given, "path");
      t.gameId = gameId;
      t.name = name;
      // This is the game folder only; completeThread adds the package's ext to it.
      t.targetPath = folder;
      threads_[key] = t;
      // Nothing is fetched yet. checkBatchFinish starts what is queued.
      r["downloadStatus"] = DL_QUEUED;
    }
  }
  return true;
}

void ResourceManager::startBatchDownload(const Json& packages, const std::string& tag, int gameId,
                                         std::shared_ptr<BatchDownloadListener> listener) {
  // The check starts the first queued download. If nothing needs fetching, it ends the batch at
  // once, and the listener hears of it before this call returns.
  if (prepareBatchDownload(packages, tag, gameId, std::move(listener))) checkBatchFinish(gameId);
}

// Moves a batch on by one step. With a done and b and c queued, the first call starts b, the call
// after b completes starts c, and the one after c ends the batch. A failed record stops the walk
// when it is reached; the batch then stays open, and a new startBatchDownload queues the failed
// package again.
bool ResourceManager::checkBatchFinish(int gameId) {
  auto it = downloadInfo_.find(gameId);
  if (it == downloadInfo_.end()) return false;
  bool finished = true;
  for (auto r = it->second.begin(); r != it->second.end(); ++r) {
    const int status = int(getInt(r.value(), "downloadStatus"));
    if (status == DL_FAILED) return false;
    if (status == DL_QUEUED) {
      realStartDownload(gameId, r.key());
      // The loop must end here: a file already in the cache completes inside the call above, which
      // can erase the batch being walked.
      return false;
    }
    if (status != DL_DONE) finished = false;
  }
  if (!finished) return false;
  // The listener and the records are taken out and the batch is erased before the listener is
  // called, so the listener may open a new batch for the same game.
  auto listener = listener_[gameId];
  Json packages = std::move(it->second);
  downloadInfo_.erase(gameId);
  listener_.erase(gameId);
  for (auto t = threads_.begin(); t != threads_.end();) t = t->first.first == gameId ? threads_.erase(t) : std::next(t);
  if (listener) listener->onCheckBatchFinished(gameId, packages);
  return true;
}

void ResourceManager::realStartDownload(int gameId, const std::string& name) {
  echoInfo("ResourceManager:realStartDownload(%d,%s)", gameId, name);
  auto it = threads_.find({gameId, name});
  if (it == threads_.end()) return;
  startThread(it->second);
}

// Fetches one package, or completes it straight from the cache. The record turns to DL_LOADING
// first, so that checkBatchFinish does not start it a second time.
void ResourceManager::startThread(DownloadThread& t) {
  Json* r = record(t.gameId, t.name);
  if (!r) return;
  (*r)["downloadStatus"] = DL_LOADING;
  t.filePath = cachePathOf(t.url);
  // A package's version text is also the expected MD5 of its file; checkFile compares the two.
  const std::string v = getString(*r, "v");

  platform::DownloadRequest req;
  req.url = t.url;
  req.filePath = t.filePath;
  req.timeout = kDownloadTimeout;
  req.resume = false;
  t.canGetProgress = hasResumableDownloader;
  // With resume available, a cached file that passes the check needs no request, and one that does
  // not is continued. Without it, whatever lies at the path is removed and the download starts
  // from nothing.
  if (hasResumableDownloader && frameworkVersion >= kFrameworkResume) {
    if (platform::fileExists(t.filePath) && checkFile(t.filePath, v)) {
      echoInfo("have download the file, onComplete directly");
      completeThread(t.gameId, t.name);
      // t may already be erased here, because completing the last package drops the batch's
      // download records.
      return;
    }
    req.resume = true;
    t.isResumeDownload = true;
  } else if (platform::fileExists(t.filePath)) {
    platform::removeFile(t.filePath);
  }

  // The callbacks keep the game id and the name instead of t and look the record up each time,
  // since the batch may have ended meanwhile.
  const int gameId = t.gameId;
  const std::string name = t.name;
  std::weak_ptr<int> token = alive_;
  t.request = platform::httpClient().download(
      req,
      [this, token, gameId, name](const platform::DownloadProgress& p) {
        if (token.expired()) return;
        auto it = threads_.find({gameId, name});
        if (it == threads_.end()) return;
        it->second.dlnow = p.now;
        it->second.dltotal = p.total;
      },
      [this, token, gameId, name](const platform::DownloadResult& res) {
        if (token.expired()) return;
        auto it = threads_.find({gameId, name});
        if (it == threads_.end()) return;
        // The request has ended, so the destructor must not cancel it and checkDlStatus must not
        // take it for a running one.
        it->second.request = 0;
        if (!res.ok) {
          echoWarn("download fail for %s %s", res.response.url,
                    res.response.errorText.empty() ? "status " + std::to_string(res.response.status)
                                                   : res.response.errorText);
          failThread(gameId, name, -11, kMsgNetwork);
          return;
        }
        it->second.dlnow = res.progress.now;
        it->second.dltotal = res.progress.total;
        completeThread(gameId, name);
      });
}

// Checks a fetched file and records where it is to go. The file is not installed here: DL_DONE
// means downloaded and verified, and unzipFileName tells installPackages which file to use.
void ResourceManager::completeThread(int gameId, const std::string& name) {
  auto it = threads_.find({gameId, name});
  Json* r = record(gameId, name);
  if (it == threads_.end() || !r) return;
  DownloadThread& t = it->second;
  if (!platform::fileExists(t.filePath)) return failThread(gameId, name, -11, kMsgMissing);
  if (!checkFile(t.filePath, getString(*r, "v"))) {
    // A resumed download would build on the wrong bytes, so the file goes and the next attempt
    // starts from the beginning.
    platform::removeFile(t.filePath);
    return failThread(gameId, name, -8, kMsgMismatch);
  }
  const std::string pkgFolder = joinFolder(t.targetPath, getString(*r, "ext"));
  if (!platform::makeFolder(pkgFolder)) return failThread(gameId, name, -10, kMsgFolder);
  echoInfo("ResourceManager:---finish download %s for %d", name, gameId);
  (*r)["unzipFileName"] = t.filePath;
  if (isCodePackage(*r))
    (*r)["codeTarget"] = pkgFolder + name + ".zip";
  else
    (*r)["targetPath"] = pkgFolder;
  (*r)["downloadStatus"] = DL_DONE;
  // Starts the next queued package or, after the last one, ends the batch.
  checkBatchFinish(gameId);
}

void ResourceManager::failThread(int gameId, const std::string& name, int ret, const std::string& msg) {
  // Marked before the listener is told, so a listener that starts the batch again from its
  // callback finds the package failed and gets it queued anew.
  if (Json* r = record(gameId, name)) (*r)["downloadStatus"] = DL_FAILED;
  onError(gameId, result(ret, gameId, msg));
}

void ResourceManager::onError(int gameId, const Json& res) {
  auto it = listener_.find(gameId);
  if (it != listener_.end() && it->second) it->second->onBatchDownloadFinish(res);
}

// Sums up a batch for a progress display; no value when the game has none open. With one file
// finished at 100 of 100 bytes and another at 30 of 200, downloadTotal is 300 and downloadNow is
// 130. A file that has not started adds nothing, so the total can grow as the batch goes on.
std::optional<Json> ResourceManager::checkDlStatus(int gameId) {
  auto it = downloadInfo_.find(gameId);
  if (it == downloadInfo_.end()) {
    echoInfo("checkDlStatus: no batch for game %d", gameId);
    return std::nullopt;
  }
  Json p = {{"allFilesCount", 0},      {"finishedFilesCount", 0}, {"downloadingFile", "unknown"},
            {"downloadTotal", 0},      {"downloadNow", 0},        {"downloadingFileTotal", 0},
            {"downloadingFileNow", 0}};
  int64_t all = 0, done = 0;
  uint64_t total = 0, now = 0;
  for (auto r = it->second.begin(); r != it->second.end(); ++r) {
    ++all;
    const int status = int(getInt(r.value(), "downloadStatus"));
    auto t = threads_.find({gameId, r.key()});
    if (status == DL_LOADING && t != threads_.end()) {
      // Without a running request that reports progress, earlier counts are cleared so that they
      // do not pass for current ones.
      if (!(t->second.canGetProgress && t->second.request)) t->second.dltotal = t->second.dlnow = 0;
      p["downloadingFile"] = r.key();
      p["downloadingFileTotal"] = t->second.dltotal;
      p["downloadingFileNow"] = t->second.dlnow;
    }
    if (status == DL_DONE) ++done;
    if (t != threads_.end() && t->second.dltotal > 0) {
      total += t->second.dltotal;
      now += t->second.dlnow;
    }
  }
  p["allFilesCount"] = all;
  p["finishedFilesCount"] = done;
  p["downloadTotal"] = total;
  p["downloadNow"] = now;
  return p;
}

// Gives a size where no server need be asked, and no value where the lengths must be queried. The
// sizes in the catalogue come first: changed packages of 300 and 200 give 500, and a package whose
// hasDiff is not true adds nothing.
std::optional<int64_t> ResourceManager::sizeWithoutQuery(const Json& packages) const {
  int64_t sum = 0;
  for (const auto& r : packages)
    if (field(r, "hasDiff") == Json(true) && has(r, "size")) sum += getInt64(r, "size");
  if (sum > 0) return sum;
  // A fixed answer for desktop builds when the catalogue gives no sizes, not a measured length.
  if (isDesktopBuild) return 10000;
  if (effectiveFrameworkVersion() < kLengthQueryVersion) return 0;
  return std::nullopt;
}

// This form cannot wait for a reply, so it returns 0 where lengths would have to be queried.
int64_t ResourceManager::getBatchDownloadSize(const Json& packages) {
  if (auto size = sizeWithoutQuery(packages)) return *size;
  echoInfo("getBatchDownloadSize: the file lengths come through the callback form");
  return 0;
}

// The manager's own value wins; 0 means it was not set, and the plugin manager's value is used if
// there is one.
int64_t ResourceManager::effectiveFrameworkVersion() const {
  if (frameworkVersion != 0) return frameworkVersion;
  auto manager = qap::services().pluginManager;
  return manager ? manager->frameworkVersion : 0;
}

// Calls done once with the total, either within this call or after the last length reply. If the
// manager is gone by then, done is not called.
void ResourceManager::getBatchDownloadSize(const Json& packages, std::function<void(int64_t)> done) {
  if (!done) return;
  if (auto size = sizeWithoutQuery(packages)) return done(*size);
  std::vector<std::string> urls;
  for (const auto& r : packages) {
    if (field(r, "hasDiff") != Json(true)) continue;
    if (const std::string url = getString(r, "path"); !url.empty()) urls.push_back(url);
  }
  if (urls.empty()) return done(0);
  // One length query per changed file; the answer goes once all have ended.
  struct Tally {
    size_t left;
    int64_t total = 0;
    std::function<void(int64_t)> done;
  };
  // Shared by all the queries, so the count and done live until the last reply has come.
  auto tally = std::make_shared<Tally>(Tally{urls.size(), 0, std::move(done)});
  std::weak_ptr<int> alive = alive_;
  for (const auto& url : urls) {
    platform::httpClient().queryLength(url, kImageTimeout, [tally, alive, url](std::optional<int64_t> len) {
      if (!len) echoInfo("getBatchDownloadSize: no length for %s", url);
      // A file without a length counts as 0 and still counts as answered: replies of 500, none and
      // 200 give 700.
      tally->total += len.value_or(0);
      if (--tally->left > 0 || alive.expired()) return;
      echoInfo("getBatchDownloadSize total is %f", double(tally->total));
      tally->done(tally->total);
    });
  }
}

// ---- Lazy packages -----------------------------------------------------------------------------

void ResourceManager::addBatchLazyDownload(const Json& packages, const std::string& tag, int gameId,
                                           std::shared_ptr<BatchDownloadListener> listener) {
  // The listener is copied, not moved, because it is called again at the end.
  Json* kept = openBatch(packages, tag, gameId, listener);
  if (!kept) return;
  const std::string folder = gameFolder(tag, gameId);
  for (auto it = packages.begin(); packages.is_object() && it != packages.end(); ++it) {
    const std::string name = it.key();
    if (!kept->contains(name)) (*kept)[name] = it.value();
    // Called for its effect on the record and the lazy list; no download record is made here.
    settlePackage(gameId, folder, name, it.value(), (*kept)[name]);
  }
  if (listener) listener->onAddLazyBatchFinished(gameId, *kept);
}

// Read anew from the user defaults each time, so changes have to be written back with
// setLazyDownload. Missing or unreadable text gives an empty object, never null.
Json ResourceManager::lazyList() const {
  const std::string text = platform::UserDefaults::instance().getString(kLazyKey, "");
  if (text.empty()) return Json::object();
  auto list = parseJson(text);
  if (!list || !list->is_object()) {
    echoError("ResourceManager: the stored lazy list is unreadable; starting an empty one");
    return Json::object();
  }
  return *list;
}

void ResourceManager::setLazyDownload(const Json& list) {
  platform::UserDefaults::instance().setString(kLazyKey, list.dump());
}

void ResourceManager::addLazyDownload(const std::string& key, const Json& rec) {
  Json list = lazyList();
  // The same game and package have one entry, so a newer record replaces the older one.
  list[key] = rec;
  setLazyDownload(list);
}

void ResourceManager::dropLazy(const std::string& key) {
  Json list = lazyList();
  list.erase(key);
  setLazyDownload(list);
}

void ResourceManager::startLazyDownload() {
  echoInfo("startLazyDownload");
  // This is a copy of the stored list. A cached file calls lazyFetched inside the loop below,
  // which drops its entry from the store without disturbing the walk.
  const Json list = lazyList();
  if (list.empty()) {
    echoInfo("ResourceManager:NOTHING TO LazyDownload...");
    return;
  }
  std::weak_ptr<int> token = alive_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::string key = it.key();
    const Json rec = it.value();
    // No failure callback is given: a package that cannot be fetched stays in the list and is
    // tried again at the next start.
    imgFileDown(getString(rec, "path"), true, [this, token, key, rec](const std::string& path) {
      if (!token.expired()) lazyFetched(key, rec, path);
    });
  }
}

// Checks and installs one lazy package, then reports through onLazyDownloadFinish. A missing file
// keeps its entry for another try; every other outcome drops it.
void ResourceManager::lazyFetched(const std::string& key, const Json& rec, const std::string& path) {
  auto report = [&](int code, const char* msg) {
    Json r = {{"ret", code}, {"tag", key}, {"info", rec}};
    if (msg) r["msg"] = msg;
    if (onLazyDownloadFinish) onLazyDownloadFinish(code, r);
  };
  if (!platform::fileExists(path)) return report(-11, kMsgNetwork);
  if (!checkFile(path, getString(rec, "v"))) {
    platform::removeFile(path);
    dropLazy(key);
    return report(-8, kMsgMismatch);
  }
  const std::string target = getString(rec, "targetPath");
  // The folder was recorded from the catalogue: it must lie in the game folders.
  const std::string games = joinFolder(platform::writablePath(), RESOURCE_PATH);
  // rfind at position 0 tests the beginning of the path only. A path that begins rightly can still
  // climb out through "..", hence the second search. The games folder ends with a slash, so a
  // neighbour whose name merely begins alike does not match.
  if (target.empty() || target.rfind(games, 0) != 0 || target.find("..") != std::string::npos ||
      !platform::makeFolder(target)) {
    dropLazy(key);
    return report(-10, kMsgFolder);
  }
  StagedInstall install;
  const std::string why = install.stageFolder(path, target);
  // Dropped whether or not the extraction worked, so a package that cannot be installed is not
  // tried again at every start.
  dropLazy(key);
  if (!why.empty() || !install.commit()) {
    // Verified but not installable (an entry pointing outside, a file of
    // another kind, past the size limits): the folder stays as it was.
    echoError("ResourceManager: lazy package %s not extracted: %s", key, why.empty() ? "cannot put it in place" : why);
    return report(-8, kMsgMismatch);
  }
  report(1, nullptr);
}

// ---- Installing ---------------------------------------------------------------------------------------

ResourceManager::InstallResult ResourceManager::installPackages(const Json& packages) {
  // Everything is staged first and put in place by one commit at the end. When a package fails,
  // the function returns before that commit, and the destructor of install removes what was staged
  // for the others.
  InstallResult out;
  if (!packages.is_object()) return out;
  StagedInstall install;
  for (auto it = packages.begin(); it != packages.end(); ++it) {
    const Json& r = it.value();
    const std::string file = getString(r, "unzipFileName");
    if (file.empty()) continue;  // installed already
    auto fail = [&](bool missing, const std::string& why) {
      echoError("ResourceManager: package %s not installed: %s", it.key(), why);
      out.ok = false;
      // Tells a download that has vanished from one that is there but cannot be staged.
      out.missing = missing;
      out.package = it.key();
      return out;
    };
    if (!platform::fileExists(file)) return fail(true, "the downloaded file is gone");
    const std::string code = getString(r, "codeTarget");
    if (!code.empty()) {
      // The copy replaces the old file whole, so a failed copy keeps the old one.
      if (std::string why = install.stageFile(file, code); !why.empty()) return fail(false, why);
      continue;
    }
    const std::string target = getString(r, "targetPath");
    if (target.empty()) return fail(false, "no folder to extract into");
    if (std::string why = install.stageFolder(file, target); !why.empty()) return fail(false, why);
  }
  if (!install.commit()) {
    out.ok = false;
    // commit does not say which target failed, so the result names the step; the log has the
    // target.
    out.package = "(install)";
  }
  return out;
}

// ---- Cache ------------------------------------------------------------------------------------------

std::string ResourceManager::cachePathOf(const std::string& url) const {
  // The name comes from the whole address, so a changed address is a new cache entry. The
  // extension stays because imgFileDown treats zip files and images differently.
  return downloadPath + platform::md5Hex(url) + "." + qap::getUrlExtension(url);
}

// Fetches a file into the cache, or answers from it within the call when useCache is set. An empty
// address calls neither callback. With useCache off, the cached file is deleted and fetched again.
void ResourceManager::imgFileDown(const std::string& url, bool useCache, std::function<void(const std::string&)> done,
                                  std::function<void(const std::string&)> fail) {
  if (url.empty()) return;
  const std::string ext = qap::getUrlExtension(url);
  std::string path = cachePathOf(url);
  if (platform::fileExists(path)) {
    // A cached image that is no image (an error page saved earlier) is fetched again.
    const bool notImage = ext != "zip" && platform::detectImageType(path) == platform::ImageType::None;
    if (notImage) {
      platform::removeFile(path);
    } else {
      std::string real = ext == "unknown" ? fixRealImageExt(path, ext) : path;
      if (useCache) {
        if (done) done(real);
        return;
      }
      platform::removeFile(path);
    }
  }
  // The reply streams into a part file beside the cache file, which takes its
  // place whole once it is complete; a package may be large, an image not.
  std::weak_ptr<int> token = alive_;
  platform::DownloadRequest req;
  req.url = url;
  req.filePath = path + ".part";
  req.resume = false;
  req.timeout = ext == "zip" ? kDownloadTimeout : kImageTimeout;
  req.maxBytes = ext == "zip" ? kMaxPackageBytes : kMaxImageBytes;
  // The id is known only when download() returns, so the callback reads it through shared storage
  // to remove its own entry from imageRequests_.
  auto id = std::make_shared<platform::HttpRequestId>(0);
  *id = platform::httpClient().download(
      req, nullptr, [this, token, id, url, path, ext, done, fail](const platform::DownloadResult& res) {
        if (token.expired()) return;
        imageRequests_.erase(*id);
        // Only a 200 reply is content for the cache; any other status counts as a failure.
        const bool ok = res.ok && res.response.status == 200;
        if (!ok || !platform::renameFile(res.filePath, path)) {
          platform::removeFile(res.filePath);
          if (ok)
            echoError("download fail for %s: the cache file cannot be written", url);
          else if (failedImageUrls_.insert(url).second)
            echoWarn("download fail for %s %s", url,
                     res.response.completed() && res.response.errorText.empty()
                         ? "status " + std::to_string(res.response.status)
                         : res.response.errorText);
          if (fail) fail(url);
          return;
        }
        if (done) done(ext == "unknown" ? fixRealImageExt(path, ext) : path);
      });
  // Listed so that the destructor can cancel the request.
  imageRequests_[*id] = true;
}

std::string ResourceManager::fixRealImageExt(const std::string& path, const std::string& ext) {
  const auto type = platform::detectImageType(path);
  const char* real = type == platform::ImageType::Png    ? "png"
                     : type == platform::ImageType::Jpeg ? "jpg"
                     : type == platform::ImageType::Gif  ? "gif"
                                                          : nullptr;
  // A file of no known image type, such as a zip, keeps its path.
  if (!real || ext == real || path.size() < 4) return path;
  const std::string fixed = path.substr(0, path.size() - 4) + "." + real;
  // Copied, not renamed, because imgFileDown looks for the cached file under its first name. Later
  // calls find the copy and reuse it.
  if (!platform::fileExists(fixed)) platform::copyFile(path, fixed);
  return fixed;
}

// Without an MD5 it is enough that the file exists. An empty MD5 is not the same as none and is
// still compared. The comparison is of plain text, so upper and lower case hex digits differ.
bool ResourceManager::checkFile(const std::string& path, const std::optional<std::string>& md5) {
  if (!platform::fileExists(path)) return false;
  if (!md5) return true;
  const std::string got = platform::md5HexOfFile(path).value_or("");
  echoInfo("cryptoCode: %s %s", got, *md5);
  return got == *md5;
}

void ResourceManager::removeSearchPath(const std::string& folder) { platform::removeSearchPath(folder); }
