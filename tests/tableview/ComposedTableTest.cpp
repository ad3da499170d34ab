// The table in the client exactly as `ddz` composes it: desktopMain on the
// headless stage with the local lobby and game servers (the test
// environment's settings pointed at them). A whole offline hand from the
// network-failure dialog and from the logged-out quick start, the table's
// animations and sounds, the information card of a seat, the result screen,
// and at an online table the task mark, the head-picture download, the
// higher room, the match re-entry and the loss without a network.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "engine/Sprite.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/logics/Player.h"
#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/InformationLayer.h"
#include "peer/GamePeer.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/UIHelpers.h"
#include "platform/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "tableview/DrawnOver.h"

#ifndef DDZ_SCREENSHOT_DIR
#define DDZ_SCREENSHOT_DIR "."
#endif

namespace tableclient {
namespace {

namespace fs = std::filesystem;
using engine::NodePtr;

class ComposedTableTest : public ctrltest::CtrlTest {
 protected:
  void TearDown() override {
    if (HasFailure()) {
      const size_t from = logLines.size() > 120 ? logLines.size() - 120 : 0;
      for (size_t i = from; i < logLines.size(); ++i) std::fprintf(stderr, "log: %s\n", logLines[i].c_str());
    }
    setSettingsFolder("");
    ctrltest::CtrlTest::TearDown();
    games.clear();
  }

  // The program's start with the test environment's lobby at `lobbyPort`.
  void startClient(int lobbyPort) {
    const fs::path dir = fs::path(tmp.path()) / "settings";
    fs::create_directories(dir);
    const fs::path source = fs::path(DDZ_SOURCE_DIR) / "res" / "settings";
    for (const char* name : {"keys.json", "test_accounts.json"})
      fs::copy_file(source / name, dir / name, fs::copy_options::overwrite_existing);
    Json config = parseJson(platform::readAll((source / "config.json").string()).value_or("")).value_or(Json());
    ASSERT_TRUE(config.is_object());
    config["environments"]["test"]["lobbyPort"] = std::to_string(lobbyPort);
    std::ofstream(dir / "config.json") << config.dump();
    setSettingsFolder(dir.string());
    AppOptions o;
    o.env = ENV_TEST;
    desktopMain(o);
    ASSERT_TRUE(gBaseLogic);
  }
  // The start against the local lobby server, until the lobby shows the
  // rooms; `rooms` sets up the game servers first.
  void startLoggedIn(const std::function<void()>& rooms = nullptr) {
    startPeer();
    if (rooms) rooms();
    ASSERT_NO_FATAL_FAILURE(startClient(peer->port()));
    ASSERT_TRUE(runUntil([&] { return c().lobbyLogic->userHasLogined() && !c().lobbyLogic->rooms().empty(); }));
    ASSERT_EQ(currentPageName(), "LobbyScene");
    advance(0.5);
  }
  // The start with no lobby server, until its network-failure dialog shows.
  void startWithoutServer() {
    startPeer();
    const int dead = peer->port();
    peer.reset();
    ASSERT_NO_FATAL_FAILURE(startClient(dead));
    ASSERT_TRUE(runUntil([&] { return !c().lastLobbyDialog.empty(); }, 120));
    advance(0.5);
  }
  // A local game server for a room of the lobby server's list.
  ddzpeer::GamePeer& gameFor(size_t room, int64_t minMoney = 0) {
    ddzpeer::GamePeer::Options o;
    o.minMoney = minMoney;
    games.push_back(std::make_unique<ddzpeer::GamePeer>(0, o));
    EXPECT_TRUE(games.back()->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
    peer->rooms[room]["server_port_"] = games.back()->port();
    return *games.back();
  }

  BaseLogic& c() { return *gBaseLogic; }
  static void shoot(const std::string& name) {
    fs::create_directories(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }
  void step() {
    frame();
    for (auto& g : games)
      if (g) g->pump(1);
  }
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    for (double t = 0; t < maxSeconds; t += 0.05) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void tap(const NodePtr& n) {
    ASSERT_TRUE(n);
    tapNode(n);
    step();
  }
  void key(int sdlKey) {
    engine::eventDispatcher().dispatchSdlKey(sdlKey, true);
    engine::eventDispatcher().dispatchSdlKey(sdlKey, false);
    step();
  }
  static NodePtr labelWithText(const NodePtr& node, const std::string& text) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString() == text) return node;
    for (const auto& ch : node->getChildren())
      if (auto found = labelWithText(ch, text)) return found;
    return nullptr;
  }
  std::shared_ptr<GameLogic> session() const { return std::dynamic_pointer_cast<GameLogic>(qap::modules().gameLogic); }
  GameScene* table() const {
    auto* sm = SceneManager::current();
    if (!sm || !sm->currentPage || sm->currentPage->pageName != "GameScene") return nullptr;
    return dynamic_cast<GameScene*>(sm->currentPage->view.get());
  }
  std::shared_ptr<GameSceneCtrller> ctrl() const {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? std::dynamic_pointer_cast<GameSceneCtrller>(sm->currentPage->ctrller) : nullptr;
  }
  // An action button of that code shows and can be pressed.
  static bool offers(GameScene& v, int code) {
    for (size_t i = 0; i < 4; ++i) {
      const auto& b = v.slotButton[i];
      const auto& f = v.slotFace[i];
      if (b && f && b->isVisibleInTree() && b->isEnabled() && f->getTag() == code) return true;
    }
    return false;
  }
  static std::string slots(GameScene& v) {
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
      const auto& b = v.slotButton[i];
      const auto& f = v.slotFace[i];
      out += " [" + std::to_string(i) + " vis " + std::to_string(b && b->isVisibleInTree()) + " en " +
             std::to_string(b && b->isEnabled()) + " tag " + std::to_string(f ? f->getTag() : -99) + "]";
    }
    return out;
  }
  // The result screen's close button (a button among the settlement overlays).
  static std::shared_ptr<engine::ControlButton> resultClose(GameScene& v) {
    for (const auto& n : v.rootNode->getChildren())
      if (n->getTag() == GameSceneView::kSettlementTag)
        if (auto b = std::dynamic_pointer_cast<engine::ControlButton>(n)) return b;
    return nullptr;
  }

