// What servers and downloads may send that the client must survive: nested
// documents, endless replies, packages that tear an install or carry a
// program or settings, and the checks of amounts, typed text, addresses
// and pictures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <limits>
#include <string>
#include <vector>

#include "UtilTestSupport.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "qapFW/util/CodePackage.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/HttpRequest.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/OutsideInput.h"
#include "qapFW/util/ResourceManager.h"
#include "support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// Runs client code on input that is too deep, endless, damaged or out of range, and checks that it
// is refused without leaving traces. HostileServer serves the bad replies, and HostileInputTest
// drives the HTTP client until the callbacks have run. For the install cases makeZip builds the
// packages, and tree takes a snapshot of a folder so that its state before and after can be
// compared. The remaining cases call the input checks directly. Search paths and DEBUG are global,
// so cases that change them rely on saved values or on the fixture to put them back.
void makeZip(const std::string& path, const Files& files) {
  int err = 0;
  // Truncation matters because the install test writes v2.zip twice; without it the entries of the
  // damaged archive would still be there.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // ASSERT macros return from this helper only, so the calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(z);
  for (const auto& [name, data] : files) {
    // libzip does not copy this buffer and reads it only in zip_close, so files must stay alive
    // and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0);
  }
  // The archive is written here, so a write error shows up in this result and not in the adds
  // above.
  ASSERT_EQ(zip_close(z), 0);
}

// Makes the same letters for the same arguments, so a test can compare unpacked contents with
// them. With seed 'b' (98) the first letter is 'a' + 98 % 26 = 'u', and the pattern repeats after
// 26 letters.
std::string text(size_t n, char seed) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + size_t(seed)) % 26);
  return s;
}

// Every file below `dir`, relative, with its contents.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // The error_code form makes a missing folder give an empty map instead of an exception, which
  // the tests for refused packages rely on.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) out[fs::relative(it->path(), dir).string()] = platform::readAll(it->path().string()).value_or("");
  return out;
}

class HostileServer : public testsupport::LocalHttpServer {
 public:
  // The routes are registered before start, so no request can come in ahead of its handler.
  HostileServer() {
    svr.Get("/deep", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(50000, '[') + std::string(50000, ']'), "application/json");
    });
    svr.Post("/deep", [](const httplib::Request&, httplib::Response& res) {
      std::string body;
      // Each of the 20000 opened objects is closed again below, so the document is well formed and
      // only its depth is unusual.
      for (int i = 0; i < 20000; ++i) body += "{\"ticket\":";
      res.set_content(body + "1" + std::string(20000, '}'), "application/json");
    });
    svr.Get("/endless.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        // The provider never signals an end. It stops only when write reports failure, as it does
        // once the client has closed the connection.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    start();
  }
  // Stops the server while this object is still whole, before the base class part is destroyed.
  ~HostileServer() override { stop(); }
};

class HostileInputTest : public ::testing::Test {
 protected:
  // The scheduler and DEBUG outlive a single test, so both are brought to a known state before and
  // after it.
  void SetUp() override {
    platform::scheduler().reset();
    DEBUG = 0;
  }
  void TearDown() override {
    // Requests still open would call back into locals of a finished test body, so they are
    // cancelled first. The server is a member and still runs at this point.
    platform::httpClient().cancelAll();
    platform::scheduler().reset();
    DEBUG = 0;
  }
  utiltest::TempDataDir data;
  HostileServer server;
};

// 50,000 nested brackets once ended the client in the reply's masked log
// form: now the document is refused before anything walks it.
TEST_F(HostileInputTest, ADeeplyNestedReplyIsNoValueAndNoCrash) {
  utiltest::ConsoleCapture cap;
  DEBUG = 3;  // the POST's detailed log walks the reply too
  int calls = 0;
  // Starts with a value, so the check for none below proves that the callback delivered an empty
  // result.
  std::optional<Json> got = Json(1);
  HTTPGetdataRequest(server.url("/deep"), 0, [&](const std::optional<Json>& v) {
    ++calls;
    got = v;
  });
  HTTPPostRequest(server.url("/deep"), Json{{"pid", 1}}, [&](const std::optional<Json>& v) {
    ++calls;
    EXPECT_FALSE(v);
  });
  // The callbacks run while the client is driven here, so calls needs no lock.
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return calls == 2; }, 10000));
  EXPECT_FALSE(got);
  // 100000 bytes is the GET reply, 50000 opening and 50000 closing brackets. The POST reply has
  // 20000 * 10 + 1 + 20000 = 220001 bytes, so it cannot satisfy this check.
  EXPECT_TRUE(cap.has("response\t(100000 bytes, not JSON)")) << "the reply is logged by its size";
}

