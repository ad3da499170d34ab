#pragma once
// The resource manager (qap.resourceManager): batch downloads of a game's
// packages (one file at a time into the download cache, verified by MD5 and
// handed to a listener that installs them), the lazy packages recorded in
// the user defaults and fetched later, the download cache of single files by
// URL (images, lazy packages), reachability and the removal of a search path.
// One instance lives for the whole run; a downloaded package is data only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/HttpClient.h"
#include "platform/Json.h"

// What a batch's listener offers (the update manager, the mini-game manager).
class BatchDownloadListener {
 public:
  virtual ~BatchDownloadListener() = default;
  virtual void onBeginDownload(int gameId, const std::string& tag) {}
  // The version installed for the package, "" when none.
  virtual std::string readSubPkgVer(int gameId, const std::string& packageName) = 0;
  virtual void onAddLazyBatchFinished(int gameId, Json& packages) {}
  // Every package is DL_DONE: install them, then end with onBatchDownloadFinish.
  virtual void onCheckBatchFinished(int gameId, Json& packages) = 0;
  // {ret, gameId, msg}; a negative ret is a failure.
  virtual void onBatchDownloadFinish(const Json& result) = 0;
  virtual void onBatchDownloadError(const Json& result) {}
};

class ResourceManager {
 public:
  static constexpr int DL_QUEUED = 1;
  static constexpr int DL_LOADING = 2;
  static constexpr int DL_DONE = 3;
  static constexpr int DL_FAILED = -1;
  static constexpr double kDownloadTimeout = 3600;
  static constexpr double kImageTimeout = 60;
  // Size limits of single downloads: an image, a package (batch or lazy).
  static constexpr uint64_t kMaxImageBytes = 8u << 20;
  static constexpr uint64_t kMaxPackageBytes = platform::kDefaultMaxDownloadBytes;

  ResourceManager();
  ~ResourceManager();

  // ---- Batches ------------------------------------------------------------------------
  void startBatchDownload(const Json& packages, const std::string& tag, int gameId,
                          std::shared_ptr<BatchDownloadListener> listener);
  // False when the batch could not be prepared (folders).
  bool prepareBatchDownload(const Json& packages, const std::string& tag, int gameId,
                            std::shared_ptr<BatchDownloadListener> listener);
  bool checkBatchFinish(int gameId);
  void realStartDownload(int gameId, const std::string& name);
  // The byte total of the changed packages (hasDiff): their sizes, else 10000
  // on the desktop build, else 0 below framework 14061101. Where the host's
  // per-file length query is needed this form answers 0 (logged); use the
  // one with a callback.
  int64_t getBatchDownloadSize(const Json& packages);
  // The same, answered through done: at once from the sizes and the gates,
  // else once the host has told the length of every changed package's file
  // (a file whose length stays unknown counts 0).
  void getBatchDownloadSize(const Json& packages, std::function<void(int64_t)> done);
  // Progress record, no value when no batch runs for the game.
  std::optional<Json> checkDlStatus(int gameId);
  // The game's package table as the manager keeps it (null when none).
  Json packagesOf(int gameId) const;

  // ---- Lazy packages ------------------------------------------------------------------------
  void addBatchLazyDownload(const Json& packages, const std::string& tag, int gameId,
                            std::shared_ptr<BatchDownloadListener> listener);
  void addLazyDownload(const std::string& key, const Json& record);
  void setLazyDownload(const Json& list);
  Json lazyList() const;
  void startLazyDownload();
  // The lobby's onLazyDownloadFinish(code, record): 1 or a negative ret.
  std::function<void(int code, const Json& record)> onLazyDownloadFinish;

  // ---- Cache of single files -------------------------------------------------------------------
  void imgFileDown(const std::string& url, bool useCache, std::function<void(const std::string& path)> done,
                   std::function<void(const std::string& url)> fail = nullptr);
  std::string cachePathOf(const std::string& url) const;
  static std::string fixRealImageExt(const std::string& path, const std::string& ext);
  static bool checkFile(const std::string& path, const std::optional<std::string>& md5);