  // The offline table's rule choice taken, then the hand played with the
  // keys until the result screen shows: C calls, H and Return play the hint,
  // P passes when nothing beats the table.
  // `rule` is the rule choice's callback: the classic or the wild-card game.
  // At the result the multiple on the table is the one the hand paid.
  void playOfflineHand(const char* screenshot, const char* rule = "onPressCommon") {
    ASSERT_TRUE(runUntil([&] { return table() && SceneManager::current()->hasPopUp("WanFaLayer"); }, 5));
    auto choice = SceneManager::current()->popUp("WanFaLayer");
    ASSERT_TRUE(choice && choice->view);
    EXPECT_TRUE(labelWithText(choice->view->rootNode, "单机练习，输赢只计单机金币"));
    // The same deals every run: the local player is asked to call.
    ASSERT_TRUE(ctrl());
    ctrl()->robotSeed = kSeed;
    // The wild-card rule's tip is turned off, so the choice leads on at once.
    platform::UserDefaults::instance().setBool("laizitip", true);
    tap(choice->view->rootNode->findDescendantByName(rule));
    // The engine seats the player, who gets ready with Return; it deals
    // even with an empty offline purse in the test environment.
    ASSERT_TRUE(runUntil([&] { return table() && offers(*table(), ActionCode::Ready); }, 10))
        << ::testing::PrintToString(screenTexts());
    key('\r');
    ASSERT_TRUE(runUntil([&] { return table() && table()->me() && table()->me()->cards_.m_cCards.size() >= 17; }, 10))
        << ::testing::PrintToString(screenTexts());
    GameScene& v = *table();
    // The robots' head pictures are ours.
    for (int dir = 1; dir <= 2; ++dir) {
      Player* p = v.seat(dir);
      ASSERT_TRUE(p);
      EXPECT_TRUE(platform::fileExists(platform::fullPathForFilename(p->headimage_))) << p->headimage_;
    }
    ASSERT_NO_FATAL_FAILURE(playToResult(v, screenshot, 30));
  }

