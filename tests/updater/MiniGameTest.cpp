// Mini-games: the catalogue as the manager keeps it (big games, current and
// lazy-only games, servers, reset), and the loading overlay as `ddz`
// composes it against the local servers: a stub mini-game module downloaded
// and started, another game's batch end ignored, a mismatching code package
// fetched again, four failures and a module this client lacks.
#include "app/MiniGameManager.h"
#include "moduleLobby/minigames/LoadingSceneCodeNull.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/util/LocalData.h"
#include "updater/DeviceFixture.h"

namespace updatertest {
namespace {

// The stub mini-game module's session: it records what it is given.
class StubGame : public qap::GameLogic {
 public:
  void setGameConfig(const Json& config) override { configs.push_back(config); }
  void run() override { ++runs; }
  void onGameExit() override { ++exits; }
  std::vector<Json> configs;
  int runs = 0, exits = 0;
};

class MiniGameManagerTest : public ctrltest::CtrlTest {
 protected:
  std::shared_ptr<MiniGameManager> games = std::make_shared<MiniGameManager>();
  platform::UserDefaults& ud() { return platform::UserDefaults::instance(); }
  static Json pkg(const std::string& v, int lazy = 0) {
    return {{"v", v}, {"type", 1}, {"ext", "res"}, {"isLazy", lazy}, {"path", "http://127.0.0.1:9/x.zip"}};
  }
  bool ready(int id) { return getBool(games->getMiniGame(id).value_or(Json()), "versionReady"); }
};

TEST_F(MiniGameManagerTest, CatalogueDecidesWhichGamesNeedADownload) {
  const std::string a(32, 'a'), b(32, 'b');
  ud().setString("miniGameVersion_101", "2");
  ud().setString("miniGamePkgVer_102_images", a);
  ud().setString("miniGamePkgVer_103_images", a);
  EXPECT_FALSE(games->getRandomMiniGame());
  games->onCatalogue(Json::array({
      {{"game_id", "RUV"}, {"gameType", 1}, {"key", "RUV"}, {"game_module", "moduleRuv"}, {"game_name", "大游戏"},
       {"version", 7}, {"icon", "images/MiniGames/xiaoyouxi_main_jiesuo01.png"}, {"order", "3"}},
      {{"game_id", 101}, {"game_module", "moduleA"}, {"displayName", "当前"}, {"version", "2"}, {"order", 2},
       {"version_files", {{"images", pkg(b)}}}},
      {{"game_id", "102"}, {"game_module", "moduleB"}, {"displayName", "懒"}, {"version", "5"}, {"order", 1},
       {"version_files", {{"images", pkg(a)}, {"sounds", pkg(b, 1)}}}},
      {{"game_id", 103}, {"game_module", "../x"}, {"displayName", "新"}, {"version", "1"},
       {"version_files", {{"images", pkg(a)}, {"script", pkg(b)}}}},
      {{"displayName", "没有编号"}},
  }));
  // The catalogue lists the numbered games by order; the big game is kept by its key.
  ASSERT_EQ(games->catalogue().size(), 3u);
  EXPECT_EQ(games->catalogue()[0].gameId, 103);
  EXPECT_EQ(games->catalogue()[1].gameId, 102);
  auto ruv = field(games->miniGameCfg, "RUV");
  EXPECT_EQ(getString(ruv, "typ"), "bigGame");
  EXPECT_TRUE(getBool(ruv, "versionReady"));
  EXPECT_EQ(getString(ruv, "code"), "fake");
  EXPECT_TRUE(ready(101));   // the stored version is the catalogue's
  EXPECT_TRUE(ready(102));   // only a lazy package changed
  EXPECT_FALSE(ready(103));  // a changed package
  const Json g103 = *games->getMiniGame(103);
  EXPECT_EQ(field(g103["versionFiles"]["images"], "hasDiff"), false);
  EXPECT_EQ(field(g103["versionFiles"]["script"], "hasDiff"), true);
  // A module name that is no plain name never names an image file.
  EXPECT_EQ(getString(g103, "iconFile1"), "images/MiniGames/lobby_moduleDefault2.png");
  EXPECT_EQ(getString(g103, "defaultTitle"), "新");
  for (int i = 0; i < 20; ++i) {
    auto id = games->getRandomMiniGame();
    ASSERT_TRUE(id);
    EXPECT_TRUE(*id == 101 || *id == 102) << *id;
  }
  // Two server acks for one id: both kept, the second current; other ids change nothing.
  auto room = [](const Json& id, int port) {
    return Json{{"game_id_", id}, {"server_addr_", "127.0.0.1"}, {"server_port_", port}, {"min_money_", 100},
                {"base_bet_", 10}};
  };
  games->onSockConfig({{"server_datas_", {room(103, 7401), room(555, 7402)}}});
  games->onSockConfig({{"server_datas_", {room("103", 7403)}}});
  const Json g = *games->getMiniGame(103);
  EXPECT_EQ(g["SocketConfigList"].size(), 2u);
  EXPECT_EQ(g["SocketConfig"], (Json{{"socketIp", "127.0.0.1"}, {"socketPort", 7403}}));
  EXPECT_FALSE(games->getMiniGame(555));
  // After a reset the game is not ready and every package counts as changed.
  games->resetDownload(102);
  EXPECT_FALSE(ready(102));
  EXPECT_EQ(ud().getString("miniGameVersion_102"), "");
  games->checkMiniGameVersion(102, "5");
  EXPECT_FALSE(ready(102));
  EXPECT_EQ(field((*games->getMiniGame(102))["versionFiles"]["images"], "hasDiff"), true);
  // An answer that is no list changes nothing.
  games->onCatalogue({{"game_id", 1}});
  EXPECT_EQ(games->catalogue().size(), 3u);
}

// The overlay as `ddz` composes it: the desktop entry against the local servers.
class MiniGameOverlayTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    testutil::stopHeadless();
    ASSERT_TRUE(testutil::startHeadless(1280, 720));
    // No Wi-Fi: the lobby's pre-download stays out of the way.
    platform::setReachabilityOverride(true, false);
  }
  void offer(const std::string& module, std::vector<ddzpeer::PeerPackage> packages) {
    files = ddzpeer::serveVersionFiles(*web, packages);
    web->set("miniGames", Json::array({{{"game_id", kId}, {"game_module", module}, {"displayName", "测试小游戏"},
                                        {"version", "1"}, {"order", 1}, {"version_files", files}}}));
  }
  void startClient() {
    ASSERT_NO_FATAL_FAILURE(startServers());
    peer->miniGameRooms.push_back(
        {{"game_id_", kId}, {"server_addr_", "127.0.0.1"}, {"server_port_", 7420}, {"min_money_", 0}, {"base_bet_", 10}});
    ASSERT_NO_FATAL_FAILURE(launchClient());
    ASSERT_TRUE(webUntil([&] {
      auto m = miniGameManager();
      return loggedInOnLobby() && m && m->getMiniGame(kId) && has(*m->getMiniGame(kId), "initparam");
    }, 60));
    qap::modules().add({.name = "moduleStub", .gameLogic = [this] { return stub; }});
  }
  std::shared_ptr<LoadingSceneCodeNull> overlay() {
    auto* scenes = SceneManager::current();
    auto page = scenes ? scenes->popUp("LoadingSceneCodeNull") : nullptr;
    return page ? std::dynamic_pointer_cast<LoadingSceneCodeNull>(page->view) : nullptr;
  }
  size_t fetched(const std::string& name) {
    const std::string url = getString(field(files, name), "path");
    return web->count(url.substr(url.find("/web/pkg/")));
  }
  static constexpr int kId = 120;
  Json files;
  std::shared_ptr<StubGame> stub = std::make_shared<StubGame>();
};

