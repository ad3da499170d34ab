// Test mode as `ddz --test-mode N` composes it: desktopMain with the test
// environment on the headless stage, the local lobby and game servers and
// the virtual clock.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/debugData.h"
#include "ctrl/CtrlFixture.h"
#include "engine/RotateMenu.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "peer/GamePeer.h"
#include "qapFW/logic/ModuleRegistry.h"

#ifndef DDZ_SCREENSHOT_DIR
#define DDZ_SCREENSHOT_DIR "."
#endif

namespace devtools {
namespace {

namespace fs = std::filesystem;

TEST(TestAccount, TheWorkingFolderPicksTheAccount) {
  struct Case { const char* folder; int account; };
  for (const Case c : {Case{"/home/dev/ddz", 6}, Case{"/home/dev/player1", 7}, Case{"/home/dev/player2/run", 1},
                       Case{"/tmp/player3", 2}, Case{"/tmp/player4", 3}, Case{"/tmp/player5", 4}}) {
    EXPECT_EQ(testAccountNumber(c.folder, -1, 7), c.account) << c.folder;
  }
  EXPECT_EQ(testAccountNumber("/tmp/player2", -1, 0), 0);
}

class TestModeTest : public ctrltest::CtrlTest {
 protected:
  void SetUp() override {
    ctrltest::CtrlTest::SetUp();
    resetDebugData();
    std::error_code ec;
    oldFolder = fs::current_path(ec);
  }
  void TearDown() override {
    if (HasFailure()) {
      const size_t from = logLines.size() > 80 ? logLines.size() - 80 : 0;
      for (size_t i = from; i < logLines.size(); ++i) std::fprintf(stderr, "log: %s\n", logLines[i].c_str());
    }
    std::error_code ec;
    fs::current_path(oldFolder, ec);
    setSettingsFolder("");
    resetDebugData();
    ctrltest::CtrlTest::TearDown();
    games.clear();
  }
  // The run starts in a folder of that name.
  void inFolder(const std::string& name) {
    const fs::path dir = fs::path(tmp.path()) / name;
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  // A game server of a room kind, which serves the test rooms of that kind.
  ddzpeer::GamePeer& gameOf(int kind) {
    ddzpeer::GamePeer::Options o;
    o.kind = kind;
    games.push_back(std::make_unique<ddzpeer::GamePeer>(0, o));
    EXPECT_TRUE(games.back()->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
    ports[std::to_string(kind)] = games.back()->port();
    return *games.back();
  }
  // `ddz --env test --test-mode N` (no mode: a normal run) with the lobby on
  // the local server.
  void startClient(std::optional<int> mode, int env = ENV_TEST) {
    startPeer();
    const fs::path dir = fs::path(tmp.path()) / "settings";
    fs::create_directories(dir);
    const fs::path source = fs::path(DDZ_SOURCE_DIR) / "res" / "settings";
    for (const char* name : {"keys.json", "test_accounts.json", "debug_data.json"})
      fs::copy_file(source / name, dir / name, fs::copy_options::overwrite_existing);
    Json config = parseJson(platform::readAll((source / "config.json").string()).value_or("")).value_or(Json());
    ASSERT_TRUE(config.is_object());
    config["environments"]["test"]["lobbyPort"] = std::to_string(peer->port());
    std::ofstream(dir / "config.json") << config.dump();
    setSettingsFolder(dir.string());
    setTestGamePorts(ports);
    AppOptions o;
    o.env = env;
    o.testMode = mode;
    desktopMain(o);
    ASSERT_TRUE(gBaseLogic);
  }
  void step() {
    frame();
    for (auto& g : games)
      if (g) g->pump(1);
  }
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    for (double t = 0; t < maxSeconds; t += 0.05) {
      if (done()) return true;
      step();
    }
    return done();
  }
  LobbyLogic& lobby() { return *gBaseLogic->lobbyLogic; }
  const Json* room(int64_t id) {
    for (const Json& r : lobby().rooms())
      if (getInt64(r, "server_id_") == id) return &r;
    return nullptr;
  }
  engine::RotateMenu* carousel() {
    auto* sm = SceneManager::current();
    auto page = sm ? sm->currentPage : nullptr;
    if (!page || !page->view || !page->view->rootNode) return nullptr;
    return dynamic_cast<engine::RotateMenu*>(page->view->rootNode->getChildByTag(kTestCarouselTag).get());
  }
  bool logged(const std::string& text) const {
    for (const auto& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path oldFolder;
  Json ports = Json::object();
  std::vector<std::unique_ptr<ddzpeer::GamePeer>> games;
};

// 999 in a player2 folder: account 1 is the player, and half a second after
// the start the two-player game of level 1 starts in room 1009.
TEST_F(TestModeTest, TwoPlayerModeInAPlayer2FolderStartsRoom1009) {
  inFolder("player2");
  auto& game = gameOf(ddzpeer::GamePeer::kTwoPlayer);
  ASSERT_NO_FATAL_FAILURE(startClient(kTestModeTwoPlayer));
  ASSERT_TRUE(start_test_function);
  advance(0.4);
  EXPECT_FALSE(debugDataLoaded());
  EXPECT_FALSE(qap::modules().gameLogic);
  advance(0.15);
  ASSERT_TRUE(debugDataLoaded());
  const Json accounts = field(loadTestAccounts(), "accounts");
  EXPECT_EQ(gBaseLogic->ply_guid_, getString(accounts[0], "pid"));
  EXPECT_EQ(lobby().user().nickname(), getString(accounts[0], "nickname"));
  EXPECT_EQ(lobby().user().coins(), 2000);
  EXPECT_EQ(lobby().rooms().size(), 9u);
  const Json* r = room(1009);
  ASSERT_TRUE(r);
  EXPECT_EQ(getString(*r, "server_name_"), "二人初级场");
  EXPECT_EQ(getInt64(*r, "server_port_"), game.port());
  // The ticket is a credential: it never reaches the log.
  EXPECT_FALSE(logged(getString(accounts[0], "ticket")));
  ASSERT_TRUE(runUntil([&] { return game.keptLogins() > 0; }, 5));
  EXPECT_TRUE(qap::modules().gameLogic);
  EXPECT_FALSE(logged(getString(accounts[0], "ticket")));
}

TEST_F(TestModeTest, ClassicAndWildCardModesStartTheirGames) {
  for (int mode : {kTestModeClassic, kTestModeWild}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    const int kind = mode == kTestModeClassic ? ddzpeer::GamePeer::kClassic : ddzpeer::GamePeer::kWild;
    auto& game = gameOf(kind);
    ASSERT_NO_FATAL_FAILURE(startClient(mode));
    advance(0.6);
    ASSERT_TRUE(debugDataLoaded());
    // The wild-card start shows its tips first; they lead on by themselves or by a tap.
    ASSERT_TRUE(runUntil([&] { return game.keptLogins() > 0; }, 10));
    const Json* r = room(mode == kTestModeClassic ? 1001 : 1004);
    ASSERT_TRUE(r);
    EXPECT_EQ(getInt64(*r, "server_port_"), game.port());
  }
}

TEST_F(TestModeTest, TheOfficialEnvironmentHasRoom1003Alone) {
  ASSERT_NO_FATAL_FAILURE(startClient(1, ENV_OFFICIAL));
  advance(0.6);
  ASSERT_TRUE(debugDataLoaded());
  ASSERT_EQ(lobby().rooms().size(), 1u);
  EXPECT_EQ(getInt64(lobby().rooms()[0], "server_id_"), 1003);
  EXPECT_EQ(getInt64(lobby().rooms()[0], "channel_id_"), 1002);
  EXPECT_EQ(getString(lobby().rooms()[0], "server_name_"), "初级场");
}

// 1: the lobby opens logged out, and half a second later the carousel of the
// five room images stands on it.
TEST_F(TestModeTest, Mode1ShowsTheCarouselOnTheLoggedOutLobby) {
  ASSERT_NO_FATAL_FAILURE(startClient(1));
  advance(0.3);
  EXPECT_FALSE(carousel());
  advance(0.3);
  EXPECT_FALSE(lobby().userHasLogined());
  auto* menu = carousel();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->getZOrder(), kTestCarouselTag);
  ASSERT_EQ(menu->items().size(), 5u);
  EXPECT_EQ(menu->getTopItem()->getTag(), 5);
  advance(0.5);
  fs::create_directories(DDZ_SCREENSHOT_DIR);
  EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/test_carousel.png"));
  // The front item's action only logs its number.
  tapNode(menu->items()[4]);
  frame();
  EXPECT_TRUE(logged("test carousel: item 5"));
}

// Unset, none of this exists: no test start, no data, no carousel.
TEST_F(TestModeTest, UnsetNothingOfTestModeExists) {
  ASSERT_NO_FATAL_FAILURE(startClient(std::nullopt));
  EXPECT_FALSE(IS_TEST_MODE.has_value());
  EXPECT_FALSE(start_test_function);
  advance(1);
  EXPECT_FALSE(debugDataLoaded());
  EXPECT_FALSE(carousel());
  EXPECT_FALSE(room(1009));
}

}  // namespace
}  // namespace devtools