  // The running hand played with the keys until the result screen shows: C
  // calls, H and Return play the hint, P passes when nothing beats the
  // table. At the result the multiple on the table is the one the hand
  // paid: the own score is `base` times it (twice that for the landlord).
  void playToResult(GameScene& v, const char* screenshot, int64_t base) {
    calls = 0;
    v.drawGiftChance = [] { return 100; };  // no gift pack over the result screen
    bool askedToChoose = false;
    for (double t = 0; t < 300; t += 0.05) {
      if (v.aniResult && v.aniResult->isVisible()) break;
      if (offers(v, ActionCode::Call)) {
        // The call is 叫地主 or 不叫, nothing else.
        int shown = 0;
        for (size_t i = 0; i < 4; ++i) shown += v.slotButton[i] && v.slotButton[i]->isVisibleInTree();
        EXPECT_EQ(shown, 2);
        EXPECT_TRUE(offers(v, ActionCode::NoCall));
        key('c');
        ++calls;
        advance(0.3);
        shoot(std::string("call_") + screenshot);  // the seat's tip names the score
      } else if (offers(v, ActionCode::Rob)) {
        key('n');
      } else if (offers(v, ActionCode::Play)) {
        if (!askedToChoose) {
          // 出牌 with nothing chosen (Down puts the lifted cards back) asks
          // for a choice; it breaks no rule.
          key(81 | (1 << 30));
          ASSERT_TRUE(v.getSelectedCard().empty());
          key('\r');
          EXPECT_TRUE(onScreen(GameSceneCtrller::kChooseCardsText)) << ::testing::PrintToString(screenTexts());
          EXPECT_FALSE(v.notRule && v.notRule->isVisible());
          advance(0.3);
          shoot(std::string("choose_") + screenshot);
          askedToChoose = true;
        }
        key('h');
        key('\r');
        if (offers(v, ActionCode::Play) && offers(v, ActionCode::Pass)) key('p');
      } else if (offers(v, ActionCode::Pass)) {
        key('p');  // nothing beats the table
      }
      step();
    }
    ASSERT_TRUE(v.aniResult && v.aniResult->isVisible())
        << "the hand did not end; cards " << v.me()->cards_.m_cCards.size() << " "
        << v.seat(1)->GetPlayCards().m_cCards.size() << " " << v.seat(2)->GetPlayCards().m_cCards.size()
        << slots(v);
    EXPECT_TRUE(askedToChoose);
    advance(2);  // the counting and the buttons
    // The table's multiple is the settlement's, and the own score is the
    // base of 30 times it (twice that for the landlord).
    const Json& result = session()->result;
    const int64_t paid = getInt64(result, "cDouble");
    EXPECT_GE(paid, 3);
    ASSERT_TRUE(v.nDouble);
    EXPECT_EQ(v.nDouble->getString(), std::to_string(paid));
    const Json& seats = field(result, "vecUserResult");
    ASSERT_TRUE(seats.is_array() && !seats.empty());
    const Json& mine = seats[0];
    const int64_t own = getInt64(mine, "nScore");
    const bool lord = getInt(mine, "is_lord") == 1;
    if (own != 0) {
      EXPECT_EQ(own < 0 ? -own : own, base * paid * (lord ? 2 : 1)) << "multiple " << paid;
    }
    // The close button sits at the result panel's top right corner, clear of
    // the title and of the middle where the remaining cards show.
    shoot(screenshot);
    auto close = resultClose(v);
    ASSERT_TRUE(close);
    ASSERT_TRUE(close->isVisible());
    const engine::Vec2 at = close->convertToWorldSpace({0, 0});
    const auto& m = engine::director().metrics();
    EXPECT_GT(at.x, m.cx + m.width / 6) << at.x;
    EXPECT_GT(at.y, m.cy) << at.y;
    shoot(screenshot);
  }

