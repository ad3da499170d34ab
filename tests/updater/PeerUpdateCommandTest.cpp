// ddz-peer's "update SCENARIO" command for manual runs: each scenario sets
// the update check's answer, and the device start meets it as scripted.
#include "peer/UpdateWeb.h"
#include "platform/Crypto.h"
#include "updater/DeviceFixture.h"

namespace updatertest {
namespace {

using PeerUpdateCommandTest = DeviceFixture;

// Runs each scenario through updateCommand, then reads back the fixtures it has set: the answer of
// the update check and the zips named in it.
TEST_F(PeerUpdateCommandTest, ScenariosSetTheAnswerOfTheUpdateCheck) {
  // A line that is not this command gives no result, and "updates" shows that the whole word has
  // to match. A wrong use of the command does give a text.
  EXPECT_FALSE(ddzpeer::updateCommand(*web, "activities none"));
  EXPECT_FALSE(ddzpeer::updateCommand(*web, "updates forced"));
  EXPECT_EQ(ddzpeer::updateCommand(*web, "update sideways"),
            "unknown update scenario: sideways (default, none, optional, forced, skip, badmd5)");
  EXPECT_EQ(ddzpeer::updateCommand(*web, "update forced now"), "one scenario only (try help)");
  // The refused commands above must not leave an answer behind.
  EXPECT_FALSE(web->hasFixture("update"));
  struct Case {
    const char* scenario;
    std::string vn, versioncode;
    int ef, skipUpgrade;
    bool digestsMatch;
  } cases[] = {{"default", "0", "38010", 0, 0, true}, {"none", "0", "0", 0, 0, true},
               {"optional", "100", "38010", 0, 0, true}, {"forced", "100", "38010", 1, 0, true},
               {"skip", "0", "38010", 0, 1, true},       {"badmd5", "0", "38010", 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    ASSERT_TRUE(ddzpeer::updateCommand(*web, std::string("update ") + c.scenario));
    const Json answer = web->fixture("update");
    EXPECT_EQ(getString(field(answer, "versionupdate"), "vn"), c.vn);
    EXPECT_EQ(getInt(field(answer, "versionupdate"), "ef"), c.ef);
    EXPECT_EQ(getInt(field(answer, "onlineparam"), "skipUpgrade"), c.skipUpgrade);
    const Json& game = field(answer, "gameconfig").at(0);
    EXPECT_EQ(getString(game, "versioncode"), c.versioncode);
    // One package whose bytes do not fit its digest turns this false for the whole scenario, as
    // "badmd5" expects.
    bool match = true;
    for (const auto& [name, entry] : field(game, "version_files").items()) {
      const std::string path = getString(entry, "path");
      // The last part of the path names the fixture: a path ending in "/art.zip" is looked up as
      // "zip/art.zip".
      const Json zip = web->fixture("zip/" + path.substr(path.rfind('/') + 1));
      ASSERT_TRUE(zip.is_binary()) << name;
      const std::string bytes(zip.get_binary().begin(), zip.get_binary().end());
      match = match && platform::md5Hex(bytes) == getString(entry, "v");
    }
    EXPECT_EQ(match, c.digestsMatch);
  }
}

TEST_F(PeerUpdateCommandTest, ForcedScenarioOffersToCloseTheGame) {
  // The answer has to be in place before the device starts, because the start itself asks for it.
  ASSERT_TRUE(ddzpeer::updateCommand(*web, "update forced"));
  ASSERT_NO_FATAL_FAILURE(startDevice());
  ASSERT_TRUE(webUntil([&] { return onScreen("发现新版本，请升级!"); }, 30));
  EXPECT_TRUE(button("关闭游戏"));
}

}  // namespace
}  // namespace updatertest
