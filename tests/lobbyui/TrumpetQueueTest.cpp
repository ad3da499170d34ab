// The lobby's queue of horn lines waiting for the ticker stays bounded.
#include "LobbyUiFixture.h"

namespace lobbyuitest {
namespace {

TEST_F(LobbyUiTest, TrumpetQueueKeepsTheNewestFiftyLines) {
  enterLobby();
  for (int i = 0; i < 120; ++i)
    lobby->dispatchLogicEvent("MSG_SOCK_pt_lc_trumpet_not", {{"message_", "玩家" + std::to_string(i) + "：你好"}});
  ASSERT_EQ(lobby->horns().tickerQueue().size(), LobbyLogic::kHornLines);
  EXPECT_EQ(lobby->horns().tickerQueue().front(), "玩家70：你好");  // the oldest were dropped
  EXPECT_EQ(lobby->horns().tickerQueue().back(), "玩家119：你好");
}

}  // namespace
}  // namespace lobbyuitest
