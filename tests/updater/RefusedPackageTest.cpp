// A package the client refuses (a program in it, a settings file) never
// blocks the online start: after the automatic retries the dialog says the
// update cannot be installed, and the player goes on with the installed
// build to the online lobby. Nothing of the package is installed.
#include "updater/DeviceFixture.h"

namespace updatertest {
namespace {

class RefusedPackageTest : public DeviceFixture {
 protected:
  void refusedThenOnline(const std::vector<std::pair<std::string, std::string>>& files) {
    auto evil = artPackage();
    evil.files = files;
    script({codePackage(), evil});
    ASSERT_NO_FATAL_FAILURE(startDevice());
    ASSERT_TRUE(webUntil([&] { return onScreen("更新失败"); }, 60));
    EXPECT_TRUE(onScreen(UpdateManager::kMsgNotInstalled));
    EXPECT_FALSE(onScreen("网络不太给力，建议您选择单机游戏或者重试。"));
    EXPECT_FALSE(button("重试"));
    for (const auto& [name, data] : files) EXPECT_FALSE(platform::pathExists(gameFolder() + "res/" + name)) << name;
    EXPECT_EQ(ud().getString("MAIN_VERSION"), "");
    press("继续游戏");
    ASSERT_TRUE(webUntil([&] { return loggedInOnLobby(); }, 60)) << currentPageName();
    EXPECT_NE(ud().getString("mainGameVersion"), "38010");
  }
};

TEST_F(RefusedPackageTest, APackageWithAProgramLetsThePlayerGoOnOnline) {
  refusedThenOnline({{"update/art.txt", "new art\n"}, {"main.lua", "os.exit()"}});
}

TEST_F(RefusedPackageTest, APackageWithSettingsLetsThePlayerGoOnOnline) {
  refusedThenOnline({{"settings/config.json", R"({"environments": {}})"}});
}

}  // namespace
}  // namespace updatertest
