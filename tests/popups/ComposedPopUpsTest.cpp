// The lobby's small pages in the client exactly as `ddz` composes it
// (desktopMain with the test environment pointed at a local lobby and web
// server), each opened from its caller: the generic pop-up from a server
// message, the help page from the lobby's help entry with a feedback and
// its reply, the settings over the offline table surviving a restart, a
// newbie tip, the rating prompt and the partner's about page.
#include "support/ComposedClient.h"
#include "engine/EditBox.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/popups/HelpSceneNew.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/popups/RatingAndAbout.h"
#include "moduleLobby/popups/SetupLayer.h"
#include "moduleLobby/popups/XinShouTiShiLayer.h"
#include "moduleLobby/popups/YouXiTanChuLayer.h"
#include "peer/WebPeer.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/util/Config.h"
#include "support/RecordingUrlOpener.h"

namespace popupstest {
namespace {

class ComposedPopUpsTest : public testutil::ComposedClientTest {
 protected:
  ComposedPopUpsTest() {
    client.webBases = {"login", "pay", "web"};
    client.firstLobby = testutil::FirstLobby::SignedInToday;
    beforeStart = [this] {
      opener = std::make_shared<testutil::RecordingUrlOpener>();
      platform::setUrlOpener(opener);
    };
  }
  void TearDown() override {
    platform::setUrlOpener(nullptr);
    ComposedClientTest::TearDown();
  }
  void startClient() {
    ASSERT_NO_FATAL_FAILURE(ComposedClientTest::startClient());
    settleWeb();
    advance(0.5);
  }

  std::shared_ptr<testutil::RecordingUrlOpener> opener;
};

// A server message opens the generic pop-up with its text; its button closes it.
TEST_F(ComposedPopUpsTest, AServerMessageOpensTheGenericPopUp) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  ASSERT_TRUE(peer->pushGameFinished(guid(), "您上局赢了500金币"));
  ASSERT_TRUE(frameUntil([] { return SceneManager::current()->hasPopUp(kYouXiTanChuLayer); }, 3));
  advance(0.3);
  EXPECT_TRUE(onStage("您上局赢了500金币")) << ::testing::PrintToString(screenTexts());
  shot("composed_generic_popup.png");
  auto view = popUp<YouXiTanChuLayer>(kYouXiTanChuLayer);
  ASSERT_TRUE(view);
  tap(view->btnConfirm);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kYouXiTanChuLayer));
}

// The lobby's help entry opens the help page; a feedback goes to the server,
// the service's reply (set by command) shows in the list; back returns.
TEST_F(ComposedPopUpsTest, HelpFromTheLobbySendsAFeedbackAndListsItsReply) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // The help entry of the lobby's more list.
  ASSERT_NO_FATAL_FAILURE(touch("btn_more"));
  advance(0.3);
  ASSERT_NO_FATAL_FAILURE(touch("onPressBangZhuHot"));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == kHelpSceneNew; }, 3)) << currentPageName();
  advance(0.5);
  auto view = std::dynamic_pointer_cast<HelpSceneNew>(SceneManager::current()->currentPage->view);
  ASSERT_TRUE(view);
  tap(view->btnYiJian);
  ASSERT_TRUE(view->nodeYiJian->isVisible());
  view->editBox->setText("牌桌上的托管按钮希望能再大一点，谢谢");
  tap(view->rootNode->findDescendantByName("btnTiJiao"));
  ASSERT_TRUE(ioFrameUntil([&] { return web->count("/login/new/gateway/feedback/list") > 0 && !view->rows.empty(); }));
  ASSERT_TRUE(onStage("谢谢您的意见"));
  EXPECT_TRUE(onStage("暂时没有回复"));
  tap(onStage("确定"));  // the message box
  advance(0.2);
  // The service answers; the next list shows the reply.
  ASSERT_TRUE(web->feedback.reply(gapAccount().pid, "已收到，下个版本调整"));
  std::dynamic_pointer_cast<HelpSceneNewCtrller>(view->ctrller)->sendFeedBackListReq();
  ASSERT_TRUE(ioFrameUntil([&] { return labelWithText(view->nodeHuiFu, "已收到，下个版本调整") != nullptr; }));
  advance(0.3);
  shot("composed_help_feedback.png");
  EXPECT_FALSE(logged(gapAccount().ticket));
  tap(view->rootNode->findDescendantByName("btnBack"));
  EXPECT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3));
}