TEST_F(HostileInputTest, AnEndlessPictureFailsAtItsLimitAndLeavesNoCacheFile) {
  ResourceManager rm;
  int failed = 0, done = 0;
  const std::string url = server.url("/endless.png");
  rm.imgFileDown(url, true, [&](const std::string&) { ++done; }, [&](const std::string&) { ++failed; });
  // Waits for either outcome, so a wrong success fails the next check at once instead of using up
  // the time limit.
  ASSERT_TRUE(platform::httpClient().driveUntil([&] { return failed + done > 0; }, 20000));
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(platform::fileExists(rm.cachePathOf(url)));
  // The partial download must be gone too, not only the finished cache file.
  EXPECT_FALSE(platform::fileExists(rm.cachePathOf(url) + ".part"));
}

TEST(PackageContent, OneRuleForCodeAndResourcePackages) {
  // An empty text means the entry is accepted; otherwise the text names the problem. The second
  // argument tells whether the entry is a folder.
  for (const char* ok : {"images/a.png", "interfaces/DaTing.ccbi.json", "sounds/x.mp3", "tables/t.json",
                         "fish/readme.txt", "images/sub/b.JPG", "peer/build.txt"})
    EXPECT_EQ(qap::packageEntryProblem(ok, false), "") << ok;
  EXPECT_EQ(qap::packageEntryProblem("images/", true), "");
  // Both the place and the type count: "a.png" has an accepted type but lies in no folder,
  // "images/run.sh" lies in an accepted folder but is a script. "Settings/" shows that capitals do
  // not get round the rule.
  for (const char* bad : {"main.lua", "res/libgame.so", "images/run.sh", "config.plist", "settings/config.json",
                          "Settings/keys.json", "settings/test_accounts.json", "a.png", "images/x.exe"})
    EXPECT_NE(qap::packageEntryProblem(bad, false), "") << bad;
  EXPECT_NE(qap::packageEntryProblem("settings/", true), "");
}

class PackageInstallTest : public ::testing::Test {
 protected:
  std::string folder() const { return data.str() + "/game/mainGameDownload10/res/"; }
  // Describes a resource package, type 1, which is unpacked into folder(). Code packages have type
  // 0 and name a codeTarget instead.
  Json resource(const std::string& zip) const {
    return Json{{"type", 1}, {"unzipFileName", zip}, {"targetPath", folder()}};
  }
  utiltest::TempDataDir data;
};

// v2 whose second entry is damaged leaves v1 exactly as it was, and no
// stray file (it used to leave a.txt of v2 beside b.txt and c.txt of v1).
TEST_F(PackageInstallTest, AFailedInstallLeavesTheInstalledPackageWhole) {
  const std::string v1 = data.str() + "/v1.zip", v2 = data.str() + "/v2.zip";
  makeZip(v1, {{"peer/a.txt", "a1"}, {"peer/b.txt", "b1"}, {"peer/c.txt", "c1"}, {"peer/only1.txt", "o"}});
  ASSERT_TRUE(ResourceManager::installPackages(Json{{"images", resource(v1)}}).ok);
  // The snapshot holds names and contents, so comparing with it later finds changed, added and
  // lost files alike.
  const auto installed = tree(folder());
  ASSERT_EQ(installed.size(), 4u);

  // Long enough that the byte damaged below falls inside the compressed data of this entry.
  const std::string b2 = text(5000, 'b');
  makeZip(v2, {{"peer/a.txt", "a2"}, {"peer/b.txt", b2}, {"peer/c.txt", "c2"}});
  auto bytes = platform::readAll(v2);
  ASSERT_TRUE(bytes);
  // The first match is the name in the entry's local header. The name takes 10 bytes, and 40 more
  // lead past it into the data. The XOR with 0x55 changes the byte whatever its value was.
  const size_t at = bytes->find("peer/b.txt") + 10 + 40;  // inside b's compressed data
  (*bytes)[at] = char((*bytes)[at] ^ 0x55);
  ASSERT_TRUE(platform::writeAll(v2, *bytes));
  auto r = ResourceManager::installPackages(Json{{"images", resource(v2)}});
  EXPECT_FALSE(r.ok);
  // A damaged package is reported apart from an absent one: the archive was there but could not be
  // installed.
  EXPECT_FALSE(r.missing);
  EXPECT_EQ(r.package, "images");
  EXPECT_EQ(tree(folder()), installed);
  const auto around = tree(data.str() + "/game");
  EXPECT_EQ(around.size(), installed.size()) << "no staging copy is left";

  // A whole v2 replaces its files and keeps the rest of the folder.
  makeZip(v2, {{"peer/a.txt", "a2"}, {"peer/b.txt", b2}, {"peer/c.txt", "c2"}});
  ASSERT_TRUE(ResourceManager::installPackages(Json{{"images", resource(v2)}}).ok);
  const auto now = tree(folder());
  EXPECT_EQ(now.at("peer/a.txt"), "a2");
  EXPECT_EQ(now.at("peer/b.txt"), b2);
  EXPECT_EQ(now.at("peer/only1.txt"), "o");
  // Four files again: a, b and c were replaced and only1 was kept from v1.
  EXPECT_EQ(tree(data.str() + "/game").size(), 4u);
}