  std::vector<std::unique_ptr<ddzpeer::GamePeer>> games;
  int calls = 0;  // calls the player made in the last hand played
  static constexpr uint32_t kSeed = 2026;
};

// Fault 1 and 2 and the result screen: from the network-failure dialog the
// offline game deals with an empty purse, the table loads its animations and
// sounds, and a whole hand plays to its result.
TEST_F(ComposedTableTest, AWholeOfflineHandFromTheNetworkFailureDialog) {
  ASSERT_NO_FATAL_FAILURE(startWithoutServer());
  offline::setCoins(0);
  tap(labelWithText(engine::director().getRunningScene(), "单机游戏"));
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2));
  EXPECT_TRUE(c().lobbyLogic->state().isRobot());
  ASSERT_TRUE(runUntil([&] { return table() != nullptr; }, 5));

  // The table's media: the animation table and the sound table are in the
  // shared tables, and the music may play while the table page is held.
  EXPECT_GT(getAnimation("ani_rob_win") ? getAnimation("ani_rob_win")->frameCount() : 0, 0u);
  EXPECT_TRUE(field(field(audio_sounds_table, "sound"), "audio_bomb").is_string());
  EXPECT_TRUE(field(field(audio_sounds_table, "music"), "bg_music").is_string());
  ASSERT_TRUE(session()->audio);
  EXPECT_TRUE(session()->audio->hasGamePage && session()->audio->hasGamePage());
  ASSERT_TRUE(ctrl());
  EXPECT_EQ(ctrl()->audio, session()->audio);

  ASSERT_NO_FATAL_FAILURE(playOfflineHand("composed_offline_result.png"));
  EXPECT_NE(offline::coins(), 0);
}

// The offline wild-card hand shows the multiple it pays, as the classic one does.
TEST_F(ComposedTableTest, AWholeOfflineWildCardHandShowsTheMultipleItPays) {
  ASSERT_NO_FATAL_FAILURE(startWithoutServer());
  offline::setCoins(1000000);  // pays in full whatever the multiple
  tap(labelWithText(engine::director().getRunningScene(), "单机游戏"));
  ASSERT_TRUE(runUntil([&] { return table() != nullptr; }, 5));
  ASSERT_NO_FATAL_FAILURE(playOfflineHand("composed_offline_wild_result.png", "onPressLaizi"));
  ASSERT_TRUE(ctrl());
  EXPECT_EQ(ctrl()->is_laizi, 1);
}

// An online classic hand: the player calls the landlord (the 3-point call,
// the only call offered), the server's players call the same way, the
// table's multiple starts at the call's 3 and the settlement pays what the
// table shows.
TEST_F(ComposedTableTest, AnOnlineClassicHandPaysTheMultipleTheTableShows) {
  ddzpeer::GamePeer* game = nullptr;
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] { game = &gameFor(0); }));
  // A shuffled deal on which the player calls first.
  std::vector<CCard> deck = ddzpeer::fullDeck();
  std::shuffle(deck.begin(), deck.end(), std::mt19937(kSeed));
  ddzpeer::GamePeer::Deal deal;
  for (int i = 0; i < 51; ++i) deal.hands[i % 3].push_back(deck[size_t(i)]);
  deal.bottom.assign(deck.begin() + 51, deck.end());
  game->scriptDeal(deal);
  c().lobbyLogic->startGameByTypLevel(0, 1);
  ASSERT_TRUE(runUntil([&] { return table() && ctrl() && ctrl()->is_game_start(); }, 10));
  GameScene& v = *table();
  ASSERT_NO_FATAL_FAILURE(playToResult(v, "composed_online_classic_result.png", game->options().baseBet));
  EXPECT_EQ(calls, 1);
  // Every call the server announced is the 3-point call (code 4).
  const int64_t guid = std::stoll(gapAccount().pid);
  for (const Json& p : game->sentTo(guid))
    if (getString(p, "opcode") == "pt_gc_common_not" && getInt(p, "nOp") >= 2 && getInt(p, "nOp") <= 4) {
      EXPECT_EQ(getInt(p, "nOp"), 4) << p.dump();
    }
}

