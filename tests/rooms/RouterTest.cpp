// The screen router's decisions, recorded through the page registry, and
// the half-time pop-up, on the headless stage of the page tests.
#include <functional>
#include "engine/Label.h"
#include "moduleLobby/core/LobbyHostAdapter.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyMedia.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BaseAudio.h"
#include "moduleLobby/home/HalfTimeLayer.h"
#include "pages/PagesFixture.h"
#include "rooms/RoomsFixture.h"
#include "support/RecordingLobbyApp.h"
#include "support/RecordingShopScreens.h"

namespace roomstest {
namespace {

// Drives the real router of LobbyLogic while the pages it opens are replaced by views that only
// write down their name and init data. Each such view appends an Opened entry through gOpened to
// the running fixture's list, so a test reads the router's decisions as an ordered list. A game is
// a stub session that counts its exits, and log lines stand as evidence where a request is
// refused. Scene changes need a few frames before they can be checked; HalfTimeLayer is not
// replaced, so its tests look at the real view.
struct Opened {
  std::string page;
  Json init;
};
// Points at the running fixture's list from SetUp to TearDown and is null otherwise. The registry
// constructs the views from page and module names, so they have no other way to reach the fixture.
std::vector<Opened>* gOpened = nullptr;

// A page that records its construction; its back action closes it.
class RecordingView : public BaseView {
 public:
  RecordingView(std::string p, std::string m, Json i) : BaseView(p, m, i) {
    if (gOpened) gOpened->push_back({p, i});
  }
  // The entry is written before the pop-up is removed, so a close through the back action shows up
  // between the pages around it. A pop-up removed directly by the scene manager leaves no ".back"
  // entry.
  bool onPressBack() override {
    if (gOpened) gOpened->push_back({pageName + ".back", Json()});
    if (SceneManager* sm = SceneManager::current()) sm->removePopUp(pageName);
    return true;
  }
};

// Real framework operations run beneath the recorder; only the distribution switches are under the
// test's control.
class RouterApp : public testutil::RecordingLobbyAppOver<FrameworkLobbyApp> {
 public:
  std::map<std::string, bool> switches;
  // Looking up a missing key inserts false, so a switch that a test never set reads as off.
  bool dist(const std::string& key) override { return switches[key]; }
};

// Each test gets its own router, lobby, page list and game sessions. The lobby is also installed
// as the global one, so the order of setup and teardown matters.
class RouterTest : public PagesTest {
 protected:
  // The base fixture comes first because the page registry and scene manager are used on top of
  // it. The list pointer is set before the lobby is created, so no page construction can be
  // missed.
  void SetUp() override {
    PagesTest::SetUp();
    gOpened = &opened;
    // These names now build a RecordingView. A page outside this list that a test wants recorded
    // has to be registered by that test, as the quick-recharge test does with SaledLayer.
    for (const char* page : {"LobbyScene", "GameList", "YouXiTanChuLayer", "YouXiBiBuZuLayer", "BiSaiWinScene",
                             "BiSaiFailScene", "ShopScene", "pingjiaLayer"})
      PageRegistry::instance().add<RecordingView, BaseCtrller>(kLobbyModule, page);
    lobby = LobbyLogic::create(routerApp);
    setLobbyLogic(lobby);
    qap::modules().add({.name = "moduleDdz",
                        .gameLogic =
                            [this] {
                              // Each game logic that is made gets a fresh session, so
                              // sessions.back() is the game started last and sessions[0] the first
                              // one of the test.
                              auto s = std::make_shared<GameLog::Session>();
                              games.sessions.push_back(s);
                              return std::make_shared<StubGame>(s);
                            },
                        .roomKinds = {rooms::kClassic, rooms::kWildCard, rooms::kMatch}});
  }
  // The global lobby pointer is cleared before the lobby is released, so nothing finds a dead
  // object through it. Clearing gOpened before the base teardown keeps views that are still
  // handled there from recording.
  void TearDown() override {
    setLobbyLogic(nullptr);
    lobby.reset();
    gOpened = nullptr;
    PagesTest::TearDown();
  }
  std::vector<std::string> pagesOpened() const {
    std::vector<std::string> v;
    for (auto& o : opened) v.push_back(o.page);
    return v;
  }
  // Leaves the test on the lobby page with an empty list, so later checks see only what the test
  // itself opened. The ASSERT returns from this helper alone: a failure here marks the test as
  // failed but the calling test goes on.
  void enterLobby() {
    lobby->EnterLobby();
    frame(3);
    ASSERT_EQ(sm->currentPage->pageName, "LobbyScene");
    opened.clear();
  }
  // Making the logic appends the session; setRunning then makes it the game that the router has to
  // leave. Both steps are needed for the exit counts the tests check.
  void runGame() {
    qap::modules().load("moduleDdz");
    qap::modules().setRunning(qap::modules().makeGameLogic("moduleDdz"), "moduleDdz");
  }