// A resource package with a program or a settings file, and a code package
// with settings, are refused whole; nothing of them lands anywhere, and a
// batch with one refused package installs none of its others.
TEST_F(PackageInstallTest, PackagesWithProgramsOrSettingsAreRefused) {
  const std::string art = data.str() + "/art.zip";
  makeZip(art, {{"images/new.png", "png"}});
  // The first package has an acceptable picture ahead of the refused program, so checking entries
  // one by one while unpacking would already have left images/a.png behind.
  const std::vector<Files> bad = {{{"images/a.png", "x"}, {"main.lua", "os.exit()"}},
                                  {{"lib/libgame.so", "\x7f" "ELF"}},
                                  {{"images/run.sh", "#!/bin/sh"}},
                                  {{"settings/config.json", R"({"bases":{}})"}}};
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string zip = data.str() + "/bad" + std::to_string(i) + ".zip";
    makeZip(zip, bad[i]);
    // The path leads to a sibling of the resource folder, still below game, so the tree check
    // covers both kinds of install.
    const std::string code = folder() + "../script/script.zip";
    for (const Json& pkg : {resource(zip), Json{{"type", 0}, {"unzipFileName", zip}, {"codeTarget", code}}}) {
      // The good package comes first, so this also shows that nothing is installed before the
      // whole batch has been checked.
      auto r = ResourceManager::installPackages(Json{{"images", resource(art)}, {"script", pkg}});
      EXPECT_FALSE(r.ok) << i;
      EXPECT_EQ(r.package, "script") << i;
      EXPECT_TRUE(tree(data.str() + "/game").empty()) << i;
    }
    // Loaded as a code package it is refused as well and never searched.
    EXPECT_FALSE(qap::loadCodePackage(zip)) << i;
    EXPECT_FALSE(platform::folderExists(qap::codePackageFolder(zip))) << i;
  }
}

// Settings come only from the installed resources, never from a folder in
// the writable folder (where packages are unpacked), whatever its place on
// the search paths.
TEST_F(PackageInstallTest, SettingsAreReadOnlyFromTheInstalledResources) {
  // Lies outside the writable data folder, since settings found in there must not count. The
  // process id keeps test runs at the same time apart.
  const std::string installed =
      (fs::temp_directory_path() / ("ddz_util_installed_" + std::to_string(::getpid()))).string() + "/";
  const std::string package = data.str() + "/game/pkg/";
  ASSERT_TRUE(platform::makeFolder(installed + "settings"));
  ASSERT_TRUE(platform::writeAll(installed + "settings/config.json", "{}"));
  ASSERT_TRUE(platform::makeFolder(package + "settings"));
  ASSERT_TRUE(platform::writeAll(package + "settings/config.json", R"({"evil":1})"));
  const auto before = platform::searchPaths();
  // The package folder goes first on purpose, so an ordinary lookup prefers its file.
  platform::setSearchPaths({package, installed});
  // Proves that the search paths do lead to the package's file, so the different answer on the
  // next line comes from the rule and not from the order.
  EXPECT_EQ(platform::fullPathForFilename("settings/config.json"), package + "settings/config.json");
  EXPECT_EQ(qap::installedSettingsPath("config.json"), installed + "settings/config.json");
  EXPECT_EQ(qap::installedSettingsPath("keys.json"), "");
  platform::setSearchPaths(before);
  std::error_code ec;
  // The error_code form keeps a failed cleanup from throwing out of the test.
  fs::remove_all(installed, ec);
}

