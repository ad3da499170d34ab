// A quick start into a room whose minimum is exactly the player's coins.
#include "rooms/RoomsFixture.h"

namespace roomstest {
namespace {

// Rooms 2 and 4 share the 10000 minimum, so isLaiZi is what tells them apart: kind -1 must reach
// the plain one, kind 1 the laizi one. One coin less, 9999, drops the choice to the 1000 room.
TEST_F(RoomsTest, QuickStartEntersTheRoomWhoseMinimumEqualsTheCoins) {
  setRooms(Json::array({room(1, 1000, 0, "level:1"), room(2, 10000, 0, "level:2"), room(3, 20000, 0, "level:3"),
                        room(4, 10000, 0, "laizi|level:2")}));
  struct Case {
    int kind;
    int64_t coins, room;
  };
  for (const Case& c : {Case{-1, 10000, 10000}, Case{-1, 9999, 1000}, Case{-1, 20000, 20000}, Case{1, 10000, 10000}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", coins " + std::to_string(c.coins));
    // Sessions pile up across starts, so without this the size check would fail from the second
    // case on.
    games.sessions.clear();
    setCoins(c.coins);
    lobby->startGame("moduleDdz", c.kind);
    ASSERT_EQ(games.sessions.size(), 1u);
    EXPECT_EQ(games.sessions[0]->record["min_money_"], c.room);
    EXPECT_EQ(games.sessions[0]->record["isLaiZi"], c.kind == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace roomstest