// A hand left while it runs (Escape, 确定) plays on under trustee; while it
// runs a room entry offers the way back, and once the server's notice of its
// end reaches the lobby a room entry starts a new table.
TEST_F(ComposedTableTest, AHandLeftRunningEndsOnTheServerAndTheLobbyLetsThePlayerStartAgain) {
  ddzpeer::GamePeer* game = nullptr;
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] {
    game = &gameFor(0);
    ddzpeer::linkHandsToLobby(*game, *peer, peer->rooms[0]);
  }));
  game->options().turnSeconds = 1;
  game->options().trusteeSeconds = 0.2;
  c().lobbyLogic->startGameByTypLevel(0, 1);
  ASSERT_TRUE(runUntil([&] { return table() && ctrl() && ctrl()->is_game_start(); }, 10));
  const int64_t guid = std::stoll(gapAccount().pid);
  EXPECT_EQ(peer->account(guid)->plyStatus, 3);
  key(27);  // Escape
  ASSERT_TRUE(runUntil([&] { return engine::director().getRunningScene()->findDescendantByName("btnConfirm") != nullptr; }, 2));
  tap(engine::director().getRunningScene()->findDescendantByName("btnConfirm"));
  ASSERT_TRUE(runUntil([&] { return currentPageName() == "LobbyScene"; }, 10)) << currentPageName();
  EXPECT_TRUE(c().lobbyLogic->sessionMarks().onGameExit());
  // The hand ends on the server; the lobby hears of it.
  ASSERT_TRUE(runUntil([&] { return game->settlements() == 1; }, 200));
  ASSERT_TRUE(runUntil([&] { return !c().lobbyLogic->sessionMarks().onGameExit(); }, 5));
  EXPECT_EQ(peer->account(guid)->plyStatus, 0);
  ASSERT_TRUE(runUntil([&] { return onScreen(ddzpeer::kGameFinishedText); }, 2)) << ::testing::PrintToString(screenTexts());
  shoot("composed_left_hand_finished.png");
  // A room entry now starts a table, with no word of an unfinished hand.
  c().lobbyLogic->startGameByTypLevel(0, 1);
  advance(0.5);
  EXPECT_FALSE(onScreen("您上局游戏还没有结束")) << ::testing::PrintToString(screenTexts());
  EXPECT_TRUE(runUntil([&] { return table() != nullptr; }, 10)) << currentPageName();
}

// The client dies mid-hand and is started again: the ticket login names the
// running hand, the lobby takes the player back to it, and the restored hand
// shows no ready marks.
TEST_F(ComposedTableTest, AClientStartedAgainMidHandIsTakenBackToItWithoutReadyMarks) {
  ddzpeer::GamePeer* game = nullptr;
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] {
    game = &gameFor(0);
    ddzpeer::linkHandsToLobby(*game, *peer, peer->rooms[0]);
  }));
  game->options().turnSeconds = 600;  // the hand waits for its player
  c().lobbyLogic->startGameByTypLevel(0, 1);
  ASSERT_TRUE(runUntil([&] { return table() && ctrl() && ctrl()->is_game_start(); }, 10));
  advance(1);
  // Killed: the links go without a word.
  if (auto s = session(); s && s->gameSocket) s->gameSocket->close();
  c().lobbyLogic->closeSocket();
  qap::reset();
  gBaseLogic.reset();
  for (int i = 0; i < 20; ++i) step();
  ASSERT_NO_FATAL_FAILURE(startClient(peer->port()));
  ASSERT_TRUE(runUntil([&] { return table() && ctrl() && ctrl()->is_game_start(); }, 30))
      << currentPageName() << " " << ::testing::PrintToString(screenTexts());
  advance(1);
  GameScene& v = *table();
  for (int dir = 0; dir < 3; ++dir) {
    ASSERT_TRUE(v.seat(dir) && v.seat(dir)->meTip);
    EXPECT_FALSE(v.seat(dir)->meTip->isVisible()) << "seat " << dir;
  }
  EXPECT_EQ(v.me()->cards_.m_cCards.size(), game->tableOf(std::stoll(gapAccount().pid))->seats[0].hand.size());
  shoot("composed_restarted_mid_hand.png");
}

