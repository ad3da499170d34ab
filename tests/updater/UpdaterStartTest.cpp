// The updater's own start: the environment of the developer command, the
// skip switch, and the partner splash's frame sheet.
#include <fstream>

#include "engine/SpriteFrame.h"
#include "support/RecordingUpdater.h"
#include "thirdparty/brenno/YzAnimTool.h"
#include "updater/DeviceFixture.h"

namespace updatertest {
namespace {

using UpdaterStartTest = DeviceFixture;

TEST_F(UpdaterStartTest, DeveloperCommandChoosesTheEnvironmentAndSkipStartsAtOnce) {
  ud().setInteger("testUpgradeNew", 3);
  ud().setInteger("LAST_PLUGIN_ENV", ENV_TEST + 10);
  loadConfig();
  loadGap();
  installPluginGapFactory();
  qapFWInit();
  auto start = std::make_shared<testutil::RecordingClientStart>();
  auto u = Updater::create(AppOptions{}, start);
  EXPECT_EQ(PLUGIN_ENV, ENV_MIRROR);
  EXPECT_TRUE(logged("PLUGIN_ENV is 2 as ENV_MIRROR"));
  EXPECT_TRUE(logged("INIT UPDATER! My framework version is 14081500"));
  // With the skip switch neither the start-up scene nor the page shows.
  SKIP_UPGRADE = true;
  u->run();
  EXPECT_EQ(start->count("iosMain", true), 1u);
  EXPECT_FALSE(u->loadingScene);
  SKIP_UPGRADE = false;
}

TEST_F(UpdaterStartTest, SplashSheetPlaysAtMostOneHundredFrames) {
  // Our sheet: 24 frames.
  auto ours = YzAnimTool::CreateAnimByPng();
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->frames().size(), 24u);
  EXPECT_FALSE(engine::spriteFrameCache().findSpriteFrame("1.png"));  // the sheet's frames left the cache
  // A sheet of 120 frames plays frames 1 to 100.
  platform::makeFolder(tmp.path() + "/res/thirdparty");
  std::ofstream plist(tmp.path() + "/res/thirdparty/Long.plist");
  plist << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (int i = 1; i <= 120; ++i) plist << "<key>" << i << ".png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>";
  plist << "</dict><key>metadata</key><dict><key>textureFileName</key><string>SplashScreen.png</string></dict></dict></plist>";
  plist.close();
  platform::addSearchPath(tmp.path() + "/res/", true);
  auto longer = YzAnimTool::CreateAnimByPng("Long");
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->frames().size(), 100u);
  // The splash plays at the centre of its parent and calls back at its end.
  auto scene = engine::Scene::create();
  engine::director().runWithScene(scene);
  frame();
  bool done = false;
  YzAnimTool::PlayStartSplash(scene, [&] { done = true; });
  EXPECT_EQ(scene->getChildren().size(), 1u);
  advance(1.1);
  EXPECT_FALSE(done);
  advance(0.3);
  EXPECT_TRUE(done);
  EXPECT_TRUE(scene->getChildren().empty());
}


// The own start-up image (ours when the channel brings none) stays 1 s with
// the startUpScene switch; its back key ends the application. The partner
// splash opens the page when it has played.
TEST_F(UpdaterStartTest, StartUpImageAndPartnerSplashLeadToThePage) {
  loadConfig();
  loadGap();
  installPluginGapFactory();
  qapFWInit();
  auto start = std::make_shared<testutil::RecordingClientStart>();
  releaseUpdater();
  updater() = Updater::create(AppOptions{}, start);
  auto& u = *updater();
  u.pluginManager->distributions["startUpScene"] = true;
  u.run();
  frame();
  auto scene = engine::director().getRunningScene();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getName(), "startupScene");
  bool ours = false;
  for (const auto& c : scene->getChildren())
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c))
      ours = ours || (s->getTexture() && s->getTexture()->key().find("images/DengLu/calderwyn.png") != std::string::npos);
  EXPECT_TRUE(ours);
  advance(0.9);
  EXPECT_FALSE(u.loadingScene);
  advance(0.2);
  EXPECT_EQ(currentPageName(), "UpdaterSceneCode");

  // The back key on the start-up image ends the application there.
  releaseUpdater();
  updater() = Updater::create(AppOptions{}, start);
  updater()->run();
  frame();
  EXPECT_EQ(engine::director().getRunningScene()->getName(), "startupScene");
  EXPECT_FALSE(engine::director().endRequested());
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  EXPECT_TRUE(logged("will exit game!!!"));
  EXPECT_TRUE(engine::director().endRequested());
  EXPECT_FALSE(updater()->loadingScene);

  releaseUpdater();
  updater() = Updater::create(AppOptions{}, start);
  auto& partner = *updater();
  partner.pluginManager->distributions["brennodonghua"] = true;
  partner.run();
  frame();
  EXPECT_EQ(engine::director().getRunningScene()->getName(), "thirdDonghuaScene");
  advance(0.5);
  EXPECT_FALSE(partner.loadingScene);
  advance(1.0);
  EXPECT_TRUE(partner.loadingScene);
}

// The switch lobbytype "minigame" shows the updater's page upright, on the
// design frame turned to portrait; the lobby page after it is landscape again.
TEST_F(UpdaterStartTest, MiniGameLobbyTypeShowsThePageInPortrait) {
  loadConfig();
  loadGap();
  installPluginGapFactory();
  qapFWInit();
  auto start = std::make_shared<testutil::RecordingClientStart>();
  struct Case {
    const char* lobbytype;
    bool portrait;
  } cases[] = {{"minigame", true}, {"", false}, {"lobby", false}, {"MiniGame", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lobbytype);
    releaseUpdater();
  updater() = Updater::create(AppOptions{}, start);
    auto& u = *updater();
    u.pluginManager->distributions["lobbytype"] = c.lobbytype;
    u.showLoadingPage();
    frame();
    ASSERT_TRUE(u.loadingScene);
    EXPECT_EQ(u.loadingScene->isPortrait, c.portrait);
    EXPECT_EQ(u.loadingScene->view->initParam, Json::object());
    const auto size = engine::director().getVisibleSize();
    EXPECT_EQ(size.width < size.height, c.portrait);
    if (c.portrait) {
      advance(0.2);  // past the opening overlay
      platform::makeFolder(DDZ_SCREENSHOT_DIR);
      EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/updater_portrait.png"));
    }
  }
}

}  // namespace
}  // namespace updatertest
