// The resource manager against a real local HTTP server: batch downloads
// (one file at a time, MD5 against v, resumed downloads, server errors),
// lazy packages (a zip with entries that climb out is not installed), the
// image cache and the size query.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/DownloadListeners.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/ResourceManager.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingUpdater.h"
#include "qapFW/logic/Services.h"

namespace {

// Builds the archive as dir/made.zip, reads its bytes back and deletes the file, so repeated calls
// with one folder do not collide. Entry names are stored exactly as given, which lets the tests
// make names such as "../../escaped.txt" or "/abs.txt".
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& dir) {
  const std::string path = dir + "/made.zip";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only when zip_close
    // writes the archive, so the strings in entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  std::string bytes = platform::readAll(path).value_or("");
  platform::removeFile(path);
  return bytes;
}

// The PNG signature and 64 zero bytes, 72 bytes in all: enough for the manager to take it for an
// image, though there is no picture in it.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0');

// Files by path; every request's path and Range header are recorded.
class FileServer : public testsupport::LocalHttpServer {
 public:
  // The route is set before start(), so the first request already finds it. Handlers run on the
  // server's own threads, hence the lock around the request list and the file table.
  FileServer() {
    svr.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu);
      // A plain request is noted as "/big.zip", a resumed one as "/big.zip bytes=50000-", so one
      // string shows both what was asked for and from which offset.
      requests.push_back(req.path + (req.has_header("Range") ? " " + req.get_header_value("Range") : ""));
      auto it = files.find(req.path);
      if (req.path == "/broken") {
        res.status = 500;
        res.set_content("server error", "text/plain");
      } else if (it == files.end()) {
        // The 404 carries a body on purpose: a client that looked only at the received bytes would
        // take the HTML for the file.
        res.status = 404;
        res.set_content("<html>not found</html>", "text/html");
      } else {
        // The handler hands over the whole body even for a Range request; httplib cuts out the
        // asked part itself.
        res.set_content(it->second, "application/octet-stream");
      }
    });
    start();
  }
  // Counts by prefix, so a request with a Range suffix counts as well. Pass the full path with its
  // extension: "/b" would also match "/b.zip" and "/bad.zip".
  size_t count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu);
    size_t n = 0;
    for (const auto& r : requests) n += r.rfind(path, 0) == 0;
    return n;
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
};

// Records what the manager reports. A batch that succeeds shows up in both checked and finished,
// because onCheckBatchFinished itself reports ret 0; one that fails shows up only in finished,
// with a negative ret.
struct Listener : BatchDownloadListener {
  std::map<std::string, std::string> installed;
  std::vector<Json> finished;  // onBatchDownloadFinish results
  std::vector<Json> checked;   // package tables of onCheckBatchFinished
  int begun = 0;
  void onBeginDownload(int, const std::string&) override { ++begun; }
  // An unknown package answers an empty version, which never equals an MD5 in v, so the manager
  // treats it as not installed.
  std::string readSubPkgVer(int, const std::string& name) override {
    auto it = installed.find(name);
    return it == installed.end() ? "" : it->second;
  }
  void onCheckBatchFinished(int gameId, Json& packages) override {
    // Stores a copy, as the table comes in by reference and may go on changing after the call.
    checked.push_back(packages);
    onBatchDownloadFinish({{"ret", 0}, {"gameId", gameId}});
  }
  void onBatchDownloadFinish(const Json& result) override { finished.push_back(result); }
};