  std::vector<Opened> opened;
  std::shared_ptr<RouterApp> routerApp = std::make_shared<RouterApp>();
  std::shared_ptr<LobbyLogic> lobby;
  GameLog games;
};

TEST_F(RouterTest, TheLobbyIsEnteredOnce) {
  lobby->EnterLobby({{"isFirstRun", true}});
  frame(3);
  ASSERT_EQ(pagesOpened(), (std::vector<std::string>{"LobbyScene"}));
  EXPECT_EQ(opened[0].init, (Json{{"isFirstRun", true}}));
  EXPECT_EQ(lobby->state().currentState(), stateInLobby);
  // A marker value: had the second EnterLobby run the entry again, the state would be back at
  // stateInLobby.
  lobby->state().setCurrentState(stateInRealGame);  // a second entry must not set it again
  lobby->EnterLobby({{"reload", 1}});
  frame(3);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(lobby->state().currentState(), stateInRealGame);
}

// A player who came from a list gets that list again, even with few coins: list 1 with 5000 coins
// gives typeId 1. With -1, meaning no list, 50000 coins give typeId 2, or 0 once nominigame is on.
TEST_F(RouterTest, ReturningFromAGameReopensAGameList) {
  enterLobby();
  // No game: the lobby, no list.
  lobby->goBackToMain();
  frame(3);
  EXPECT_TRUE(opened.empty());

  struct Case {
    int fromList;
    bool noMiniGame;
    int64_t coins;
    int expected;
  };
  for (const Case c : {Case{-1, false, 50000, 2}, Case{-1, true, 50000, 0}, Case{1, false, 5000, 1}, Case{3, false, 5000, 3}}) {
    // Five rounds per case, so a result that changed from one return to the next would be caught.
    for (int round = 0; round < 5; ++round) {  // the coins of a poor player never draw another list
      opened.clear();
      lobby->state().setInGamelist(c.fromList);
      routerApp->switches["nominigame"] = c.noMiniGame;
      lobby->user().setCoins(c.coins);
      runGame();
      // Sessions are not cleared between rounds, so the last one is this round's game; by the end
      // of the loop there are twenty.
      auto session = games.sessions.back();
      lobby->goBackToMain();
      frame(3);
      EXPECT_EQ(session->exits, 1);
      EXPECT_TRUE(lobby->sceneState().backFromGame());
      ASSERT_EQ(pagesOpened(), (std::vector<std::string>{"GameList"})) << c.fromList;
      EXPECT_EQ(opened[0].init, (Json{{"typeId", c.expected}}));
      // Only one pop-up per name may be open, so a GameList left over here would block the next
      // round's.
      sm->removePopUp("GameList");
    }
  }
}

// The operation is known to the router but its page has no registration. The request must return
// false, log the page's name, and leave both the current page and the pop-up stack as they were.
TEST_F(RouterTest, PagesNotThereYetLeaveThePlayerWhereTheyAre) {
  enterLobby();
  auto before = sm->currentPage;
  EXPECT_FALSE(lobby->show("showLoadingScene"));
  frame(3);
  EXPECT_EQ(sm->currentPage, before);
  EXPECT_EQ(countLogs("router: page LoadingSceneCode is not there yet"), 1);
  EXPECT_EQ(sm->popUpCount(), 0u);
}

// No frames are run between these calls and their checks: a pop-up's view is built within the call
// that opens it, unlike a scene change.
TEST_F(RouterTest, PopUpRules) {
  enterLobby();
  // One pop-up per name.
  lobby->showGameListLayer(1);
  // Ignored although it asks for another list: the open GameList counts by name, not by its
  // typeId.
  lobby->showGameListLayer(0);
  EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"GameList"}));
  // The coin shortage without a room record and without relief is refused.
  lobby->playerFacts().setReliefTimes(0);
  lobby->showYouXiBiBuZu(Json());
  EXPECT_EQ(countLogs("没有救济资格了- - "), 1);
  // The relief count is still 0 here, so the room record alone is enough to open the page, and it
  // arrives as the page's init data.
  lobby->showYouXiBiBuZu({{"level", 1}, {"min_money_", 1000}});
  EXPECT_EQ(opened.back().page, "YouXiBiBuZuLayer");
  EXPECT_EQ(opened.back().init["min_money_"], 1000);
  // A new generic pop-up first closes the open one through its back action.
  opened.clear();
  lobby->showYouXiTanChu({{"type", 2}});
  lobby->showYouXiTanChu({{"type", 1}, {"msg", "new"}});
  // The middle entry shows that the old pop-up went through its own back action and was gone
  // before the new one was built. The reverse order would run into the one-per-name rule and lose
  // the new message.
  EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"YouXiTanChuLayer", "YouXiTanChuLayer.back", "YouXiTanChuLayer"}));
  EXPECT_EQ(opened.back().init["msg"], "new");
  EXPECT_TRUE(sm->hasPopUp("YouXiTanChuLayer"));
  // The rating prompt opens only a web address.
  lobby->showPingJia({{"evaluateUrl", "file:///etc/passwd"}, {"order", "1"}});
  EXPECT_NE(opened.back().page, "pingjiaLayer");
  EXPECT_EQ(countLogs("the rating address is no http or https address"), 1);
  lobby->showPingJia({{"evaluateUrl", "https://market.example.com/ddz"}, {"order", "1"}});
  EXPECT_EQ(opened.back().page, "pingjiaLayer");
  EXPECT_EQ(opened.back().init["evaluateUrl"], "https://market.example.com/ddz");
  // Tips of pushed notices need a list to show.
  lobby->notePushes(Json::array(), Json());
  lobby->showTuiSongZhanShi(Json::object());
  // A request for a page that cannot be opened logs the page name, as with LoadingSceneCode. No
  // such line means that the empty list stopped the request before any page was looked for.
  EXPECT_EQ(countLogs("TuiSongZhanShiLayer"), 0);
}

