/*
 * Covers the wait layer that blocks input during a request: when it gives up, how it is replaced
 * or released, and which touches and keys get past it. Its time limit is counted in runs of the
 * wait animation, so setup supplies a sheet of known length and the tests step the virtual clock
 * around that limit. A wait that fails shows a message box on the current view, which shownMessage
 * reads.
 */
#include <filesystem>

#include "PagesFixture.h"

namespace {

struct WaitLayerTest : PagesTest {
  void SetUp() override {
    // Has to come first: it creates tmp and empties the animation table that useWaitSheet fills.
    PagesTest::SetUp();
    // A one-cell sheet read nine times: 9 frames of 0.1 s, as the lobby's tables give.
    std::filesystem::create_directories(tmp / "images/donghua");
    std::filesystem::copy_file(std::string(DDZ_SOURCE_DIR) + "/res/images/bg.png", tmp / "images/donghua/wait.png");
    platform::addSearchPath(tmp.string(), true);
    useWaitSheet("wait.png", 1);
    firstScene();
  }
  void TearDown() override {
    // The search path goes before the base deletes the folder it points to.
    platform::removeSearchPath(tmp.string());
    PagesTest::TearDown();
  }
  // Empty text stands for no current view, no open box or no label of that name alike.
  std::string shownMessage() {
    auto v = currentView();
    if (!v || !v->nodePopBox) return "";
    auto label = std::dynamic_pointer_cast<engine::Label>(v->nodePopBox->findDescendantByName("labelTips"));
    return label ? label->getString() : "";
  }
};

TEST_F(WaitLayerTest, GivesUpAfterTwentyRunsAndReportsTheFailure) {
  sm->blockUI();
  ASSERT_TRUE(sm->inBlockUI);
  ASSERT_TRUE(sm->blockUILayer);
  // Relies on build order: the label is the last child of the layer's last child.
  auto label = std::dynamic_pointer_cast<engine::Label>(sm->blockUILayer->getChildren().back()->getChildren().back());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "请稍候...");
  // One run takes 9 x 0.1 = 0.9 s, so twenty runs end at 18 s. The layer is still up at that mark
  // and gone within the next 0.4 s.
  advance(18.0);
  EXPECT_TRUE(sm->inBlockUI);
  EXPECT_EQ(shownMessage(), "");
  advance(0.4);
  EXPECT_FALSE(sm->inBlockUI);
  EXPECT_EQ(sm->blockUILayer, nullptr);
  EXPECT_EQ(shownMessage(), "请求服务器失败");
  EXPECT_EQ(countLogs("SceneManager:onBlockUIFail"), 1);
}

TEST_F(WaitLayerTest, ReleasedOrReplacedLayerReportsNothing) {
  sm->blockUI();
  advance(10);
  BlockUIOptions o;
  o.msg = 42;  // not a text: the default shows
  sm->blockUI(o);  // the release counts from here
  int layers = 0;
  // The layer is found by its tag, 1000; a count of 1 means the second blockUI took the first
  // layer away.
  for (const auto& c : sm->currentPage->scene->getChildren()) layers += c->getTag() == 1000;
  EXPECT_EQ(layers, 1);
  // Now 22 s after the first call but 12 s after the second: a limit still counting from the first
  // would have fired.
  advance(12);
  EXPECT_TRUE(sm->inBlockUI);
  sm->unblockUI();
  // Long enough for a limit left running after the release to show itself.
  advance(20);
  EXPECT_EQ(shownMessage(), "");
  EXPECT_EQ(countLogs("onBlockUIFail"), 0);
  sm->unblockUI();  // without a layer: harmless
}

TEST_F(WaitLayerTest, WithoutAutoUnblockItStays) {
  BlockUIOptions o;
  o.autoUnblock = false;
  o.msg = "登录中";
  app->blockUI(o);  // the application controller forwards to the scene manager
  // More than twice the 18 s limit.
  advance(40);
  EXPECT_TRUE(sm->inBlockUI);
  EXPECT_EQ(shownMessage(), "");
  app->unblockUI();
  EXPECT_FALSE(sm->inBlockUI);
}

TEST_F(WaitLayerTest, SwallowsTouchesButItsCloseButtonCallsBack) {
  int pressed = 0;
  BlockUIOptions o;
  o.hasCancel = true;
  o.callback = [&] { ++pressed; };
  sm->blockUI(o);
  frame();
  std::shared_ptr<engine::Node> button;
  // Captures itself by reference to recurse through the children; if there were several buttons,
  // the last one visited would be kept.
  std::function<void(const std::shared_ptr<engine::Node>&)> find = [&](const std::shared_ptr<engine::Node>& n) {
    if (std::dynamic_pointer_cast<engine::ControlButton>(n)) button = n;
    for (auto& c : n->getChildren()) find(c);
  };
  find(sm->blockUILayer);
  ASSERT_TRUE(button);
  tapNode(button);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(sm->inBlockUI);  // the layer stays until someone unblocks
}

// On the login page the back key asks to exit, but not while the wait layer is up.
TEST_F(WaitLayerTest, BackKeyWaitsWhileTheLayerIsUp) {
  codeScene("LoginScene", "moduleLobby")->enterScene(false);
  // Finishes the change away from FirstScene, during which the back key does nothing.
  frame();
  ASSERT_EQ(currentView()->pageName, "LoginScene");
  sm->blockUI();
  backKey();
  // Steps a frame before looking, so a dialog opened late would be noticed too.
  frame();
  EXPECT_EQ(currentView()->nodePopBox, nullptr);
  sm->unblockUI();
  backKey();
  frame();
  ASSERT_NE(currentView()->nodePopBox, nullptr);
  EXPECT_TRUE(currentView()->nodePopBox->findDescendantByName("onPressConfirm"));  // the exit dialog
}

TEST_F(WaitLayerTest, NotShownOverTheMiniGameLoadingOverlay) {
  auto overlay = BasePage::create(logic, "LoadingSceneCodeNull", "moduleLobby", PageOptions{});
  overlay->addToScene();
  // With the overlay open the call has no effect, so a caller cannot count on inBlockUI
  // afterwards.
  sm->blockUI();
  EXPECT_FALSE(sm->inBlockUI);
}

TEST_F(WaitLayerTest, AnimationFramesFromTheSheet) {
  auto anim = getAnimation("newLoading");
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->frameCount(), 9u);
  EXPECT_NEAR(anim->duration(), 0.9, 1e-6);
  // Cached under the name whatever the other arguments.
  EXPECT_EQ(getAnimation("newLoading", "other"), anim);
  // A name without a table entry gives null, which callers have to check.
  EXPECT_EQ(getAnimation("unknown"), nullptr);
}

}  // namespace
