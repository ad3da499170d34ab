// The lobby of the client exactly as `ddz` composes it: desktopMain with
// the test environment, whose settings point at a local lobby server, on
// the headless stage with a virtual clock. Each case plays one flow a
// player meets: the match pages, the analytics of a start, the room list,
// the shop's lists, the month-card request, the login refusals, the poster,
// the customer-service sound, the way back to a running table and the
// routes whose page or game is not built yet.
#include <fstream>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/home/DengLuShouJiLayer.h"
#include "moduleLobby/home/GameList.h"
#include "moduleLobby/popups/HelpContent.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/home/MatchPages.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/AudioMixer.h"
#include "qapFW/util/Config.h"
#include "support/ComposedClient.h"

namespace lobbyuitest {
namespace {

class ComposedLobbyTest : public testutil::ComposedClientTest {
 protected:
  // The lobby's web services on a port where nothing listens; the lobby's
  // first entry as the account's day brings it.
  ComposedLobbyTest() {
    client.web = false;
    client.firstLobby = testutil::FirstLobby::AsItComes;
  }
  // `ddz --env test --verbose` until the player is logged in on the lobby page.
  void startClient() {
    ASSERT_NO_FATAL_FAILURE(ComposedClientTest::startClient());
    advance(0.5);
  }
  // A valid PCM WAV file of 20 silent samples at that resource name, in a
  // folder searched first.
  std::string writeSound(const std::string& name) {
    const std::string dir = tmp.path() + "/res/";
    platform::makeFolder(dir + "sounds");
    std::string wav = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav += char((v >> (8 * i)) & 0xff); };
    u32(36 + 20);
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    wav += "data";
    u32(20);
    wav += std::string(20, char(0x80));
    std::ofstream(dir + name, std::ios::binary) << wav;
    platform::addSearchPath(dir, true);
    return platform::fullPathForFilename(name);
  }
  LobbyShop& shop() { return *lobbyShopOf(lobby()); }
  std::shared_ptr<LobbyScene> lobbyView() {
    return std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
  }
  // The room list of a lobby tile, with its first room tile.
  std::shared_ptr<GameList> openRooms(int tileId) {
    auto view = lobbyView();
    if (!view) return nullptr;
    tapNode(view->rootNode->findDescendantByName("tile" + std::to_string(tileId)));
    frameUntil([] { return SceneManager::current()->hasPopUp(kGameList); }, 2);
    auto page = SceneManager::current()->popUp(kGameList);
    return page ? std::dynamic_pointer_cast<GameList>(page->view) : nullptr;
  }
};

// A match result in the lobby opens the result page with the rank and the
// award; its button leads back to the lobby, as do the match hall's; the
// sign-up pop-up names the match and closes. An unfinished match opens the
// loss page, whose "继续比赛" asks the server for the match's next round.
TEST_F(ComposedLobbyTest, MatchPagesShowTheirRecordAndLeadOn) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_TRUE(peer->push(guid(), {{"opcode", "pt_lc_match_result_notf"}, {"match_id_", 7}, {"match_order_id_", 70},
                                  {"match_type_", 1}, {"rank_", 3}, {"award_", "5000金币"}}));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "BiSaiWinScene"; }, 3)) << currentPageName();
  advance(0.5);
  EXPECT_TRUE(onStage("第3名"));
  EXPECT_TRUE(onStage("获得奖励：5000金币"));
  shot("match_result.png");
  tap(onStage("返回大厅"));
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));

  // The match hall and the sign-up pop-up with the match's name.
  lobby().show("showBaoMingLayer", {{"data", {{"match_id_", 8}, {"match_name_", "周末大奖赛"}}}});
  advance(0.5);
  EXPECT_TRUE(SceneManager::current()->hasPopUp("BiSaiBaoMingLayer"));
  EXPECT_TRUE(onStage("周末大奖赛"));
  shot("match_signup.png");
  tap(onStage("确定"));
  EXPECT_FALSE(SceneManager::current()->hasPopUp("BiSaiBaoMingLayer"));
  lobby().show("showBiSaiChang");
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "BiSaiChangScene"; }, 3)) << currentPageName();
  advance(0.5);
  EXPECT_TRUE(onStage("暂时没有正在进行的比赛"));
  shot("match_hall.png");
  tap(onStage("返回大厅"));
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));

  lobby().work().showBiSaiFailScene({{"noti", 1}, {"typ", 0}, {"match_id_", 7}, {"match_type_", 1},
                                     {"match_order_id_", 71}, {"matchsystype", 0}});
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "BiSaiFailScene"; }, 3)) << currentPageName();
  advance(0.5);
  EXPECT_TRUE(onStage("比赛还没有结束"));
  shot("match_unfinished.png");
  const size_t asked = peer->requestCount("pt_cl_match_require_status_req");
  tap(onStage("继续比赛"));
  EXPECT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_match_require_status_req") == asked + 1; }, 2))
      << asked << " " << currentPageName();
  EXPECT_EQ(getInt64(peer->lastRequest("pt_cl_match_require_status_req"), "match_order_id_"), 71);
}

