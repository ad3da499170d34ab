// The lobby session against the local lobby server: ticket login, a refused
// ticket, the login after a reconnect, the timed work after a login, the
// ends of a session (kick, final loss, refused connect) and the re-entry offer.
#include "engine/Director.h"
#include "lobby/LobbyFixture.h"
#include "lobby/ShopOnWeb.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/BaseView.h"
#include "support/PageStage.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"

namespace lobbytest {
namespace {

// A page of that name as the scene manager's current page, on the headless
// stage; the caller closes it with closePageStage.
std::shared_ptr<SceneManager> showPageNamed(const std::shared_ptr<LobbyLogic>& lobby, const std::string& name) {
  auto sm = testutil::openPageStage(960, 540);
  if (!sm) return nullptr;
  // The page gets the plain base view and controller, so it shares nothing but its name with the
  // real one. That is enough here, as the tests using it look at how the lobby reacts to the
  // current page's name.
  PageRegistry::instance().add<BaseView, BaseCtrller>("sessionTest", name);
  BasePage::create(lobby, name, "sessionTest", PageOptions{})->enterScene(false);
  // A few frames run before the stage is handed back, since the callers read currentPage straight
  // away.
  engine::director().stepFrames(3, 1.0 / 60);
  return sm;
}

TEST_F(LobbyTest, TicketLoginFillsTheUserRecord) {
  // The shop and the event log are installed before the login, because the login itself triggers
  // the requests and events counted below.
  ShopOnWeb shop(lobby, afterStep);
  EventLog events(*lobby, {"MSG_Socket_UserData", "MSG_SOCK_pt_lc_send_friend_msg_not"});
  login(0);
  const auto& a = account(0);

  // The request carries the 64-bit id exactly and the session's ticket.
  Json req = peer->lastRequest("pt_cl_verify_ticket_req");
  EXPECT_EQ(getInt64(req, "ply_guid_"), a.guid);
  EXPECT_EQ(getString(req, "ply_ticket_"), a.ticket);
  EXPECT_EQ(getInt(req, "game_id_"), 10);
  EXPECT_EQ(getInt64(req, "version_"), 1453392000);

  // The record holds the player id twice: as a 64-bit number inside ply_lobby_data_ and as digit
  // text at the top level. Code that reads it has to use the type of the level it reads from.
  const Json& data = lobby->user().record()["ply_lobby_data_"];
  EXPECT_EQ(data["ply_guid_"].get<int64_t>(), a.guid);
  EXPECT_EQ(data["money_"], 20000);
  EXPECT_EQ(lobby->user().record()["ply_nickname_"], a.nickname);
  EXPECT_EQ(lobby->user().record()["ply_guid_"], a.pid);  // the session keeps its digit text
  EXPECT_EQ(lobby->user().record()["ply_ticket_"], a.ticket);
  EXPECT_EQ(lobby->getItemNumBuyItemId(1), 5);
  EXPECT_EQ(lobby->user().record()["items_user"]["80"]["num_"], 3);
  // Item 58 belongs to the lobby's item set but the player owns none. The count is then 0 and the
  // item info comes back without a name, which is how an unowned item can be told from an owned
  // one.
  EXPECT_EQ(lobby->getItemNumBuyItemId(58), 0);
  EXPECT_FALSE(has(lobby->getItemInfoBuyItemId(58), "name_"));
  EXPECT_EQ(events.count("MSG_Socket_UserData"), 1u);
  EXPECT_EQ(lobby->sessionMarks().lobbyErr() + lobby->sessionMarks().otherPlayIn(), 0);
  EXPECT_FALSE(lobby->sessionMarks().onGameExit());

  // What a login starts: room status, unread mail (which arrives unseen),
  // the mini-game catalogue, the pack ids and the binding state.
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_SOCK_pt_lc_send_friend_msg_not") > 0; }));
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_server_status_req"), "game_id_"), 10);
  Json mail = peer->lastRequest("pt_cl_get_unread_msg_req");
  EXPECT_EQ(getInt64(mail, "snd_guid_"), 1000);
  EXPECT_EQ(getInt64(mail, "timestamp_"), 0);
  EXPECT_TRUE(lobby->horns().hasNewMail());
  // Only box type 0 is counted, since it is asked for at once while the other types follow on
  // timers.
  EXPECT_EQ(shop.count(kPackList, 0), 1u);
  EXPECT_EQ(app->count("miniGameInit"), 1u);
  for (const char* path : {kDoubleChest, kBindStatus, kRating}) EXPECT_EQ(shop.count(path), 1u) << path;
  // The server's item configuration is the lobby's item set.
  EXPECT_EQ(lobby->state().gameItems(),
            (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {5, 1}, {57, 1}, {58, 1}, {80, 1}}));
  EXPECT_TRUE(lobby->sceneState().signInShowing());  // never signed in on this machine
  EXPECT_FALSE(lobby->sessionMarks().gameToReEnter());
  // The task lists are asked for 5 s later, once.
  ASSERT_TRUE(stepUntil([&] { return shop.count(kNewTasks) > 0; }, 80));
  EXPECT_EQ(peer->requestCount("pt_cl_get_daily_task_list_req"), 1u);
  // Ten more steps give a repeating timer the chance to show itself; the count must stay at 1.
  steps(10);
  EXPECT_EQ(shop.count(kNewTasks), 1u);