TEST_F(RouterTest, TheMatchLossPageShowsAWaitingResultInstead) {
  enterLobby();
  runGame();
  // The waiting flag is used up by the first request. That call shows BiSaiWinScene instead,
  // clears the flag and leaves the running game; the second, identical call then finds no result
  // waiting and shows the loss page with its own init data.
  lobby->matchState().setResultWaiting(true);
  lobby->showBiSaiFailScene({{"noti", 1}});
  frame(3);
  EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"BiSaiWinScene"}));
  EXPECT_FALSE(lobby->matchState().resultWaiting());
  EXPECT_EQ(games.sessions[0]->exits, 1);
  EXPECT_FALSE(lobby->sceneState().backFromGame());  // the loss page leaves the flags
  lobby->showBiSaiFailScene({{"noti", 1}});
  frame(3);
  EXPECT_EQ(opened.back().page, "BiSaiFailScene");
  EXPECT_EQ(opened.back().init, (Json{{"noti", 1}}));
  EXPECT_EQ(lobby->state().currentState(), stateInLobby);
}

// Follows one pop-up from its opening text through live updates to its closing by an event. The
// view here is the real HalfTimeLayer, so it never appears in the opened list and is looked up in
// the scene manager.
TEST_F(RouterTest, TheHalfTimePopUp) {
  enterLobby();
  // Set before the pop-up is opened, since its first text is taken from the match state: 2 gives
  // the "2桌" sentence.
  lobby->matchState().set("unfinished_number_", 2);
  lobby->showHalfTimeLayer();
  auto page = sm->popUp("HalfTimeLayer");
  ASSERT_TRUE(page);
  auto view = std::dynamic_pointer_cast<HalfTimeLayer>(page->view);
  ASSERT_TRUE(view && view->labelRemain && view->labelTips);
  frame(2);
  EXPECT_EQ(view->labelRemain->getString(), "还有2桌没有完成比赛，请休息一下，等待下局比赛");
  EXPECT_EQ(view->labelTips->getString(), "Tips:为保证赛事公平,比赛牌局不允许聊天");
  engine::director().saveScreenshot("halftime.png");

  lobby->dispatchLogicEvent("MSG_SOCK_pt_lc_match_status_notf", {{"unfinished_number_", 3}});
  // Read without running a frame in between: the label has to change while the event is being
  // dispatched.
  EXPECT_EQ(view->labelRemain->getString(), "还有3桌没有完成比赛，请休息一下，等待下局比赛");
  lobby->dispatchLogicEvent("MSG_SOCK_pt_lc_match_status_notf", {{"unfinished_number_", 0}});
  EXPECT_EQ(view->labelRemain->getString(), "比赛即将开始，请耐心等待......");
  // An unknown count is different from zero: 3 names the tables still playing, 0 says that the
  // match is about to begin, and no value gives a sentence without a number.
  EXPECT_EQ(HalfTimeLayer::remainText(std::nullopt), "还有选手没有结束比赛，请耐心等待......");

  // Close and back only click.
  view->onPressClose();
  // Both ways of dismissing a pop-up are tried before the check, since a player waiting for the
  // next round must not be able to leave this one.
  backKey();
  frame(2);
  EXPECT_TRUE(sm->hasPopUp("HalfTimeLayer"));

  // The lobby's elimination event closes it for the loss page at once.
  lobby->dispatchLogicEvent("MSG_Socket_pt_lc_match_lost_notf", {{"match_id_", 7}, {"rank_", 30}});
  frame(3);
  EXPECT_FALSE(sm->hasPopUp("HalfTimeLayer"));
  EXPECT_EQ(opened.back().page, "BiSaiFailScene");
  // The event's record travels on as the loss page's init data, which is how the rank reaches it.
  EXPECT_EQ(opened.back().init["rank_"], 30);
}

