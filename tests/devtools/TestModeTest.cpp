// Test mode as `ddz --test-mode N` composes it: desktopMain with the test
// environment on the headless stage, the local lobby and game servers and
// the virtual clock.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/debugData.h"
#include "ctrl/CtrlFixture.h"
#include "engine/RotateMenu.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleLobby/activities/TuiSongZhanShiLayer.h"
#include "moduleLobby/devtools/XinShouZhanShi.h"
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
    XinShouZhanShi::resetRun();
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

  // The menu key, as F1 gives it.
  void menuKey() {
    engine::eventDispatcher().dispatchKey(engine::KeyCode::Menu, 0, true);
    engine::eventDispatcher().dispatchKey(engine::KeyCode::Menu, 0, false);
    step();
  }
  std::shared_ptr<XinShouZhanShi> panel() {
    auto* sm = SceneManager::current();
    auto page = sm ? sm->popUp(kXinShouZhanShi) : nullptr;
    return page ? std::dynamic_pointer_cast<XinShouZhanShi>(page->view) : nullptr;
  }
  void press(const std::string& title) {
    auto p = panel();
    ASSERT_TRUE(p) << title;
    auto b = p->button(title);
    ASSERT_TRUE(b) << title;
    tapNode(b);
    step();
  }
  GameScene* table() const {
    auto* sm = SceneManager::current();
    if (!sm || !sm->currentPage || sm->currentPage->pageName != "GameScene") return nullptr;
    return dynamic_cast<GameScene*>(sm->currentPage->view.get());
  }
  static void shot(const std::string& name) {
    fs::create_directories(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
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
  // The two-player table deals and asks for the call.
  const int64_t guid = std::stoll(getString(accounts[0], "pid"));
  ASSERT_TRUE(runUntil([&] { return game.sentCount(guid, "pt_gc_game_start_not") > 0; }, 10));
  EXPECT_EQ(currentPageName(), "GameScene");
  EXPECT_FALSE(qap::modules().currentGame.empty());
  EXPECT_EQ(qap::modules().currentGame, qap::modules().moduleOfRoomKind(3));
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

// A mode that opens no page (5): the carousel stands on a page of its own
// instead of a black screen.
TEST_F(TestModeTest, AModeWithoutAPageShowsTheCarouselOnItsOwnPage) {
  ASSERT_NO_FATAL_FAILURE(startClient(5));
  advance(0.6);
  auto* menu = carousel();
  ASSERT_TRUE(menu);
  EXPECT_EQ(currentPageName(), "TestCarouselPage");
  EXPECT_EQ(menu->items().size(), 5u);
  EXPECT_FALSE(logged("no page on screen for the carousel"));
  advance(0.5);
  shot("test_carousel_own_page.png");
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

TEST(TestLabelRollSteps, RollsUpTo650AndStops) {
  TestLabelRoll roll;
  roll.target = 650;
  std::vector<int64_t> shown;
  for (int i = 0; i < 1000 && !roll.done; ++i) {
    roll.step();
    shown.push_back(roll.current);
  }
  ASSERT_TRUE(roll.done);
  EXPECT_EQ(shown.front(), 1);  // ceil(650 x 0.001354126)
  EXPECT_EQ(shown.back(), 650);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.size(), 10u);
  EXPECT_EQ(testLabelText(650), ":650");
  EXPECT_EQ(testLabelText(-120), ";120");
  // Already within 19 of the target: shown at once.
  TestLabelRoll near;
  near.current = 640;
  near.target = 650;
  near.step();
  EXPECT_TRUE(near.done);
  EXPECT_EQ(near.current, 650);
}

// The menu key opens the panel in test mode only.
TEST_F(TestModeTest, TheMenuKeyOpensThePanelInTestModeOnly) {
  ASSERT_NO_FATAL_FAILURE(startClient(std::nullopt));
  ASSERT_TRUE(runUntil([&] { return lobby().userHasLogined() && currentPageName() == "LobbyScene"; }, 20));
  menuKey();
  EXPECT_FALSE(panel());
  TearDown();
  SetUp();
  ASSERT_NO_FATAL_FAILURE(startClient(0));
  ASSERT_TRUE(runUntil([&] { return lobby().userHasLogined() && currentPageName() == "LobbyScene"; }, 20));
  advance(1);
  menuKey();
  auto p = panel();
  ASSERT_TRUE(p);
  advance(0.5);
  shot("debug_panel.png");
  for (const char* title : {"关闭", "滚动650", "结算...", "PayTipSMS", "推送图片", "炸弹3", "显示牛牛"})
    EXPECT_TRUE(p->button(title)) << title;
  // Buttons of a row do not overlap.
  std::vector<engine::Rect> boxes;
  for (const auto& n : p->rootNode->getChildren())
    if (std::dynamic_pointer_cast<engine::ControlButton>(n)) boxes.push_back(n->getBoundingBox());
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << i << " " << j;
  // The seat buttons with no game running when the panel was built do nothing.
  press("炸弹1");
  press("说话0");
  EXPECT_TRUE(logged("debug panel: no table seats in this run"));
  // The SMS pay offer only opens the quick-recharge pop-up (where the player
  // still confirms), or says that it is not there yet.
  LobbyShop* shop = lobbyShopOf(lobby());
  ASSERT_TRUE(shop);
  shop->lists().payItemSMS["1"] = {{"boxid", 7}, {"boxname", "6万金币"}, {"price", 6}};
  shop->lists().payItemNormal["1"] = {{"boxid", 8}, {"boxname", "12万金币"}, {"price", 12}};
  struct Offer {
    const char* button;
    int64_t boxid;
    bool signUp;
  };
  for (const Offer& o : {Offer{"PayTipSMS", 7, true}, Offer{"PayTipNormal", 8, false}}) {
    SCOPED_TRACE(o.button);
    press(o.button);
    advance(0.3);
    auto offer = SceneManager::current()->popUp("SaledLayer");
    ASSERT_TRUE(offer);
    const Json& init = offer->view->initParam;
    EXPECT_EQ(getInt64(field(init, "data"), "boxid"), o.boxid);
    EXPECT_EQ(getInt64(init, "needGameMoney"), 199999);
    EXPECT_EQ(getBool(init, "isBaoMing"), o.signUp);
    EXPECT_EQ(getString(init, "payTyp"), o.button == std::string("PayTipSMS") ? "SMS" : "Normal");
    SceneManager::current()->removePopUp("SaledLayer");
    step();
    if (!panel()) menuKey();
  }
  // "推送图片": the built-in test push with its styling, every key applied.
  press("推送图片");
  advance(0.5);
  auto push = std::dynamic_pointer_cast<TuiSongZhanShiLayer>(
      SceneManager::current()->popUp("TuiSongZhanShiLayer") ? SceneManager::current()->popUp("TuiSongZhanShiLayer")->view
                                                             : nullptr);
  ASSERT_TRUE(push);
  EXPECT_EQ(push->labelTitle->getString(), "测试推送");
  EXPECT_FLOAT_EQ(push->labelTitle->getPositionY(), 209);
  EXPECT_FLOAT_EQ(push->btnClose->getPositionY(), 250);
  EXPECT_FLOAT_EQ(push->btnConfirm->getPositionY(), -170);
  EXPECT_FLOAT_EQ(push->mainGameScroll->getPositionY(), -229);
  EXPECT_EQ(push->mainGameScroll->getViewSize(), engine::Size(680, 400));
  EXPECT_FALSE(logged("not applied"));
  shot("debug_test_push.png");
  tapNode(push->btnClose);
  advance(0.5);
  EXPECT_FALSE(SceneManager::current()->hasPopUp("TuiSongZhanShiLayer"));
  if (!panel()) menuKey();
  // The back key closes the panel, and so does its close button.
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back, 0, true);
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back, 0, false);
  step();
  EXPECT_FALSE(panel());
  menuKey();
  press("关闭");
  EXPECT_FALSE(panel());
}

