// The framework's hooks answered by the lobby logic, and what they answer
// once the lobby logic is gone. What the pay follow-up reads of the lobby is
// followed through the shop (tests/shop/PayResultTest).
#include "lobby/LobbyFixture.h"
#include "moduleLobby/core/LobbyHostAdapter.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, FrameworkHooksReachTheLobbyLogic) {
  login(0);
  auto hooks = makeLobbyHooks(lobby);

  EXPECT_EQ(hooks->lobbyLogic().get(), lobby.get());
  EXPECT_TRUE(hooks->userHasLogined());
  lobby->analyseOnlineParam({{"defaultminigameid", 108}});
  EXPECT_EQ(hooks->defaultminigameid(), 108);

  // A table that lost its server goes back to the lobby page (the login
  // page after a lobby error is that page too, entered anew).
  hooks->returnFromTable();
  EXPECT_EQ(app->count("EnterLobby"), 1u);
  lobby->sessionMarks().setLobbyErr(1);
  EXPECT_EQ(hooks->lobbyErr(), 1);
  hooks->returnFromTable();
  EXPECT_EQ(app->count("EnterLobby"), 2u);

  // The player's record as the server sent it, which the pay follow-up reads.
  EXPECT_TRUE(lobby->userHasLogined());
  EXPECT_EQ(asString(lobby->user().guid()), account(0).pid);
  const Json items = lobby->user().items();
  ASSERT_EQ(items.size(), account(0).items.size());
  EXPECT_EQ(getInt64(items[0], "num_"), account(0).money);

  std::weak_ptr<LobbyLogic> weak = lobby;
  lobby.reset();
  ASSERT_TRUE(weak.expired());
  EXPECT_EQ(hooks->lobbyLogic(), nullptr);
  EXPECT_FALSE(hooks->userHasLogined());
  hooks->startMiniGame(106);  // no lobby: nothing happens
}

}  // namespace
}  // namespace lobbytest