// Gives each test its own folder, server and manager. Tests that exercise the update or mini-game
// manager move rm into qap::services() and must reset it there before they end; the rm.reset() in
// TearDown then meets a null pointer, which is harmless.
class ResourceManagerTest : public ::testing::Test {
 protected:
  // The writable path and the user defaults are pointed into the temporary folder before the
  // manager is made, so nothing it reads or writes comes from an earlier test.
  void SetUp() override {
    platform::scheduler().reset();
    platform::setWritablePath(tmp.path());
    platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault.json"));
    loadConfig();
    rm = std::make_unique<ResourceManager>();
    platform::setPrinter([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    // The printer captures this, so it has to be removed before the fixture and its lines go away.
    platform::setPrinter({});
    rm.reset();
    platform::httpClient().cancelAll();
    platform::UserDefaults::instance().reset();
    platform::resetWritablePath();
    platform::scheduler().reset();
  }
  // A package record served by the server under its name.
  Json pkg(const std::string& name, const std::string& body, int type = 1, Json extra = Json::object()) {
    // Publishes body and puts its MD5 in v, so the package verifies as long as the served file is
    // unchanged. A test that wants a digest mismatch replaces server.files afterwards; fields in
    // extra override the defaults, for example ext or type.
    server.files["/" + name + ".zip"] = body;
    Json r = {{"v", platform::md5Hex(body)}, {"path", server.url("/" + name + ".zip")}, {"type", type}, {"ext", "res"}};
    r.update(extra);
    return r;
  }
  bool drive(const std::function<bool()>& done) { return platform::httpClient().driveUntil(done, 5000); }
  bool logged(const std::string& s) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(s) != std::string::npos; });
  }
  // The folder name is the prefix given to the manager followed by the game id: "miniGameDownload"
  // and 106 give miniGameDownload106. The closing slash lets tests append "res/" directly.
  std::string gameFolder() const { return tmp.path() + "/game/miniGameDownload106/"; }

  // Members are destroyed in reverse order, so the manager goes before the server it talks to, and
  // the folder goes last.
  testutil::TempDir tmp;
  FileServer server;
  std::unique_ptr<ResourceManager> rm;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::vector<std::string> lines;
};

TEST_F(ResourceManagerTest, BatchOfInstalledPackagesEndsInsideTheStart) {
  Json packages = {{"code", pkg("code", "C", 0, {{"ext", "script"}})}, {"art", pkg("art", "A")}};
  // Both installed versions equal v, so there is nothing to fetch. That is why the test checks the
  // listener right after the start, without driving the HTTP client.
  listener->installed = {{"code", getString(packages["code"], "v")}, {"art", getString(packages["art"], "v")}};
  rm->startBatchDownload(packages, "miniGameDownload", 106, listener);
  ASSERT_EQ(listener->checked.size(), 1u);
  const Json& got = listener->checked[0];
  EXPECT_EQ(got["code"]["downloadStatus"], ResourceManager::DL_DONE);
  // The type 0 package gets codeTarget, the path of one file, while the type 1 package gets
  // targetPath, a folder with a closing slash.
  EXPECT_EQ(got["code"]["codeTarget"], gameFolder() + "script/code.zip");
  EXPECT_EQ(got["art"]["targetPath"], gameFolder() + "res/");
  EXPECT_FALSE(got["art"].contains("unzipFileName"));
  EXPECT_EQ(listener->begun, 1);
  EXPECT_TRUE(server.requests.empty());
}

TEST_F(ResourceManagerTest, BadDigestAndServerErrorStopTheBatchAndARestartFetchesOnlyWhatIsLeft) {
  Json packages = {{"a", pkg("a", "first")}, {"b", pkg("b", "second")}, {"c", pkg("c", "third")}};
  // Changed after pkg took the MD5 of "second", so the download itself succeeds and only the
  // digest check can stop the batch.
  server.files["/b.zip"] = "tampered";
  rm->startBatchDownload(packages, "miniGameDownload", 106, listener);
  ASSERT_TRUE(drive([&] { return !listener->finished.empty(); }));
  EXPECT_EQ(listener->finished[0], (Json{{"ret", -8}, {"gameId", 106}, {"msg", "资源文件无法对应"}}));
  EXPECT_FALSE(platform::fileExists(rm->cachePathOf(server.url("/b.zip"))));  // the corrupt file is gone
  EXPECT_EQ(server.count("/c.zip"), 0u);  // one file at a time: c never started
  EXPECT_EQ(rm->packagesOf(106)["a"]["downloadStatus"], ResourceManager::DL_DONE);

  server.files["/b.zip"] = "second";
  rm->startBatchDownload(packages, "miniGameDownload", 106, listener);
  ASSERT_TRUE(drive([&] { return !listener->checked.empty(); }));
  // listener->installed is still empty, so it is not the listener that spares package a a second
  // request: the manager builds on what the first run finished for game 106.
  EXPECT_EQ(server.count("/a.zip"), 1u);
  // One request brought the tampered bytes and one the right ones. As the bad file was removed
  // from the cache, the second fetch starts clean.
  EXPECT_EQ(server.count("/b.zip"), 2u);
  EXPECT_EQ(server.count("/c.zip"), 1u);
  const Json& got = listener->checked[0];
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(got[name]["downloadStatus"], ResourceManager::DL_DONE) << name;
    EXPECT_TRUE(platform::fileExists(getString(got[name], "unzipFileName"))) << name;
  }
  EXPECT_EQ(listener->finished.back()["ret"], 0);

  // A server error: -11 with the network text.
  Json broken = {{"x", {{"v", "00"}, {"path", server.url("/broken")}, {"type", 1}, {"ext", "res"}}}};
  // The new game id tells this result from the earlier ones: finished already holds entries for
  // 106, so the wait looks for 107 in the last one.
  rm->startBatchDownload(broken, "miniGameDownload", 107, listener);
  ASSERT_TRUE(drive([&] { return listener->finished.back()["gameId"] == 107; }));
  EXPECT_EQ(listener->finished.back(), (Json{{"ret", -11}, {"gameId", 107}, {"msg", "资源文件加载失败，请检查网络或稍后重试"}}));
}

