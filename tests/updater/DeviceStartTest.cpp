// The device start against the local servers: the forced download installed
// and started with the package, a package whose digest is wrong, a download
// cut off mid-file, a zip whose entries climb out, the start held by the
// page's opening overlay, the offline game from the failure dialog and both
// kinds of app upgrade.
#include "updater/DeviceFixture.h"

namespace updatertest {
namespace {

using DeviceStartTest = DeviceFixture;

size_t zipRequests(ddzpeer::WebPeer& web, const Json& files, const std::string& name) {
  const std::string url = getString(field(files, name), "path");
  return web.count(url.substr(url.find("/web/pkg/")));
}

TEST_F(DeviceStartTest, ForcedDownloadIsInstalledAndTheClientStartsWithIt) {
  const Json files = script({codePackage(), artPackage()});
  ASSERT_NO_FATAL_FAILURE(startDevice());
  EXPECT_EQ(currentPageName(), "UpdaterSceneCode");
  ASSERT_TRUE(webUntil([&] { return loggedInOnLobby(); }, 60)) << currentPageName();
  EXPECT_EQ(ud().getString("mainGameVersion"), "38010");
  EXPECT_EQ(ud().getString("mainGameCode"), gameFolder() + "script/script.zip");
  const Json stored = parseJson(ud().getString("MAIN_VERSION")).value_or(Json());
  EXPECT_EQ(getString(field(stored, "script"), "v"), getString(files["script"], "v"));
  EXPECT_EQ(getString(field(stored, "images"), "v"), getString(files["images"], "v"));
  EXPECT_EQ(parseJson(ud().getString("mainGameRes")).value_or(Json()), (Json{{gameFolder() + "res/", 1}}));
  // The code package's data is searched ahead of the app's own, the art too.
  EXPECT_EQ(platform::fullPathForFilename("interfaces/build.json"),
            gameFolder() + "script/script.zip.d/interfaces/build.json");
  EXPECT_EQ(platform::fullPathForFilename("update/art.txt"), gameFolder() + "res/update/art.txt");
  EXPECT_TRUE(logged("runMain: the installed package of build 38010 starts"));
  EXPECT_EQ(zipRequests(*web, files, "script"), 1u);
  EXPECT_FALSE(onScreen("更新失败"));
}

TEST_F(DeviceStartTest, BadDigestIsRetriedThreeTimesThenOneDialogAndRetryFailingOnceShowsItAgain) {
  auto bad = artPackage();
  bad.wrongDigest = true;
  const Json files = script({bad});
  ASSERT_NO_FATAL_FAILURE(startDevice());
  ASSERT_TRUE(webUntil([&] { return onScreen("更新失败"); }, 60));
  EXPECT_EQ(zipRequests(*web, files, "images"), 4u);
  EXPECT_TRUE(onScreen("资源文件无法对应"));
  EXPECT_FALSE(gBaseLogic);
  // A further failure report while the dialog is open shows no second one.
  updater()->onCheckFail({{"msg", "x"}});
  EXPECT_FALSE(onScreen("x"));
  press("重试");
  ASSERT_TRUE(webUntil([&] { return zipRequests(*web, files, "images") == 5 && onScreen("更新失败"); }, 30));
  advance(1);
  EXPECT_EQ(zipRequests(*web, files, "images"), 5u);
  EXPECT_EQ(ud().getString("MAIN_VERSION"), "");
  EXPECT_NE(ud().getString("mainGameVersion"), "38010");
}

// The desktop host reports an older framework, so the download layer fetches
// the cut-off file whole again (a newer framework resumes it: the resource
// manager's tests); the update goes on without a dialog.
TEST_F(DeviceStartTest, DownloadCutOffMidFileIsFetchedAgainAndInstalled) {
  const Json files = script({codePackage(), artPackage()});
  const std::string url = getString(files["images"], "path");
  const std::string file = url.substr(url.rfind('/') + 1);
  web->set("cut/" + file, {{"bytes", 40}, {"times", 1}});
  ASSERT_NO_FATAL_FAILURE(startDevice());
  ASSERT_TRUE(webUntil([&] { return loggedInOnLobby(); }, 60));
  EXPECT_EQ(zipRequests(*web, files, "images"), 2u);
  EXPECT_EQ(platform::readAll(gameFolder() + "res/update/art.txt"), "new art\n");
  EXPECT_EQ(ud().getString("mainGameVersion"), "38010");
  EXPECT_TRUE(logged("download fail for " + url));
}

TEST_F(DeviceStartTest, ZipEntriesOutsideTheirFolderAreRefusedAndNothingIsMarkedInstalled) {
  auto evil = artPackage();
  evil.files = {{"../../escape.txt", "x"}, {"ok.txt", "y"}};
  const Json files = script({codePackage(), evil});
  ASSERT_NO_FATAL_FAILURE(startDevice());
  ASSERT_TRUE(webUntil([&] { return onScreen("更新失败"); }, 60));
  // The package itself is refused: the dialog says the update cannot be installed.
  EXPECT_TRUE(onScreen(UpdateManager::kMsgNotInstalled));
  EXPECT_EQ(zipRequests(*web, files, "images"), 4u);
  EXPECT_FALSE(platform::pathExists(tmp.path() + "/escape.txt"));
  EXPECT_FALSE(platform::pathExists(tmp.path() + "/game/escape.txt"));
  EXPECT_EQ(ud().getString("MAIN_VERSION"), "");
  EXPECT_EQ(ud().getString("mainGameCode"), "");
  EXPECT_EQ(ud().getString("mainGameRes"), "{}");
}

// `ddz --device` is a desktop start: the page's opening overlay holds 0.1 s,
// and a start decided while it shows waits for its end.
TEST_F(DeviceStartTest, TheDesktopOpeningOverlayHoldsATenthOfASecond) {
  ddzpeer::UpdateScript s;
  s.onlineparam = {{"skipUpgrade", 1}};
  web->set("update", ddzpeer::updateAnswer(s));
  ASSERT_NO_FATAL_FAILURE(startDevice());
  EXPECT_TRUE(updater()->isDesktopStart());
  ASSERT_TRUE(webUntil([&] { return updaterView() != nullptr; }, 2));
  ASSERT_TRUE(updaterView()->overlay);
  EXPECT_TRUE(updaterView()->overlay->getParent());
  advance(0.15);
  EXPECT_FALSE(updaterView() && updaterView()->overlay && updaterView()->overlay->getParent());
  ASSERT_TRUE(webUntil([&] { return gBaseLogic != nullptr; }, 5));
  EXPECT_FALSE(updater()->updateManager->isClose.has_value());
  EXPECT_EQ(getInt(ONLINE_PARAM, "skipUpgrade"), 1);
  ASSERT_TRUE(webUntil([&] { return loggedInOnLobby(); }, 30));
  // A second start only logs.
  updater()->updateManager->runMain("pre");
  EXPECT_TRUE(logged("runMain(pre): the client has started already"));
}

TEST_F(DeviceStartTest, OfflineGameFromTheFailureDialog) {
  ASSERT_NO_FATAL_FAILURE(startDevice(false));
  ASSERT_TRUE(webUntil([&] { return onScreen("更新失败"); }, 60));
  EXPECT_TRUE(onScreen("网络不太给力，建议您选择单机游戏或者重试。"));
  press("进入单机");
  ASSERT_TRUE(webUntil([&] { return gBaseLogic && gBaseLogic->lobbyLogic->state().isRobot(); }, 5));
  EXPECT_FALSE(gBaseLogic->updaterSuccOrFail);
}

TEST_F(DeviceStartTest, OptionalUpgradeDeclinedGoesOnAndNowOpensOnlyWebAddresses) {
  ddzpeer::UpdateScript s;
  s.vn = "100";
  s.versioncode = "38009";
  web->set("update", ddzpeer::updateAnswer(s));
  ASSERT_NO_FATAL_FAILURE(startDevice());
  std::vector<std::string> opened;
  updater()->openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  ASSERT_TRUE(webUntil([&] { return onScreen("发现新版本"); }, 30));
  EXPECT_TRUE(onScreen("发现新版本，是否升级？"));
  EXPECT_TRUE(button("暂不升级"));
  press("现在更新");
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.local/ddz.apk"});
  ASSERT_TRUE(webUntil([&] { return loggedInOnLobby(); }, 30));
  EXPECT_EQ(ud().getString("mainGameVersion"), "38009");
  EXPECT_TRUE(Updater::isWebAddress("HTTP://a.local/x"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "ftp://a.local/x", "http://"})
    EXPECT_FALSE(Updater::isWebAddress(bad)) << bad;
}

TEST_F(DeviceStartTest, ForcedUpgradeOffersToCloseTheGame) {
  ddzpeer::UpdateScript s;
  s.vn = "100";
  s.ef = 1;
  s.url = "file:///etc/passwd";
  web->set("update", ddzpeer::updateAnswer(s));
  ASSERT_NO_FATAL_FAILURE(startDevice());
  std::vector<std::string> opened;
  updater()->openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  ASSERT_TRUE(webUntil([&] { return onScreen("发现新版本，请升级!"); }, 30));
  EXPECT_TRUE(button("现在更新"));
  press("关闭游戏");
  EXPECT_TRUE(engine::director().endRequested());
  EXPECT_TRUE(logged("will exit game!!!"));
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(gBaseLogic);
}

// The host app's own version code offers no upgrade: the start goes on.
TEST_F(DeviceStartTest, ServerVersionEqualToTheInstalledOneOffersNoUpgrade) {
  ddzpeer::UpdateScript s;
  s.vn = std::to_string(WIN_VERSION_CODE);
  s.ef = 1;
  s.versioncode = "38009";
  web->set("update", ddzpeer::updateAnswer(s));
  ASSERT_NO_FATAL_FAILURE(startDevice());
  ASSERT_TRUE(webUntil([&] { return loggedInOnLobby() || onScreen("发现新版本"); }, 30));
  EXPECT_FALSE(onScreen("发现新版本"));
  EXPECT_TRUE(loggedInOnLobby());
}

// "现在更新" of a forced upgrade: the client ends once the upgrade page is
// open; where it cannot be opened the player reads why and stays at the
// dialog.
class ForcedUpgradeTest : public DeviceFixture {
 protected:
  void offerForced(const std::string& url, bool opens) {
    ddzpeer::UpdateScript s;
    s.vn = std::to_string(WIN_VERSION_CODE + 1);
    s.ef = 1;
    s.url = url;
    web->set("update", ddzpeer::updateAnswer(s));
    ASSERT_NO_FATAL_FAILURE(startDevice());
    updater()->openUrl = [this, opens](const std::string& u) {
      opened.push_back(u);
      return opens;
    };
    ASSERT_TRUE(webUntil([&] { return onScreen("发现新版本，请升级!"); }, 30));
    press("现在更新");
  }
  void expectStaysAtTheDialog(const std::string& reason) {
    EXPECT_FALSE(engine::director().endRequested());
    EXPECT_FALSE(logged("will exit game!!!"));
    EXPECT_TRUE(onScreen(reason));
    EXPECT_TRUE(onScreen("发现新版本，请升级!"));
    EXPECT_TRUE(button("现在更新"));
    EXPECT_TRUE(button("关闭游戏"));
    EXPECT_FALSE(gBaseLogic);
  }
  std::vector<std::string> opened;
};

TEST_F(ForcedUpgradeTest, NowEndsTheClientOnceThePageIsOpen) {
  ASSERT_NO_FATAL_FAILURE(offerForced("https://apps.local/ddz.apk", true));
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.local/ddz.apk"});
  EXPECT_TRUE(engine::director().endRequested());
  EXPECT_TRUE(logged("will exit game!!!"));
  EXPECT_FALSE(gBaseLogic);
}

TEST_F(ForcedUpgradeTest, APageThatCannotBeOpenedKeepsTheDialogWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(offerForced("https://apps.local/ddz.apk", false));
  EXPECT_EQ(opened.size(), 1u);
  expectStaysAtTheDialog("无法打开更新页面");
  frame();
  platform::makeFolder(DDZ_SCREENSHOT_DIR);
  EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/updater_forced_no_browser.png"));
  // Pressed again, the same; closing the game still ends it.
  press("现在更新");
  EXPECT_EQ(opened.size(), 2u);
  expectStaysAtTheDialog("无法打开更新页面");
  press("关闭游戏");
  EXPECT_TRUE(engine::director().endRequested());
}

TEST_F(ForcedUpgradeTest, AnAddressThatIsNoWebAddressIsNotOpenedAndTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(offerForced("file:///etc/passwd", true));
  EXPECT_TRUE(opened.empty());
  expectStaysAtTheDialog("更新地址无效");
}

}  // namespace
}  // namespace updatertest
