// The framework's hooks answered by the lobby logic, and their defaults once
// the lobby logic is gone.
#include "lobby/LobbyFixture.h"
#include "moduleLobby/logics/LobbyHostAdapter.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, FrameworkHooksReachTheLobbyLogic) {
  login(0);
  auto hooks = makeLobbyHooks(lobby);
  LobbyPluginHost host(lobby);
  EventLog events(*lobby, {"MSG_change_chongzhi_btn"});

  EXPECT_EQ(hooks->lobbyLogic().get(), lobby.get());
  EXPECT_TRUE(hooks->userHasLogined());
  lobby->lobbyErr = 1;
  EXPECT_EQ(hooks->lobbyErr(), 1);
  EXPECT_EQ(hooks->defaultminigameid(), 106);
  hooks->EnterLobby();
  EXPECT_EQ(app->count("EnterLobby"), 1u);

  EXPECT_TRUE(host.userHasLogined());
  EXPECT_EQ(host.playerId(), account(0).pid);
  EXPECT_EQ(host.playerItems(), lobby->userData["ply_items_"]);
  host.dispatchLobbyEvent("MSG_change_chongzhi_btn", {{"code", 0}});
  EXPECT_EQ(events.count("MSG_change_chongzhi_btn"), 1u);
  host.setTehuilibaoPaying(true);
  EXPECT_TRUE(lobby->tehuilibaoPaying);
  EXPECT_FALSE(host.hasSpecialOffers());

  // Without a scene manager the framework's app shows nothing and names no page.
  FrameworkLobbyApp ui;
  ui.unblockUI();
  ui.blockUI("x", false);
  EXPECT_EQ(ui.currentPageName(), "");
  EXPECT_FALSE(ui.dist("nogonggao"));
  EXPECT_EQ(ui.replaceText("abc"), "abc");

  std::weak_ptr<LobbyLogic> weak = lobby;
  lobby.reset();
  ASSERT_TRUE(weak.expired());
  EXPECT_EQ(hooks->lobbyLogic(), nullptr);
  EXPECT_FALSE(hooks->userHasLogined());
  EXPECT_EQ(host.playerId(), std::nullopt);
  hooks->startMiniGame(106);  // no lobby: nothing happens
}

}  // namespace
}  // namespace lobbytest
