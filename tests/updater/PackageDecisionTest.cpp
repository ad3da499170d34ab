// The update machine without a server: the package decision as a table, the
// start with the installed package (its digest checked), the first run's
// clean-up and the held start.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/UpdateManager.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Reachability.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/ResourceManager.h"
#include "support/RecordingUpdater.h"
#include "peer/UpdateWeb.h"

namespace updatertest {
namespace {

// Each test starts with a fresh scheduler, temporary writable folder, user defaults, configuration
// and services. A test writes the stored state first, then builds an UpdateManager through
// manager() and calls it directly. Results are read back from the returned decision, the stored
// keys and the calls noted by the recording start and listener. The state behind the platform and
// qap calls is shared by the process, so TearDown puts it back before the next test.
class PackageDecisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    platform::setWritablePath(tmp.path());
    platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
    platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault.json"));
    loadConfig();
    qap::reset();
    qap::services().resourceManager = std::make_shared<ResourceManager>();
    // The first run counts as done here. With 0 the next manager would clear MAIN_VERSION, and the
    // installed packages a test has just stored would be lost.
    ud().setInteger("firstRun", 1);
  }
  void TearDown() override {
    qap::reset();
    // Lifts the network state that the decision table forces, so it does not reach later tests.
    platform::setReachabilityOverride(std::nullopt, std::nullopt);
    platform::UserDefaults::instance().reset();
    platform::resetWritablePath();
    platform::scheduler().reset();
  }
  platform::UserDefaults& ud() { return platform::UserDefaults::instance(); }
  // Write the user defaults before calling this: the first-run clean-up has already happened when
  // it returns. All managers of one test share the same start and listener, so recorded counts add
  // up across them.
  std::shared_ptr<UpdateManager> manager() {
    auto m = std::make_shared<UpdateManager>(start);
    m->setListener(listener);
    return m;
  }
  // Builds one entry of "version_files". The digest v also names the zip, and type 0 goes to the
  // "script" folder, others to "res". The address is on the local machine, and no test here
  // expects a file from it.
  static Json package(const std::string& v, int type = 1, int lazy = 0) {
    return {{"v", v}, {"type", type}, {"ext", type == 0 ? "script" : "res"}, {"isLazy", lazy},
            {"path", "http://127.0.0.1:9/" + v + ".zip"}};
  }
  // As a member the folder outlives TearDown, so it still exists while the paths that point into
  // it are being reset.
  testutil::TempDir tmp;
  std::shared_ptr<testutil::RecordingClientStart> start = std::make_shared<testutil::RecordingClientStart>();
  std::shared_ptr<testutil::RecordingUpdateListener> listener = std::make_shared<testutil::RecordingUpdateListener>();
};