TEST_F(ResourceManagerTest, ResumableDownloadsContinueTheCacheFileOrTakeAFinishedOne) {
  // kFrameworkResume is the lowest version tested with resuming; the end of this test uses the
  // version just below it to get the other behaviour.
  rm->setFrameworkVersion(kFrameworkResume);
  const std::string body(200000, 'z');
  Json packages = {{"big", pkg("big", body)}};
  const std::string cache = rm->cachePathOf(server.url("/big.zip"));
  ASSERT_TRUE(platform::writeAll(cache, body.substr(0, 50000)));  // an interrupted download
  rm->startBatchDownload(packages, "miniGameDownload", 106, listener);
  ASSERT_TRUE(drive([&] { return !listener->checked.empty(); }));
  // 50000 of the 200000 bytes are on disk, so the one request asks for the remaining 150000.
  // Comparing the whole list also rules out an extra request without a range.
  EXPECT_EQ(server.requests, std::vector<std::string>{"/big.zip bytes=50000-"});
  // The digest of the whole file shows that the new part was appended: overwriting from the start
  // would leave 150000 bytes and another MD5.
  EXPECT_EQ(platform::md5HexOfFile(cache), platform::md5Hex(body));

  // The same package again, its cache file complete: no request at all.
  listener->checked.clear();
  // A new game id has no finished packages in the manager, so only the cache file can spare the
  // request. Its path depends on the address alone and is therefore shared between games.
  rm->startBatchDownload(packages, "miniGameDownload", 108, listener);
  EXPECT_EQ(listener->checked.size(), 1u);
  EXPECT_EQ(server.requests.size(), 1u);
  EXPECT_TRUE(logged("have download the file, onComplete directly"));

  // An older framework deletes the old cache file and fetches it whole.
  rm->setFrameworkVersion(kFrameworkResume - 1);
  listener->checked.clear();
  rm->startBatchDownload(packages, "miniGameDownload", 109, listener);
  ASSERT_TRUE(drive([&] { return !listener->checked.empty(); }));
  EXPECT_EQ(server.requests.back(), "/big.zip");
}

TEST_F(ResourceManagerTest, PackageFoldersFromTheCatalogueStayInsideTheGameFolder) {
  // Seen from game/miniGameDownload110/, "../../outside" would end up as outside directly in the
  // temporary folder. "a/b" would stay inside and is refused all the same: more than a single
  // folder name is not accepted here.
  for (const char* ext : {"../../outside", "/abs", "a/b", ".."}) {
    SCOPED_TRACE(ext);
    listener->finished.clear();
    Json packages = {{"p", pkg("p", "data", 1, {{"ext", ext}})}};
    rm->startBatchDownload(packages, "miniGameDownload", 110, listener);
    // The refusal arrives before startBatchDownload returns, so no driving is needed. The list is
    // cleared in each round because the check reads its first entry.
    ASSERT_FALSE(listener->finished.empty());
    EXPECT_EQ(listener->finished[0]["ret"], -10);
    EXPECT_FALSE(platform::folderExists(tmp.path() + "/outside"));
  }
}

