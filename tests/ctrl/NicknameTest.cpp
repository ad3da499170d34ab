// A native rename after the controller's start reaches the lobby's record
// and the lobby page's name label.
#include "CtrlFixture.h"

using namespace ctrltest;

namespace {

class NicknameTest : public CtrlTest {};

TEST_F(NicknameTest, ARenameReachesTheLobbyRecordAndTheLobbyPage) {
  auto& c = makeController();
  startPeer();
  c.run();
  ASSERT_TRUE(frameUntil([&] { return c.lobbyLogic->userHasLogined(); }));
  ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }));
  frame();
  // The message carries the name as nickname under sessionInfo, while the record keeps it as
  // nickname_ under ply_lobby_data_, so the check after it covers the renaming of the field too.
  c.lobbyLogic->dispatchLogicEvent("MSG_userName_rst_send", {{"sessionInfo", {{"nickname", "新名字"}}}});
  EXPECT_EQ(c.lobbyLogic->user().record()["ply_lobby_data_"]["nickname_"], "新名字");
  auto* sm = SceneManager::current();
  ASSERT_TRUE(sm && sm->currentPage && sm->currentPage->view && sm->currentPage->view->rootNode);
  // The cast gives null both for a missing node and for one that is no Label.
  auto label = std::dynamic_pointer_cast<engine::Label>(sm->currentPage->view->rootNode->findDescendantByName("labelNickName"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "新名字");
}

}  // namespace
