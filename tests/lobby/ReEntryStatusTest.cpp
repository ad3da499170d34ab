// Player statuses that mean "still in a running game" (2, 3 and 5): the
// ticket login holds the wait layer for the re-entry, and the status answer
// after leaving a running game re-enters it; other statuses do neither.
#include "LobbyFixture.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, StatusFiveCountsAsARunningGame) {
  peer->account(guid(0))->plyStatus = 5;
  login(0);
  EXPECT_TRUE(lobby->sessionMarks().gameToReEnter());
  EXPECT_EQ(app->count("blockUI"), 1u);

  for (int status : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE("status " + std::to_string(status));
    app->calls.clear();
    lobby->sessionMarks().leftRunningGame(0);
    lobby->pt_lc_get_ply_status_ack_handler(
        {{"players_", Json::array({{{"ply_guid_", guid(0)}, {"ply_status_", status}, {"game_id_", 10}, {"game_server_id_", 7}}})}});
    EXPECT_FALSE(lobby->sessionMarks().onGameExit());
    const bool running = status == 2 || status == 3 || status == 5;
    EXPECT_EQ(app->count("reEnterGame"), running ? 1u : 0u);
    if (running) {
      const auto* call = app->last("reEnterGame");
      ASSERT_NE(call, nullptr);
      EXPECT_EQ(call->args, Json({10, 7}));
    }
  }
}

}  // namespace
}  // namespace lobbytest
