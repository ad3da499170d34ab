// `make run`'s script with this build's client and local server: a headless
// run ends by itself with the logged-in lobby on its screenshot; the server
// goes with the client whichever way the run ends; a taken lobby port starts
// nothing. Each test gives the client its own settings (free ports for the
// test environment) through $DDZ_SOURCE_DIR, and the script its own build
// folder (links to the binaries), so runs side by side do not meet.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/TempDir.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// A listening socket on 127.0.0.1 (port 0: the kernel picks one).
struct Listener {
  int fd = -1;
  int port = 0;
  explicit Listener(int wanted = 0) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(wanted));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) return;
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// True while a process of that id runs and is not a zombie.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

bool waitUntilGone(pid_t pid, int ms) {
  for (int i = 0; i < ms / 20 && running(pid); ++i) ::usleep(20000);
  return !running(pid);
}

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tmp.path();
    // The client's resources with settings of this test's own.
    fs::path res = root / "src/res";
    fs::create_directories(res / "settings");
    const fs::path real = fs::path(DDZ_SOURCE_DIR) / "res";
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "settings") fs::create_directory_symlink(e.path(), res / e.path().filename());
    for (const char* f : {"keys.json", "test_accounts.json"}) fs::create_symlink(real / "settings" / f, res / "settings" / f);
    Listener lobby, web;
    lobbyPort = lobby.port;
    webPort = web.port;
    std::ifstream in(real / "settings/config.json");
    Json config = Json::parse(in);
    Json& test = config["environments"]["test"];
    const std::string base = "http://127.0.0.1:" + std::to_string(webPort);
    test["lobbyPort"] = std::to_string(lobbyPort);
    test["login"] = base + "/login/";
    test["pay"] = base + "/pay/";
    test["web"] = base + "/web/";
    std::ofstream(res / "settings/config.json") << config.dump(2);
    // The script's build folder: its binaries and, after a run, the server's log.
    fs::create_directories(root / "build");
    fs::create_symlink(DDZ_BINARY, root / "build/ddz");
    fs::create_symlink(DDZ_PEER_BINARY, root / "build/ddz-peer");
  }

  // Starts the script in a process group of its own, as a shell does for a
  // command, with the client's options after the build folder.
  void start(const std::vector<std::string>& clientArgs) {
    const testutil::Child child = testutil::spawnWithOutput(
        [&] {
          ::setenv("DDZ_SOURCE_DIR", (root / "src").c_str(), 1);
          std::vector<std::string> args = {"bash", RUN_SCRIPT, (root / "build").string()};
          args.insert(args.end(), clientArgs.begin(), clientArgs.end());
          args.push_back("--data-dir");
          args.push_back((root / "data").string());
          std::vector<char*> argv;
          for (auto& a : args) argv.push_back(a.data());
          argv.push_back(nullptr);
          ::execvp("bash", argv.data());
        },
        /*ownGroup=*/true);
    pid = child.pid;
    outFd = child.out;
    ASSERT_GE(pid, 0);
  }
  // Reads the script's output until the text shows (or it ends); true when seen.
  bool readUntil(const std::string& part, int ms = 120000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (output.find(part) == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (testutil::readAvailable(outFd, output, 100) == 0) break;
    }
    return output.find(part) != std::string::npos;
  }
  // Reads to the end (unless a process left behind keeps the output open)
  // and returns the script's exit status (-signal when killed).
  int finish(bool toTheEnd = true) {
    if (toTheEnd) readUntil("\x01never\x01");
    ::close(outFd);
    outFd = -1;
    int st = 0;
    ::waitpid(pid, &st, 0);
    pid = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
  }
  // The server's process id, as the script names it.
  pid_t peerPid() const {
    auto at = output.find("ddz-peer (pid ");
    return at == std::string::npos ? 0 : pid_t(std::atoi(output.c_str() + at + 14));
  }

  void TearDown() override {
    if (pid > 0) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (outFd >= 0) ::close(outFd);
  }

  testutil::TempDir tmp;
  fs::path root;
  int lobbyPort = 0, webPort = 0;
  pid_t pid = -1;
  int outFd = -1;
  std::string output;
};

