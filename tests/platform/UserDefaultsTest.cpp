#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

using namespace platform;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogHandlers([this](std::string_view l) { lines.emplace_back(l); },
                   [this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    setLogHandlers(nullptr, nullptr);
    ud.reset();
  }
  // A fresh store over the same file, as after a restart.
  UserDefaults& restart() {
    ud.loadFrom(path());
    return ud;
  }
  std::string path() const { return dir.file(UserDefaults::kFileName); }
  bool logged(std::string_view part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  testutil::TempDir dir;
  UserDefaults ud;
  std::vector<std::string> lines;
};

}  // namespace

TEST_F(UserDefaultsTest, ValuesPersistWithTheirTypes) {
  ud.loadFrom(path());
  const int64_t big = (int64_t(1) << 62) + 7;  // not representable as a double
  ud.setInteger("guid", big);
  ud.setInteger("neg", -5);
  ud.setFloat("volume", 0.25);
  ud.setBool("music", true);
  ud.setString("name", "玩家一");
  ud.setString("empty", "");

  auto& again = restart();
  EXPECT_EQ(again.getInteger("guid"), big);
  EXPECT_EQ(again.getInteger("neg"), -5);
  EXPECT_DOUBLE_EQ(again.getFloat("volume"), 0.25);
  EXPECT_TRUE(again.getBool("music"));
  EXPECT_EQ(again.getString("name"), "玩家一");
  EXPECT_TRUE(again.hasKey("empty"));
  EXPECT_EQ(again.getString("empty", "d"), "");

  // Defaults for absent keys.
  EXPECT_EQ(again.getInteger("nope", -1), -1);
  EXPECT_DOUBLE_EQ(again.getFloat("nope", 1.5), 1.5);
  EXPECT_TRUE(again.getBool("nope", true));
  EXPECT_EQ(again.getString("nope", "dflt"), "dflt");
  EXPECT_FALSE(again.hasKey("nope"));

  again.remove("name");
  EXPECT_FALSE(restart().hasKey("name"));
  EXPECT_TRUE(ud.flush());
}

TEST_F(UserDefaultsTest, ReadsAcrossTypes) {
  ud.loadFrom(path());
  ud.setString("digits", "9007199254740993");  // 2^53 + 1
  ud.setInteger("one", 1);
  ud.setString("word", "abc");
  ud.setBool("flag", true);
  EXPECT_EQ(ud.getInteger("digits"), 9007199254740993LL);
  EXPECT_TRUE(ud.getBool("one"));
  EXPECT_EQ(ud.getString("one"), "1");
  EXPECT_EQ(ud.getInteger("word", 42), 42);
  EXPECT_EQ(ud.getInteger("flag"), 1);
  ud.setFloat("nan", std::nan(""));
  EXPECT_FALSE(ud.hasKey("nan"));
  ud.setString("bad", std::string("\xff\xfe", 2));  // not UTF-8: refused, store still writes
  EXPECT_FALSE(ud.hasKey("bad"));
  ud.setInteger("after", 3);
  EXPECT_EQ(restart().getInteger("after"), 3);
}

TEST_F(UserDefaultsTest, StaleTemporaryFileIsDiscarded) {
  ud.loadFrom(path());
  ud.setInteger("coins", 100);
  // A write cut short before its rename left a half-written temporary file.
  ASSERT_TRUE(writeAll(path() + ".tmp", "{\"coins\": 999, \"tr"));
  ASSERT_TRUE(writeAll(path() + ".bak.tmp", "{\"coins\": 9"));  // the same, for the first backup
  auto& again = restart();
  EXPECT_EQ(again.getInteger("coins"), 100);
  EXPECT_FALSE(pathExists(path() + ".tmp"));
  EXPECT_FALSE(pathExists(path() + ".bak.tmp"));
  again.setInteger("coins", 101);
  EXPECT_EQ(restart().getInteger("coins"), 101);
}

TEST_F(UserDefaultsTest, TornMainFileRecoversFromBackup) {
  ud.loadFrom(path());
  ud.setInteger("coins", 100);
  ud.setString("user", "u1");  // the backup now holds coins=100
  ASSERT_TRUE(pathExists(path() + ".bak"));
  auto full = readAll(path());
  ASSERT_TRUE(full);
  // The main file lost its end.
  ASSERT_TRUE(writeAll(path(), full->substr(0, full->size() / 2)));

  auto& again = restart();
  EXPECT_TRUE(logged("corrupt"));
  EXPECT_EQ(again.getInteger("coins"), 100);
  EXPECT_TRUE(pathExists(path() + ".corrupt"));
  // The recovered contents were written back as a good main file.
  auto text = readAll(path());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("coins"), std::string::npos);

  // Later writes keep working and never turn the damaged file into the backup.
  again.setInteger("coins", 200);
  again.setInteger("coins", 300);
  EXPECT_EQ(restart().getInteger("coins"), 300);
  ASSERT_TRUE(writeAll(path(), "garbage"));
  EXPECT_EQ(restart().getInteger("coins"), 200);
}

TEST_F(UserDefaultsTest, MissingMainFileBetweenRenamesRecoversFromBackup) {
  ud.loadFrom(path());
  ud.setInteger("a", 1);
  ud.setInteger("a", 2);  // backup: a=1, main: a=2
  // Crash after the main file became the backup, before the new one was put in place.
  ASSERT_TRUE(renameFile(path(), path() + ".bak"));
  ASSERT_TRUE(writeAll(path() + ".tmp", "{\"a\": 3}"));
  EXPECT_EQ(restart().getInteger("a"), 2);
  EXPECT_TRUE(fileExists(path()));
}

TEST_F(UserDefaultsTest, CorruptFileWithoutBackupStartsEmptyWithALogLine) {
  ASSERT_TRUE(writeAll(path(), "[1,2"));
  auto& again = restart();
  EXPECT_TRUE(logged("corrupt"));
  EXPECT_FALSE(again.hasKey("a"));
  again.setInteger("a", 5);
  EXPECT_EQ(restart().getInteger("a"), 5);
  // The first write after that also made a backup, so a later damage is recovered.
  ASSERT_TRUE(writeAll(path(), "[]"));  // valid JSON but not an object
  EXPECT_EQ(restart().getInteger("a"), 5);
}

TEST_F(UserDefaultsTest, LoadsFromTheWritableFolder) {
  setWritablePath(dir.path());
  ud.setInteger("k", 7);  // first use loads from the writable folder
  EXPECT_EQ(ud.filePath(), path());
  EXPECT_TRUE(fileExists(path()));
  resetWritablePath();
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheValueAndFlushRetries) {
  const std::string folder = dir.file("later");
  ud.loadFrom(folder + "/" + UserDefaults::kFileName);  // the folder is not there yet
  ud.setInteger("coins", 5);
  EXPECT_TRUE(logged("cannot write"));
  EXPECT_EQ(ud.getInteger("coins"), 5);  // kept in memory
  EXPECT_FALSE(ud.flush());
  ASSERT_TRUE(makeFolder(folder));
  EXPECT_TRUE(ud.flush());
  ud.loadFrom(folder + "/" + UserDefaults::kFileName);
  EXPECT_EQ(ud.getInteger("coins"), 5);
  EXPECT_EQ(listFolder(folder)->size(), 2u);  // the file and its backup, no temporary file
}