TEST_F(RouterTest, TheHalfTimePopUpGivesWayToTheResultOrTheClock) {
  enterLobby();
  lobby->showHalfTimeLayer();
  ASSERT_TRUE(sm->hasPopUp("HalfTimeLayer"));
  // With a result waiting, the result event must close the pop-up, open the win page and use up
  // the flag, so the result is not shown a second time.
  lobby->matchState().setResultWaiting(true);
  lobby->dispatchLogicEvent("MSG_Socket_pt_lc_match_result_notf_notf", {{"match_id_", 7}});
  frame(3);
  EXPECT_FALSE(sm->hasPopUp("HalfTimeLayer"));
  EXPECT_FALSE(lobby->matchState().resultWaiting());
  EXPECT_EQ(opened.back().page, "BiSaiWinScene");

  // 300 s without a next round: back to the lobby.
  enterLobby();
  lobby->showHalfTimeLayer();
  // The two steps bracket the limit: after 299 s the pop-up is still there, after 301 s it is
  // gone.
  advance(299.0, 0.5);
  EXPECT_TRUE(sm->hasPopUp("HalfTimeLayer"));
  advance(2.0, 0.5);
  EXPECT_FALSE(sm->hasPopUp("HalfTimeLayer"));
}

// Both calls open ShopScene over the same running mini game. The VIP variant passes type 1 and
// leaves the game and its flag alone; the plain shop passes an empty object, exits the game,
// clears the flag and marks a return from a game.
TEST_F(RouterTest, TheShopEndsAMiniGameOverTheLobbyButTheVipShopDoesNot) {
  enterLobby();
  runGame();
  lobby->state().setMiniGameForScreen(true);
  lobby->gotoVipShop();
  frame(3);
  EXPECT_EQ(opened.back().init, (Json{{"type", 1}}));
  EXPECT_EQ(games.sessions[0]->exits, 0);
  EXPECT_TRUE(lobby->state().isMiniGameForScreen());
  lobby->showShopScene();
  frame(3);
  EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"ShopScene", "ShopScene"}));
  EXPECT_EQ(opened.back().init, Json::object());
  EXPECT_EQ(games.sessions[0]->exits, 1);
  EXPECT_FALSE(lobby->state().isMiniGameForScreen());
  EXPECT_TRUE(lobby->sceneState().backFromGame());
}