  // ---- Installing a finished batch (the listeners' onCheckBatchFinished) -----------------------------
  struct InstallResult {
    bool ok = true;
    bool missing = false;  // a downloaded file is gone (else a copy or an extraction failed)
    std::string package;   // the package that failed
  };
  // Installs every downloaded package of the table: a code package's file
  // replaces its codeTarget (a package is data; nothing in it runs), a
  // resource package is extracted into its targetPath. Every package must
  // pass the content rule and the size limits (qapFW/util/CodePackage.h).
  // Everything is staged first (a copy of each folder, the code files beside
  // their targets) and put in place only once all of it is staged, so a
  // failure leaves the installed packages exactly as they were. Packages
  // without a download are left as they are. A caller records the new
  // versions only after a success.
  static InstallResult installPackages(const Json& packages);

  // ---- Reachability and the rest -----------------------------------------------------------------
  bool getNetState() { return netState; }
  bool getWifiState() { return wifiState; }
  void setFrameworkVersion(int64_t version) { frameworkVersion = version; }
  void removeSearchPath(const std::string& folder);
  void onError(int gameId, const Json& result);

  std::string downloadPath;
  bool netState = true;
  bool wifiState = true;
  int64_t frameworkVersion = 0;
  // The host offers a resumable downloader (the desktop's HTTP client does).
  bool hasResumableDownloader = true;
  // The desktop build answers the size query with a fixed figure.
  bool isDesktopBuild = true;

 private:
  struct DownloadThread {
    std::string url;
    int gameId = 0;
    std::string name;
    std::string targetPath;  // the game folder
    std::string filePath;    // the cache file
    bool canGetProgress = false;
    bool isResumeDownload = false;
    uint64_t dltotal = 0;
    uint64_t dlnow = 0;
    platform::HttpRequestId request = 0;
  };

  static constexpr int64_t kLengthQueryVersion = 14061101;
  // The framework version of the size query's gate: the manager's own, else
  // the plug-in manager's.
  int64_t effectiveFrameworkVersion() const;
  // The batch size where it needs no length query (the sizes, the desktop
  // build, the version gate); no value when the host must be asked.
  std::optional<int64_t> sizeWithoutQuery(const Json& packages) const;
  std::string gameFolder(const std::string& tag, int gameId) const;
  bool makeGameFolders(const std::string& tag, int gameId);
  // Starts or joins the batch of a game: keeps its listener and tag, makes its
  // folders and its download records. Null when the folders cannot be made.
  Json* openBatch(const Json& packages, const std::string& tag, int gameId,
                  std::shared_ptr<BatchDownloadListener> listener);
  // What one package of a batch needs, seen from what is installed: an unsafe
  // name is refused, an installed or already fetched one is done, a lazy one
  // goes on the lazy list (and counts as done).
  enum class Settled { Refused, Done, NeedsDownload };
  Settled settlePackage(int gameId, const std::string& folder, const std::string& name, const Json& given, Json& r);
  void startThread(DownloadThread& t);
  void completeThread(int gameId, const std::string& name);
  void failThread(int gameId, const std::string& name, int ret, const std::string& msg);
  Json* record(int gameId, const std::string& name);
  void lazyFetched(const std::string& key, const Json& record, const std::string& path);
  void dropLazy(const std::string& key);

  std::map<int, std::shared_ptr<BatchDownloadListener>> listener_;
  std::map<int, Json> downloadInfo_;
  std::map<int, std::string> tags_;
  std::map<std::pair<int, std::string>, DownloadThread> threads_;
  std::map<platform::HttpRequestId, bool> imageRequests_;
  // Image addresses whose failed download was logged: each is told once.
  std::set<std::string> failedImageUrls_;
  // Requests in flight hold it weakly: a reply after the manager is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A name from a catalogue used as one folder or file name (a package's name
// and its ext): not empty, ASCII letters, digits and "_" only.
bool isSafePathPart(const std::string& name);
