// The local server under load, as the ddz-peer program runs it (no packets
// kept for observation), beside a real client's lobby logic on the virtual
// clock: readers that never read are closed once their output passes the
// cap while the real client logs in as fast as on an idle server, and ten
// thousand short connections leave no more behind than ten did.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "run/LocalServerClient.h"

namespace {

using ddzpeer::GamePeer;
using ddzpeer::LobbyPeer;
using ddzpeer::LocalServer;
using ddzpeer::PacketPeer;
using Clock = std::chrono::steady_clock;

// A raw loopback client: connects, writes frames without waiting, never reads.
struct RawClient {
  int fd = -1;
  explicit RawClient(int port, int receiveBuffer = 0) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      fd = -1;
      return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  }
  ~RawClient() { close(true); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // Writes what the socket takes; false once the server has closed the link.
  bool write(const std::vector<uint8_t>& bytes) {
    if (fd < 0) return false;
    ssize_t w = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return w >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
  }
  // True when the server reset the link (seen without reading any data).
  bool resetByServer() {
    if (fd < 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err == ECONNRESET || err == EPIPE) return true;
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP));
  }
  // Abortive (RST) or orderly (FIN) close.
  void close(bool abortive) {
    if (fd < 0) return;
    if (abortive) {
      linger l{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(fd);
    fd = -1;
  }
};

// Client ticks an idle server takes to log the real client in (the second
// test measures it).
constexpr int kIdleLoginSteps = 4;

class PeerLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtest::prepareClientSide(tmp);
    auto o = runtest::loopbackOptions(5);
    o.history = 0;  // as the ddz-peer program runs
    o.welcome = "欢迎";
    // Packet lines are only counted; the connection lines are kept.
    o.log = [this](const std::string& line) {
      ++logLines;
      if (line.find("closed:") != std::string::npos) closeLines.push_back(line);
    };
    server = std::make_unique<LocalServer>(o);
    ASSERT_TRUE(server->ok()) << server->error();
    app = std::make_shared<roomstest::RoomsApp>();
    lobby = runtest::lobbyOfFirstAccount(*server, app);
  }
  void TearDown() override {
    lobby.reset();
    server.reset();
    qap::reset();
    testutil::resetClientState();
  }

  // One client tick: the clock moves 0.1 s and the server has one turn.
  void step() {
    platform::scheduler().advance(0.1);
    server->pump(1);
  }
  // Steps until the real client is logged in; the count of steps taken.
  int loginSteps(const std::function<void()>& load = {}) {
    lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(server->lobby().port())}});
    for (int i = 0; i < 300; ++i) {
      if (lobby->userHasLogined() && lobby->rooms().size() == 5) return i;
      if (load) load();
      step();
    }
    return -1;
  }

  static std::vector<uint8_t> loginFrame(const std::string& opcode, const LobbyPeer::Account& a) {
    return PacketPeer::frameOf({{"opcode", opcode}, {"ply_guid_", a.guid}, {"ply_ticket_", a.ticket}});
  }

  testutil::TempDir tmp;
  std::unique_ptr<LocalServer> server;
  std::shared_ptr<roomstest::RoomsApp> app;
  std::shared_ptr<LobbyLogic> lobby;
  size_t logLines = 0;
  std::vector<std::string> closeLines;
};

// Five readers log in again and again and never read the answers, on a
// small receive buffer: each is closed with a log line once its output
// waits over the cap, and meanwhile the real client logs in within the
// steps it takes on an idle server; no server turn waits on a socket.
TEST_F(PeerLoadTest, SlowReadersAreClosedWhileTheRealClientLogsInOnTime) {
  const auto& other = server->lobby().accounts().at(1);
  const std::vector<uint8_t> again = loginFrame("pt_cl_verify_ticket_req", other);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 5; ++i) {
    slow.push_back(std::make_unique<RawClient>(server->lobby().port(), 2048));
    ASSERT_GE(slow.back()->fd, 0);
  }
  double longestTurn = 0;
  auto flood = [&] {
    for (auto& r : slow)
      for (int k = 0; k < 40 && r->fd >= 0; ++k) r->write(again);
    const auto t0 = Clock::now();
    server->pump(0);
    longestTurn = std::max(longestTurn, std::chrono::duration<double>(Clock::now() - t0).count());
  };
  // The readers' output piles up before the real client comes.
  for (int i = 0; i < 5; ++i) flood();
  const auto loginStart = Clock::now();
  const int loaded = loginSteps(flood);
  const double loginSeconds = std::chrono::duration<double>(Clock::now() - loginStart).count();
  ASSERT_GE(loaded, 0) << "the real client did not log in";
  EXPECT_LE(loaded, kIdleLoginSteps + 2);
  EXPECT_LT(loginSeconds, 5.0) << "real time of the login under load";

  // Every slow reader is closed once its output passes the cap, with a log
  // line (given at most 10 s of real time).
  auto allReset = [&] {
    for (auto& r : slow)
      if (!r->resetByServer()) return false;
    return true;
  };
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!allReset() && Clock::now() < until) flood();
  EXPECT_TRUE(allReset());
  EXPECT_LT(longestTurn, 1.5) << "a server turn waited on a socket";
  EXPECT_EQ(server->lobby().net().overflowCloses(), 5);
  ASSERT_EQ(closeLines.size(), 5u);
  EXPECT_NE(closeLines[0].find("bytes wait unsent"), std::string::npos) << closeLines[0];
  for (int i = 0; i < 3; ++i) step();
  const auto kept = server->kept();
  EXPECT_EQ(kept.pendingBytes, 0u);
  EXPECT_EQ(kept.logins, 1u) << "the real client's only";
  EXPECT_TRUE(lobby->userHasLogined());
}