// A start counts its game type as the name with the level: {"happy":"happy1"}
// for the classic beginners' room, {"robot":"robot1"} for the offline game.
TEST_F(ComposedLobbyTest, GameStartsReportTheirTypeAndLevel) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto list = openRooms(1);
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->ErJiButtons.empty());
  tap(list->ErJiButtons[0]);
  EXPECT_TRUE(logged(R"({"happy":"happy1"})"));
  qap::modules().gameLogic.reset();
  lobby().work().startRobotGame();
  EXPECT_TRUE(logged(R"({"robot":"robot1"})"));
}

// After the entertainment list (1100 wide) the classic list shows its right
// column again: the view is 1680 by 680.
TEST_F(ComposedLobbyTest, TheRoomListTakesItsWholeWidthAfterTheEntertainmentList) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto list = openRooms(1);
  ASSERT_TRUE(list && list->minGameScroll);
  list->showGameLists(2);
  EXPECT_EQ(list->minGameScroll->getViewSize().width, 1100);
  list->showGameLists(0);
  EXPECT_EQ(list->minGameScroll->getViewSize().width, 1680);
  EXPECT_EQ(list->minGameScroll->getViewSize().height, 680);
}

// The shop's lists: a reply with an entry that is not a pack keeps the list
// it had; the box-7 packs still on offer are paySaledOnceList; the poster
// read once stays what loadPoster answers.
TEST_F(ComposedLobbyTest, ShopListsAndPosterKeepWhatTheyHad) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  const Json pack = {{"boxid", 9}, {"price", 6}, {"isBuy", 0}, {"pmList", Json::array()}};
  shop().onPaymentItems(5, {{"sl", {pack}}});
  ASSERT_EQ(lobby().specialOffers().size(), 1u);
  for (int box : {1, 2, 5, 7, 8}) {
    Json before = box == 5 ? lobby().specialOffers() : Json();
    EXPECT_NO_THROW(shop().onPaymentItems(box, {{"sl", {pack, 3}}})) << box;
    if (box == 5) {
      EXPECT_EQ(lobby().specialOffers(), before);
    }
  }
  EXPECT_TRUE(logged("entry 1 is not a pack record"));
  shop().onPaymentItems(7, {{"sl", {pack}}});
  EXPECT_TRUE(shop().lists().paySaledOnceList.is_object());

  const Json first = shop().loadPoster();
  shop().savePoster({{"id", 2}});
  EXPECT_EQ(shop().loadPoster(), first);
}

// The month-card status after the ticket login goes straight on the socket:
// the server gets it, and it never passes the re-login path.
TEST_F(ComposedLobbyTest, TheMonthCardStatusGoesStraightOnTheSocket) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_TRUE(frameUntil([&] { return peer->requestCount("pt_cl_get_zzyk_status_req") > 0; }, 5));
  for (const auto& line : logLines)
    EXPECT_FALSE(line.find("sendLobbySocket") != std::string::npos && line.find("zzyk_status") != std::string::npos)
        << line;
}