TEST_F(RouterTest, StoreReviewModeLogsInWithoutTheChoice) {
  enterLobby();
  auto manager = MBPluginManager::create();
  // The login finds the plugin manager through the services, so this instance has to be installed
  // before the call for the session type to be seen on it.
  qap::services().pluginManager = manager;
  routerApp->switches["checkapple"] = true;
  lobby->showLoginTypeLayer();
  // The login is delayed: nothing at 0.19 s, done at 0.21 s. No choice page is looked up and no
  // pop-up is left open.
  platform::scheduler().advance(0.19);
  EXPECT_EQ(manager->sessionType, "");
  platform::scheduler().advance(0.02);
  EXPECT_EQ(manager->sessionType, "SessionKorvalund");
  EXPECT_EQ(countLogs("DengLuXuanZeLayerNew"), 0);
  EXPECT_EQ(sm->popUpCount(), 0u);
}

TEST_F(RouterTest, ANewNicknameShowsOnTheOpenLobby) {
  enterLobby();
  // The lobby page's own name label, from its layout.
  std::function<std::shared_ptr<engine::Label>(const engine::NodePtr&)> find =
      [&](const engine::NodePtr& n) -> std::shared_ptr<engine::Label> {
    if (!n) return nullptr;
    // A matching name is not enough: a node of that name that is no label is passed over and its
    // children are searched. The search goes depth first and returns the first hit.
    if (n->getName() == "labelNickName")
      if (auto l = std::dynamic_pointer_cast<engine::Label>(n)) return l;
    for (const auto& c : n->getChildren())
      if (auto l = find(c)) return l;
    return nullptr;
  };
  auto label = find(sm->currentPage->view->rootNode);
  ASSERT_TRUE(label);
  lobby->user().replace({{"ply_lobby_data_", {{"nickname_", "old"}}}});
  const std::string twelve = "一二三四五六七八九十百千";
  lobby->dispatchLogicEvent("MSG_userName_rst_send", {{"sessionInfo", {{"nickname", twelve}}}});
  // The label is cut to seven characters, not bytes: each of these characters takes three bytes in
  // UTF-8, so 21 of 36 bytes remain. The user record keeps all twelve characters, so the cut
  // affects only the display.
  EXPECT_EQ(label->getString(), "一二三四五六七");
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["nickname_"], twelve);
}