// Ten thousand short connections to the lobby and a game room, logging in
// and pinging, closed by reset or by an orderly close, beside the logged-in
// real client: the server holds what it held after the first ten.
TEST_F(PeerLoadTest, TenThousandShortConnectionsLeaveNoMoreThanTen) {
  const int idle = loginSteps();
  ASSERT_GE(idle, 0);
  EXPECT_EQ(idle, kIdleLoginSteps);
  GamePeer* game = server->game(GamePeer::kClassic);
  ASSERT_NE(game, nullptr);
  // Most connections only ping; one in ten logs in to the lobby or a game room first.
  const auto& other = server->lobby().accounts().at(2);
  const std::vector<uint8_t> ping = PacketPeer::frameOf({{"opcode", "pt_ping"}, {"now_", 1}});
  std::vector<uint8_t> lobbyLogin = loginFrame("pt_cl_verify_ticket_req", other);
  std::vector<uint8_t> gameLogin = loginFrame("pt_cb_login_req", other);
  lobbyLogin.insert(lobbyLogin.end(), ping.begin(), ping.end());
  gameLogin.insert(gameLogin.end(), ping.begin(), ping.end());

  int made = 0;
  auto connections = [&](int count) {
    for (int done = 0; done < count;) {
      const int batch = std::min(100, count - done);
      std::vector<std::unique_ptr<RawClient>> open;
      const int acceptedBefore = server->lobby().net().acceptCount() + game->net().acceptCount();
      for (int i = 0; i < batch; ++i, ++made) {
        const bool toGame = made % 20 == 3;
        open.push_back(std::make_unique<RawClient>(toGame ? game->port() : server->lobby().port()));
        ASSERT_GE(open.back()->fd, 0);
        open.back()->write(toGame ? gameLogin : made % 20 == 13 ? lobbyLogin : ping);
      }
      // Accepted and answered before they go.
      for (int i = 0; i < 200; ++i) {
        if (server->lobby().net().acceptCount() + game->net().acceptCount() - acceptedBefore == batch) break;
        server->pump(1);
      }
      server->pump(1);
      for (size_t i = 0; i < open.size(); ++i) open[i]->close(i % 10 != 7);
      open.clear();
      for (int i = 0; i < 200; ++i) {
        server->pump(1);
        if (server->lobby().net().openConnections() == 1 && game->net().openConnections() == 0) break;
      }
      done += batch;
    }
  };
  connections(10);
  for (int i = 0; i < 3; ++i) step();
  const auto ten = server->kept();
  connections(9990);
  for (int i = 0; i < 3; ++i) step();
  const auto many = server->kept();
  EXPECT_EQ(server->lobby().net().acceptCount() + game->net().acceptCount(), 10000 + 1);

  std::printf("kept after 10 short connections: %zu connections, %zu logins, %zu packets, %zu welcomed\n",
              ten.connections, ten.logins, ten.packets, ten.welcomed);
  std::printf("kept after 10000 short connections: %zu connections, %zu logins, %zu packets, %zu welcomed\n",
              many.connections, many.logins, many.packets, many.welcomed);
  EXPECT_EQ(many.connections, ten.connections);
  EXPECT_EQ(many.logins, ten.logins);
  EXPECT_EQ(many.welcomed, ten.welcomed);
  EXPECT_LE(many.packets, ten.packets + 10);
  EXPECT_LE(many.total(), 4u) << "the real client's link, login and welcome";

  // The real client is still served.
  lobby->sendReloadUserData();
  const auto requestsBefore = logLines;
  for (int i = 0; i < 10; ++i) step();
  EXPECT_GT(logLines, requestsBefore);
  EXPECT_TRUE(lobby->userHasLogined());
}

}  // namespace