TEST_F(ResourceManagerTest, LazyPackagesAreExtractedOnlyWhenSafeAndStayWhenTheFetchFails) {
  std::vector<Json> reports;
  rm->onLazyDownloadFinish = [&](int code, const Json& r) { reports.push_back({{"code", code}, {"tag", r["tag"]}}); };
  const std::string good = zipOf({{"img/a.txt", "hello"}}, tmp.path());
  const std::string evil = zipOf({{"../../escaped.txt", "x"}}, tmp.path());
  // Four outcomes in one run: good verifies and unpacks, evil verifies but holds a climbing entry,
  // gone cannot be fetched, and bad is served with bytes that do not match its digest. Separate
  // ext folders keep their traces apart.
  Json packages = {{"good", pkg("good", good, 1, {{"isLazy", 1}})},
                   {"evil", pkg("evil", evil, 1, {{"isLazy", 1}, {"ext", "res2"}})},
                   {"gone", pkg("gone", "g", 1, {{"isLazy", 1}, {"ext", "res3"}})},
                   {"bad", pkg("bad", good, 1, {{"isLazy", 1}, {"ext", "res4"}})}};
  server.files.erase("/gone.zip");  // 404: the fetch fails
  server.files["/bad.zip"] = evil;   // not what its digest says
  Json added;
  struct LazyListener : Listener {
    Json* added;
    // Copies the prepared table out through the pointer, so added has to outlive the listener's
    // use.
    void onAddLazyBatchFinished(int, Json& p) override { *added = p; }
  };
  auto lazy = std::make_shared<LazyListener>();
  lazy->added = &added;
  rm->addBatchLazyDownload(packages, "miniGameDownload", 106, lazy);
  EXPECT_EQ(added["good"]["targetPath"], gameFolder() + "res/");
  EXPECT_EQ(rm->lazyList().size(), 4u);

  rm->startLazyDownload();
  // Only three reports are expected, because a failed fetch makes none. The request count is
  // awaited too, so that the missing package has really been tried.
  ASSERT_TRUE(drive([&] { return reports.size() == 3 && server.count("/gone.zip") == 1; }));
  // The condition is never true, so this just lets the client run a little longer; a late report
  // for gone would arrive here and fail the check below.
  platform::httpClient().driveUntil([] { return false; }, 100);
  std::map<std::string, int> byTag;
  for (const auto& r : reports) byTag[getString(r, "tag")] = int(getInt(r, "code"));
  EXPECT_EQ(byTag["106_good"], 1);
  // The digest of evil is right, so this -8 comes from the extraction, while the same code for bad
  // comes from the digest.
  EXPECT_EQ(byTag["106_evil"], -8);
  EXPECT_EQ(byTag["106_bad"], -8);
  EXPECT_FALSE(platform::folderExists(gameFolder() + "res4/img"));
  EXPECT_FALSE(byTag.count("106_gone"));
  EXPECT_EQ(platform::readAll(gameFolder() + "res/img/a.txt"), "hello");
  // From game/miniGameDownload106/res2/ the entry "../../escaped.txt" leads to game/escaped.txt;
  // the next check covers an extraction that starts one folder higher.
  EXPECT_FALSE(platform::fileExists(tmp.path() + "/game/escaped.txt"));
  EXPECT_FALSE(platform::fileExists(tmp.path() + "/escaped.txt"));
  // Only the package whose fetch failed stays for a later start.
  const Json left = rm->lazyList();
  // A package that arrived but was rejected leaves the list just like an installed one. Keys join
  // game id and name, as in "106_gone".
  EXPECT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.contains("106_gone"));
}

