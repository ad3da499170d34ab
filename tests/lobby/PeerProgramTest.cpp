// The ddz-peer program: started on a free port, the lobby logic logs in to
// it with a test account, a typed command kicks the player, Ctrl-C stops it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class PeerProgram {
 public:
  PeerProgram() {
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(in[0], STDIN_FILENO);
      ::close(out[0]);
      ::close(in[1]);
      ::execl(DDZ_PEER_BINARY, DDZ_PEER_BINARY, "--port", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  ~PeerProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
  }

  // Reads what the program wrote, waiting up to timeoutMs for it.
  void read(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      char buf[4096];
      ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return;
      text.append(buf, size_t(n));
      timeoutMs = 0;
    }
  }
  bool readUntil(const std::string& part, int rounds = 100) {
    for (int i = 0; i < rounds && text.find(part) == std::string::npos; ++i) read(50);
    return text.find(part) != std::string::npos;
  }
  void command(const std::string& line) { [[maybe_unused]] auto n = ::write(in_, line.data(), line.size()); }
  int stop() {
    ::kill(pid_, SIGINT);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    read(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int port() const {
    auto at = text.find("127.0.0.1:");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 10);
  }

  std::string text;

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  bool exited_ = false;
};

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
