#include "LobbyUiFixture.h"

#include "engine/Sprite.h"
#include "qapFW/util/Config.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/util/Format.h"
#include "support/RecordingLobbyTable.h"
#include "support/RecordingPlugins.h"
#include "support/TestShop.h"

namespace lobbyuitest {
namespace {

using engine::TouchPhase;


void setLoggedIn(LobbyLogic& lobby, int64_t money, int vipLevel = 0) {
  lobby.setUserHasLogined(true);
  lobby.user().set("ply_lobby_data_", {{"nickname_", "斗地主高手小王子"}, {"money_", money}, {"ply_guid_", 7}});
  lobby.playerFacts().setVipLevel(vipLevel);
}

TEST_F(LobbyUiTest, FirstRunShowsTheLoggedOutLobbyAndTheTicketLoginRedrawsIt) {
  lobby->state().setInGamelist(4);
  enterLobby({{"isFirstRun", true}});
  EXPECT_TRUE(routes->has("checkLogin"));
  EXPECT_EQ(lobby->state().inGamelist(), -1);
  EXPECT_EQ(text(view->labelNickName), "未登录");
  EXPECT_EQ(view->labelMoneyNumber->getString(), "0");
  EXPECT_TRUE(view->spriteGold->isVisible());
  // Four tiles, sorted by order: classic, wild card, two-player, entertainment.
  ASSERT_EQ(view->fuzuMainView->getChildrenCount(), 4u);
  EXPECT_EQ(view->fuzuMainView->getChildren()[2]->getTag(), 3);
  screenshot("lobby_logged_out.png");

  login();
  ASSERT_TRUE(stepUntil([&] { return text(view->labelNickName) != "未登录"; }));
  const auto& d = lobby->user().record()["ply_lobby_data_"];
  EXPECT_EQ(text(view->labelNickName), qap::UTF8.sub(d.value("nickname_", ""), 1, 7));
  EXPECT_EQ(view->labelMoneyNumber->getString(), std::to_string(d.value("money_", int64_t(0))));
  lobby->horns().queueTickerLine("玩家小李：今天手气真好，连赢五局！");
  frames(60);
  screenshot("lobby.png");
}

TEST_F(LobbyUiTest, ReloadOffersTheLoginAndLogsTheOldSessionOut) {
  struct Case {
    Json init;
    std::string first;  // the first route; "": the lobby's no-network box with the message instead
  };
  for (const auto& c : {Case{{{"reload", 1}, {"showMsg", "你的账号在别处登录"}}, ""},
                        Case{{{"reload", 1}}, "showLoginTypeLayer"}}) {
    routes->calls.clear();
    app->calls.clear();
    lobby->sessionMarks().markSessionLogout();
    enterLobby(c.init);
    if (c.first.empty()) {
      EXPECT_TRUE(called(*app, "confirmBox", Json({"你的账号在别处登录", "单机游戏", "登录"})));
      EXPECT_FALSE(routes->has("showLoginTypeLayer"));
    } else {
      ASSERT_FALSE(routes->calls.empty());
      EXPECT_EQ(routes->calls.front(), c.first);
    }
    EXPECT_FALSE(lobby->sessionMarks().sessionLogoutDue());
    EXPECT_FALSE(routes->has("checkLogin"));
    page->removePage();
    frames(2);
  }
}

TEST_F(LobbyUiTest, FirstRunWithRemoveLoginOpensTheChoiceAtOnce) {
  auto switches = std::make_shared<testutil::RecordingPlugins>();
  switches->switches["removeLogin"] = true;
  qap::services().plugins = switches;
  enterLobby({{"isFirstRun", true}});
  EXPECT_TRUE(routes->has("showLoginTypeLayer"));
  EXPECT_FALSE(routes->has("checkLogin"));
}

TEST_F(LobbyUiTest, BankruptReturnOffersCoinsOnlyWhenLoggedIn) {
  lobby->sceneState().markBrokeToLobby();
  enterLobby();
  EXPECT_FALSE(routes->has("showYouXiBiBuZu"));
  EXPECT_TRUE(lobby->sceneState().brokeToLobby());
  page->removePage();
  frames(2);
  setLoggedIn(*lobby, 10);
  enterLobby();
  EXPECT_TRUE(routes->has("showYouXiBiBuZu"));
  EXPECT_FALSE(lobby->sceneState().brokeToLobby());
}

TEST_F(LobbyUiTest, MonthCardAnswersOfferThePackOnTheFirstRunPageOnly) {
  // The shop has a one-time pack on offer: its gift offer is due.
  testutil::TestShop shop(lobby);
  shop.shop->lists().paySaledOnceList = {{"7", {{"boxid", 7}}}};
  ASSERT_TRUE(shop.shop->isShowShuangTanLiBao());
  enterLobby({{"isFirstRun", true}});
  lobby->dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_status_ack", Json::object());
  EXPECT_TRUE(lobby->sceneState().autoCheckDone());
  EXPECT_FALSE(routes->has("showNewLiBaoLayer"));
  EXPECT_TRUE(view->nodeShuangTan->isVisible());
  lobby->dispatchLogicEvent("MSG_Socket_pt_lc_get_zzyk_status_ack", Json::object());
  EXPECT_TRUE(routes->has("showNewLiBaoLayer"));
  page->removePage();
  frames(2);
  routes->calls.clear();
  enterLobby();
  lobby->dispatchLogicEvent("MSG_Refrush_ShuangTan", Json::object());
  EXPECT_FALSE(routes->has("showNewLiBaoLayer"));
  EXPECT_TRUE(view->nodeShuangTan->isVisible());
}

TEST_F(LobbyUiTest, EventsRedrawTheHome) {
  enterLobby();
  setLoggedIn(*lobby, 12345);
  // A money change with a refusal changes nothing; with ret 0 the digits follow.
  lobby->user().setCoins(777);
  lobby->dispatchLogicEvent("MSG_change_user_money", {{"ret", 1}});
  EXPECT_EQ(view->labelMoneyNumber->getString(), "0");
  lobby->dispatchLogicEvent("MSG_change_user_money", {{"ret", 0}});
  EXPECT_EQ(view->labelMoneyNumber->getString(), "777");
  // Activity count capped at 99; task badge with and without a count.
  Json activities = Json::array();
  for (int i = 0; i < 150; ++i) activities.push_back(i);
  lobby->noteActivities(activities, true);
  lobby->dispatchLogicEvent("MSG_NEW_HUODONG", Json::object());
  EXPECT_EQ(text(view->spriteHuoDongTip), "99");
  EXPECT_TRUE(view->huodongTip->isVisible());
  lobby->dispatchLogicEvent("MSG_NEW_TASK", {{"count", 3}});
  EXPECT_TRUE(view->spriteRenwuRed->isVisible());
  EXPECT_EQ(text(view->labelRenwuNum), "3");
  lobby->dispatchLogicEvent("MSG_NEW_TASK", Json());
  EXPECT_FALSE(view->spriteRenwuRed->isVisible());
  EXPECT_EQ(text(view->labelRenwuNum), "");
  // A refused table join is a plain generic pop-up with the reason.
  lobby->dispatchLogicEvent("MSG_GAME_SOCKET_NOLOGIN", {{"title", "提示"}, {"info", "房间已满"}});
  EXPECT_TRUE(called(*app, "showYouXiTanChu", Json({{"type", 1000}, {"msg", "房间已满"}})));
  // A new nickname from the host shows its first 7 characters.
  lobby->dispatchLogicEvent("MSG_userName_rst_send", {{"sessionInfo", {{"nickname", "一二三四五六七八九"}}}});
  EXPECT_EQ(text(view->labelNickName), "一二三四五六七");
  EXPECT_TRUE(lobby->playerFacts().nameChanged());
  // Trumpet lines queue for the ticker.
  lobby->dispatchLogicEvent("MSG_SOCK_pt_lc_trumpet_not", {{"message_", "小王：大家好"}});
  ASSERT_EQ(lobby->horns().tickerQueue().size(), 1u);
}

TEST_F(LobbyUiTest, PlayerBarCoinsAndVipMark) {
  enterLobby();
  struct Case {
    int64_t money;
    bool icon;
    float x;
  };
  for (const auto& c : {Case{12345678, true, 25}, Case{123456789, false, -21}}) {
    view->formatUserMoney(c.money);
    EXPECT_EQ(view->spriteGold->isVisible(), c.icon) << c.money;
    EXPECT_EQ(view->labelMoneyNumber->getPositionX(), c.x) << c.money;
    EXPECT_EQ(view->labelMoneyNumber->getString(), std::to_string(c.money));
  }
  setLoggedIn(*lobby, 100, 15);
  view->initBaseInfo();
  EXPECT_TRUE(view->spriteVipLevel->isVisible());
  screenshot("lobby_vip_badge.png");
  EXPECT_FALSE(view->weiKaitong);
  lobby->playerFacts().setVipLevel(0);
  view->initBaseInfo();
  view->initBaseInfo();
  EXPECT_FALSE(view->spriteVipLevel->isVisible());
  ASSERT_TRUE(view->weiKaitong);
  int marks = 0;
  for (auto& child : view->spriteVipLevel->getParent()->getChildren()) marks += child->getName() == "weiKaitong";
  EXPECT_EQ(marks, 1);
  // The mark answers no touch, so it has no button face: a caption on the
  // bar, transparent between its letters (the corners and the middle row).
  auto tex = view->weiKaitong->getTexture();
  ASSERT_TRUE(tex);
  const int w = tex->width(), h = tex->height();
  for (auto [x, y] : {std::pair{3, 3}, std::pair{w - 4, 3}, std::pair{3, h - 4}, std::pair{w - 4, h - 4}, std::pair{w / 2, 4}})
    EXPECT_EQ(tex->pixelAt(x, y).a, 0) << x << "," << y;
}

TEST_F(LobbyUiTest, TileTapsAndSwipes) {
  enterLobby();
  auto tile = named("tile1");
  ASSERT_TRUE(tile);
  const auto p = centre(tile);
  // Logged out: the login prompt, no list.
  tap(p);
  EXPECT_TRUE(view->nodePopBox);
  EXPECT_FALSE(routes->has("showGameListLayer:0"));
  view->realClosePopBox();

  setLoggedIn(*lobby, 5000);
  struct Case {
    float travel;
    bool opens;
  };
  for (const auto& c : {Case{0, true}, Case{20, true}, Case{-20, true}, Case{21, false}, Case{-60, false}}) {
    routes->calls.clear();
    touch(TouchPhase::Began, p);
    if (c.travel != 0) touch(TouchPhase::Moved, {p.x + c.travel, p.y});
    touch(TouchPhase::Ended, {p.x + c.travel, p.y});
    frames(2);
    EXPECT_EQ(routes->has("showGameListLayer:0"), c.opens) << c.travel;
  }
  // Each tile opens its own kind.
  for (auto [id, kind] : {std::pair{2, 1}, {3, 3}, {4, 2}}) {
    tapNode(named("tile" + std::to_string(id)));
    EXPECT_TRUE(routes->has("showGameListLayer:" + std::to_string(kind))) << id;
  }
}

TEST_F(LobbyUiTest, SwitchedOffTilesLeaveTwoWithDoubleMarginsAndRebuildQuietly) {
  auto switches = std::make_shared<testutil::RecordingPlugins>();
  switches->switches = {{"disablematch", true}, {"nominigame", true}};
  qap::services().plugins = switches;
  enterLobby();
  ASSERT_EQ(view->fuzuMainView->getChildrenCount(), 2u);
  view->initMainGames();
  ASSERT_EQ(view->fuzuMainView->getChildrenCount(), 2u);
  auto a = view->fuzuMainView->getChildren()[0];
  auto b = view->fuzuMainView->getChildren()[1];
  const float w = a->getContentSize().width;
  const float gap = (1920 - 2 * w) / 5;
  EXPECT_NEAR(a->getPositionX() - w / 2, 2 * gap, 0.5);
  EXPECT_NEAR(b->getPositionX() - a->getPositionX() - w, gap, 0.5);
}

// The lobby's starts as they end: the card modules' sessions are recording
// tables, so a game start shows as its module and the room it was given
// ("moduleDdz,<kind>,<level>"), a mini-game start as its loading screen
// ("mini:<id>").
struct StartTest : LobbyUiTest {
  void SetUp() override {
    LobbyUiTest::SetUp();
    for (const std::string name : {"moduleDdz", "moduleDdzTwo"}) {
      ASSERT_TRUE(qap::modules().find(name));
      qap::ModuleEntry entry = *qap::modules().find(name);
      entry.gameLogic = [this, name] {
        auto s = std::make_shared<testutil::TableLog::Session>();
        s->module = name;
        games.sessions.push_back(s);
        return std::make_shared<testutil::RecordingLobbyTable>(s);
      };
      qap::modules().add(std::move(entry));
    }
    // Classic levels 1 and 2, a wild-card and a two-player room; every mini game has its configuration.
    lobby->setRooms(Json::array({room(0, 1, 1000), room(0, 2, 10000), room(1, 1, 3000), room(3, 1, 2000)}));
    app->miniGame = Json{{"initparam", Json::object()}};
  }
  void TearDown() override {
    qap::modules().setRunning(nullptr, "");
    LobbyUiTest::TearDown();
  }
  static Json room(int kind, int level, int64_t minMoney) {
    return {{"isLaiZi", kind}, {"level", level}, {"min_money_", minMoney}, {"maxMoney", 0},
            {"server_name_", "room" + std::to_string(kind) + std::to_string(level)}};
  }
  void clear() {
    games.sessions.clear();
    app->calls.clear();
    routes->calls.clear();
    qap::modules().setRunning(nullptr, "");
  }
  // Every start made since the last clear(), in order of kind: games, then mini games.
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    for (const auto& s : games.sessions)
      out.push_back(s->module + "," + std::to_string(getInt(s->record, "isLaiZi")) + "," +
                    std::to_string(getInt(s->record, "level")));
    for (const auto& c : app->calls)
      if (c.name == "showLoadingNullScene" && c.args[0] == "miniGame") out.push_back("mini:" + c.args[1].dump());
    return out;
  }
  testutil::TableLog games;
};

TEST_F(StartTest, QuickAndRandomStart) {
  enterLobby();
  // Logged out: quick start plays offline, random start asks for the login.
  tapNode(view->btnQuickBig);
  EXPECT_TRUE(called(*app, "startRobotGame"));
  EXPECT_TRUE(lobby->state().isRobot());
  clear();
  tapNode(view->btnSuiJi);
  EXPECT_TRUE(view->nodePopBox);
  EXPECT_TRUE(started().empty());
  EXPECT_TRUE(routes->calls.empty());
  view->realClosePopBox();

  // The draws and what they start, with coins for every room.
  setLoggedIn(*lobby, 50000);
  const std::string wild = "moduleDdz,1,1", two = "moduleDdzTwo,3,1";
  struct Case {
    int r;
    std::string starts;
  };
  for (const auto& c : {Case{1, wild}, Case{4, wild}, Case{5, two}, Case{19, two}, Case{20, "mini:106"},
                        Case{49, "mini:106"}, Case{50, "mini:101"}, Case{89, "mini:101"}, Case{90, wild}}) {
    clear();
    LobbyScene::startRandomGame(c.r);
    EXPECT_EQ(started(), std::vector<std::string>{c.starts}) << c.r;
  }
  routes->randomMiniGame = 114;
  clear();
  LobbyScene::startRandomGame(100);
  EXPECT_EQ(started(), std::vector<std::string>{"mini:114"});
  // The quick start of the card module takes the richest room it can afford (level 2).
  for (auto [r, starts] : {std::pair{1, two}, {29, two}, {30, "moduleDdz,0,2"}, {100, "moduleDdz,0,2"}}) {
    clear();
    LobbyScene::startQuickGame(r, 30);
    EXPECT_EQ(started(), std::vector<std::string>{starts}) << r;
  }
  // Logged in, the buttons draw and start.
  clear();
  tapNode(view->btnSuiJi);
  tapNode(view->btnQuickBig);
  EXPECT_EQ(started().size(), 2u);
}

TEST_F(LobbyUiTest, TickerSlidesOneLinePerTickAndRestartsAfterThePageWentMidSlide) {
  enterLobby();
  for (auto line : {"一号：你好", "二号：你好", "三号：你好"}) lobby->horns().queueTickerLine(line);
  frames(31);  // the first tick starts a slide
  EXPECT_TRUE(lobby->horns().tickerSliding());
  EXPECT_EQ(lobby->horns().tickerQueue().size(), 2u);
  frames(30);
  EXPECT_EQ(text(view->chattrumpetMsg), "一号：你好");
  frames(70);
  EXPECT_EQ(lobby->horns().tickerQueue().size(), 0u);
  frames(30);
  EXPECT_EQ(text(view->chattrumpetMsg), "三号：你好");

  // The page goes while a line slides in: the next lobby still ticks.
  lobby->horns().queueTickerLine("四号：再见");
  frames(31);
  ASSERT_TRUE(lobby->horns().tickerSliding());
  page->removePage();
  frames(2);
  EXPECT_FALSE(lobby->horns().tickerSliding());
  lobby->horns().queueTickerLine("五号：又见面了");
  enterLobby();
  frames(60);
  EXPECT_EQ(text(view->chattrumpetMsg), "五号：又见面了");
}

TEST_F(LobbyUiTest, LongTickerLineScrollsByItsOverflow) {
  enterLobby();
  view->chattrumpetMsg->setString(std::string(40, 'W') + "很长很长的一条喇叭消息");
  const float start = view->chattrumpetMsg->getPositionX();
  view->doTrumpetChatMove(view->chattrumpetMsg);
  frames(60);  // 2 s wait
  EXPECT_NEAR(view->chattrumpetMsg->getPositionX(), start, 1);
  frames(90);  // 3 s move
  EXPECT_LT(view->chattrumpetMsg->getPositionX(), start - 100);
  frames(61);  // 2 s pause, back
  EXPECT_NEAR(view->chattrumpetMsg->getPositionX(), start, 1);
}

TEST_F(LobbyUiTest, TopRowAndMoreList) {
  enterLobby();
  // Signed edition: messages, promotion, safe box, more; three separators.
  for (auto n : {view->nodeTopXiaoXi, view->spriteTuiGuang, view->spriteBaoXianXiang, view->btn_more})
    EXPECT_TRUE(n->isVisible());
  EXPECT_FALSE(view->btn_bangzhu->isVisible());
  EXPECT_TRUE(view->topFenge[3]->isVisible());
  const auto moreSlot = view->btn_more->getPosition();
  SHOW_SIGNED = false;
  view->initTopButton();
  EXPECT_FALSE(view->btn_more->isVisible());
  EXPECT_TRUE(view->btn_bangzhu->isVisible());
  EXPECT_EQ(view->btn_bangzhu->getPosition(), moreSlot);
  EXPECT_TRUE(view->topFenge[2]->isVisible());
  EXPECT_FALSE(view->topFenge[3]->isVisible());
  SHOW_SIGNED = true;
  view->initTopButton();

  // The more list opens from its button; a touch elsewhere closes it.
  tapNode(view->btn_more);
  frames(5);
  ASSERT_TRUE(view->isShowMoreList);
  EXPECT_FALSE(view->minGameScroll->isTouchEnabled());
  screenshot("lobby_more_list.png");
  tap({960, 540});
  EXPECT_FALSE(view->isShowMoreList);
  EXPECT_TRUE(view->minGameScroll->isTouchEnabled());
  // A login-only button while logged out: the prompt after the press effect.
  tapNode(view->btn_duihuan);
  frames(5);
  EXPECT_TRUE(view->nodePopBox);
  EXPECT_FALSE(routes->has("showAwardExchangeScene"));
}

TEST_F(LobbyUiTest, BackKeyAfterARoomListOnlyClearsTheMark) {
  enterLobby();
  lobby->state().setInGamelist(1);
  EXPECT_TRUE(view->onPressGameBack());
  EXPECT_EQ(lobby->state().inGamelist(), -1);
}

}  // namespace
}  // namespace lobbyuitest
