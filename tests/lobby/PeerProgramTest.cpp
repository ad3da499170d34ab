// The ddz-peer program: started on a free port, the lobby logic logs in to
// it with a test account, a typed command kicks the player, Ctrl-C stops it.
#include "lobby/LobbyFixture.h"
#include "support/PeerProgram.h"

namespace lobbytest {
namespace {

using ddzpeer::PeerProgram;

TEST_F(LobbyTest, DdzPeerProgramServesALogin) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("accounts"));
  ASSERT_GT(program.port(), 0);
  const auto& a = account(2);
  setSession(a, a.ticket);
  lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(program.port())}});
  // Each client tick waits on the program's log, never on a timer.
  auto tickUntil = [&](auto done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      platform::scheduler().advance(0.1);
      program.read(20);
    }
    return done();
  };
  ASSERT_TRUE(tickUntil([&] { return lobby->userHasLogined; }));
  EXPECT_EQ(lobby->userData["ply_lobby_data_"]["ply_guid_"].get<int64_t>(), a.guid);
  EXPECT_EQ(lobby->userData["ply_lobby_data_"]["nickname_"], a.nickname);
  EXPECT_EQ(lobby->getItemNumBuyItemId(0), 20000);

  // It logged what it received and sent, without the ticket.
  EXPECT_TRUE(program.readUntil("-> pt_lc_verity_ticket_ack {"));
  EXPECT_NE(program.text.find("<- pt_cl_verify_ticket_req {"), std::string::npos);
  EXPECT_EQ(program.text.find(a.ticket), std::string::npos);

  program.command("kick " + a.pid + "\n");
  ASSERT_TRUE(tickUntil([&] { return !lobby->userHasLogined; }));
  EXPECT_EQ(app->last("EnterLobby")->args["showMsg"], "您的帐号已在其他地方登录");

  EXPECT_EQ(program.stop(), 0);
  EXPECT_NE(program.text.find("ddz-peer: stopped"), std::string::npos);
}

}  // namespace
}  // namespace lobbytest