// The phone login refuses a password with other characters with "请输入密码".
// Avatar, 切换账号, 手机登录: the phone login stands in the middle of the
// window with its fields and close button on screen, and its close leaves it.
TEST_F(ComposedLobbyTest, ThePhoneLoginFromTheAccountSwitchIsCentredAndCloses) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto* sm = SceneManager::current();
  tap(lobbyView()->rootNode->findDescendantByName("btnHead"));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "PersonalScene"; }, 5)) << currentPageName();
  advance(0.5);
  auto personal = SceneManager::current()->currentPage->view;
  tap(personal->rootNode->findDescendantByName("btnChangeUser"));
  ASSERT_TRUE(frameUntil([&] { return sm->hasPopUp("DengLuXuanZeLayerNew"); }, 5)) << currentPageName();
  advance(0.5);
  tap(sm->popUp("DengLuXuanZeLayerNew")->view->rootNode->findDescendantByName("btnSessionPhone"));
  ASSERT_TRUE(frameUntil([&] { return sm->hasPopUp(kDengLuShouJiLayer); }, 2));
  advance(0.5);
  shot("phone_login_from_switch.png");
  auto view = std::dynamic_pointer_cast<DengLuShouJiLayer>(sm->popUp(kDengLuShouJiLayer)->view);
  ASSERT_TRUE(view && view->inputphone && view->inputpwd);
  const auto& m = engine::director().metrics();
  auto onScreen = [&](const std::shared_ptr<engine::Node>& n) {
    const auto lo = n->convertToWorldSpace({0, 0});
    const auto hi = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
    return lo.x >= 0 && lo.y >= 0 && hi.x <= m.width && hi.y <= m.height;
  };
  // The panel's middle is the screen's middle; the fields and the close are on screen.
  const auto root = view->rootNode;
  const auto mid = root->convertToWorldSpace({root->getContentSize().width / 2, root->getContentSize().height / 2});
  EXPECT_NEAR(mid.x, m.cx, 1);
  EXPECT_NEAR(mid.y, m.cy, 1);
  EXPECT_TRUE(onScreen(view->inputphone));
  EXPECT_TRUE(onScreen(view->inputpwd));
  std::shared_ptr<engine::ControlButton> close;
  for (const auto& n : root->getChildren())
    if (auto b = std::dynamic_pointer_cast<engine::ControlButton>(n)) close = b;
  ASSERT_TRUE(close);
  EXPECT_TRUE(onScreen(close));
  tap(close);
  EXPECT_FALSE(sm->hasPopUp(kDengLuShouJiLayer));
}

TEST_F(ComposedLobbyTest, ThePhoneLoginRefusesAPasswordWithOtherCharacters) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().show("showDengLuShouJiLayer");
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kDengLuShouJiLayer); }, 2));
  advance(0.3);
  auto view = std::dynamic_pointer_cast<DengLuShouJiLayer>(SceneManager::current()->popUp(kDengLuShouJiLayer)->view);
  ASSERT_TRUE(view && view->inputphone && view->inputpwd);
  view->inputphone->setText("13800138000");
  view->inputpwd->setText("abc!123");
  view->onPressConfirm();
  advance(0.5);
  EXPECT_TRUE(onStage("请输入密码")) << ::testing::PrintToString(screenTexts());
}

// The customer-service entry of the more list plays the menu sound once.
TEST_F(ComposedLobbyTest, TheCustomerServiceEntryPlaysItsSoundOnce) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  const auto* press = lobbyView()->findCallback("onPressKeFuHot");
  ASSERT_TRUE(press);
  // A short sound of our own as the menu sound: each effect played takes
  // the mixer's next handle, so two probes count the effects between them.
  const std::string probe = writeSound("sounds/menu.mp3");
  ASSERT_EQ(platform::fullPathForFilename("sounds/menu.mp3"), probe);
  const int before = AudioMixer::instance().playEffect(probe, false);
  ASSERT_GT(before, 0);
  (*press)(nullptr, 0);
  advance(0.2);
  const int after = AudioMixer::instance().playEffect(probe, false);
  EXPECT_EQ(after - before, 2);  // the entry's one sound between the two probes
  EXPECT_TRUE(onStage("拨打") || onStage("确定"));
}

// The customer-service box's call button never stays silent: this desktop
// cannot call, and the player reads so.
TEST_F(ComposedLobbyTest, TheCustomerServiceCallSaysTheDesktopCannotCall) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The customer-service entry of the lobby's more list.
  ASSERT_NO_FATAL_FAILURE(touch("btn_more"));
  advance(0.3);
  ASSERT_NO_FATAL_FAILURE(touch("onPressKeFuHot"));
  advance(0.2);
  auto call = onStage("拨打");
  if (!call) GTEST_SKIP() << "this edition's box has no call button";
  tap(call);
  advance(0.2);
  EXPECT_TRUE(onStage(qap::kNoPhoneCallTip)) << ::testing::PrintToString(screenTexts());
  shot("kefu_no_phone.png");
}