ddzpeer::PeerPackage stubCode() {
  return {.name = "script", .type = 0, .ext = "script", .files = {{"config/stub.json", R"({"stub": true})"}}};
}
ddzpeer::PeerPackage stubArt() { return {.name = "images", .files = {{"stub/art.txt", "stub art\n"}}}; }

TEST_F(MiniGameOverlayTest, StubModuleDownloadsThroughTheOverlayAndStarts) {
  offer("moduleStub", {stubCode(), stubArt()});
  ASSERT_NO_FATAL_FAILURE(startClient());
  EXPECT_EQ(web->count("/web/get/smallgame/showlist"), 1u);
  gBaseLogic->lobbyLogic->startMiniGame(kId);
  frame();
  auto v = overlay();
  ASSERT_TRUE(v);
  EXPECT_EQ(gBaseLogic->lobbyLogic->state().currentState(), stateInMiniGame);
  // Another game's batch end is not this overlay's.
  gBaseLogic->lobbyLogic->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", {{"ret", 0}, {"gameId", 999}});
  EXPECT_EQ(v->state, "init");
  EXPECT_EQ(stub->runs, 0);
  const Json timedBefore = gBaseLogic->loglabelDuration["gameTime"]["login"];
  ASSERT_TRUE(webUntil([&] { return stub->runs == 1; }, 30));
  // Started through the application controller: the last game id kept, the
  // game-time label reported.
  EXPECT_EQ(getSingleLocalData("lastMineGameid"), Json("120"));
  EXPECT_NE(gBaseLogic->loglabelDuration["gameTime"]["login"], timedBefore);
  ASSERT_EQ(stub->configs.size(), 1u);
  EXPECT_EQ(getInt(stub->configs[0], "game_id"), kId);
  EXPECT_EQ(field(stub->configs[0], "SocketConfig"), (Json{{"socketIp", "127.0.0.1"}, {"socketPort", 7420}}));
  EXPECT_EQ(fetched("script"), 1u);
  EXPECT_EQ(fetched("images"), 1u);
  EXPECT_EQ(v->state, "finished");
  EXPECT_TRUE(gBaseLogic->lobbyLogic->state().isMiniGameForScreen());
  EXPECT_EQ(platform::fullPathForFilename("stub/art.txt"),
            tmp.path() + "/game/miniGameDownload120/res/stub/art.txt");
  EXPECT_EQ(ud().getString("miniGameVersion_120"), "1");
  EXPECT_EQ(ud().getString("miniGamePkgVer_120_script"), getString(files["script"], "v"));
  // Back in the lobby the game's resource folder leaves the search paths.
  gBaseLogic->lobbyLogic->work().goBackToMain();
  EXPECT_EQ(stub->exits, 1);
  EXPECT_NE(platform::fullPathForFilename("stub/art.txt"),
            tmp.path() + "/game/miniGameDownload120/res/stub/art.txt");
  EXPECT_EQ(currentPageName(), "LobbyScene");
}