TEST_F(ResourceManagerTest, ImageCacheKeepsOnlyImagesServedWithStatus200) {
  std::vector<std::string> done, failed;
  auto ok = [&](const std::string& p) { done.push_back(p); };
  auto ko = [&](const std::string& u) { failed.push_back(u); };

  // An empty address calls neither callback, so a caller cannot count on getting an answer for it.
  rm->imgFileDown("", true, ok, ko);  // nothing at all
  EXPECT_TRUE(done.empty() && failed.empty());

  // 404: the error page is not cached.
  const std::string missing = server.url("/face.png");
  rm->imgFileDown(missing, true, ok, ko);
  ASSERT_TRUE(drive([&] { return !failed.empty(); }));
  EXPECT_FALSE(platform::fileExists(rm->cachePathOf(missing)));
  // Asked again, it fails again, and the log says so once per address.
  rm->imgFileDown(missing, true, ok, ko);
  ASSERT_TRUE(drive([&] { return failed.size() == 2; }));
  size_t told = 0;
  for (const auto& l : lines) told += l.find("download fail for " + missing) != std::string::npos;
  EXPECT_EQ(told, 1u);

  // A cached file that is no image is fetched again; a cached image is
  // handed out before imgFileDown returns.
  server.files["/face.png"] = kPng;
  ASSERT_TRUE(platform::writeAll(rm->cachePathOf(missing), "<html>old error page</html>"));
  rm->imgFileDown(missing, true, ok, ko);
  ASSERT_TRUE(drive([&] { return !done.empty(); }));
  EXPECT_EQ(platform::readAll(done[0]), kPng);
  rm->imgFileDown(missing, true, ok, ko);
  // Checked without driving: the callback has already run when imgFileDown returns, so callers
  // must be ready for it to fire inside the call.
  EXPECT_EQ(done.size(), 2u);
  EXPECT_EQ(server.count("/face.png"), 3u);  // two 404s, then the picture

  // A PNG under an unknown extension is handed out as its copy X.unk.png.
  server.files["/avatar"] = kPng;
  const std::string plain = server.url("/avatar");
  rm->imgFileDown(plain, true, ok, ko);
  ASSERT_TRUE(drive([&] { return done.size() == 3; }));
  const std::string cached = rm->cachePathOf(plain);
  EXPECT_EQ(cached.substr(cached.size() - 8), ".unknown");
  // Dropping the last four characters turns "X.unknown" into "X.unk", and ".png" then makes
  // "X.unk.png".
  EXPECT_EQ(done[2], cached.substr(0, cached.size() - 4) + ".png");
  EXPECT_TRUE(platform::fileExists(done[2]));
}

TEST_F(ResourceManagerTest, SizeQueryAndProgress) {
  Json sized = {{"a", {{"hasDiff", true}, {"size", 1000}}}, {"b", {{"hasDiff", true}, {"size", 2000}}},
                {"c", {{"hasDiff", false}, {"size", 5000}}}};
  // 1000 + 2000 = 3000; the 5000 of c is left out because its hasDiff is false.
  EXPECT_EQ(rm->getBatchDownloadSize(sized), 3000);
  // A changed package without a size counts as 10000 here. The next test switches isDesktopBuild
  // off to get real lengths instead.
  EXPECT_EQ(rm->getBatchDownloadSize({{"a", {{"hasDiff", true}}}}), 10000);

  EXPECT_EQ(rm->checkDlStatus(106), std::nullopt);
  Json packages = {{"a", pkg("a", "x")}, {"b", pkg("b", "y")}};
  listener->installed = {{"a", getString(packages["a"], "v")}};
  // Only prepares the batch and starts no transfer, so the progress below has no current file and
  // says "unknown". Package a counts as finished at once, as its installed version equals v.
  rm->prepareBatchDownload(packages, "miniGameDownload", 106, listener);
  auto p = rm->checkDlStatus(106);
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["allFilesCount"], 2);
  EXPECT_EQ((*p)["finishedFilesCount"], 1);
  EXPECT_EQ((*p)["downloadingFile"], "unknown");
  ASSERT_TRUE(platform::writeAll(tmp.file("f"), "x"));
  // Without a digest an existing file is enough; with one the content must match, and a missing
  // file fails either way.
  EXPECT_TRUE(ResourceManager::checkFile(tmp.file("f"), std::nullopt));
  EXPECT_FALSE(ResourceManager::checkFile(tmp.file("f"), platform::md5Hex("y")));
  EXPECT_FALSE(ResourceManager::checkFile(tmp.file("none"), std::nullopt));
}

