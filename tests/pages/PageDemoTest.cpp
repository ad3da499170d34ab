#include "PagesFixture.h"

#include "app/PageDemo.h"
#include "engine/Label.h"

namespace {

struct PageDemoTest : PagesTest {
  std::shared_ptr<engine::Node> named(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return root ? root->findDescendantByName(name) : nullptr;
  }
  std::string text(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::Label>(named(root, name));
    return l ? l->getString() : "<none>";
  }
};

TEST_F(PageDemoTest, OpenDriveAndClose) {
  auto page = showPageDemo(logic);
  frame();
  ASSERT_EQ(sm->currentPage, page);
  auto root = page->view->rootNode;
  EXPECT_EQ(text(root, "labelTitle"), "页面框架演示");

  // The controller listens on the page's logic.
  logic->dispatchLogicEvent("MSG_DEMO_INFO", Json{{"text", "来自逻辑的消息"}});
  EXPECT_EQ(text(root, "labelInfo"), "来自逻辑的消息");

  // The pop-up opens from its button and closes with the back key.
  tapNode(named(root, "btnPopup"));
  frame();
  ASSERT_TRUE(sm->hasPopUp(kPageDemoPopup));
  tapNode(named(root, "btnPopup"));  // under the mask: nothing happens
  EXPECT_EQ(sm->popUpCount(), 1u);
  backKey();
  EXPECT_FALSE(sm->hasPopUp(kPageDemoPopup));

  // The confirm box reports the choice on the page.
  tapNode(named(root, "btnConfirm"));
  frame();
  ASSERT_TRUE(page->view->nodePopBox);
  tapNode(named(page->view->nodePopBox, "btnConfirm"));
  EXPECT_EQ(text(root, "labelResult"), "已确认");

  page->removePage();
  EXPECT_EQ(logic->listenerCount(), 0u);
}

TEST_F(PageDemoTest, ScreenshotShowsTheLayoutAndAMessageBox) {
  showPageDemoWithMessageBox();
  frame(3);
  ASSERT_TRUE(currentView()->nodePopBox);
  auto file = (tmp / "demo.png").string();
  ASSERT_TRUE(engine::director().saveScreenshot(file));
  EXPECT_TRUE(std::filesystem::file_size(file) > 0);
  // The page's background colour shows beside the dimmed box.
  engine::Color4B c = engine::director().pixelAtWorld({40, 40});
  EXPECT_GT(int(c.g), int(c.r));
  if (const char* keep = std::getenv("DDZ_KEEP_SCREENSHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

namespace {

TEST(PageDemoRun, HeadlessRunSavesTheScreenshot) {
  platform::scheduler().reset();
  auto dir = std::filesystem::temp_directory_path() / ("ddz_pages_demo_run_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::RunOptions o;
  o.headless = true;
  o.frames = 3;
  o.width = 960;
  o.height = 540;
  o.screenshotPath = (dir / "demo.png").string();
  EXPECT_EQ(runPageDemo(o), 0);
  EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));
  engine::eventDispatcher().reset();
  qap::reset();
  platform::scheduler().reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
