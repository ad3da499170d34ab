// A match announced while the player was at a table is asked about when the
// lobby page comes back, with the request the lobby server understands.
#include "LobbyUiFixture.h"

using namespace lobbyuitest;

namespace {

TEST_F(LobbyUiTest, ReturnFromAGameAsksForTheAnnouncedMatchStatus) {
  login();
  lobby->sceneState().markBackFromGame();
  lobby->sessionMarks().gameExitSettled();
  lobby->matchState().announce({{"match_id_", 31}, {"match_order_id_", 4002}, {"round_index_", 2}, {"match_name_", "午间赛"}});
  enterLobby();
  EXPECT_FALSE(lobby->sceneState().backFromGame());
  EXPECT_FALSE(lobby->matchState().hasNewMatch());
  ASSERT_TRUE(stepUntil([&] { return !peer->lastRequest("pt_cl_match_require_status_req").is_null(); }));
  const Json r = peer->lastRequest("pt_cl_match_require_status_req");
  EXPECT_EQ(getInt64(r, "match_id_"), 31);
  EXPECT_EQ(getInt64(r, "match_order_id_"), 4002);
  EXPECT_EQ(getInt64(r, "round_index_"), 2);

  // Without a pending notice nothing is asked.
  page.reset();
  lobby->sceneState().markBackFromGame();
  enterLobby();
  steps(5);
  EXPECT_EQ(peer->requestCount("pt_cl_match_require_status_req"), 1u);
}

}  // namespace
