// The updater page on the headless stage with a recording updater as its
// logic: the opening overlay, the machine's start, the bar and percentage
// of a download (with a screenshot mid-download), the tips, the back key,
// and the older view.
#include "ctrl/CtrlFixture.h"
#include "moduleLobby/minigames/UpdaterSceneCode.h"
#include "support/RecordingUpdaterLogic.h"

namespace updatertest {
namespace {

// Opens the updater page on a headless stage with a recording logic in place of the real updater.
// Tests set the page's state and the logic's download status by hand, let time pass with advance()
// and read the widgets or the recorded calls.
class UpdaterPageTest : public ctrltest::CtrlTest {
 protected:
  void SetUp() override {
    CtrlTest::SetUp();
    // The stage is started again at 1280 by 720, the size these tests lay the page out on.
    testutil::stopHeadless();
    ASSERT_TRUE(testutil::startHeadless(1280, 720));
    scenes = std::make_shared<SceneManager>();
  }
  void TearDown() override {
    // As members these would live on until after TearDown, so they are released before the base
    // class cleans up.
    page.reset();
    scenes.reset();
    CtrlTest::TearDown();
  }
  // Enters the page and runs one frame. The result is null when the view is not an
  // UpdaterSceneCode, so callers check it first. The older view passes as well.
  std::shared_ptr<UpdaterSceneCode> open(const std::string& name = "UpdaterSceneCode") {
    PageOptions o;
    o.isCodeScene = true;
    o.slideIn = "no";
    page = BasePage::create(logic, name, "moduleLobby", o);
    page->enterScene(false);
    frame();
    return std::dynamic_pointer_cast<UpdaterSceneCode>(page->view);
  }
  // The fill of the bar is the width of its clipping rectangle; the size of the picture says
  // nothing about progress.
  float barWidth(const UpdaterSceneCode& v) { return v.barClip->getClippingRect().size.width; }
  // A missing label and a hidden one both give an empty text.
  std::string percent(const UpdaterSceneCode& v) {
    return v.loadingPercentText && v.loadingPercentText->isVisible() ? v.loadingPercentText->getString() : "";
  }
  void shot(const std::string& name) {
    platform::makeFolder(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::shared_ptr<testutil::RecordingUpdaterLogic> logic = std::make_shared<testutil::RecordingUpdaterLogic>();
  std::shared_ptr<SceneManager> scenes;
  std::shared_ptr<BasePage> page;
};

TEST_F(UpdaterPageTest, OverlayHoldsTheStartThenTheMachineRuns) {
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_EQ(logic->count("overlayBegins"), 1u);
  EXPECT_EQ(logic->count("runUpdate"), 1u);
  ASSERT_TRUE(v->overlay && v->overlay->isVisible());
  // Still held after 1.4 s and over after 1.6 s, so the two steps enclose the overlay's end.
  advance(1.4);
  EXPECT_EQ(logic->count("overlayEnded"), 0u);
  advance(0.2);
  EXPECT_EQ(logic->count("overlayEnded"), 1u);
  EXPECT_FALSE(v->overlay);
  // The back key ends the application through the updater.
  engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
  frame();
  EXPECT_EQ(logic->count("exit"), 1u);
}

TEST_F(UpdaterPageTest, WithoutTheSignatureTheOverlayNeverShowsAndEndsAtOnce) {
  // A global that must be set before open() and put back at the end, since later tests read it
  // too.
  SHOW_SIGNED = false;
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->logo->isVisible());
  frame();
  EXPECT_EQ(logic->count("overlayEnded"), 1u);
  SHOW_SIGNED = true;
}

TEST_F(UpdaterPageTest, DownloadShowsTheBarAndThePercentage) {
  logic->desktop = true;
  auto v = open();
  ASSERT_TRUE(v);
  advance(0.2);
  EXPECT_FALSE(v->loadingBarBg->isVisible());
  // The recording logic loads nothing, so the test puts the page into this state itself.
  v->state = "downloading";
  v->showHideLoadingBar("show");
  EXPECT_TRUE(v->loadingBarBg->isVisible());
  struct Row {
    int64_t now, total;
    const char* shown;
    float width;
  };
  // A total of 0 must show 0% without a division, and 7 of 5 million is held at 100%. For 2.6 of 5
  // million the share is 0.52, which gives 52% and 0.52 * 497 = 258.44 of the full width 497.
  for (const Row& r : {Row{0, 5'000'000, "0%", 0}, Row{5'000'000, 0, "0%", 0}, Row{7'000'000, 5'000'000, "100%", 497},
                       Row{2'600'000, 5'000'000, "52%", 258.44f}}) {
    SCOPED_TRACE(r.shown);
    logic->status = Json{{"downloadNow", r.now}, {"downloadTotal", r.total}, {"downloadingFile", "images"}};
    advance(0.5);
    EXPECT_EQ(percent(*v), r.shown);
    EXPECT_EQ(v->loadingPercentText->getFontSize(), 24);
    EXPECT_NEAR(barWidth(*v), r.width, 0.5);
  }
  // The tips the updater sets stay on the screen.
  v->setTips("正在载入游戏资源");
  advance(1.0);
  EXPECT_TRUE(onScreen("正在载入游戏资源"));
  frame();
  shot("updater_downloading.png");
  // The batch's end fills the bar and takes the percentage away.
  logic->dispatchLogicEvent("MSG_RES_MODULE_BATCH_DOWNLOAD", {{"ret", 0}, {"gameId", 10}});
  EXPECT_EQ(v->state, "finished");
  EXPECT_NEAR(barWidth(*v), 497, 0.5);
  // The label is removed here, not just hidden.
  EXPECT_FALSE(v->loadingPercentText);
  EXPECT_EQ(v->closeLodingScene, 1);
}

TEST_F(UpdaterPageTest, NoDownloadRecordShowsNothingAndTheLettersJump) {
  auto v = open();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->anis.size(), 8u);
  v->state = "downloading";
  advance(6);
  EXPECT_EQ(percent(*v), "");
  // An empty status does not stop the page from asking again: at least ten times in these 6 s.
  EXPECT_GE(logic->count("checkDownloadStatus"), 10u);
}

// The main game id decides the bar's height, the letters, how often they
// jump and whether they move with the bar.
TEST_F(UpdaterPageTest, MainGameIdDecidesBarLettersAndTheirJump) {
  struct Case {
    int id;
    float barHeight;
    size_t letters;
    int jumpAfter;  // ticks until the counter restarts
    // True when the letters keep their height; otherwise they stand 20 higher while the bar shows.
    bool fixed;
  } cases[] = {{10, 22, 8, 11, false}, {11, 29, 3, 5, true}, {13, 22, 8, 11, false}, {17, 29, 3, 5, true}};
  const int saved = MAIN_GAME_ID;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    MAIN_GAME_ID = c.id;
    const auto look = UpdaterSceneCode::lookFor(c.id);
    EXPECT_EQ(look.barHeight, c.barHeight);
    auto v = open();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->anis.size(), c.letters);
    // Where the page has no bar, the height is checked through lookFor alone.
    if (v->barClip) {
      EXPECT_EQ(v->barClip->getClippingRect().size.height, c.barHeight);
    }
    v->updateCounter = 0;
    // No frame runs in between, so only these calls count. For game 10 ten calls bring the counter
    // to 10 and the eleventh sets it back to 0; for game 11 the fifth does.
    for (int i = 1; i < c.jumpAfter; ++i) v->onUpdate();
    EXPECT_EQ(v->updateCounter, c.jumpAfter - 1);
    v->onUpdate();
    EXPECT_EQ(v->updateCounter, 0);
    v->showHideLoadingBar("hide");
    const float hidden = v->anis.front()->getPositionY();
    v->showHideLoadingBar("show");
    EXPECT_EQ(v->anis.front()->getPositionY(), c.fixed ? hidden : hidden + 20);
    // Each case needs a page built under its own game id, so the old one is taken down first.
    page->removePage();
    page.reset();
  }
  MAIN_GAME_ID = saved;
}