// The host's length query answers the size of changed packages that carry no
// size: one query per file, a file without a length counts 0.
TEST_F(ResourceManagerTest, SizeQueryAsksTheHostForEachChangedFile) {
  rm->isDesktopBuild = false;
  server.files["/a.zip"] = std::string(1200, 'a');
  server.files["/b.zip"] = std::string(34, 'b');
  Json packages = {{"a", {{"hasDiff", true}, {"path", server.url("/a.zip")}}},
                   {"b", {{"hasDiff", true}, {"path", server.url("/b.zip")}}},
                   {"gone", {{"hasDiff", true}, {"path", server.url("/gone.zip")}}},
                   {"same", {{"hasDiff", false}, {"path", server.url("/a.zip")}}}};
  std::vector<int64_t> got;
  rm->setFrameworkVersion(14061100);  // too old for the query
  rm->getBatchDownloadSize(packages, [&](int64_t n) { got.push_back(n); });
  // The version one below the limit answers 0 before the call returns, without asking the host.
  EXPECT_EQ(got, std::vector<int64_t>{0});
  rm->setFrameworkVersion(14061101);
  rm->getBatchDownloadSize(packages, [&](int64_t n) { got.push_back(n); });
  ASSERT_TRUE(drive([&] { return got.size() == 2; }));
  // 1200 + 34 + 0 = 1234: the missing file adds nothing and does not stop the sum.
  EXPECT_EQ(got[1], 1234);
  EXPECT_TRUE(logged("getBatchDownloadSize total is 1234"));
  // The entry named same shares the address of a, so a query for it would raise this count to 2.
  EXPECT_EQ(server.count("/a.zip"), 1u);  // the unchanged package is not asked for
}

// The update manager installs the main game's packages: the code zip is
// copied whole, the resource zip extracted and its folder searched; only then
// are the versions recorded and the client started with the package.
TEST_F(ResourceManagerTest, UpdateManagerInstallsThenRecordsAndRetriesAFailedInstall) {
  const std::string codeZip = zipOf({{"interfaces/build.json", "{}"}}, tmp.path());
  Json packages = {{"code", pkg("code", codeZip, 0, {{"ext", "script"}})},
                   {"art", pkg("art", zipOf({{"img/a.png", kPng}}, tmp.path()))}};
  for (auto& [name, p] : packages.items()) p["hasDiff"] = true;
  // The update manager finds the resource manager through the services, so ownership moves there.
  // From here on rm is null; pkg and drive still work because neither uses it.
  qap::services().resourceManager = std::shared_ptr<ResourceManager>(std::move(rm));
  auto start = std::make_shared<testutil::RecordingClientStart>();
  auto listener = std::make_shared<testutil::RecordingUpdateListener>();
  auto update = std::make_shared<UpdateManager>(start);
  update->setListener(listener);
  update->mainGameCfg.versionFiles = packages;
  update->mainGameCfg.gameVersion = "38010";
  update->startDownloadScript();
  ASSERT_TRUE(drive([&] { return start->count("iosMain") == 1; }));
  const std::string folder = tmp.path() + "/game/mainGameDownload10/";
  EXPECT_EQ(platform::readAll(folder + "script/code.zip"), codeZip);
  EXPECT_TRUE(platform::fileExists(folder + "res/img/a.png"));
  auto& ud = platform::UserDefaults::instance();
  // MAIN_VERSION holds a JSON table by package name, each entry with its v. An unreadable value
  // becomes an empty Json, so the check fails instead of throwing.
  EXPECT_EQ(getString(field(parseJson(ud.getString("MAIN_VERSION")).value_or(Json()), "art"), "v"),
            getString(packages["art"], "v"));
  EXPECT_EQ(ud.getString("mainGameCode"), folder + "script/code.zip");
  EXPECT_EQ(ud.getString("mainGameVersion"), "38010");
  // A new manager reads the recorded versions: nothing is fetched again.
  EXPECT_EQ(UpdateManager(nullptr).readSubPkgVer(10, "code"), getString(packages["code"], "v"));

  // A zip whose entry climbs out verifies but cannot be installed: nothing is
  // recorded, the batch is started again three times, then the update fails
  // once, as one that cannot be installed (the player may go on).
  auto again = std::make_shared<UpdateManager>(start);
  auto listener2 = std::make_shared<testutil::RecordingUpdateListener>();
  again->setListener(listener2);
  again->mainGameCfg.versionFiles = {{"evil", pkg("evil", zipOf({{"../../escape.txt", "x"}}, tmp.path()))}};
  again->startDownloadScript();
  // Each round runs the HTTP client and then moves the scheduler a little, so the restarts can go
  // on whichever of the two they wait for. The result of drive is ignored; the count decides, and
  // 20 rounds bound the loop.
  for (int i = 0; i < 20 && listener2->count("onCheckFail") == 0; ++i) {
    drive([&] { return listener2->count("onCheckFail") > 0; });
    platform::scheduler().advance(0.01);
  }
  ASSERT_EQ(listener2->count("onCheckFail"), 1u);
  EXPECT_EQ(getString(listener2->last("onCheckFail")->args, "failReason"), "installFail");
  EXPECT_EQ(field(listener2->last("onCheckFail")->args, "canContinue"), true);
  // One event for the first start and one for each restart, so with three retries there are four.
  EXPECT_EQ(listener2->count("dispatchEvent"), 1u + UpdateManager::kRetries);
  EXPECT_EQ(again->readSubPkgVer(10, "evil"), "");
  EXPECT_FALSE(platform::pathExists(tmp.path() + "/game/escape.txt"));
  // Both managers share start, so the count of 1 is still the first update's; the failed one did
  // not start the client.
  EXPECT_EQ(start->count("iosMain"), 1u);
  qap::services().resourceManager.reset();
}

