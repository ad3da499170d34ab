// Hashed local data and the push-notice store over real user defaults.
#include <gtest/gtest.h>

#include "UtilTestSupport.h"
#include "platform/Crypto.h"
#include "platform/Scheduler.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/LocalData.h"
#include "qapFW/util/PushStore.h"

namespace {

using utiltest::TempDataDir;

// Checks how named values are hashed, encoded and read back from user defaults, and how the
// push-notice lists built on them prune and merge. Each test gets its own temporary folder through
// the dir member, which exists before SetUp sets the salt that the storage keys depend on. The
// push fixture adds a wall clock that reads its now field, so a test moves time by assigning to
// it. Some tests write to user defaults directly, past the setters, to plant damaged text.
class UtilLocalDataTest : public ::testing::Test {
 protected:
  void SetUp() override { PUBLIC_KEY = "abcdefghijklmnopq"; }
  TempDataDir dir;
};

TEST_F(UtilLocalDataTest, KeyIsHashOfNameAndSaltDigest) {
  // The key is the first 10 hex digits of md5(name + md5(salt)). Changing the salt, the joining
  // order or the length would leave values already stored out of reach.
  std::string expected = platform::md5Hex("bindphone" + platform::md5Hex("abcdefghijklmnopq")).substr(0, 10);
  EXPECT_EQ(localDataKey("bindphone"), expected);
  EXPECT_NE(localDataKey("a"), localDataKey("b"));
  setSingleLocalData("bindphone", "13800000000");
  // Neither the name nor the value is stored in the clear.
  platform::userDefaults().flush();
  // Read after the flush, so the check sees what is on disk and not just what is held in memory.
  auto file = platform::readAll(platform::userDefaults().filePath());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find("bindphone"), std::string::npos);
  EXPECT_EQ(file->find("13800000000"), std::string::npos);
  EXPECT_NE(file->find(expected), std::string::npos);
}

TEST_F(UtilLocalDataTest, RoundTripsAndAbsentMarker) {
  struct Case {
    const char* name;
    Json value;
    Json readBack;
  };
  // A stored -1 reads back just like a name that was never set, so callers cannot tell them apart.
  // The big number is 2^53 + 1, which a double cannot hold; a detour through floating point would
  // return 9007199254740992.
  const Case cases[] = {
      {"num", -1, -1},
      {"null", nullptr, nullptr},
      {"list", Json{{{"pushNo", 1}, {"t", "x"}}, {{"pushNo", 2}}}, Json{{{"pushNo", 1}, {"t", "x"}}, {{"pushNo", 2}}}},
      {"rec", Json{{"a", 1}, {"b", "二"}, {"big", 9007199254740993LL}},
       Json{{"a", 1}, {"b", "二"}, {"big", 9007199254740993LL}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(setLocalData(c.name, c.value));
    auto got = getLocalData(c.name);
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(*got, c.readBack) << c.name;
  }
  EXPECT_EQ(getLocalData("never").value(), Json(-1));
  EXPECT_EQ(getSingleLocalData("never").value(), Json(-1));

  // The single setter stores the number as the text "3". The single getter returns that text,
  // while getLocalData below parses the same entry as JSON and gets the number 3.
  setSingleLocalData("three", 3);
  EXPECT_EQ(getSingleLocalData("three").value(), Json("3"));
  setSingleLocalData("empty", "");
  EXPECT_EQ(getSingleLocalData("empty").value(), Json(-1));
  // The two pairs share the key space.
  EXPECT_EQ(getSingleLocalData("rec").value().get<std::string>().front(), '{');
  EXPECT_EQ(getLocalData("three").value(), Json(3));
}

TEST_F(UtilLocalDataTest, UndecodableTextIsNoValueAndBadValueIsNotStored) {
  platform::userDefaults().setString(localDataKey("bad"), "%%%not base64");
  EXPECT_FALSE(getLocalData("bad").has_value());
  EXPECT_FALSE(getSingleLocalData("bad").has_value());
  // This text decodes from base64 but is not JSON, so the two getters part ways: getLocalData has
  // no value, the single getter returns the raw text. Undecodable base64 above fails both.
  platform::userDefaults().setString(localDataKey("notjson"), platform::base64Encode("{oops"));
  EXPECT_FALSE(getLocalData("notjson").has_value());
  EXPECT_EQ(getSingleLocalData("notjson").value(), Json("{oops"));

  setLocalData("keep", Json{{"v", 1}});
  EXPECT_FALSE(setLocalData("keep", Json(std::string("\xff\xfe"))));  // no valid UTF-8: no JSON text
  // The refused write must leave the earlier value in place instead of erasing or half replacing
  // it.
  EXPECT_EQ(getLocalData("keep").value(), (Json{{"v", 1}}));
}

class UtilPushStoreTest : public UtilLocalDataTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run too, since it sets the salt used for every key here.
    UtilLocalDataTest::SetUp();
    // The clock reads now at each call, through the captured fixture. TearDown removes it before
    // the fixture goes away.
    platform::setWallClock([this] { return double(now); });
  }
  void TearDown() override { platform::setWallClock(nullptr); }
  static Json notice(int no, Json endTime, int type = 0) {
    Json n = {{"pushNo", no}, {"pushType", type}, {"title", "t" + std::to_string(no)}};
    // A null endTime leaves the field out altogether, which is how a notice without an end is
    // made.
    if (!endTime.is_null()) n["endTime"] = endTime;
    return n;
  }
  // Returns the text as stored, still encoded, so two states can be compared without going through
  // the getters and their pruning.
  std::string storedText(const char* name) {
    return platform::userDefaults().getString(localDataKey(name), "");
  }
  int64_t now = 1000;
};