TEST_F(RouterTest, TheLobbysMediaTables) {
  // The lobby logic fills both tables when it is made.
  EXPECT_EQ(audio_sounds_table["sound"]["audio_menu"], "sounds/menu.mp3");
  EXPECT_EQ(audio_sounds_table["sound"]["audio_drop_money"], "sounds/effect_dropmoney_1.mp3");
  // The lobby's 28 animations as the media table lists them: key, sheet,
  // columns, rows, frames (each 100 ms but the last, 300 ms).
  struct Row {
    const char* key;
    const char* file;
    int columns, rows, frames;
  };
  // The frame count need not equal columns times rows. ani_11 has 4 x 2 = 8 cells but plays 7
  // frames, while beginAnimation has 2 x 3 = 6 cells and also plays 7.
  const Row rows[] = {{"loading_bar_ani", "loading_bar_ani.png", 1, 6, 6},
                      {"loading_bg_ani", "loading_bg_ani.png", 1, 6, 6},
                      {"ani_coin_drop", "lobby_coin_ANI.png", 6, 1, 6},
                      {"ani_huodong", "ani_huodong.png", 5, 2, 10},
                      {"blockUI", "list_pic_loading.png", 9, 1, 9},
                      {"newLoading", "list_pic_loading.png", 9, 1, 9},
                      {"ani_1", "ani_a1_1_win.png", 4, 2, 8},
                      {"ani_2", "ani_a1_2_xiao.png", 6, 1, 6},
                      {"ani_3", "ani_a1_3_ku.png", 3, 1, 3},
                      {"ani_4", "ani_a1_4_bisheng.png", 6, 1, 6},
                      {"ani_5", "ani_a1_5_ai.png", 5, 1, 5},
                      {"ani_6", "ani_a1_6_tiaoxin.png", 3, 1, 3},
                      {"ani_7", "ani_a1_7_chifan.png", 5, 1, 5},
                      {"ani_8", "ani_a1_8_bishi.png", 5, 1, 5},
                      {"ani_9", "ani_a1_9_waiting.png", 3, 3, 9},
                      {"ani_10", "ani_a1_10_zhuakuang.png", 2, 1, 2},
                      {"ani_11", "ani_a1_11_yun.png", 4, 2, 7},
                      {"ani_12", "ani_a1_12_ice.png", 4, 2, 7},
                      {"ani_13", "ani_a1_13_guzhang.png", 2, 1, 2},
                      {"ani_14", "ani_a1_14_han.png", 5, 2, 10},
                      {"ani_15", "ani_a1_15_fa.png", 3, 2, 6},
                      {"ani_16", "ani_a1_16_shuai.png", 5, 1, 5},
                      {"ani_17", "ani_a1_17_dahan.png", 4, 2, 7},
                      {"ani_18", "ani_a1_18_fire.png", 4, 1, 4},
                      {"beginAnimation", "beginAnimation.png", 2, 3, 7},
                      {"ani_qiandao", "popuo_ani_qiandao.png", 4, 1, 4},
                      {"aniBisaiWait", "aniBisaiWait.png", 4, 3, 12},
                      {"niuniuguang_ani", "lobby_btn_niuniuguang.png", 5, 1, 5}};
  // The loop below checks only the keys listed here; the equal size is what catches an animation
  // added to the table without a row.
  EXPECT_EQ(lobbyAnimations().size(), std::size(rows));
  for (const Row& r : rows) {
    const Json& e = pic_table_animation[r.key];
    EXPECT_EQ(e["strFile"], r.file) << r.key;
    EXPECT_EQ(e["nWFrames"], r.columns) << r.key;
    EXPECT_EQ(e["nHFrames"], r.rows) << r.key;
    EXPECT_EQ(e["nTotal"], r.frames) << r.key;
    EXPECT_EQ(e["nDuration"], std::string(r.key) == "niuniuguang_ani" ? 300 : 100) << r.key;
  }

  // Seven frames on a grid of six: the seventh is the first cell again.
  auto begin = getAnimation("beginAnimation");
  ASSERT_TRUE(begin);
  // ASSERT rather than EXPECT, because the lines below index up to frame 6.
  ASSERT_EQ(begin->frameCount(), 7u);
  EXPECT_EQ(begin->frames()[6]->rect().origin.x, begin->frames()[0]->rect().origin.x);
  EXPECT_EQ(begin->frames()[6]->rect().origin.y, begin->frames()[0]->rect().origin.y);
  EXPECT_EQ(begin->frames()[1]->rect().size.width, 200);
  // The table holds milliseconds and the animation seconds: 300 becomes 0.3 and 100 becomes 0.1.
  EXPECT_FLOAT_EQ(getAnimation("niuniuguang_ani")->delayPerUnit(), 0.3f);
  EXPECT_FLOAT_EQ(getAnimation("ani_huodong", "donghua")->delayPerUnit(), 0.1f);
}

