// The lobby's shop button: the login prompt while logged out, the shop once
// logged in.
#include "LobbyUiFixture.h"

using namespace lobbyuitest;

namespace {

TEST_F(LobbyUiTest, TheShopButtonOpensTheShopForALoggedInPlayer) {
  enterLobby();
  auto shop = named("btnShangCheng");
  ASSERT_TRUE(shop);
  EXPECT_TRUE(shop->isVisible());
  tapNode(shop);
  frames(5);
  EXPECT_TRUE(view->nodePopBox);  // the login prompt
  EXPECT_FALSE(routes->has("showShopScene"));

  page.reset();
  login();
  enterLobby();
  ASSERT_TRUE(stepUntil([&] { return text(view->labelNickName) != "未登录"; }));
  screenshot("lobby_shop_button.png");
  tapNode(named("btnShangCheng"));
  frames(5);
  EXPECT_TRUE(routes->has("showShopScene"));
}

}  // namespace