// The player leaves the overlay while the game's packages download: the
// overlay goes, the lobby's state comes back and the game never starts, also
// when its download ends later.
class MiniGameOverlayLeaveTest : public MiniGameOverlayTest {
 protected:
  void leaveBeforeTheGameRuns(const std::function<void()>& leave) {
    offer("moduleStub", {stubCode(), stubArt()});
    ASSERT_NO_FATAL_FAILURE(startClient());
    gBaseLogic->lobbyLogic->startMiniGame(kId);
    frame();
    ASSERT_TRUE(overlay());
    ASSERT_EQ(gBaseLogic->lobbyLogic->state().currentState(), stateInMiniGame);
    // Left while the packages download.
    ASSERT_TRUE(frameUntil([&] { return overlay() && overlay()->state == "downloading"; }, 1));
    ASSERT_EQ(stub->runs, 0);
    leave();
    frame();
    EXPECT_FALSE(overlay());
    EXPECT_EQ(currentPageName(), "LobbyScene");
    EXPECT_EQ(gBaseLogic->lobbyLogic->state().currentState(), stateInLobby);
    // The download goes on for the next start, and its end starts nothing.
    EXPECT_TRUE(webUntil([&] { return getBool(*miniGameManager()->getMiniGame(kId), "versionReady"); }, 30));
    advance(1);
    EXPECT_EQ(stub->runs, 0);
    EXPECT_FALSE(gBaseLogic->lobbyLogic->state().isMiniGameForScreen());
  }
};

TEST_F(MiniGameOverlayLeaveTest, TheBackKeyLeavesTheOverlay) {
  leaveBeforeTheGameRuns([] { engine::eventDispatcher().dispatchKey(engine::KeyCode::Back); });
}