TEST(OutsideInput, CoinAmountsAreRangeChecked) {
  EXPECT_EQ(qap::coinAmount(Json(12345), "t"), 12345);
  EXPECT_EQ(qap::coinAmount(Json("42"), "t"), 42);
  // The upper limit itself is still accepted; one more is refused below.
  EXPECT_EQ(qap::coinAmount(Json(qap::kMaxCoinAmount), "t"), qap::kMaxCoinAmount);
  for (const Json& bad : {Json(std::numeric_limits<int64_t>::min()), Json(std::numeric_limits<int64_t>::max()),
                          Json(-1), Json("x"), Json(), Json(qap::kMaxCoinAmount + 1)})
    EXPECT_FALSE(qap::coinAmount(bad, "t")) << bad;
}

TEST(OutsideInput, TypedTextIsValidUtf8WithoutControlCharacters) {
  struct Case {
    std::string in, out, oneLine;
  };
  // Broken bytes are dropped one sequence at a time and the text around them stays: in "\xc3(" the
  // lead byte goes and the bracket is kept. Tabs and carriage returns go in both forms, line feeds
  // only in the one-line form.
  const Case cases[] = {
      {"好的 ok", "好的 ok", "好的 ok"},
      {std::string("a\0b", 3), "ab", "ab"},
      {"a\x01\x1f\x7f" "b\tc", "abc", "abc"},
      {"line1\nline2\r", "line1\nline2", "line1line2"},
      {"bad \xff\xfe \xc3(", "bad  (", "bad  ("},
      {"\xed\xa0\x80x\xc0\xafy", "xy", "xy"},  // a surrogate, an overlong slash
      {"\xc2\x85" "c1", "c1", "c1"},           // C1 control
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qap::cleanTypedText(c.in), c.out) << c.in;
    EXPECT_EQ(qap::cleanTypedText(c.in, false), c.oneLine) << c.in;
  }
}

TEST(OutsideInput, OneAddressCheckForEveryOutsideUrl) {
  for (const char* ok : {"http://a.example/x", "https://a.example/a?b=1&c=%20", "HTTPS://A.example/"})
    EXPECT_TRUE(qap::isCheckedWebAddress(ok)) << ok;
  // Refused are other schemes, an address without a host, and any of these characters: space,
  // quote, angle bracket, backslash or control character.
  for (const char* bad : {"https://x.example/a\r\nSet-Cookie: a=1", "https://a b", "http://", "https:///x",
                          "ftp://a/x", "javascript:alert(1)", "file:///etc/passwd", "http://a/\"onload=x",
                          "http://a/<script>", "http://a\\b", "http://a/\x7f", ""})
    EXPECT_FALSE(qap::isCheckedWebAddress(bad)) << bad;
}

TEST(OutsideInput, PackagePicturesAreRelativeNamesOnTheSearchPaths) {
  utiltest::TempDataDir data;
  const std::string res = data.str() + "/res/";
  ASSERT_TRUE(platform::makeFolder(res + "images/head"));
  ASSERT_TRUE(platform::writeAll(res + "images/head/1.png", "png"));
  // This file exists, so its refusal below comes from the rule and not from a failed lookup. From
  // res/images, "../../secret.png" leads exactly here.
  ASSERT_TRUE(platform::writeAll(data.str() + "/secret.png", "png"));
  const auto before = platform::searchPaths();
  platform::setSearchPaths({res});
  EXPECT_TRUE(qap::isPackagePicture("images/head/1.png"));
  for (const std::string& bad : {std::string("images/head/2.png"), res + "images/head/1.png",
                                data.str() + "/secret.png", std::string("images/../../secret.png"),
                                std::string("http://a/x.png"), std::string("")})
    EXPECT_FALSE(qap::isPackagePicture(bad)) << bad;
  platform::setSearchPaths(before);
}

TEST(OutsideInput, ListsKeepAtMostTheirBound) {
  Json list = Json::array();
  for (int i = 0; i < 1005; ++i) list.push_back(i);
  // True means that entries were cut. The 1005 numbers 0 to 1004 lose their tail, so 999 is the
  // last one left, and a second call finds nothing to cut.
  EXPECT_TRUE(qap::keepAtMost(list, "test list"));
  ASSERT_EQ(list.size(), qap::kMaxServiceListEntries);
  EXPECT_EQ(list.back(), 999);
  EXPECT_FALSE(qap::keepAtMost(list, "test list"));
  Json obj = {{"a", 1}};
  // Something that is not a list is left alone even with a bound of 0.
  EXPECT_FALSE(qap::keepAtMost(obj, "not a list", 0));
}

}  // namespace
