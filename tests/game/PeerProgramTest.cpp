// The game half of the ddz-peer program: started with kernel-picked ports,
// it names each room's game port, seats a client that logs in there, deals
// on its ready and obeys the game commands typed on its input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/GameFixture.h"

namespace gametest {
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
  // The port printed right after the text.
  int portAfter(const std::string& part) const {
    auto at = text.find(part);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + part.size());
  }
  std::string text;

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  bool exited_ = false;
};

TEST_F(GameTest, DdzPeerProgramServesAGame) {
  PeerProgram program;
  ASSERT_TRUE(program.readUntil("game 比赛场 on"));
  int port = program.portAfter("game 新手场 on 127.0.0.1:");
  ASSERT_GT(port, 0);
  EXPECT_EQ(program.text.find("game 二人场"), std::string::npos);  // the two-player rooms are not this game's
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