// The mini-game manager marks the game downloading, installs its packages,
// records their versions and makes the game ready; a failed install leaves
// it not ready and records nothing.
TEST_F(ResourceManagerTest, MiniGameManagerMakesTheGameReadyOnlyAfterItsInstall) {
  qap::services().resourceManager = std::shared_ptr<ResourceManager>(std::move(rm));
  auto games = std::make_shared<MiniGameManager>();
  Json art = pkg("art", zipOf({{"images/a.png", kPng}}, tmp.path()));
  Json bad = pkg("bad", zipOf({{"/abs.txt", "x"}}, tmp.path()));
  games->miniGameCfg = {{"106", {{"typ", "miniGame"}, {"gameName", "捕鱼"}, {"version", "3"}, {"game_id", 106},
                                 {"versionFiles", {{"art", art}}}}},
                        {"107", {{"typ", "miniGame"}, {"version", "1"}, {"versionFiles", {{"bad", bad}}}}}};
  // An id without an entry in miniGameCfg is refused by the return value, and nothing is started.
  EXPECT_FALSE(games->startDownload(999));
  ASSERT_TRUE(games->startDownload(106));
  EXPECT_EQ(field(*games->getMiniGame(106), "isDownloading"), true);
  ASSERT_TRUE(drive([&] { return getBool(*games->getMiniGame(106), "versionReady"); }));
  EXPECT_EQ(field(*games->getMiniGame(106), "isDownloading"), false);
  auto& ud = platform::UserDefaults::instance();
  EXPECT_EQ(ud.getString("miniGamePkgVer_106_art"), getString(art, "v"));
  EXPECT_EQ(ud.getString("miniGameVersion_106"), "3");
  EXPECT_EQ(ud.getString("miniGameRes_106"), gameFolder() + "res/");
  EXPECT_TRUE(platform::fileExists(gameFolder() + "res/images/a.png"));

  ASSERT_TRUE(games->startDownload(107));
  // Game 107 never becomes ready, so the test waits until its package has been asked for and no
  // transfer is active any more.
  ASSERT_TRUE(drive([&] { return server.count("/bad.zip") == 1 && platform::httpClient().activeCount() == 0; }));
  EXPECT_FALSE(getBool(*games->getMiniGame(107), "versionReady"));
  EXPECT_EQ(field(*games->getMiniGame(107), "isDownloading"), true);  // the lobby's chain goes on past it
  // The default "none" comes back only when the key is absent, which tells "nothing recorded" from
  // an empty version.
  EXPECT_EQ(ud.getString("miniGamePkgVer_107_bad", "none"), "none");

  // The lobby's rooms of offered games reach their entries; others are dropped.
  games->onSockConfig({{"server_datas_", {{{"game_id_", "106"}, {"server_addr_", "10.0.0.5"}, {"server_port_", 7400},
                                           {"min_money_", 100}, {"base_bet_", 10}},
                                          {{"game_id_", 555}, {"server_addr_", "10.0.0.6"}}}}});
  // The room gave its id as the string "106" and still reaches the entry. Its address and port are
  // kept under new names, socketIp and socketPort.
  EXPECT_EQ(field(*games->getMiniGame(106), "SocketConfig"), (Json{{"socketIp", "10.0.0.5"}, {"socketPort", 7400}}));
  EXPECT_EQ(field(*games->getMiniGame(106), "initparamList").size(), 1u);
  EXPECT_FALSE(games->getMiniGame(555));
  // The services are global and would keep this manager beyond the test, so it is released before
  // TearDown cancels the requests and restores the writable path.
  qap::services().resourceManager.reset();
}

}  // namespace