TEST_F(UtilPushStoreTest, EmptyReadsWriteNothing) {
  EXPECT_EQ(pushstore::getSingleTuiSongInfo(), Json::array());
  EXPECT_EQ(pushstore::getCycleTuiSongInfo(), Json::array());
  EXPECT_FALSE(platform::userDefaults().hasKey(localDataKey(pushstore::kSingleName)));
  EXPECT_FALSE(platform::userDefaults().hasKey(localDataKey(pushstore::kCycleName)));
  pushstore::setSingleTuiSongInfo(nullptr);
  pushstore::addCycleTuiSongInfo(nullptr);
  EXPECT_FALSE(platform::userDefaults().hasKey(localDataKey(pushstore::kSingleName)));
}

TEST_F(UtilPushStoreTest, PrunesExpiredAndKeepsFutureListUnwritten) {
  pushstore::setSingleTuiSongInfo(Json{notice(1, 2000), notice(2, "3000")});
  std::string before = storedText(pushstore::kSingleName);
  EXPECT_EQ(pushstore::getSingleTuiSongInfo().size(), 2u);
  // Nothing had expired at 1000, so the read leaves the stored text exactly as it was.
  EXPECT_EQ(storedText(pushstore::kSingleName), before);

  // endTime equal to now is expired; a text endTime compares as its number;
  // a record without endTime is dropped.
  pushstore::setSingleTuiSongInfo(
      Json{notice(1, 1000), notice(2, "1001"), notice(3, nullptr), notice(4, "999"), notice(5, "1000.5")});
  Json kept = pushstore::getSingleTuiSongInfo();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]["pushNo"], 2);
  EXPECT_EQ(kept[1]["pushNo"], 5);
  // Reads the store without the pruning getter, which proves that the shortened list was written
  // back.
  EXPECT_EQ(getLocalData(pushstore::kSingleName).value(), kept);
}

TEST_F(UtilPushStoreTest, AddSingleKeepsDuplicates) {
  // The single list appends without comparing pushNo, so the same notice twice makes two entries;
  // the cycle list below merges them.
  pushstore::addSingleTuiSongInfo(Json{notice(7, 5000)});
  pushstore::addSingleTuiSongInfo(Json{notice(7, 5000)});
  EXPECT_EQ(pushstore::getSingleTuiSongInfo().size(), 2u);
}

TEST_F(UtilPushStoreTest, AddCycleOneEntryPerPushNo) {
  pushstore::addCycleTuiSongInfo(Json{notice(1, 5000, 1), notice(2, 5000, 1)});
  Json list = pushstore::getCycleTuiSongInfo();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["lastTime"], 1000);
  EXPECT_EQ(list[1]["lastTime"], 1000);
  now = 1500;
  // Adding pushNo 1 again at 1500 renews its lastTime from 1000 to 1500 in its old position and
  // leaves entry 2 untouched.
  pushstore::addCycleTuiSongInfo(Json{notice(1, 5000, 1)});
  list = pushstore::getCycleTuiSongInfo();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["pushNo"], 1);
  EXPECT_EQ(list[0]["lastTime"], 1500);
  EXPECT_EQ(list[1]["lastTime"], 1000);
  EXPECT_FALSE(list[0].contains("title"));  // what was seen is kept, not the notice itself
}

TEST_F(UtilPushStoreTest, UnreadableStoreStartsAfresh) {
  platform::userDefaults().setString(localDataKey(pushstore::kCycleName), "!!!");
  EXPECT_EQ(pushstore::getCycleTuiSongInfo(), Json::array());
  // The damaged text counts as an empty list, so the add replaces it and one entry results.
  pushstore::addCycleTuiSongInfo(Json{notice(1, 5000, 1)});
  EXPECT_EQ(pushstore::getCycleTuiSongInfo().size(), 1u);
}

}  // namespace