// The table's drop-down menu, opened by its button while the left seat's
// call tag shows, is drawn over the tag where the two meet, and over the
// seat's head and card count beside it.
TEST_F(ComposedTableTest, TheOpenMenuIsDrawnOverTheSeatsCallTag) {
  testutil::stopHeadless();
  ASSERT_TRUE(testutil::startHeadless(1280, 720));  // a screenshot to read
  ddzpeer::GamePeer* game = nullptr;
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] { game = &gameFor(0); }));
  // The left seat's chair is asked first and, with the lowest cards, does
  // not call; its 不叫 tag stays while the player is asked.
  const std::vector<CCard> deck = ddzpeer::fullDeck();
  ddzpeer::GamePeer::Deal deal;
  for (int i = 0; i < 51; ++i) deal.hands[2 - i / 17].push_back(deck[size_t(i)]);
  deal.bottom.assign(deck.begin() + 51, deck.end());
  deal.firstCaller = 2;
  game->scriptDeal(deal);
  c().lobbyLogic->startGameByTypLevel(0, 1);
  auto callTagShows = [&] {
    GameScene* v = table();
    Player* left = v ? v->seat(2) : nullptr;
    return left && left->meTip && left->meTip->isVisibleInTree() && left->meTip->getTexture() &&
           left->meTip->getTexture()->key().find("bujiao") != std::string::npos;
  };
  ASSERT_TRUE(runUntil(callTagShows, 15)) << ::testing::PrintToString(screenTexts());
  GameScene& v = *table();
  auto more = v.rootNode->findDescendantByName("btn_game_more");
  ASSERT_TRUE(more && more->isVisibleInTree());
  tap(more);
  auto menu = v.rootNode->findDescendantByName("spriteListBg");
  ASSERT_TRUE(menu && menu->isVisibleInTree());
  ASSERT_TRUE(callTagShows()) << "the tag went before the menu opened";
  shoot("composed_menu_over_call_tag.png");
  // The menu's picture is opaque inside its rounded corners.
  constexpr float kCorner = 30;
  const tabletest::Overlap tag = tabletest::drawnOver(*menu, *v.seat(2)->meTip, kCorner);
  ASSERT_GT(tag.points, 20) << "the open menu and the left seat's tag no longer meet";
  EXPECT_EQ(tag.showThrough, 0) << "of " << tag.points;
  for (const char* name : {"leftCard", "spriteHeadImg2"}) {
    auto n = v.rootNode->findDescendantByName(name);
    ASSERT_TRUE(n) << name;
    const tabletest::Overlap o = tabletest::drawnOver(*menu, *n, kCorner);
    EXPECT_EQ(o.showThrough, 0) << name << " of " << o.points;
  }
  // A touch beside the open menu closes it.
  tapNode(v.rootNode->findDescendantByName("leftClock"));
  step();
  EXPECT_EQ(menu->getParent()->getScale(), 0);
}

// The logged-out quick start of the lobby leads to the same offline hand.
TEST_F(ComposedTableTest, AWholeOfflineHandFromTheLoggedOutQuickStart) {
  ASSERT_NO_FATAL_FAILURE(startWithoutServer());
  offline::setCoins(0);
  // The dialog's login choice is closed: the player stays on the lobby page, logged out.
  tap(labelWithText(engine::director().getRunningScene(), "登录"));
  advance(0.5);
  auto* sm = SceneManager::current();
  ASSERT_TRUE(sm->hasPopUp("DengLuXuanZeLayerNew"));
  sm->removePopUp("DengLuXuanZeLayerNew");
  advance(0.5);
  ASSERT_EQ(currentPageName(), "LobbyScene");
  ASSERT_FALSE(c().lobbyLogic->userHasLogined());
  auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(sm->currentPage->view);
  ASSERT_TRUE(lobbyView);
  tap(lobbyView->btnQuickBig);
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2)) << ::testing::PrintToString(screenTexts());
  EXPECT_TRUE(c().lobbyLogic->state().isRobot());
  ASSERT_NO_FATAL_FAILURE(playOfflineHand("composed_quickstart_result.png"));
}