TEST_F(MiniGameOverlayLeaveTest, ATapOnTheMaskLeavesTheOverlay) {
  leaveBeforeTheGameRuns([] {
    // Away from the spinner and the lines, on the dimmed lobby.
    const auto& m = engine::director().metrics();
    const engine::Vec2 p(m.size.width * 0.1f, m.size.height * 0.8f);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
  });
}

TEST_F(MiniGameOverlayTest, GameAlreadyDownloadingOnWiFiIsNotFetchedASecondTime) {
  platform::setReachabilityOverride(true, true);
  offer("moduleStub", {stubCode(), stubArt()});
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The lobby's Wi-Fi pre-download began with the servers' answer.
  ASSERT_TRUE(getBool(*miniGameManager()->getMiniGame(kId), "isDownloading"));
  gBaseLogic->lobbyLogic->startMiniGame(kId);
  ASSERT_TRUE(webUntil([&] { return stub->runs == 1; }, 30));
  EXPECT_EQ(fetched("script"), 1u);
  EXPECT_EQ(fetched("images"), 1u);
}

TEST_F(MiniGameOverlayTest, MismatchingCodePackageIsNeverUsedAndFetchedAgain) {
  offer("moduleStub", {stubCode(), stubArt()});
  const std::string bogus = tmp.path() + "/bogus.zip";
  ASSERT_TRUE(platform::writeAll(bogus, "not the package"));
  ud().setString("miniGameVersion_120", "1");
  ud().setString("miniGameCode_120", bogus);
  ASSERT_NO_FATAL_FAILURE(startClient());
  EXPECT_TRUE(getBool(*miniGameManager()->getMiniGame(kId), "versionReady"));
  gBaseLogic->lobbyLogic->startMiniGame(kId);
  ASSERT_TRUE(webUntil([&] { return stub->runs == 1; }, 30));
  EXPECT_TRUE(logged("mini-game 120: the code package does not match its digest; fetched again"));
  EXPECT_FALSE(platform::pathExists(bogus + ".d"));
  EXPECT_EQ(fetched("script"), 1u);
  EXPECT_EQ(getString(stub->configs.at(0), "code"), tmp.path() + "/game/miniGameDownload120/script/script.zip");
}

TEST_F(MiniGameOverlayTest, FourFailuresLeadBackToTheLobbyAfterTwoSeconds) {
  auto bad = stubArt();
  bad.wrongDigest = true;
  offer("moduleStub", {stubCode(), bad});
  ASSERT_NO_FATAL_FAILURE(startClient());
  gBaseLogic->lobbyLogic->startMiniGame(kId);
  frame();
  ASSERT_TRUE(overlay());
  ASSERT_TRUE(webUntil([&] { return overlay() && overlay()->state == "failed"; }, 30));
  EXPECT_EQ(fetched("images"), 4u);
  EXPECT_TRUE(onScreen("资源文件无法对应"));
  advance(1.9);
  EXPECT_TRUE(overlay());
  advance(0.2);
  EXPECT_FALSE(overlay());
  EXPECT_EQ(currentPageName(), "LobbyScene");
  EXPECT_EQ(stub->runs, 0);
}

TEST_F(MiniGameOverlayTest, GameWhoseModuleThisClientLacksEndsWithAMessage) {
  offer("moduleFish", {stubCode(), stubArt()});
  ASSERT_NO_FATAL_FAILURE(startClient());
  gBaseLogic->lobbyLogic->startMiniGame(kId);
  ASSERT_TRUE(webUntil([&] { return overlay() && overlay()->state == "failed"; }, 30));
  EXPECT_TRUE(onScreen("该游戏需要更新到新版客户端后才能进入"));
  frame();
  platform::makeFolder(DDZ_SCREENSHOT_DIR);
  EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/minigame_no_module.png"));
  advance(2.1);
  EXPECT_FALSE(overlay());
  EXPECT_EQ(currentPageName(), "LobbyScene");
  EXPECT_FALSE(gBaseLogic->lobbyLogic->state().isMiniGameForScreen());
  EXPECT_EQ(gBaseLogic->lobbyLogic->state().currentState(), stateInLobby);
}

}  // namespace
}  // namespace updatertest
