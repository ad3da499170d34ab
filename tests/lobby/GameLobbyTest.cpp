// The lobby as card tables reach it: the record changes a table makes hold
// on whatever record the login left (the ticket answer's lobby data is
// copied as the server sent it), and the match record's changes.
#include "lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using GameLobbyTest = LobbyTest;

TEST_F(GameLobbyTest, TableCoinAndNameChangesKeepOddRecordsAsTheyAre) {
  struct Case {
    const char* what;
    Json record;
    int64_t coinsAfter;
    bool refused;  // logged and nothing stored
  };
  const Case cases[] = {
      {"lobby data", {{"ply_lobby_data_", {{"money_", 1}, {"nickname_", "旧"}}}}, 500, false},
      {"no lobby data yet", Json::object(), 500, false},
      {"lobby data that is text", {{"ply_lobby_data_", "x"}}, 0, true},
      {"lobby data that is a list", {{"ply_lobby_data_", Json::array({1})}}, 0, true},
      {"no record", Json(), 0, false},
  };
  GameLobby& games = *lobby;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby->user().replace(c.record);
    const size_t refusals = log.count("is not a record");
    EXPECT_NO_THROW(games.setCoins(500));
    EXPECT_NO_THROW(games.setNickname("新"));
    EXPECT_EQ(games.coins(), c.coinsAfter);
    EXPECT_EQ(log.count("is not a record") - refusals, c.refused ? 2u : 0u);
    if (c.refused) EXPECT_EQ(lobby->user().lobbyData(), field(c.record, "ply_lobby_data_"));
    if (c.coinsAfter) EXPECT_EQ(field(lobby->user().lobbyData(), "nickname_"), "新");
  }
}

// A table's match start and deal change only their fields of the match record.
TEST_F(GameLobbyTest, MatchStartAndDealChangeOnlyTheirFields) {
  GameLobby& games = *lobby;
  LobbyMatch& match = lobby->matchState();
  match.set("waitEnd", 1);
  match.set("unfinished_number_", 2);
  match.set("match_id_", 7);
  games.matchGameStarted();
  games.matchCardsDealt();
  EXPECT_EQ(match.record(), (Json{{"waitEnd", 0}, {"match_id_", 7}}));
  games.matchCardsDealt();
  EXPECT_EQ(match.record(), (Json{{"waitEnd", 0}, {"match_id_", 7}}));
}

}  // namespace
}  // namespace lobbytest