  // Neither ticket nor signature reaches a log line.
  for (const auto& l : log.lines) EXPECT_EQ(l.find(a.ticket), std::string::npos) << l;
}

TEST_F(LobbyTest, LoginSkipsItemRecordsOutOfRange) {
  // The records are added to the server's account before the login, because the login answer
  // delivers them. One has a negative count and the other a negative index, so each bad field is
  // tried separately.
  auto* a = peer->account(guid(0));
  a->items.push_back({{"index_", 58}, {"num_", -6}});
  a->items.push_back({{"index_", -1}, {"num_", 4}});
  login(0);
  EXPECT_EQ(lobby->getItemNumBuyItemId(1), 5);  // the usable records stay
  EXPECT_FALSE(lobby->user().record()["items_user"].contains("58"));
  EXPECT_FALSE(lobby->user().record()["items_user"].contains("-1"));
  // a->items already includes the two records added above, so with n good ones this expects (n +
  // 2) - 2 = n. Bad records are dropped one by one, not the whole list.
  EXPECT_EQ(lobby->user().record()["ply_items_"].size(), a->items.size() - 2);
  EXPECT_TRUE(log.has("pt_lc_verity_ticket_ack: item"));
}

TEST_F(LobbyTest, RefusedTicketKeepsTheSessionAndTheLink) {
  ShopOnWeb shop(lobby, afterStep);
  // The server keeps the account's real ticket while the session presents another. The test
  // connects and waits for the message box itself, because there will be no successful login to
  // wait for.
  setSession(account(1), "0000WRONGTICKET0000");
  connect();
  ASSERT_TRUE(stepUntil([&] { return app->count("qapMessageBox") > 0; }));
  EXPECT_EQ(app->last("qapMessageBox")->args, Json({"连接服务器出错", "提示"}));
  EXPECT_FALSE(lobby->userHasLogined());
  EXPECT_FALSE(lobby->user().record().contains("ply_lobby_data_"));
  EXPECT_EQ(lobby->user().record()["ply_ticket_"], "0000WRONGTICKET0000");
  EXPECT_TRUE(lobby->lobbyLink());
  EXPECT_EQ(shop.count(kPackList), 0u);
  steps(30);
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_times_req"), 0u);
}

TEST_F(LobbyTest, TimedWorkAfterTheFirstLogin) {
  ShopOnWeb shop(lobby, afterStep);
  login(0);
  ASSERT_TRUE(shop.lastTime(kPackList, 0));
  // Times are virtual and are stamped after a whole tick, so a measured delay can be slightly off
  // the nominal one. With t0 at 0.3, the push list due after 3.0 s passes anywhere from 3.19 to
  // 3.41.
  const double t0 = *shop.lastTime(kPackList, 0);  // the answer's time (box type 0)
  // The steps have to carry the clock past the latest entry of the table, 5.0 s after t0; a longer
  // delay added there needs more steps here.
  steps(60);
  struct Expect {
    const char* path;
    int boxType;  // -1: not a pack list
    double delay;
  };
  const std::vector<Expect> table = {
      {kPackList, 2, 1.0}, {kPackList, 5, 1.5}, {kPackList, 7, 2.0},
      {kPackList, 8, 2.5}, {kPushList, -1, 3.0}, {kActivities, -1, 5.0},
  };
  for (const auto& e : table) {
    SCOPED_TRACE(std::string(e.path) + " " + std::to_string(e.boxType));
    ASSERT_EQ(shop.count(e.path, e.boxType), 1u);
    EXPECT_NEAR(*shop.lastTime(e.path, e.boxType) - t0, e.delay, 0.11);
  }
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_times_req"), 1u);
  EXPECT_EQ(lobby->playerFacts().reliefTimes(), 3);
  EXPECT_EQ(getInt(peer->lastRequest("pt_cl_get_zzyk_status_req"), "flag_"), 1);
}

TEST_F(LobbyTest, SwitchesThinTheTimedWork) {
  ShopOnWeb shop(lobby, afterStep);
  // The switches and flags are set before the login, because the login starts the work they cut
  // down.
  app->switches = {{"noMonthCard", true}, {"checkapple", true}};
  IS_SHOUCHONG = false;
  SHOW_SIGNED = false;
  login(0);
  steps(60);
  EXPECT_EQ(shop.count(kPackList, 7), 0u);
  EXPECT_EQ(shop.count(kPackList, 8), 0u);
  EXPECT_EQ(peer->requestCount("pt_cl_get_zzyk_status_req"), 0u);
  EXPECT_EQ(shop.count(kPushList), 0u);
  EXPECT_FALSE(lobby->sceneState().signInShowing());
  EXPECT_EQ(shop.count(kRating), 0u);
  // Box type 5 is still asked for, which shows that the timers ran. Without this check the zero
  // counts above could also mean that no timed work took place at all.
  EXPECT_EQ(shop.count(kPackList, 5), 1u);
}

TEST_F(LobbyTest, SignInDoneTodayLeavesTheSignInClosed) {
  // The sign-in date is stored per account, under the player id followed by QianDaoTime, as the
  // short date of the current day. It has to be there before the login, which decides whether the
  // sign-in opens.
  platform::UserDefaults::instance().setString(account(0).pid + "QianDaoTime",
                                               lobbytext::shortDate(platform::epochSeconds()));
  app->switches["needSaled"] = true;
  login(0);
  EXPECT_FALSE(lobby->sceneState().signInShowing());
  EXPECT_EQ(app->count("showDengLuJiangLiLayer"), 0u);
}

TEST_F(LobbyTest, TicketRefusedAtAReconnectEndsTheEarlierLogin) {
  ShopOnWeb shop(lobby, afterStep);
  login(0);
  const std::string ticket = account(0).ticket;
  // The server's ticket changes before the connection is reset. In the other order the reconnect
  // could present a ticket that is still valid and succeed.
  peer->account(guid(0))->ticket = "A-TICKET-ISSUED-ELSEWHERE-000000";
  peer->net().resetConnection();
  ASSERT_TRUE(stepUntil([&] { return app->count("qapMessageBox") > 0; }, 400));
  EXPECT_EQ(app->last("qapMessageBox")->args, Json({"连接服务器出错", "提示"}));
  EXPECT_FALSE(lobby->userHasLogined());
  // These four keys came with the earlier login and go with it, while the session's ticket stays.
  // Item counts follow: item 1 had 5 after the login and reads 0 now.
  for (const char* k : {"ply_lobby_data_", "ply_items_", "items_user", "ply_vip_"}) EXPECT_FALSE(lobby->user().record().contains(k)) << k;
  EXPECT_EQ(lobby->user().record()["ply_ticket_"], ticket);
  EXPECT_EQ(lobby->getItemNumBuyItemId(1), 0);
  // The first login's timed work stops with it.
  steps(60);
  // The three requests were due 3, 5 and 2.5 s after the first login, so they were still pending
  // when the link was reset. Sixty steps pass all of these times, and a timer that survived the
  // refusal would show up here.
  EXPECT_EQ(shop.count(kPushList), 0u);
  EXPECT_EQ(shop.count(kActivities), 0u);
  EXPECT_EQ(shop.count(kPackList, 8), 0u);
}

TEST_F(LobbyTest, ReconnectLogsInAgainWithoutTheFirstLoginWork) {
  ShopOnWeb shop(lobby, afterStep);
  shop.web.set("push", {{"ret", -1}});  // the push service refuses: no push list is held
  login(0);
  // The first login's timed work runs to its end before the link is cut, so the totals below
  // already hold one full round.
  steps(60);
  peer->net().resetConnection();
  ASSERT_TRUE(stepUntil([&] { return app->count("blockUIText") > 0; }));
  EXPECT_EQ(app->last("blockUIText")->args, Json({"服务器断开，正在为您重连服务器，请稍候!", false}));
  // The flag is cleared by hand so that the next wait can end only on a new login; left true from
  // the first one, it would end the wait at once.
  lobby->setUserHasLogined(false);
  ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined(); }, 400));
  EXPECT_EQ(lobby->onReOpened, 1);
  EXPECT_EQ(peer->requestCount("pt_cl_verify_ticket_req"), 2u);
  EXPECT_EQ(getString(peer->lastRequest("pt_cl_verify_ticket_req"), "ply_ticket_"), account(0).ticket);
  steps(60);
  // The counts are totals over both logins. Work meant for the first login stays at 1 (these box
  // types, the relief times, the rating), while work done at each login reaches 2 (box type 0, the
  // new tasks).
  for (int box : {2, 5, 7, 8}) EXPECT_EQ(shop.count(kPackList, box), 1u) << box;
  EXPECT_EQ(shop.count(kPackList, 0), 2u);
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_times_req"), 1u);
  EXPECT_EQ(shop.count(kPushList), 2u);  // no push list is held
  EXPECT_EQ(shop.count(kNewTasks), 2u);
  EXPECT_EQ(shop.count(kRating), 1u);
}