// The table's settings control opens the settings over the offline table;
// the volumes set there are what the next start reads.
TEST_F(ComposedPopUpsTest, VolumesSetOverTheTableSurviveARestart) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().state().setRobot(true);
  lobby().work().startRobotGame();
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "GameScene"; }, 5)) << currentPageName();
  advance(0.5);
  auto* sm = SceneManager::current();
  sm->removePopUp("WanFaLayer");
  const auto* set = sm->currentPage->view->findCallback("onPressSet");
  ASSERT_TRUE(set);
  (*set)(nullptr, 0);
  ASSERT_TRUE(frameUntil([&] { return sm->hasPopUp(kSetupLayer); }, 2));
  advance(0.2);
  auto view = popUp<SetupLayer>(kSetupLayer);
  ASSERT_TRUE(view && view->slider1 && view->slider2);
  view->slider1->setValue(0.3f);
  view->slider2->setValue(0.2f);
  EXPECT_DOUBLE_EQ(baseAudio().fMusicVal, 0.2f);
  advance(0.1);
  shot("composed_settings.png");
  tap(view->rootNode->findDescendantByName("btnClose"));
  EXPECT_FALSE(sm->hasPopUp(kSetupLayer));
  // The user defaults file itself holds them, as the next start reads it.
  platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault.json"));
  AudioManager next;
  EXPECT_NEAR(next.fEffectVal, 0.3, 1e-6);
  EXPECT_NEAR(next.fMusicVal, 0.2, 1e-6);
}

// A newbie tip from the lobby's routes leads to a two-player room: its
// button removes the tip and the two-player game starts in the local
// server's two-player room.
TEST_F(ComposedPopUpsTest, ANewbieTipLeadsToItsRoom) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().show("showXinShouTiShiLayer", {{"num", 2}});
  advance(0.3);
  auto tip = popUp<XinShouTiShiLayer>(kXinShouTiShiLayer);
  ASSERT_TRUE(tip);
  EXPECT_TRUE(onStage("最新推出【二人斗地主】，你不试一下吗？"));
  shot("composed_newbie_tip.png");
  EXPECT_FALSE(qap::modules().gameLogic);
  tap(tip->btnConfirm);
  advance(0.3);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kXinShouTiShiLayer));
  ASSERT_TRUE(qap::modules().gameLogic);
  EXPECT_EQ(qap::modules().currentGame, qap::modules().moduleOfRoomKind(3));
  EXPECT_EQ(lobby().state().currentState(), stateInRealGame);
  EXPECT_FALSE(onStage(kGameNotBuiltYet));
}

// The rating prompt (opened through showPingJia on the desktop) hands the
// store address to the platform's opener and keeps the answer.
TEST_F(ComposedPopUpsTest, TheRatingPromptOpensTheStore) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  lobby().show("showPingJia", {{"evaluateUrl", "https://store.local/rate"}, {"order", "EV1"}});
  advance(0.3);
  auto view = popUp<pingjiaLayer>(kPingJiaLayer);
  ASSERT_TRUE(view);
  shot("composed_rating.png");
  tap(view->rootNode->findDescendantByName("btn1"));
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://store.local/rate"});
  EXPECT_EQ(platform::userDefaults().getInteger("evaluate_time", -1), 2);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kPingJiaLayer));
  // An address the opener may not open (an app-store scheme): no prompt, so
  // no "later" answer is kept for a rating that cannot be given.
  platform::userDefaults().setInteger("evaluate_time", -1);
  lobby().show("showPingJia", {{"evaluateUrl", "itms-apps://itunes.apple.com/app/id1"}, {"order", "EV2"}});
  advance(0.3);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kPingJiaLayer));
  EXPECT_EQ(platform::userDefaults().getInteger("evaluate_time", -1), -1);
}

// In the partner edition the more list's about entry opens the about page.
TEST_F(ComposedPopUpsTest, ThePartnersAboutEntryOpensTheAboutPage) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  IS_TELMAR = true;
  auto lobbyView = std::dynamic_pointer_cast<LobbyScene>(SceneManager::current()->currentPage->view);
  ASSERT_TRUE(lobbyView);
  const auto* about = lobbyView->findCallback("onPressEGuanYuHot");
  ASSERT_TRUE(about);
  (*about)(nullptr, 0);
  advance(0.3);
  IS_TELMAR = false;
  auto view = popUp<ThirdPartyAbout>(kThirdPartyAbout);
  ASSERT_TRUE(view);
  EXPECT_TRUE(onStage("版本号：" + SHOW_VERSION));
  shot("composed_about.png");
  tap(view->btn_close);
  EXPECT_FALSE(SceneManager::current()->hasPopUp(kThirdPartyAbout));
}

}  // namespace
}  // namespace popupstest