// The lobby page's marks on a screenshot, under the sign-in pop-up that the
// first login of the day opens and its dimming mask: the classic tile's
// orange left of the pop-up, the nickname in the player bar, and the
// pop-up's orange sign button.
void expectLoggedInLobby(const fs::path& shot) {
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, 1280);
  ASSERT_EQ(rgba->h, 720);
  auto px = [&](int x, int y) {
    const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  struct Tile {
    const char* name;
    int x, y;
    bool (*looks)(int r, int g, int b);
  };
  const Tile tiles[] = {
      // Dimmed by the pop-up's mask.
      {"classic", 100, 300, [](int r, int g, int b) { return r > 70 && r > g + 25 && g > b; }},
      {"sign-in button", 930, 333, [](int r, int g, int b) { return r > 200 && g > 80 && g < 190 && b < 110; }},
  };
  for (const Tile& t : tiles) {
    auto [r, g, b] = px(t.x, t.y);
    EXPECT_TRUE(t.looks(r, g, b)) << t.name << " tile at " << t.x << "," << t.y << ": " << r << "," << g << "," << b;
  }
  // The player's nickname in the player bar, above the pop-up's top edge.
  int light = 0;
  for (int y = 14; y < 44; ++y)
    for (int x = 120; x < 250; ++x) {
      auto [r, g, b] = px(x, y);
      light += r > 60 && g > 60 && b > 60;  // light text on the dark bar, dimmed by the pop-up's mask
    }
  EXPECT_GT(light, 150) << "light pixels of the nickname";
  SDL_FreeSurface(rgba);
}

TEST_F(RunScript, AHeadlessRunEndsByItselfOnTheLoggedInLobbyAndTakesTheServerWithIt) {
  const fs::path shot = root / "out.png";
  // --verbose: the client's whole log, its packets included.
  start({"--headless", "--frames", "600", "--verbose", "--screenshot", shot.string()});
  const int status = finish();
  ASSERT_EQ(status, 0) << output;
  const pid_t peer = peerPid();
  ASSERT_GT(peer, 0) << output;
  EXPECT_NE(output.find("lobby on 127.0.0.1:" + std::to_string(lobbyPort)), std::string::npos) << output;
  EXPECT_NE(output.find("[INFO] logged in: "), std::string::npos) << output;
  EXPECT_NE(output.find("run-local: local server stopped"), std::string::npos) << output;
  EXPECT_FALSE(running(peer));
  expectLoggedInLobby(shot);

  // The server's log in the build folder: its start, the client's login and its stop.
  std::ifstream logFile(root / "build/ddz-peer.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), {});
  EXPECT_NE(log.find("ddz-peer: web services on http://127.0.0.1:" + std::to_string(webPort)), std::string::npos) << log;
  EXPECT_NE(log.find("ddz-peer: game 比赛场 on 127.0.0.1:"), std::string::npos) << log;
  EXPECT_NE(log.find("<- pt_cl_verify_ticket_req"), std::string::npos) << log;
  // The server's welcome on the lobby's horn line.
  EXPECT_NE(log.find("-> pt_lc_trumpet_not"), std::string::npos) << log;
  EXPECT_NE(output.find("收到消息 pt_lc_trumpet_not"), std::string::npos) << output;
  EXPECT_NE(log.find("ddz-peer: stopped"), std::string::npos) << log;
  // Every line carries its time.
  const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z .+)");
  std::istringstream lines(log);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
  EXPECT_GT(count, 5);
}