// Fault 3: a head press during the hand opens the seat's information card.
TEST_F(ComposedTableTest, AHeadPressShowsTheSeatsInformation) {
  ASSERT_NO_FATAL_FAILURE(startWithoutServer());
  offline::setCoins(5000);
  tap(labelWithText(engine::director().getRunningScene(), "单机游戏"));
  ASSERT_TRUE(runUntil([&] { return table() && SceneManager::current()->hasPopUp("WanFaLayer"); }, 5));
  tap(SceneManager::current()->popUp("WanFaLayer")->view->rootNode->findDescendantByName("onPressCommon"));
  ASSERT_TRUE(runUntil([&] { return table() && offers(*table(), ActionCode::Ready); }, 10));
  key('\r');
  ASSERT_TRUE(runUntil([&] { return ctrl() && ctrl()->is_game_start(); }, 10));
  GameScene& v = *table();
  Player* right = v.seat(1);
  ASSERT_TRUE(right && right->getPlyData());
  const std::string name = getString(*right->getPlyData(), "nickname_");
  ASSERT_FALSE(name.empty());
  tap(v.rootNode->findDescendantByName("btntouKuang1"));
  ASSERT_TRUE(runUntil([&] { return SceneManager::current()->hasPopUp("InformationLayer"); }, 2));
  auto card = std::dynamic_pointer_cast<InformationLayer>(SceneManager::current()->popUp("InformationLayer")->view);
  ASSERT_TRUE(card && card->nickname);
  EXPECT_EQ(card->nickname->getString(), name);
  shoot("composed_information.png");
}

// Faults 4, 7 and 8 at an online table: the task mark shows the round task
// the server reports, the seats fetch head pictures through the resource
// manager, and a lost game link without a network leads to the login.
TEST_F(ComposedTableTest, AnOnlineTableShowsItsTaskFetchesHeadsAndKnowsTheNetwork) {
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] { gameFor(0, 1000); }));
  c().lobbyLogic->startGameByTypLevel(0, 1);
  ASSERT_TRUE(runUntil([&] { return session() && session()->playInTable == 1; }, 10));
  ASSERT_TRUE(runUntil([&] { return table() != nullptr; }, 5));
  GameScene& v = *table();
  // The first step of the server's hand-count task (1 hand) is nearer than
  // the win streak (3 wins).
  ASSERT_TRUE(v.labelRenWuJinDu);
  EXPECT_TRUE(runUntil([&] { return v.labelRenWuJinDu->getString() == "0 / 1"; }, 5)) << v.labelRenWuJinDu->getString();

  // A seat's http head picture comes through the resource manager's download.
  struct Pictures : testsupport::LocalHttpServer {
    std::atomic<int> asked{0};
    Pictures() {
      svr.Get("/h.png", [this](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.set_content(platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/images/YouXi/10001.png").value_or(""),
                        "image/png");
      });
      start();
    }
  } pictures;
  Player* right = v.seat(1);
  ASSERT_TRUE(right);
  right->showHeadImage(pictures.url("/h.png"));
  EXPECT_TRUE(ioFrameUntil([&] { return pictures.asked > 0; }, 400));
  // A picture the server names by a local path is never shown: the default head is.
  const std::string local = std::string(DDZ_SOURCE_DIR) + "/res/images/YouXi/10001.png";
  for (Player* seat : {v.seat(1), v.seat(2)}) {
    ASSERT_TRUE(seat && seat->spriteHeadImg);
    seat->showHeadImage(local);
    ASSERT_TRUE(seat->spriteHeadImg->getTexture());
    EXPECT_NE(seat->spriteHeadImg->getTexture()->key(), local);
  }

  // The leave tip reads the controller's phone-binding mark.
  c().hasPopupBangDing = false;
  EXPECT_FALSE(session()->host().hasPopupBangDing());
  c().hasPopupBangDing = true;
  EXPECT_TRUE(session()->host().hasPopupBangDing());

  // The game link lost while the host reports no network: the login again.
  ctrltest::EventLog errors(*c().lobbyLogic, {"MSG_GAME_SOCKET_ERR"});
  qap::services().resourceManager->netState = false;
  const auto before = session();
  games.clear();
  EXPECT_TRUE(runUntil([&] { return !c().lobbyLogic->userHasLogined(); }, 40));
  // ...not the connection error of a server that went away.
  bool cachedError = false;
  for (const auto& e : c().lobbyLogic->eventCache) cachedError |= e.name == "MSG_GAME_SOCKET_ERR";
  EXPECT_FALSE(cachedError);
  EXPECT_EQ(errors.count("MSG_GAME_SOCKET_ERR"), 0u);
  EXPECT_NE(session(), before);
}