TEST_F(LobbyTest, KickShowsTheLoggedOutLobbyWhereverThePlayerIs) {
  struct Case {
    const char* page;
    const char* expectCall;
  };
  for (const Case& c : {Case{"GameScene", "EnterLobby"}, Case{"LobbyScene", "confirmBox"}}) {
    SCOPED_TRACE(c.page);
    // Each page gets a fresh fixture inside one test. The calls stay paired with those of the
    // framework: its SetUp is undone by the first TearDown here, and its final TearDown undoes the
    // last SetUp.
    TearDown();
    SetUp();
    login(0);
    // The page becomes current before the kick arrives, because the reaction depends on it: a game
    // page is sent back to the lobby with the message, while the lobby page shows a box in place.
    auto stage = showPageNamed(lobby, c.page);
    ASSERT_TRUE(stage);
    ASSERT_EQ(stage->currentPage->pageName, c.page);
    // A game session runs: the kick ends it.
    struct Session : qap::GameLogic {
      int exits = 0;
      void setGameConfig(const Json&) override {}
      void run() override {}
      void onGameExit() override { ++exits; }
    };
    // The test keeps its own reference, so the exit count can still be read after the module
    // registry has let go of the session.
    auto session = std::make_shared<Session>();
    qap::modules().setRunning(session, "moduleDdz");
    ASSERT_TRUE(peer->kick(guid(0)));
    ASSERT_TRUE(stepUntil([&] { return !lobby->userHasLogined(); }));
    EXPECT_FALSE(lobby->lobbyLink());
    EXPECT_EQ(session->exits, 1);
    EXPECT_FALSE(qap::modules().gameLogic);
    EXPECT_FALSE(lobby->user().record().contains("ply_lobby_data_"));
    ASSERT_EQ(app->count(c.expectCall), 1u);
    if (std::string(c.expectCall) == "EnterLobby") {
      EXPECT_EQ(app->last("EnterLobby")->args, Json({{"reload", 1}, {"showMsg", "您的帐号已在其他地方登录"}}));
    } else {
      EXPECT_EQ(app->last("confirmBox")->args, Json({"您的帐号已在其他地方登录", "单机游戏", "登录"}));
      // Confirming the box takes the offline choice: the lobby switches to robot mode and one
      // robot game starts.
      app->lastConfirm();
      EXPECT_TRUE(lobby->state().isRobot());
      EXPECT_EQ(app->count("startRobotGame"), 1u);
    }
    EXPECT_EQ(lobby->state().currentState(), stateInLobby);
    // A few steps let the closed link reach the server before its open connections are counted.
    steps(5);
    EXPECT_EQ(peer->net().openConnections(), 0u);
    testutil::closePageStage(stage);
  }
  // Logged out without a message while the lobby page is current: the login choice.
  auto stage = showPageNamed(lobby, "LobbyScene");
  ASSERT_TRUE(stage);
  // The kick has left its own calls in the record; they are cleared so that the counts below
  // belong to reShowLoginScene alone.
  app->calls.clear();
  lobby->reShowLoginScene(false);
  EXPECT_EQ(app->count("showLoginTypeLayer"), 1u);
  EXPECT_EQ(app->count("EnterLobby"), 0u);
  testutil::closePageStage(stage);
}