// Each row stores an installed state, forces the network state and hands decidePackage one server
// entry. It then compares the answer and the build number left in the store. The app's own build
// is 38009.
TEST_F(PackageDecisionTest, DecisionTable) {
  const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
  struct Row {
    const char* what;
    std::string serverBuild;
    std::string storedBuild;  // "mainGameVersion"
    Json files;
    Json installed;  // MAIN_VERSION
    int forceupdate;
    bool wifi;
    bool desktop;
    Json minVersion;
    std::string expected;
    // Empty means the decision must leave the stored build as it was.
    std::string storedAfter;
  };
  // Against installedB the script differs (a against c) and the images do not (b against b), so
  // exactly one package of this set has to be loaded.
  const Json changed = {{"script", package(a, 0)}, {"images", package(b)}};
  const Json installedB = {{"images", {{"v", b}}}, {"script", {{"v", c}}}};
  // The installed build comes back as "download" even though the script digest differs, because
  // the stored build equals the server's. Build 38010 with min_version 38100 stays at "pre" in
  // spite of the changed script, since the app is only 38009.
  const Row rows[] = {
      {"server build equal to the app's", "38009", "", changed, Json::object(), 1, true, false, nullptr, "pre", "38009"},
      {"server build below the app's", "38000", "", changed, Json::object(), 1, true, false, nullptr, "pre", "38009"},
      {"the installed build again", "38010", "38010", changed, installedB, 0, false, false, nullptr, "download", "38010"},
      {"newer, optional, on a phone", "38010", "38009", changed, installedB, 0, true, false, nullptr, "silence", "38009"},
      {"newer, forced, on Wi-Fi", "38010", "", changed, installedB, 1, true, false, nullptr, "downloadNow", ""},
      {"newer, forced, without Wi-Fi", "38010", "", changed, installedB, 1, false, false, nullptr, "silence", ""},
      // The desktop decides its downloads as a phone does.
      {"newer, optional, on the desktop", "38010", "", changed, installedB, 0, true, true, nullptr, "silence", ""},
      {"newer, forced, on the desktop", "38010", "", changed, installedB, 1, true, true, nullptr, "downloadNow", ""},
      {"newer, every package installed", "38010", "", {{"images", package(b)}}, installedB, 1, true, false, nullptr,
       "pre", ""},
      {"newer, only a lazy change", "38010", "", {{"images", package(b)}, {"sounds", package(a, 1, 1)}}, installedB,
       1, true, false, nullptr, "pre", ""},
      {"the package needs a newer app", "38010", "", changed, Json::object(), 1, true, false, "38100", "pre", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Both keys are written for every row, because the rows share one store and a decision may
    // have changed it: the first row leaves 38009 behind.
    ud().setString("mainGameVersion", r.storedBuild);
    ud().setString("MAIN_VERSION", r.installed.dump());
    // The first value stays true, so Wi-Fi is the only part of the network state that varies
    // between rows.
    platform::setReachabilityOverride(true, r.wifi);
    auto m = manager();
    m->desktop = r.desktop;
    Json entry = {{"version", r.serverBuild}, {"versioncode", r.serverBuild}, {"forceupdate", r.forceupdate},
                  {"version_files", r.files}};
    // Without a minimum the whole "extparam" is left out, so the other rows also cover an entry
    // that lacks it.
    if (!r.minVersion.is_null()) entry["extparam"] = {{"min_version", r.minVersion}};
    EXPECT_EQ(m->decidePackage(entry), r.expected);
    // The forced row on Wi-Fi expects an empty text here: choosing a download does not yet record
    // build 38010 as installed.
    EXPECT_EQ(ud().getString("mainGameVersion"), r.storedAfter.empty() ? r.storedBuild : r.storedAfter);
    // Only these two answers lead to a download, so only they must leave the difference marks and
    // the new build in mainGameCfg.
    if (r.expected == "downloadNow" || r.expected == "silence") {
      EXPECT_EQ(field(m->mainGameCfg.versionFiles["script"], "hasDiff"), true);
      EXPECT_EQ(field(m->mainGameCfg.versionFiles["images"], "hasDiff"), false);
      EXPECT_EQ(m->mainGameCfg.gameVersion, r.serverBuild);
    }
  }
  // The lazy change went to the lazy queue.
  EXPECT_TRUE(qap::services().resourceManager->lazyList().contains("10_sounds"));
}

// "download" loads the installed code package only when its digest is the
// stored one and it carries data alone; otherwise the app's own start follows.
TEST_F(PackageDecisionTest, StartWithThePackageChecksItsDigestAndWhatItCarries) {
  const std::string folder = tmp.path() + "/game/mainGameDownload10/script/";
  platform::makeFolder(folder);
  const std::string code = folder + "script.zip";
  const std::string data = ddzpeer::zipBytes({{"interfaces/extra.ccbi.json", "{}"}});
  // Differs from the data package by main.lua alone, so that entry decides the different outcome.
  const std::string script = ddzpeer::zipBytes({{"interfaces/extra.ccbi.json", "{}"}, {"main.lua", "os.exit()"}});
  struct Row {
    const char* what;
    std::string bytes;
    bool digestMatches;
    // 1 when the package is taken, 0 when it is refused. The same number serves as the expected
    // count of its search path.
    size_t cleanups;
  };
  for (const Row& r : {Row{"a data package of another digest", data, false, 0},
                       Row{"a data package", data, true, 1}, Row{"a package with a script", script, true, 0}}) {
    SCOPED_TRACE(r.what);
    // The three rows share one recorder; without this the counts of earlier rows would be added
    // in.
    start->calls.clear();
    ASSERT_TRUE(platform::writeAll(code, r.bytes));
    ud().setString("mainGameCode", code);
    const std::string v = r.digestMatches ? platform::md5Hex(r.bytes) : std::string(32, '0');
    ud().setString("MAIN_VERSION", Json{{"script", {{"v", v}, {"type", 0}}}}.dump());
    auto m = manager();
    m->runMain("download");
    EXPECT_EQ(start->count("cleanupAll"), r.cleanups);
    // Taken or refused, the client starts exactly once.
    EXPECT_EQ(start->count("iosMain", true), 1u);
    const auto paths = platform::searchPaths();
    // A package that is taken is reached through a folder named after the zip with ".d" added. It
    // must be on the search paths once, and not at all after a refusal.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), folder + "script.zip.d/"), std::ptrdiff_t(r.cleanups));
    // Search paths outlast the manager. Left in place, the data package's folder would be counted
    // in the next row, which expects none.
    platform::removeSearchPath(folder + "script.zip.d/");
    // Only once.
    m->runMain("download", false);
    // The first start uses the machine up: a second call adds no start, and the listener has been
    // let go.
    EXPECT_EQ(start->count("iosMain"), 1u);
    EXPECT_FALSE(m->hasListener());
  }
}

TEST_F(PackageDecisionTest, FirstRunRemovesOnlyFoldersUnderTheGameFolder) {
  const std::string inside = tmp.path() + "/game/mainGameDownload10/res/";
  const std::string outside = tmp.path() + "/keep/";
  platform::makeFolder(inside);
  platform::makeFolder(outside);
  ud().setInteger("firstRun", 0);
  // The folders are the keys of the stored object. The third begins with the game folder but leads
  // to "keep" through "..", so comparing the beginning of the text would not be enough.
  ud().setString("mainGameRes", Json{{inside, 1}, {outside, 1}, {tmp.path() + "/game/../keep/", 1}}.dump());
  ud().setString("MAIN_VERSION", R"({"images": {"v": "x"}})");
  auto m = manager();
  EXPECT_FALSE(platform::pathExists(inside));
  EXPECT_TRUE(platform::pathExists(outside));
  // The version record goes together with the folders; otherwise removed packages would still
  // count as installed.
  EXPECT_EQ(ud().getString("MAIN_VERSION"), "");
  EXPECT_EQ(ud().getString("mainGameRes"), "{}");
  // Set by the clean-up itself, so the next manager keeps the "y" stored below.
  EXPECT_EQ(ud().getInteger("firstRun"), 1);
  EXPECT_EQ(m->readSubPkgVer(10, "images"), "");
  // A later start reads what is stored.
  ud().setString("MAIN_VERSION", R"({"images": {"v": "y"}})");
  EXPECT_EQ(manager()->readSubPkgVer(10, "images"), "y");
}

// While the page's overlay runs a start is held; a second call runs at once.
TEST_F(PackageDecisionTest, HeldStartRunsWhenTheOverlayEndsOrAtASecondCall) {
  auto m = manager();
  m->overlayBegins();
  m->runMain("pre");
  EXPECT_EQ(start->count("iosMain"), 0u);
  m->overlayEnded();
  EXPECT_EQ(start->count("iosMain", true), 1u);
  // The second machine reports to the same recorder, which already holds one start.
  auto n = manager();
  n->overlayBegins();
  n->runMain("pre");
  // The false given here reaches iosMain, which tells this start apart from the first machine's.
  n->runMain("pre", false);
  EXPECT_EQ(start->count("iosMain", false), 1u);
  n->overlayEnded();
  // Two in all, one for each machine: the end of the overlay must not repeat a start that the
  // second call has already made.
  EXPECT_EQ(start->count("iosMain"), 2u);
}

}  // namespace
}  // namespace updatertest

