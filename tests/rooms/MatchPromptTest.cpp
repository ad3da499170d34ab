// The match prompt in the lobby, drawn by the framework's confirm box: its
// title, text and single button.
#include "engine/Label.h"
#include "moduleLobby/core/LobbyHostAdapter.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "pages/PagesFixture.h"
#include "support/RecordingLobbyApp.h"
#include "peer/LobbyPeer.h"

namespace {

// Runs a LobbyLogic over the framework's lobby app, enters the Home scene so that there is a
// current view, then raises a match prompt and reads the labels under that view's nodePopBox. The
// logic must be set before the scene is built and entered, and the page is released before the
// logic is withdrawn.
class MatchPromptTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    lobby = LobbyLogic::create(std::make_shared<testutil::RecordingLobbyAppOver<FrameworkLobbyApp>>());
    setLobbyLogic(lobby);
    home = codeScene("Home");
    home->enterScene(false);
    frame(3);
  }
  void TearDown() override {
    home.reset();
    setLobbyLogic(nullptr);
    lobby.reset();
    PagesTest::TearDown();
  }
  std::string boxText(const std::string& name) {
    auto v = currentView();
    auto node = v && v->nodePopBox ? v->nodePopBox->findDescendantByName(name) : nullptr;
    auto l = std::dynamic_pointer_cast<engine::Label>(node);
    return l ? l->getString() : "<none>";
  }
  std::shared_ptr<LobbyLogic> lobby;
  std::shared_ptr<BasePage> home;
};

TEST_F(MatchPromptTest, ThePromptIsTitledAsANotice) {
  lobby->showMatchTips(ddzpeer::LobbyPeer::matchNotice(7, 2));
  frame();
  EXPECT_EQ(boxText("labelTitle"), "通知信息");
  EXPECT_EQ(boxText("labelTips"), "您有一场10元话费赛即将开始，准备进入比赛界面。");
}

}  // namespace
