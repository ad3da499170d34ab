// The offline rule choice over the real table controller: the controller's
// start opens the chooser, and the classic choice, or the wild-card choice
// through the rules notice, starts the game on the robot engine.
#include "PanelsFixture.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "platform/UserDefaults.h"
#include "tablectrl/TableCtrlFixture.h"

namespace panelstest {
namespace {

class OfflineStartTest : public tablectrl::TableCtrlTest {
 protected:
  void SetUp() override {
    tablectrl::TableCtrlTest::SetUp();
    sm = std::make_shared<SceneManager>();
    qap::reset();
    setTableAppHost(appHost);  // the reset dropped it
    registerModules();
    setLobbyLogic(lobby);
    host = panelHost;
    host->robot = 1;
    platform::userDefaults().setString("ply_guid_", "4242");
    platform::userDefaults().setString("ply_nickname_", "单机玩家");
  }
  void TearDown() override {
    page.reset();
    sm.reset();
    setLobbyLogic(nullptr);
    tablectrl::TableCtrlTest::TearDown();
  }
  // The offline table page as the session opens it: the controller made
  // with its page, its seats given, then entered and run.
  void enterOfflineTable() {
    session = GameLogic::create(lobby, host, ddzTable());
    view = std::make_shared<tablectrl::RecordingView>();
    ctrl = std::make_shared<GameSceneCtrller>("GameScene", "moduleDdz", Json());
    auto v = view;
    auto c = ctrl;
    PageRegistry::instance().add(
        "paneltest", "OfflineTable", [v](const std::string&, const std::string&, const Json&) -> BaseViewPtr { return v; },
        [c](const std::string&, const std::string&, const Json&) -> BaseCtrllerPtr { return c; });
    auto layers = view->rootNode;
    PageOptions o;
    o.isCodeScene = true;
    page = BasePage::create(session, "OfflineTable", "paneltest", o);
    page->view->rootNode->addChild(layers);
    sink = std::make_shared<tablectrl::RecordingSink>();
    ctrl->audio = std::make_shared<AudioCtrller>(sink);
    makeSeats();
    ctrl->is_robot = 1;
    page->enterScene(false);
    frame(40);
  }
  std::shared_ptr<engine::Node> chooserButton(const std::string& name) {
    auto p = sm->popUp("WanFaLayer");
    return p && p->view ? p->view->rootNode->findDescendantByName(name) : nullptr;
  }
  void press(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    auto at = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    tap(at.x, at.y);
    frame(2);
  }
  // The daily gift closes and the robot engine deals.
  void dealStarts() {
    ASSERT_EQ(ctrl->robotai(), nullptr);
    session->dispatchLogicEvent("MSG_robotMonery_rst_send", "START");
    ASSERT_NE(ctrl->robotai(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return ctrl->robotai()->dealRunning(); }));
  }

  std::shared_ptr<PanelHost> panelHost = std::make_shared<PanelHost>();
  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<BasePage> page;
};

TEST_F(OfflineStartTest, ClassicChoiceStartsTheClassicGame) {
  enterOfflineTable();
  ASSERT_TRUE(sm->hasPopUp("WanFaLayer"));  // the controller's start opened it
  press(chooserButton("onPressCommon"));
  EXPECT_FALSE(sm->hasPopUp("WanFaLayer"));
  EXPECT_EQ(ctrl->is_laizi, 0);
  dealStarts();
  EXPECT_FALSE(page->view->nodePopBox);  // the wild-card notice never showed
  ctrl->destoryRobot();
}

TEST_F(OfflineStartTest, WildCardChoiceGoesThroughTheNoticeFirst) {
  enterOfflineTable();
  press(chooserButton("onPressLaizi"));
  EXPECT_FALSE(sm->hasPopUp("WanFaLayer"));
  auto notice = page->view->nodePopBox;
  ASSERT_TRUE(notice);
  EXPECT_EQ(ctrl->robotai(), nullptr);
  press(notice->findDescendantByName("onPressConfirm"));
  EXPECT_EQ(ctrl->is_laizi, 1);
  dealStarts();
  ctrl->destoryRobot();
}

}  // namespace
}  // namespace panelstest
