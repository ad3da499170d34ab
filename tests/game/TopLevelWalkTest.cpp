// The move to the next room level at the top: the level-3 room is entered
// whatever its ceiling, while a lower level's ceiling sends the player on.
#include "game/GameFixture.h"

namespace gametest {
namespace {

Json roomAt(int level, int64_t minMoney, int64_t maxMoney) {
  return {{"isLaiZi", 0},  {"level", std::to_string(level)},  {"min_money_", minMoney},
          {"maxMoney", maxMoney}, {"server_addr_", "127.0.0.1"}, {"server_port_", level},
          {"server_name_", "L" + std::to_string(level)}, {"needMoney", minMoney}};
}

TEST_F(GameTest, NextRoomWalkEntersLevelThreeWhateverItsCeiling) {
  struct Case {
    const char* what;
    int from;
    int64_t coins;
    int port;  // the room entered; 0 none
  };
  const Case cases[] = {
      {"from level 2, far above level 3's ceiling", 2, 500000, 3},
      {"from level 1, past level 2's ceiling, above level 3's", 1, 500000, 3},
      {"from level 1, exactly at level 2's ceiling", 1, 100000, 2},
      {"from level 1, one coin past level 2's ceiling", 1, 100001, 3},
  };
  lobby->setRooms(Json::array({roomAt(1, 1000, 50000), roomAt(2, 10000, 100000), roomAt(3, 20000, 200000)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->calls.clear();
    session->curSocketConfigList = {{"isLaiZi", 0}, {"level", c.from}};
    lobby->user().setCoins(c.coins);
    session->gotogaojiChang();
    const RecordingHost::Call* start = host->last("realStartGame");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->args["SocketConfig"]["socketPort"], c.port);
  }
}

}  // namespace
}  // namespace gametest