namespace updatertest {
namespace {

// A package's name and folder come from the server: anything but letters,
// digits and "_" ends the batch before a path is built from them.
TEST_F(PackageDecisionTest, PackageNamesAndFoldersOfOtherCharactersAreRefused) {
  // Each pair has one unfit part, either the name or the folder. The last one shows that letters
  // outside ASCII are refused as well.
  for (const auto& [name, ext] : std::vector<std::pair<std::string, std::string>>{
           {"im.ages", "res"}, {"..", "res"}, {"images", "../.."}, {"images", "res/x"}, {"图片", "res"}}) {
    SCOPED_TRACE(name + " " + ext);
    // A new listener for each pair, so that calls.front() is the first event of this batch.
    auto l = std::make_shared<testutil::RecordingUpdateListener>();
    auto m = std::make_shared<UpdateManager>(start);
    m->setListener(l);
    Json p = package(std::string(32, 'a'));
    p["ext"] = ext;
    // Set directly, without decidePackage, so the check in startDownloadScript is tested on its
    // own.
    m->mainGameCfg.versionFiles = {{name, p}};
    m->startDownloadScript();
    ASSERT_GE(l->count("dispatchEvent"), 1u);
    EXPECT_EQ(getInt(l->calls.front().args[1], "ret"), -10);
  }
  EXPECT_TRUE(isSafePathPart("interfacesGame_2"));
  // An empty part holds no forbidden character, yet it is refused too.
  EXPECT_FALSE(isSafePathPart(""));
}

}  // namespace
}  // namespace updatertest