TEST_F(LobbyTest, KickRightAfterLoginStopsTheTimedWork) {
  ShopOnWeb shop(lobby, afterStep);
  login(0);
  ASSERT_TRUE(peer->kick(guid(0)));
  ASSERT_TRUE(stepUntil([&] { return !lobby->userHasLogined(); }));
  // The total is taken once the logout is done, while most of the timed work is still pending.
  // Comparing it after 60 steps catches a late request of whatever opcode, not just the ones named
  // here.
  const size_t requests = peer->requests().size();
  steps(60);
  // A request sent without a link starts a login, so one surviving timer would be enough to log
  // the kicked player in again.
  EXPECT_EQ(app->count("reqLogin"), 0u);  // no login takes the account back
  EXPECT_EQ(shop.count(kPackList, 2), 0u);
  EXPECT_EQ(shop.count(kActivities), 0u);
  EXPECT_EQ(peer->requests().size(), requests);
}

TEST_F(LobbyTest, LinkLostForGoodAndRefusedConnect) {
  login(0);
  // Reconnection off (the background): the loss closes the session at once.
  lobby->setLobbyReconnect(false);
  // The server stops listening before the reset, so even a reconnect attempt would find nothing to
  // connect to.
  peer->net().stopListening();
  peer->net().resetConnection();
  ASSERT_TRUE(stepUntil([&] { return !lobby->lobbyLink(); }, 400));
  EXPECT_EQ(lobby->sessionMarks().otherPlayIn(), 2);
  EXPECT_EQ(app->last("EnterLobby")->args, Json({{"reload", 1}, {"showMsg", "网络断开，请检查网络"}}));

  // A new connection refused while reconnection is off.
  lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}});
  lobby->setLobbyReconnect(false);
  ASSERT_TRUE(stepUntil([&] { return !lobby->lobbyLink(); }, 400));
  EXPECT_EQ(app->last("EnterLobby")->args, Json({{"reload", 1}, {"showMsg", "网络连接失败，请检查网络"}}));
}

