// The customer-service pop box on the lobby page, from its own layout.
#include "CtrlFixture.h"
#include "engine/ControlButton.h"
#include "moduleLobby/core/LobbyShop.h"

using namespace ctrltest;

namespace {

class KeFuBoxTest : public CtrlTest {
 protected:
  // Null when any link is missing, from the scene manager down to the pop box, so a null answer
  // also serves below as the sign that the box has closed.
  std::shared_ptr<engine::Node> boxNode(const std::string& name) {
    auto* sm = SceneManager::current();
    auto v = sm && sm->currentPage ? sm->currentPage->view : nullptr;
    return v && v->nodePopBox ? v->nodePopBox->findDescendantByName(name) : nullptr;
  }
  std::string boxText(const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::Label>(boxNode(name));
    return l ? l->getString() : "<none>";
  }
};

TEST_F(KeFuBoxTest, ShowsThePlayerVersionAndPhoneAndClosesOnEitherButton) {
  auto& c = makeController();
  startPeer();
  c.run();
  // Login alone is not enough, since boxNode searches the current page's view.
  ASSERT_TRUE(frameUntil([&] { return c.lobbyLogic->userHasLogined() && currentPageName() == "LobbyScene"; }));
  frame();
  c.lobbyLogic->setServicePhone("400-000-0000");
  auto* shop = lobbyShopOf(*c.lobbyLogic);
  ASSERT_TRUE(shop);
  shop->showKeFupops();
  frame();
  EXPECT_EQ(boxText("labelUser"), asString(field(c.lobbyLogic->user().record(), "ply_guid_")));
  // rfind from position 0 can match only at the start, so more text may follow the version.
  EXPECT_EQ(boxText("labelVersion").rfind("v" + SHOW_VERSION, 0), 0u) << boxText("labelVersion");
  EXPECT_EQ(boxText("labelPhone"), "400-000-0000");
  auto confirm = std::dynamic_pointer_cast<engine::ControlButton>(boxNode("btnConfirm"));
  ASSERT_TRUE(confirm);
  const std::string title = confirm->getTitleForState(engine::ControlState::Normal);
  EXPECT_TRUE(title == "拨打" || title == "确定") << title;
  tapNode(confirm);
  frame();
  EXPECT_FALSE(boxNode("labelUser"));

  // The corner button closes it too.
  shop->showKeFupops();
  frame();
  // Without this check the last expectation would also pass if the box had never reopened.
  ASSERT_TRUE(boxNode("labelUser"));
  tapNode(boxNode("btnClose"));
  frame();
  EXPECT_FALSE(boxNode("labelUser"));
}

}  // namespace