// The quick-recharge pop-up opens for every pack, one payable by the Sky
// SMS method under that SMS pay type too: nothing is paid without a press.
TEST_F(RouterTest, TheQuickRechargePopUpOpensForSkyPacksAndPaysNothingByItself) {
  // Not among the fixture's pages, so it is registered here to have its opening recorded.
  PageRegistry::instance().add<RecordingView, BaseCtrller>(kLobbyModule, "SaledLayer");
  enterLobby();
  auto manager = MBPluginManager::create();
  qap::services().pluginManager = manager;
  auto shop = installLobbyShop(lobby, manager, std::make_shared<testutil::RecordingShopScreens>());
  const Json sky = {{"boxid", 31}, {"boxname", "首充礼包"}, {"price", 6}, {"pmList", {{{"mid", 3}}, {{"mid", 29}}}}};
  Json noSky = sky;
  // Differs from the first pack only in its second payment method, 28 in place of 29; the third
  // pack has no method list at all. Together with the SMS type they cover a match, a mismatch on
  // either side and a missing list.
  noSky["pmList"] = {{{"mid", 3}}, {{"mid", 28}}};
  Json noList = sky;
  noList.erase("pmList");
  struct Case {
    std::string smsType;
    Json pack;
    bool paidAtOnce;
  };
  for (const auto& c : {Case{"IAPSky", sky, false}, Case{"IAPMobile", sky, false}, Case{"IAPSky", noSky, false},
                        Case{"IAPSky", noList, false}}) {
    opened.clear();
    // Removed so the one-per-name rule does not refuse the next case's pop-up. Clearing chest
    // afterwards makes any purchase seen below belong to this case.
    sm->removePopUp("SaledLayer");
    frame(2);
    shop->chest = nullptr;
    manager->IAPSmsType = c.smsType;
    const Json init = {{"data", c.pack}, {"showtab", 1}, {"tehuilibao", 0}};
    lobby->show("showSaledLayer", init);  // as the shop's screens open it
    frame(2);
    EXPECT_EQ(shop->chest.is_null(), !c.paidAtOnce) << c.smsType << " " << c.pack.dump();
    if (c.paidAtOnce) {
      EXPECT_EQ(shop->chest["boxId"], 31);
      EXPECT_TRUE(opened.empty());
    } else {
      ASSERT_EQ(pagesOpened(), (std::vector<std::string>{"SaledLayer"}));
      // The init data must reach the page whole, with the pack, showtab and tehuilibao unchanged.
      EXPECT_EQ(opened[0].init, init);
    }
  }
}

// The lobby screens' routes by operation name: the router's own rules run,
// pay-side operations reach the shop, unknown names are refused with a line.
TEST_F(RouterTest, TheHomeScreensRoutesReachTheRouterAndTheShop) {
  // The routes take only an operation name, so showYouXiBiBuZu arrives without a room record. It
  // then depends on the relief count alone: 0 is refused with a log line, 2 opens the page.
  enterLobby();
  auto& routes = lobbyHomeRoutes();
  lobby->playerFacts().setReliefTimes(0);
  routes.showPage("showYouXiBiBuZu");
  frame(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(countLogs("没有救济资格了"), 1);
  lobby->playerFacts().setReliefTimes(2);
  routes.showPage("showYouXiBiBuZu");
  routes.showPage("showShopScene");
  frame(3);
  EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"YouXiBiBuZuLayer", "ShopScene"}));
  routes.showPage("showNoSuchThing");
  EXPECT_EQ(countLogs("router: no page for showNoSuchThing"), 1);

  // Without a shop there is no offer gate to open a pack (the lobby pages ask
  // the shop) and the customer-service box logs.
  EXPECT_EQ(lobbyShopOf(*lobby), nullptr);
  routes.showPage("showKeFupops");
  EXPECT_EQ(countLogs("showKeFupops: no shop installed"), 1);
  // Counts the customer-service calls, which the base recorder would not tell apart for this test.
  struct Screens : testutil::RecordingShopScreens {
    int kefu = 0;
    void showKeFu(const Json&, std::function<void()>) override { ++kefu; }
  };
  auto screens = std::make_shared<Screens>();
  auto manager = MBPluginManager::create();
  qap::services().pluginManager = manager;
  installLobbyShop(lobby, manager, screens);
  // SHOW_SIGNED is global and outlives the test, so its value is saved and put back right after
  // the one call that needs it on.
  const bool signedBefore = SHOW_SIGNED;
  SHOW_SIGNED = true;
  routes.showPage("showKeFupops");
  SHOW_SIGNED = signedBefore;
  EXPECT_EQ(screens->kefu, 1);
  // The recharge that logs in first opens the shop after that login.
  routes.showPage("showShopSceneAfterLogin");
  // Compared with a filled optional, so a request that was never noted (no value) fails just as a
  // stored false would.
  EXPECT_EQ(manager->showShopSceneAfterLogin, std::optional<bool>(true));
}

}  // namespace
}  // namespace roomstest
