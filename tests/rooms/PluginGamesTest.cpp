// The lobby's own plug-in game (炸金花, key RUV) joins the mini-game
// catalogue as a big game once the room list has rooms of its game id, and
// never while the switch disablezjh is on.
#include "moduleLobby/core/LobbyTables.h"
#include "rooms/RoomsFixture.h"

namespace roomstest {
namespace {

TEST_F(RoomsTest, PluginGameWithRoomsRegistersAsABigGame) {
  Json ruvRoom = room(1101, 0, 0, "level:1");
  ruvRoom["game_id_"] = 11;
  const Json entry = {{"key", "RUV"},
                      {"order", 1},
                      {"game_module", "moduleRUV"},
                      {"game_name", "炸金花"},
                      {"version", "1.0.0.7"},
                      {"icon", "images/MainGames/lobby_main_6.png"}};
  struct Case {
    bool withRuvRoom, disablezjh;
    size_t registered;
  } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withRuvRoom << c.disablezjh);
    app->calls.clear();
    app->switches["disablezjh"] = c.disablezjh;
    Json list = Json::array({room(101, 0, 0, "level:1")});
    if (c.withRuvRoom) list.push_back(ruvRoom);
    setRooms(list);
    EXPECT_EQ(app->count("initBigGameInfo"), c.registered);
    if (c.registered) {
      EXPECT_EQ(app->count("initBigGameInfo", {11, entry}), 1u);
    }
  }
}

}  // namespace
}  // namespace roomstest
