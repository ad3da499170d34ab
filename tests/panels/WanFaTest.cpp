// The offline rule choice over the offline table: the classic game starts
// at once; the wild-card game goes through the rules notice, whose
// do-not-show mark is stored, and backing out brings the chooser back.
#include "PanelsFixture.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "moduleTable/views/WanFaLayer.h"
#include "platform/UserDefaults.h"

namespace panelstest {
namespace {

class WanFaTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    panelHost->robot = 1;
    enterTable();
  }
  std::shared_ptr<WanFaLayer> open() {
    EXPECT_TRUE(session->showWanFa());
    frames(1);
    return popUpView<WanFaLayer>("WanFaLayer");
  }
  std::shared_ptr<engine::Node> button(const std::shared_ptr<BaseView>& v, const std::string& name) {
    return v && v->rootNode ? v->rootNode->findDescendantByName(name) : nullptr;
  }
  // The wild-card notice, a pop box of the table page.
  std::shared_ptr<engine::Node> notice() { return table->view ? table->view->nodePopBox : nullptr; }
};

TEST_F(WanFaTest, ClassicStartsAtOnceAndTapsBesideDoNothing) {
  auto v = open();
  ASSERT_TRUE(v);
  screenshot("rule_choice.png");
  tap({40, 40});  // beside the chooser
  EXPECT_TRUE(shown("WanFaLayer"));
  tapNode(button(v, "onPressCommon"));
  EXPECT_FALSE(shown("WanFaLayer"));
  EXPECT_EQ(tableCtrl->starts, std::vector<int>{0});
  EXPECT_FALSE(notice());
}

TEST_F(WanFaTest, WildCardsGoThroughTheNoticeOnce) {
  auto v = open();
  tapNode(button(v, "onPressLaizi"));
  EXPECT_FALSE(shown("WanFaLayer"));
  ASSERT_TRUE(notice());
  EXPECT_TRUE(tableCtrl->starts.empty());
  screenshot("rule_choice_notice.png");
  // Backing out brings the chooser back, and the choice can be made again.
  tapNode(notice()->findDescendantByName("onPressBack"));
  EXPECT_FALSE(notice());
  ASSERT_TRUE(shown("WanFaLayer"));
  EXPECT_TRUE(tableCtrl->starts.empty());
  v = popUpView<WanFaLayer>("WanFaLayer");
  tapNode(button(v, "onPressLaizi"));
  ASSERT_TRUE(notice());
  // Confirming with the mark shown stores it and starts the wild-card game.
  tapNode(notice()->findDescendantByName("noTipAgain"));
  tapNode(notice()->findDescendantByName("onPressConfirm"));
  EXPECT_EQ(tableCtrl->starts, std::vector<int>{1});
  EXPECT_TRUE(platform::UserDefaults::instance().getBool(kLaiZiTipKey, false));
  // The next wild-card choice starts at once.
  v = open();
  tapNode(button(v, "onPressLaizi"));
  EXPECT_FALSE(notice());
  EXPECT_EQ(tableCtrl->starts, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace panelstest