// Fault 5: the higher-room button of a table starts the next room's game.
TEST_F(ComposedTableTest, TheHigherRoomStartsTheNextRoomsGame) {
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] {
    gameFor(0);
    gameFor(1);
  }));
  ddzpeer::GamePeer& second = *games[1];
  c().lobbyLogic->startGameByTypLevel(0, 1);
  ASSERT_TRUE(runUntil([&] { return session() && session()->playInTable == 1; }, 10));
  auto firstSession = session();
  EXPECT_EQ(getInt(firstSession->curSocketConfigList, "level"), 1);
  firstSession->gotogaojiChang();
  firstSession.reset();
  ASSERT_TRUE(runUntil([&] { return session() && getInt(session()->curSocketConfigList, "level") == 2; }, 2));
  const int64_t guid = std::stoll(gapAccount().pid);
  EXPECT_TRUE(runUntil([&] { return second.tableOf(guid) != nullptr; }, 10));
}

// Fault 6: a match session told of an unfinished game re-enters the match
// with its id (the join-match request).
TEST_F(ComposedTableTest, AMatchReEntryJoinsTheMatch) {
  ASSERT_NO_FATAL_FAILURE(startLoggedIn([&] { gameFor(4); }));
  ddzpeer::GamePeer& game = *games[0];
  const int64_t guid = std::stoll(gapAccount().pid);
  Json room;
  for (const auto& r : c().lobbyLogic->rooms())
    if (getInt(r, "server_id_") == 401) room = r;
  ASSERT_TRUE(room.is_object());
  // The lobby set the match aside for re-entry.
  c().lobbyLogic->setRematchData({{"match_id_", 77},
                                 {"match_order_id_", 5},
                                 {"current_score_", 1000},
                                 {"round_index_", 0},
                                 {"totoal_round_", 3},
                                 {"data_", room}});
  Json record = rooms::startRecord(room, "moduleDdz", rooms::kMatch);
  record["match_id"] = 77;
  record["match_order_id"] = 5;
  record["current_score"] = 1000;
  record["round_index"] = 0;
  record["totoal_round"] = 3;
  game.setLoginAnswer(-2, getInt(room, "game_id_"), getInt(room, "server_id_"));
  c().lobbyLogic->realStartMatchGame(record);
  ASSERT_TRUE(runUntil([&] { return session() != nullptr; }, 2));
  EXPECT_TRUE(runUntil([&] { return !game.lastSent(guid, "pt_bc_player_join_match_ack").is_null(); }, 10));
  ASSERT_TRUE(session());
  EXPECT_EQ(getInt64(session()->curSocketConfigList, "match_id"), 77);
}

}  // namespace
}  // namespace tableclient