TEST_F(LobbyTest, RequestsWithoutALinkAreDroppedAndStartALogin) {
  lobby->sendReliefReq();
  EXPECT_EQ(app->count("reqLogin"), 1u);
  EXPECT_TRUE(log.has("no lobby link"));

  // The login itself without a link: the offline choice.
  lobby->reqLogin();
  EXPECT_EQ(app->last("confirmBox")->args, Json({"登录失败，请检查网络", "单机游戏", "登录"}));
  EXPECT_EQ(app->last("setOnLogining")->args, false);

  // After a login, a closed link loses the request for good.
  login(0);
  lobby->closeSocket();
  lobby->onSocketSafeRemoveMoney(100, "pw-123456");
  steps(5);
  EXPECT_EQ(peer->requestCount("pt_cl_remove_safe_amount_req"), 0u);
  // Only the two dropped requests count: the relief request at the start and this removal. The
  // direct reqLogin call and the successful login in between add nothing. The dropped removal is
  // not kept for later either, so it cannot take money after the next login.
  EXPECT_EQ(app->count("reqLogin"), 2u);
  for (const auto& l : log.lines) EXPECT_EQ(l.find("pw-123456"), std::string::npos) << l;
}

TEST_F(LobbyTest, ReEntryOfferAsksForThePlayersStatus) {
  login(0);
  auto* a = peer->account(guid(0));
  a->plyStatus = 3;
  a->gameServerId = 7;

  // The answer is heeded only while a left game runs.
  lobby->sessionMarks().gameExitSettled();
  lobby->gobackGameforonExitConfirm();
  app->lastConfirm();
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->requestCount("pt_cl_get_ply_status_req") == 1; }));
  // The server has the request; these steps bring its answer back to the lobby, so the zero below
  // means the answer was ignored and not that it was still on its way.
  steps(3);
  EXPECT_EQ(app->count("reEnterGame"), 0u);

  lobby->sessionMarks().leftRunningGame(0);
  lobby->gobackGameforonExitConfirm();
  EXPECT_EQ(app->last("showYouXiTanChu")->args, Json({{"type", 1000}, {"msg", "您上局游戏还没有结束，快回去虐他们！"}, {"btnTitle", "回到牌桌"}}));
  app->lastConfirm();
  // The mark is cleared when the status answer is handled, which makes it the signal to wait for,
  // whether or not a re-entry follows.
  ASSERT_TRUE(stepUntil([&] { return !lobby->sessionMarks().onGameExit(); }));
  Json req = peer->lastRequest("pt_cl_get_ply_status_req");
  ASSERT_EQ(req["players_"].size(), 1u);
  EXPECT_EQ(req["players_"][0].get<int64_t>(), guid(0));
  // The 7 is the gameServerId given to the account above; the 10 is the game id that the lobby's
  // requests carry.
  EXPECT_EQ(app->last("reEnterGame")->args, Json({10, 7}));

  // A status outside 2, 3 and 5 clears the mark without a re-entry.
  a->plyStatus = 1;
  lobby->sessionMarks().leftRunningGame(0);
  lobby->gobackGameforonExitConfirm();
  app->lastConfirm();
  ASSERT_TRUE(stepUntil([&] { return !lobby->sessionMarks().onGameExit(); }));
  // The recorded calls were not cleared, so this 1 is the re-entry from status 3; a re-entry for
  // status 1 would make it 2.
  EXPECT_EQ(app->count("reEnterGame"), 1u);
}

