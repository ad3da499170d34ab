// The ddz-peer program: started on a free port, the lobby logic logs in to
// it with a test account, a typed command kicks the player, Ctrl-C stops it.
#include "lobby/LobbyFixture.h"
#include "support/PeerProgram.h"

namespace lobbytest {
namespace {

using ddzpeer::PeerProgram;

// Client ticks until done() holds; each waits on the program's log, never on a timer.
template <class Done>
bool tickUntil(PeerProgram& program, Done done) {
  return testutil::tickUntil(done, 200, [&] {
    platform::scheduler().advance(0.1);
    program.read(20);
  });
}

TEST_F(LobbyTest, DdzPeerProgramServesALogin) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("accounts"));
  ASSERT_GT(program.port(), 0);
  const auto& a = account(2);
  setSession(a, a.ticket);
  lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(program.port())}});
  ASSERT_TRUE(tickUntil(program, [&] { return lobby->userHasLogined(); }));
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["ply_guid_"].get<int64_t>(), a.guid);
  EXPECT_EQ(lobby->user().record()["ply_lobby_data_"]["nickname_"], a.nickname);
  EXPECT_EQ(lobby->getItemNumBuyItemId(0), 20000);

  // It logged what it received and sent, without the ticket.
  EXPECT_TRUE(program.readUntil("-> pt_lc_verity_ticket_ack {"));
  EXPECT_NE(program.text.find("<- pt_cl_verify_ticket_req {"), std::string::npos);
  EXPECT_EQ(program.text.find(a.ticket), std::string::npos);

  program.command("kick " + a.pid + "\n");
  ASSERT_TRUE(tickUntil(program, [&] { return !lobby->userHasLogined(); }));
  EXPECT_EQ(app->last("EnterLobby")->args["showMsg"], "您的帐号已在其他地方登录");

  EXPECT_EQ(program.stop(), 0);
  EXPECT_NE(program.text.find("ddz-peer: stopped"), std::string::npos);
}

// The match and status notices typed on the program's input reach the logged-in client.
TEST_F(LobbyTest, DdzPeerProgramSendsTheMatchAndStatusNoticesOnCommand) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("accounts"));
  const auto& a = account(1);
  setSession(a, a.ticket);
  lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(program.port())}});
  ASSERT_TRUE(tickUntil(program, [&] { return lobby->rooms().size() == 5; }));
  EventLog events(*lobby, {"MSG_SOCK_pt_lc_match_status_notf", "MSG_Socket_pt_lc_match_lost_notf"});
  program.command("mnotice " + a.pid + " 7 2\n");
  ASSERT_TRUE(tickUntil(program, [&] { return lobby->matchData().is_array() && lobby->matchData().size() == 1; }));
  // The notice names the match room's game server as the program started it.
  const int matchPort = program.portAfter("game 比赛场 on 127.0.0.1:");
  ASSERT_GT(matchPort, 0);
  EXPECT_EQ(lobby->matchData()[0]["data_"]["server_port_"], matchPort);
  program.command("mstatus " + a.pid + " 1500 4 3\nmlost " + a.pid + " 7 30\n");
  ASSERT_TRUE(tickUntil(program, [&] { return events.count("MSG_Socket_pt_lc_match_lost_notf") == 1; }));
  EXPECT_EQ(events.count("MSG_SOCK_pt_lc_match_status_notf"), 1u);
  program.command("status " + a.pid + " 102=44\n");
  ASSERT_TRUE(tickUntil(program, [&] {
    for (const auto& r : lobby->rooms())
      if (getInt(r, "server_id_") == 102) return getInt(r, "online_player_num_") == 44;
    return false;
  }));
  program.command("mlost 424242 7 1\nmstatus " + a.pid + "\n");
  EXPECT_TRUE(program.readUntil("nobody to send to: mlost 424242 7 1"));
  EXPECT_TRUE(program.readUntil("usage: see help: mstatus"));
  program.command("help\n");
  EXPECT_TRUE(program.readUntil("mnotice PID MATCH"));
  EXPECT_EQ(program.stop(), 0);
}

// The account commands: listed by help, a bad line answered with its usage,
// good ones taken without a word.
TEST_F(LobbyTest, DdzPeerProgramTakesTheAccountCommands) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("ddz-peer: ready"));
  const auto& a = account(1);
  program.command("name " + a.pid + " used\nbind " + a.pid + " 13912345678\nbind " + a.pid + " 12345\nhelp\n");
  EXPECT_TRUE(program.readUntil("bind PID PHONE|none (an eleven-digit number beginning with 1): bind " + a.pid + " 12345"));
  EXPECT_TRUE(program.readUntil("name PID used|free"));
  EXPECT_EQ(program.text.find("unknown command: name"), std::string::npos);
  EXPECT_EQ(program.text.find("unknown command: bind"), std::string::npos);
  EXPECT_EQ(program.stop(), 0);
}

}  // namespace
}  // namespace lobbytest
