/*
 * Builds archives with libzip in a temporary folder, runs the platform's extraction over them, and
 * checks both the returned result and what landed on disk. The fixture collects error log lines,
 * so a refusal can be checked for its report as well as its return value. The refusal tests look
 * for files that must be absent, because names, links and limits have to be judged before writing
 * starts. The one failure that can only show up while data is unpacked is a damaged entry, and
 * there the half-made file must be gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Zip.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// For a link, data holds the link target, as in {"link", "../../", true}. A folder name skips both
// data and symlink in makeZip.
struct ZipEntry {
  std::string name;
  std::string data;  // ignored for folders (names ending in '/')
  bool symlink = false;
};

// Builds an archive with libzip, names taken literally.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int err = 0;
  // ZIP_TRUNCATE drops what the path held before, so a test can build a second archive under the
  // same name without the old entries showing up in it.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& e : entries) {
    if (!e.name.empty() && e.name.back() == '/') {
      ASSERT_GE(zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW), 0);
      continue;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the strings in entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    ASSERT_GE(idx, 0) << e.name << ": " << zip_strerror(z);
    // The upper 16 bits of the external attributes hold the Unix mode, so S_IFLNK has to be
    // shifted there for the entry to count as a link.
    if (e.symlink)
      zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
  }
  // The archive is written to disk here; the calls above only queue the entries.
  ASSERT_EQ(zip_close(z), 0);
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogHandlers([](std::string_view) {}, [this](std::string_view l) { errors.emplace_back(l); });
  }
  // The error handler holds a pointer to this fixture, so it must be taken out before the fixture
  // goes away.
  void TearDown() override { setLogHandlers(nullptr, nullptr); }
  testutil::TempDir dir;
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(ZipTest, ExtractsFilesAndFoldersWithProgress) {
  const std::string zipPath = dir.file("p.zip");
  std::string big(200000, 'z');
  // There is no entry for res/img/, so extraction has to create the parent folders of b.png
  // itself.
  makeZip(zipPath, {{"res/", ""}, {"res/a.txt", "hello"}, {"res/img/b.png", big}, {"top.lua", ""}});
  std::vector<std::pair<uint64_t, uint64_t>> steps;
  auto r = extractZip(zipPath, dir.file("out/game"), [&](uint64_t d, uint64_t t) { steps.emplace_back(d, t); });
  ASSERT_TRUE(r) << r.error;
  // The folder entry res/ counts too: one folder and three files.
  EXPECT_EQ(r.entries, 4u);
  EXPECT_EQ(readAll(dir.file("out/game/res/a.txt")), "hello");
  EXPECT_EQ(readAll(dir.file("out/game/res/img/b.png")), big);
  EXPECT_EQ(readAll(dir.file("out/game/top.lua")), "");
  EXPECT_EQ(steps.back(), std::make_pair(uint64_t(4), uint64_t(4)));
  // Progress moves by entry and not by byte: the 200,000-byte file adds one step, like the empty
  // one.
  EXPECT_EQ(steps.size(), 4u);
  // Extracting again replaces the files.
  makeZip(zipPath, {{"res/a.txt", "second"}});
  ASSERT_TRUE(extractZip(zipPath, dir.file("out/game")));
  EXPECT_EQ(readAll(dir.file("out/game/res/a.txt")), "second");
}

TEST_F(ZipTest, RefusesEntriesThatEscapeTheTarget) {
  // Each archive leaves the target in another way. For example a/../../evil.txt goes one folder
  // down and two up, which ends beside out. The first one puts a good entry ahead of the bad one,
  // to show that the good one is not written either.
  const std::vector<std::vector<ZipEntry>> bad = {
      {{"ok.txt", "x"}, {"../evil.txt", "x"}},
      {{"a/../../evil.txt", "x"}},
      {{"/tmp/ddz-abs-evil.txt", "x"}},
      {{"..\\evil.txt", "x"}},
      {{"C:/evil.txt", "x"}},
      {{"link", "../../", true}},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string zipPath = dir.file("bad" + std::to_string(i) + ".zip");
    makeZip(zipPath, bad[i]);
    // Lines from the previous archive would otherwise satisfy the check for an error line below.
    errors.clear();
    auto r = extractZip(zipPath, dir.file("out"));
    EXPECT_FALSE(r) << bad[i].back().name;
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(errors.empty());  // an error line
    // Nothing was written: the check runs before extraction.
    EXPECT_FALSE(pathExists(dir.file("out/ok.txt")));
    EXPECT_FALSE(pathExists(dir.file("evil.txt")));
  }
  EXPECT_FALSE(pathExists("/tmp/ddz-abs-evil.txt"));
}

TEST_F(ZipTest, RefusesPathsThroughALinkLeadingOut) {
  ASSERT_TRUE(makeFolder(dir.file("out")));
  ASSERT_TRUE(makeFolder(dir.file("elsewhere")));
  // The link is already on disk and the entry name sub/evil.txt has no "..", so a check of the
  // name alone would accept it. The refusal has to look at where the folder really leads.
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("out/sub"));
  const std::string zipPath = dir.file("p.zip");
  makeZip(zipPath, {{"sub/evil.txt", "x"}});
  EXPECT_FALSE(extractZip(zipPath, dir.file("out")));
  EXPECT_FALSE(pathExists(dir.file("elsewhere/evil.txt")));
}

TEST_F(ZipTest, FailsCleanlyOnMissingOrDamagedArchives) {
  EXPECT_FALSE(extractZip(dir.file("missing.zip"), dir.file("out")));
  ASSERT_TRUE(writeAll(dir.file("junk.zip"), "PK\x03\x04 not really a zip"));
  EXPECT_FALSE(extractZip(dir.file("junk.zip"), dir.file("out")));
  // A good archive whose data was damaged afterwards.
  std::string data(5000, 'q');
  // A repeating run of letters (a, h, o, v, c, ...) with a period of 26.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i * 7 % 26);
  makeZip(dir.file("good.zip"), {{"f.txt", data}});
  auto bytes = readAll(dir.file("good.zip"));
  ASSERT_TRUE(bytes);
  // The first match is the name in the entry's own header, ahead of the data; 5 is the length of
  // "f.txt". The XOR below changes the byte whatever its value was.
  size_t at = bytes->find("f.txt") + 5 + 40;  // inside the compressed data
  (*bytes)[at] = char((*bytes)[at] ^ 0x55);
  ASSERT_TRUE(writeAll(dir.file("bad.zip"), *bytes));
  auto r = extractZip(dir.file("bad.zip"), dir.file("out2"));
  EXPECT_FALSE(r);
  // A failed entry leaves no partial file behind.
  EXPECT_FALSE(pathExists(dir.file("out2/f.txt")));
  // One error line for each of the three failed calls: missing, junk and damaged.
  EXPECT_EQ(errors.size(), 3u);
}

namespace {

// An archive of `n` small files named f0.txt, f1.txt, ...
void makeFiles(const std::string& path, int n, size_t size) {
  std::vector<ZipEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back({"d/f" + std::to_string(i) + ".txt", std::string(size, 'z')});
  makeZip(path, entries);
}

}  // namespace

// Entry count, entry size and total size are bounded; an archive past any
// bound is refused before a file is written (a 4 MB package once inflated
// to 4 GB, 100,000 entries were all written).
TEST_F(ZipTest, RefusesArchivesPastTheLimitsBeforeWriting) {
  struct Case {
    int files;
    size_t size;
    ZipLimits limits;
    const char* why;
  };
  // Each case breaks one bound and keeps the others: 11 files of 1 byte total only 11 bytes, 2
  // files of 101 bytes total 202 of 1000, and 10 files of 100 bytes make 1000, one more than 999.
  const Case cases[] = {
      {11, 1, {10, 100, 1000}, "11 entries, more than 10"},
      {2, 101, {10, 100, 1000}, "inflates to 101 bytes, more than 100"},
      {10, 100, {10, 100, 999}, "more than 999 bytes"},
  };
  for (const auto& c : cases) {
    errors.clear();
    const std::string zipPath = dir.file("big.zip");
    makeFiles(zipPath, c.files, c.size);
    ZipOptions o;
    o.limits = c.limits;
    auto r = extractZip(zipPath, dir.file("out"), o);
    EXPECT_FALSE(r) << c.why;
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    // Every generated name starts with d/, so a missing out/d means that no entry was written.
    EXPECT_FALSE(pathExists(dir.file("out/d"))) << c.why;
    EXPECT_FALSE(checkZip(zipPath, o)) << c.why;
    // One line from extractZip and one from checkZip, which refuses the same archive without
    // extracting.
    EXPECT_EQ(errors.size(), 2u);
  }
  // Exactly at the limits it is extracted.
  makeFiles(dir.file("fits.zip"), 10, 100);
  ZipOptions fits;
  fits.limits = {10, 100, 1000};
  EXPECT_TRUE(extractZip(dir.file("fits.zip"), dir.file("out"), fits));
  EXPECT_TRUE(fileExists(dir.file("out/d/f9.txt")));
}

// The default limits hold a compressed bomb: one entry of zeros that
// inflates past the entry limit.
TEST_F(ZipTest, AHugeInflatedEntryIsRefusedByDefault) {
  // One byte past the default entry limit, the smallest size that must be refused.
  const std::string zeros(size_t(ZipLimits{}.maxEntryBytes) + 1, '\0');
  makeZip(dir.file("bomb.zip"), {{"images/zero.png", zeros}});
  // The archive itself stays below 2 MiB, so its size on disk gives no hint of what it inflates
  // to.
  EXPECT_LT(*fileSize(dir.file("bomb.zip")), 2u << 20);
  auto r = extractZip(dir.file("bomb.zip"), dir.file("out"));
  EXPECT_FALSE(r);
  EXPECT_FALSE(pathExists(dir.file("out/images/zero.png")));
}

// The entry check sees every normalised name first; one refusal refuses the
// archive and nothing is written.
TEST_F(ZipTest, TheEntryCheckRefusesTheWholeArchive) {
  makeZip(dir.file("p.zip"), {{"images/a.png", "a"}, {"./x/../run.sh", "#!/bin/sh"}});
  std::vector<std::string> seen;
  ZipOptions o;
  // An empty answer accepts the entry; any other text refuses the archive and becomes r.error
  // unchanged.
  o.check = [&](const std::string& name, bool) {
    seen.push_back(name);
    return name == "run.sh" ? std::string("run.sh is a program") : std::string();
  };
  auto r = extractZip(dir.file("p.zip"), dir.file("out"), o);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "run.sh is a program");
  // The second name was stored as ./x/../run.sh, and the check gets it with the dots resolved.
  // Each entry is asked about once.
  EXPECT_EQ(seen, (std::vector<std::string>{"images/a.png", "run.sh"}));
  EXPECT_FALSE(pathExists(dir.file("out/images/a.png")));
}