TEST_F(LobbyTest, LoginIntoARunningGameHoldsTheWaitLayer) {
  // The status is set before the login because the lobby learns of the running game while logging
  // in, without a separate offer. After an ordinary login gameToReEnter stays false.
  peer->account(guid(0))->plyStatus = 3;
  login(0);
  EXPECT_TRUE(lobby->sessionMarks().gameToReEnter());
  EXPECT_EQ(app->count("blockUI"), 1u);
}

TEST_F(LobbyTest, PacketsWithoutAHandlerBecomeEvents) {
  login(0);
  // The room-status answer now has its handler; the trumpet answer has none.
  EventLog events(*lobby, {"MSG_SOCK_pt_lc_trumpet_ack", "MSG_SOCK_pt_pong"});
  lobby->SendTrumpetReq("hello");
  ASSERT_TRUE(stepUntil([&] { return events.count("MSG_SOCK_pt_lc_trumpet_ack") > 0; }));
  EXPECT_EQ(events.last("MSG_SOCK_pt_lc_trumpet_ack")->message["num_"], 4);
  // Keep-alive pongs after the first end in their handler, silently.
  steps(320);
  // More than one ping must have gone out; otherwise the zero pong events below would prove
  // nothing.
  EXPECT_GT(peer->net().pingCount(), 1);
  EXPECT_EQ(events.count("MSG_SOCK_pt_pong"), 0u);
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(LobbyTest, StartingAgainReusesTheWrapperAndItsAddress) {
  login(0);
  auto wrapper = lobby->lobbyLink();
  // The port given here is not the server's. The second ticket request reaches the server all the
  // same, because the existing wrapper keeps the address it was first given. It counts as a new
  // start, so onReOpened stays 0.
  lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", "1"}});
  EXPECT_EQ(lobby->lobbyLink(), wrapper);
  ASSERT_TRUE(stepUntil([&] { return peer->requestCount("pt_cl_verify_ticket_req") == 2; }));
  EXPECT_EQ(peer->net().acceptCount(), 2);
  EXPECT_EQ(lobby->onReOpened, 0);
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(LobbyTest, PlayerIdsBeyondDoublePrecisionTravelExactly) {
  // 2^53 + 1 and the largest id: a detour through double would change both.
  for (const char* pid : {"9007199254740993", "9223372036854775807"}) {
    SCOPED_TRACE(pid);
    const std::string file = tmp.file("accounts.json");
    {
      // The inner block closes the stream, so the file is fully written before loadAccounts reads
      // it.
      std::ofstream out(file);
      out << R"({"accounts": [{"pid": ")" << pid << R"(", "nickname": "大号", "ticket": "T0123456789ABCDEF0123456789ABCDE"}]})";
    }
    ASSERT_TRUE(peer->loadAccounts(file));
    const int64_t id = std::stoll(pid);
    lobby->closeSocket();
    setSession(peer->accounts().front(), "T0123456789ABCDEF0123456789ABCDE");
    // The second pass starts from a logged-in lobby, so the flag is cleared before connecting;
    // otherwise the wait would end before the new id had been verified.
    lobby->setUserHasLogined(false);
    connect();
    ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined(); }));
    EXPECT_EQ(getInt64(peer->lastRequest("pt_cl_verify_ticket_req"), "ply_guid_"), id);
    EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["ply_guid_"].get<int64_t>(), id);
    EXPECT_EQ(lobby->user().record()["ply_guid_"], pid);
    // A later request is checked as well, since it takes the id from the lobby's state after the
    // login and not from the ticket request.
    lobby->onSocketSafeDataReq();
    ASSERT_TRUE(peer->pumpUntil([&] { return getInt64(peer->lastRequest("pt_cl_get_safe_data_req"), "ply_guid_") == id; }));
  }
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(LobbyTest, ALinkThatOpensOnlyAtAReconnectCountsAsReopened) {
  ShopOnWeb shop(lobby, afterStep);
  peer->net().stopListening();
  setSession(account(0), account(0).ticket);
  connect();
  // The first attempt is refused; the transport tries again on its own.
  ASSERT_TRUE(stepUntil([&] { return log.has("CONNECT FAIL"); }, 50));
  // The server listens again only after the failure has been logged, so the first attempt is
  // certain to have been refused.
  ASSERT_TRUE(peer->net().listenAgain());
  ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined(); }, 400));
  EXPECT_EQ(lobby->onReOpened, 1);
  steps(60);
  // Since the link counts as reopened, the work reserved for a first login is left out although
  // the player had not logged in before. The new tasks, asked for after each login, still come
  // once.
  EXPECT_EQ(shop.count(kPackList, 2), 0u);
  EXPECT_EQ(peer->requestCount("pt_cl_get_relief_times_req"), 0u);
  EXPECT_EQ(shop.count(kNewTasks), 1u);
}

}  // namespace
}  // namespace lobbytest
