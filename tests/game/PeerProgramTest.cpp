// The game half of the ddz-peer program: started with kernel-picked ports,
// it names each room's game port, seats a client that logs in there, deals
// on its ready and obeys the game commands typed on its input.
#include "game/GameFixture.h"
#include "support/PeerProgram.h"

namespace gametest {
namespace {

using ddzpeer::PeerProgram;

TEST_F(GameTest, DdzPeerProgramServesAGame) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("game 比赛场 on"));
  int port = program.portAfter("game 新手场 on 127.0.0.1:");
  ASSERT_GT(port, 0);
  EXPECT_NE(program.text.find("game 二人场 on"), std::string::npos);  // the two-player room is served too
  session->curSocketConfigList["SocketConfig"]["socketPort"] = std::to_string(port);
  Events ev(*session, tableEventNames());
  session->startGamesocket();
  auto tickUntil = [&](auto done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      platform::scheduler().advance(0.1);
      program.read(20);
    }
    return done();
  };
  ASSERT_TRUE(tickUntil([&] { return session->playInTable == 1; }));
  session->sendTableReady();
  ASSERT_TRUE(tickUntil([&] { return ev.count(GameLogic::MSG_Socket_RefreshCard) >= 3; }));
  EXPECT_TRUE(program.readUntil("[新手场] -> pt_gc_game_start_not"));
  EXPECT_EQ(program.text.find(peer->account(guid())->ticket), std::string::npos);

  program.command("gkick " + std::to_string(guid()) + "\n");
  ASSERT_TRUE(tickUntil([&] { return host->count("onKickNet") == 1; }));
  EXPECT_EQ(program.stop(), 0);
}

}  // namespace
}  // namespace gametest