// An open safe box follows the VIP notice: its "become a VIP" offer goes.
TEST_F(ComposedLobbyTest, AnOpenSafeBoxFollowsAVipChange) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  tap(lobbyView()->rootNode->findDescendantByName("btnHead"));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "PersonalScene"; }, 5)) << currentPageName();
  advance(0.5);
  auto personal = SceneManager::current()->currentPage->view;
  tap(personal->rootNode->findDescendantByName("infosafe"));
  advance(0.5);
  auto tip = onStage("成为VIP即可使用");
  ASSERT_TRUE(tip) << ::testing::PrintToString(screenTexts());
  ASSERT_TRUE(peer->pushVipData(guid(), 1, 10, 30));
  ASSERT_TRUE(frameUntil([&] { return lobby().vipLevel() == 1; }, 3));
  advance(0.2);
  EXPECT_FALSE(onStage("成为VIP即可使用")) << ::testing::PrintToString(screenTexts());
}

// Escape on the lobby opens the exit box, whose two entries show their
// pictures (the slot machine and the coin), not placeholders.
TEST_F(ComposedLobbyTest, TheExitBoxShowsItsEntriesPictures) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  engine::eventDispatcher().dispatchSdlKey(27, true);  // Escape
  engine::eventDispatcher().dispatchSdlKey(27, false);
  advance(0.3);
  auto scene = engine::director().getRunningScene();
  auto laba = std::dynamic_pointer_cast<engine::Sprite>(scene->findDescendantByName("laba"));
  auto libao = std::dynamic_pointer_cast<engine::Sprite>(scene->findDescendantByName("libao"));
  ASSERT_TRUE(laba && libao) << ::testing::PrintToString(screenTexts());
  for (const auto& s : {laba, libao}) {
    ASSERT_TRUE(s->getTexture());
    EXPECT_EQ(s->getTexture()->key().find("demo/"), std::string::npos) << s->getTexture()->key();
  }
  shot("lobby_exit_box.png");
}

// Escape closes a room list, as its close button does.
TEST_F(ComposedLobbyTest, EscapeClosesTheRoomList) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  auto list = openRooms(1);
  ASSERT_TRUE(list);
  engine::eventDispatcher().dispatchSdlKey(27, true);  // Escape
  engine::eventDispatcher().dispatchSdlKey(27, false);
  advance(0.2);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kGameList));
}

// The help page's rules say what the table does: one call, 叫地主 for 3
// points, or 不叫; the VIP text names no figures the server does not send.
TEST_F(ComposedLobbyTest, TheHelpTextsCallingAndVipFollowTheTable) {
  const std::string rules = helpContent("help");
  EXPECT_NE(rules.find("“叫地主”或“不叫”"), std::string::npos);
  EXPECT_NE(rules.find("叫地主记3分"), std::string::npos);
  EXPECT_EQ(rules.find("1分、2分"), std::string::npos);
  const std::string vip = helpContent("vip");
  EXPECT_NE(vip.find("VIP1：VIP标识、现金保险箱"), std::string::npos);
  EXPECT_EQ(vip.find("所需经验"), std::string::npos);
}

// A room tap while the last game still runs is refused with a box whose
// button leads back to that table: the server's status re-enters the game.
TEST_F(ComposedLobbyTest, ARefusedRoomEntryLeadsBackToTheRunningTable) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  for (auto& a : const_cast<std::vector<ddzpeer::LobbyPeer::Account>&>(peer->accounts()))
    if (a.guid == guid()) {
      a.plyStatus = 2;
      a.gameServerId = 101;
    }
  lobby().sessionMarks().leftRunningGame(0);
  auto list = openRooms(1);
  ASSERT_TRUE(list && !list->ErJiButtons.empty());
  tap(list->ErJiButtons[0]);
  advance(0.5);
  ASSERT_TRUE(onStage("您上局游戏还没有结束"));
  auto back = onStage(LobbyLogic::kBackToTable);
  ASSERT_TRUE(back) << ::testing::PrintToString(screenTexts());
  shot("refused_room_entry.png");
  tap(back);
  EXPECT_TRUE(frameUntil([&] { return qap::modules().gameLogic != nullptr; }, 3));
  EXPECT_GE(peer->requestCount("pt_cl_get_ply_status_req"), 1u);
}

// Every route whose page is not built yet tells the player so on the
// screen (the two-player rooms start their table: tests/tableview).
TEST_F(ComposedLobbyTest, PagesNotBuiltYetSaySoOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().show("showLoadingScene");
  advance(0.3);
  EXPECT_TRUE(onStage(kNotBuiltYet)) << ::testing::PrintToString(screenTexts());
}

}  // namespace
}  // namespace lobbyuitest