TEST_F(UpdaterPageTest, OlderViewCountsKilobytesAndNamesThePackage) {
  auto v = open("UpdaterSceneCodeOld");
  ASSERT_TRUE(v);
  // This view has no opening overlay, so it never asks for the start to be held.
  EXPECT_EQ(logic->count("overlayBegins"), 0u);
  EXPECT_TRUE(onScreen("加载中"));
  v->state = "downloading";
  v->showHideLoadingBar("show");
  logic->status = Json{{"downloadNow", 1'500'000}, {"downloadTotal", 6'000'000}, {"downloadingFile", "script"}};
  advance(0.6);
  // 1.5 of 6 million is 25%. The file name "script" chooses the text checked next.
  EXPECT_EQ(percent(*v), "25%");
  EXPECT_TRUE(onScreen("正在下载最新游戏逻辑"));
  frame();
  shot("updater_old_downloading.png");
}

// The older view of main game 13 lays the logo on its stage and has no bar;
// the others have no stage.
TEST_F(UpdaterPageTest, OlderViewOfGame13RestsTheLogoOnItsStage) {
  const int saved = MAIN_GAME_ID;
  for (int id : {10, 13}) {
    SCOPED_TRACE(id);
    MAIN_GAME_ID = id;
    auto v = std::dynamic_pointer_cast<UpdaterSceneCodeOld>(open("UpdaterSceneCodeOld"));
    ASSERT_TRUE(v);
    if (id == 10) {
      EXPECT_FALSE(v->stage);
      EXPECT_TRUE(v->loadingBarBg);
      continue;
    }
    ASSERT_TRUE(v->stage);
    EXPECT_GT(v->stage->getContentSize().width, 0);
    EXPECT_FALSE(v->loadingBarBg);
    // The position is the logo's centre, so its lower edge lies half the scaled height below it.
    const float logoBottom = v->logo->getPositionY() - v->logo->getContentSize().height * v->logo->getScale() / 2;
    EXPECT_NEAR(logoBottom, v->stage->getPositionY(), 1);
    EXPECT_GT(v->logo->getLocalZOrder(), v->stage->getLocalZOrder());
    frame();
    shot("updater_old_game13.png");
  }
  MAIN_GAME_ID = saved;
}

}  // namespace
}  // namespace updatertest