// `make run` with a test mode: the local server's rooms listen where the
// client's test data looks (its game ports; free ones here), and 777 deals
// a classic hand there.
TEST_F(RunScript, ATestModeRunDealsAHandWhereTheTestDataLooks) {
  std::ifstream in(fs::path(DDZ_SOURCE_DIR) / "res/settings/debug_data.json");
  Json data = Json::parse(in);
  int ports[3];
  {
    Listener classic, wild, two;
    ports[0] = classic.port;
    ports[1] = wild.port;
    ports[2] = two.port;
  }
  data["gamePorts"] = {{"0", ports[0]}, {"1", ports[1]}, {"3", ports[2]}};
  std::ofstream(root / "src/res/settings/debug_data.json") << data.dump(1);
  start({"--headless", "--frames", "900", "--verbose", "--test-mode", "777"});
  ASSERT_EQ(finish(), 0) << output;
  std::ifstream logFile(root / "build/ddz-peer.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), {});
  EXPECT_NE(log.find("ddz-peer: game 新手场 on 127.0.0.1:" + std::to_string(ports[0]) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ddz-peer: game 癞子场 on 127.0.0.1:" + std::to_string(ports[1]) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ddz-peer: game 二人场 on 127.0.0.1:" + std::to_string(ports[2]) + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[新手场] -> pt_gc_game_start_not"), std::string::npos) << log;
  EXPECT_EQ(output.find("服务器连接出错"), std::string::npos) << output;
}

// Ctrl-C in the terminal (SIGINT to the whole group), a stop of the script
// alone, and the script killed outright: no server is left behind.
TEST_F(RunScript, NoServerIsLeftWhicheverWayTheRunIsStopped) {
  struct Stop {
    const char* name;
    bool group;
    int sig;
    int status;
  };
  for (const Stop s : {Stop{"Ctrl-C", true, SIGINT, 130}, Stop{"SIGTERM", false, SIGTERM, 143},
                       Stop{"SIGKILL", false, SIGKILL, -SIGKILL}}) {
    SCOPED_TRACE(s.name);
    output.clear();
    start({"--headless", "--frames", "1000000"});
    ASSERT_TRUE(readUntil("[INFO] logged in: ")) << output;
    const pid_t peer = peerPid();
    ASSERT_GT(peer, 0) << output;
    ASSERT_TRUE(running(peer));
    const pid_t group = pid;
    ::kill(s.group ? -pid : pid, s.sig);
    EXPECT_EQ(finish(s.sig != SIGKILL), s.status) << output;
    EXPECT_TRUE(waitUntilGone(peer, 10000)) << output;
    // Killed outright, the script leaves its client behind (a window the
    // player closes); the test ends it here.
    ::kill(-group, SIGKILL);
  }
}

// The port taken by a run still playing: the second run starts nothing and
// leaves the first run's log as it is.
TEST_F(RunScript, ATakenLobbyPortStartsNothingAndSaysSo) {
  Listener taken(lobbyPort);
  ASSERT_EQ(taken.port, lobbyPort);
  // The log of the run that holds the port is not taken for this one's.
  const std::string earlier = "ddz-peer: lobby on 127.0.0.1:" + std::to_string(lobbyPort) + "\nddz-peer: ready\n";
  std::ofstream(root / "build/ddz-peer.log") << earlier;
  start({"--headless", "--frames", "3"});
  EXPECT_EQ(finish(), 1) << output;
  EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + std::to_string(lobbyPort)), std::string::npos) << output;
  EXPECT_NE(output.find("the client was not started"), std::string::npos) << output;
  EXPECT_NE(output.find("make run ENV=official"), std::string::npos) << output;
  EXPECT_EQ(output.find("starting"), std::string::npos) << "the client ran:\n" << output;
  EXPECT_EQ(peerPid(), 0);
  // Nothing else was opened: the web port is still free.
  Listener web(webPort);
  EXPECT_EQ(web.port, webPort);
  std::ifstream logFile(root / "build/ddz-peer.log");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(logFile)), {}), earlier);
  for (const auto& e : fs::directory_iterator(root / "build"))
    EXPECT_EQ(e.path().filename().string().find("ddz-peer.log."), std::string::npos) << e.path();
}

}  // namespace