// "滚动650" closes the panel and, a second later, rolls the test label from 0
// up to ":650", in steps of 1/60 s.
TEST_F(TestModeTest, TheTestLabelRollsTo650) {
  ASSERT_NO_FATAL_FAILURE(startClient(1));
  advance(0.6);
  menuKey();
  press("创建文字");
  auto view = SceneManager::current()->currentPage->view;
  auto label = std::dynamic_pointer_cast<engine::LabelAtlas>(view->rootNode->getChildByName(kTestLabelName));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "0");
  EXPECT_EQ(label->getZOrder(), kTestLabelDepth);
  press("滚动650");
  EXPECT_FALSE(panel());
  advance(0.9);
  EXPECT_EQ(label->getString(), "0");
  advance(0.2, 1.0 / 60);
  EXPECT_NE(label->getString(), "0");
  EXPECT_NE(label->getString(), ":650");
  advance(3, 1.0 / 60);
  EXPECT_EQ(label->getString(), ":650");
  // The carousel stands above the label (100000 over 32000): out of the way
  // for the picture.
  if (auto* menu = carousel()) menu->setVisible(false);
  frame();
  shot("test_label.png");
}

// At a classic table of the local server: "结算..." reaches the table's
// settlement; after the game has ended the seat buttons do nothing.
TEST_F(TestModeTest, ThePanelReachesTheRunningTableAndNothingAfterItEnded) {
  auto& game = gameOf(ddzpeer::GamePeer::kClassic);
  ASSERT_NO_FATAL_FAILURE(startClient(kTestModeClassic));
  ASSERT_TRUE(runUntil([&] { return table() != nullptr && game.keptLogins() > 0; }, 15)) << currentPageName();
  advance(1);
  menuKey();
  ASSERT_TRUE(panel());
  for (int dir = 0; dir < 3; ++dir) ASSERT_TRUE(table()->seat(dir)) << dir;
  press("报警灯.");
  EXPECT_FALSE(panel());
  EXPECT_FALSE(logged("debug panel: no table seats in this run"));
  // Each seat shows its low-card alarm.
  for (int dir = 0; dir < 3; ++dir) {
    ASSERT_TRUE(table()->seat(dir)->cardAlarm) << dir;
    EXPECT_TRUE(table()->seat(dir)->cardAlarm->getParent()) << dir;
  }
  menuKey();
  press("结算...");
  EXPECT_FALSE(panel());
  ASSERT_TRUE(runUntil([&] { return table() && table()->aniResult && table()->aniResult->isVisible(); }, 5));
  shot("debug_settlement.png");
  // The game ends; the lobby comes back.
  lobby().work().goBackToMain();
  ASSERT_TRUE(runUntil([&] { return !table(); }, 5));
  advance(1);
  menuKey();
  ASSERT_TRUE(panel());
  press("炸弹1");
  press("超级加倍2");
  EXPECT_TRUE(logged("debug panel: no table seats in this run"));
}

}  // namespace
}  // namespace devtools
