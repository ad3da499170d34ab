// The client as a player runs it, measured from outside: `ddz` (and the
// local server `ddz-peer`) as child processes, their CPU time read from the
// kernel's accounting of each finished child.
//
// - BM_LobbyIdle_NoServer: the lobby without a server (the failed login's
//   dialog over the logged-out lobby); BM_LobbyIdle_LoggedIn: the logged-in
//   lobby of the local server, each an open-ended headless run (as a window
//   left open) ended by Ctrl-C. The counter `cpu_share` is the CPU seconds
//   per wall-clock second of the idle lobby, start-up left out: the
//   difference of a run of 8 s and one of 4 s. Aim: under 0.2 of a core.
// - BM_LobbyIdle_WindowSoftware, BM_LobbyIdle_WindowDefault: the same
//   logged-in lobby in a real window, drawn by the software renderer
//   (SDL_RENDER_DRIVER=software) and by the renderer the client picks
//   itself. They need a display (DISPLAY), else they are skipped. Aim:
//   under 0.1 of a core.
// - BM_StartUntilLoggedIn: from the start of `ddz --env test` (no display:
//   it ends once logged in) to its end, against the local server; the
//   counters give the wall-clock seconds and the CPU seconds. Aim: logged in
//   within 1 s beyond the waits the start prescribes (the automatic login
//   choice after 0.1 s, the desktop login's 2 s, the first pong of the lobby
//   link): under 3.1 s.
//
// The local server runs on ports of its own, not the test environment's
// 7200 and 7280 (a `make run` may be playing there): the client and the
// server read a copy of the settings that names them (DDZ_SOURCE_DIR).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Finished {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds
  int status = -1;
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// How a run of the client shows itself: no display (SDL's dummy video
// driver), or a window on DISPLAY drawn by the renderer `renderDriver`
// names (empty: the one the client picks).
struct Display {
  bool window = false;
  std::string renderDriver;
};

// A child with its standard output (and error) in a pipe, or thrown away.
struct Child {
  pid_t pid = -1;
  int out = -1;
  Clock::time_point started;

  static Child start(const std::vector<std::string>& args, bool readOutput, const std::string& sourceDir,
                     const Display& display = {}) {
    Child c;
    int p[2] = {-1, -1};
    if (readOutput && ::pipe(p) != 0) return c;
    c.started = Clock::now();
    c.pid = ::fork();
    if (c.pid == 0) {
      if (display.window) {
        ::unsetenv("SDL_VIDEODRIVER");
        if (display.renderDriver.empty())
          ::unsetenv("SDL_RENDER_DRIVER");
        else
          ::setenv("SDL_RENDER_DRIVER", display.renderDriver.c_str(), 1);
      } else {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
      }
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("DDZ_SOURCE_DIR", sourceDir.c_str(), 1);
      int sink = ::open("/dev/null", O_WRONLY);
      ::dup2(readOutput ? p[1] : sink, STDOUT_FILENO);
      ::dup2(sink, STDERR_FILENO);
      if (readOutput) ::close(p[0]);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (readOutput) {
      ::close(p[1]);
      c.out = p[0];
    }
    return c;
  }

  // Reads the output until `text` shows or `timeoutSeconds` pass.
  bool waitFor(const std::string& text, double timeoutSeconds) {
    std::string seen;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    while (seen.find(text) == std::string::npos) {
      int left = int(std::chrono::duration<double, std::milli>(deadline - Clock::now()).count());
      if (left <= 0) return false;
      pollfd f{out, POLLIN, 0};
      if (::poll(&f, 1, left) <= 0) return false;
      char buf[4096];
      ssize_t n = ::read(out, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, size_t(n));
    }
    return true;
  }

  Finished wait() {
    Finished f;
    int status = 0;
    rusage use{};
    if (pid > 0 && ::wait4(pid, &status, 0, &use) == pid) {
      f.wall = std::chrono::duration<double>(Clock::now() - started).count();
      f.cpu = seconds(use.ru_utime) + seconds(use.ru_stime);
      f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (out >= 0) ::close(out);
    pid = -1;
    return f;
  }

  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGINT);
    wait();
  }
};

// A port of 127.0.0.1 that nothing listens on now (the kernel's pick).
int freePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// A resource folder for the client and the server: the source tree's res/,
// linked entry by entry, except the settings file, whose test environment
// names the lobby and web ports given. Empty when it cannot be made.
std::string privateResources(int lobbyPort, int webPort) {
  const fs::path src = fs::path(DDZ_SOURCE_DIR) / "res";
  const fs::path top = fs::temp_directory_path() / ("ddz_bench_res_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(top, ec);
  fs::create_directories(top / "res" / "settings", ec);
  if (ec) return {};
  for (const auto& e : fs::directory_iterator(src, ec))
    if (e.path().filename() != "settings") fs::create_symlink(e.path(), top / "res" / e.path().filename(), ec);
  for (const auto& e : fs::directory_iterator(src / "settings", ec))
    if (e.path().filename() != "config.json")
      fs::create_symlink(e.path(), top / "res" / "settings" / e.path().filename(), ec);
  if (ec) return {};
  std::ifstream in(src / "settings" / "config.json");
  nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
  if (!config.is_object() || !config["environments"]["test"].is_object()) return {};
  nlohmann::json& test = config["environments"]["test"];
  const std::string web = "127.0.0.1:" + std::to_string(webPort);
  for (auto& [key, value] : test.items()) {
    if (!value.is_string()) continue;
    std::string text = value.get<std::string>();
    if (size_t at = text.find("127.0.0.1:7280"); at != std::string::npos) value = text.replace(at, 14, web);
  }
  test["lobbyPort"] = std::to_string(lobbyPort);
  std::ofstream(top / "res" / "settings" / "config.json") << config.dump(2);
  return top.string();
}

// The folder the client's own resources are found in (no copy).
std::string sourceResources() { return DDZ_SOURCE_DIR; }

// A fresh writable folder for one run of the client.
std::string dataDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("ddz_bench_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

// The local server on ports of its own, until it goes out of scope; the
// client finds it through `sourceDir`.
struct LocalServer {
  Child child;
  std::string sourceDir;
  bool ready = false;
  LocalServer() {
    int lobby = freePort(), web = freePort();
    if (lobby == 0 || web == 0 || lobby == web) return;
    sourceDir = privateResources(lobby, web);
    if (sourceDir.empty()) return;
    child = Child::start({DDZ_PEER_BINARY, "--env", "test", "--pick-game-ports"}, true, sourceDir);
    ready = child.pid > 0 && child.waitFor("ddz-peer: ready", 20);
  }
  ~LocalServer() {
    child.stop();
    std::error_code ec;
    if (!sourceDir.empty()) fs::remove_all(sourceDir, ec);
  }
};

// The client reads resources from res/ next to itself before DDZ_SOURCE_DIR:
// with such a folder the private settings would not be read.
bool clientReadsPrivateSettings() {
  std::error_code ec;
  return !fs::exists(fs::path(DDZ_BINARY).parent_path() / "res", ec);
}

// A run of the client to its end, or, with `seconds`, ended by Ctrl-C then.
Finished runClient(const std::vector<std::string>& extra, const std::string& dir, const std::string& sourceDir,
                   double seconds = 0, const Display& display = {}) {
  std::vector<std::string> args = {DDZ_BINARY, "--data-dir", dir, "--size", "1280x720"};
  args.insert(args.end(), extra.begin(), extra.end());
  Child c = Child::start(args, false, sourceDir, display);
  if (seconds > 0) {
    ::usleep(useconds_t(seconds * 1e6));
    ::kill(c.pid, SIGINT);
  }
  return c.wait();
}

// CPU per wall second of the idle lobby: a run of 8 s less one of 4 s.
void lobbyIdle(benchmark::State& state, bool loggedIn, const Display& display = {}) {
  if (display.window) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
      state.SkipWithError("needs a display: DISPLAY=:N");
      return;
    }
  }
  std::unique_ptr<LocalServer> server;
  std::string sourceDir = sourceResources();
  if (loggedIn) {
    if (!clientReadsPrivateSettings()) {
      state.SkipWithError("res/ next to ddz hides the private settings");
      return;
    }
    server = std::make_unique<LocalServer>();
    if (!server->ready) {
      state.SkipWithError("ddz-peer did not start");
      return;
    }
    sourceDir = server->sourceDir;
  }
  std::vector<std::string> args;
  if (loggedIn) args = {"--env", "test"};
  if (!display.window) args.push_back("--headless");
  double share = 0, shortCpu = 0, longCpu = 0;
  for (auto _ : state) {
    Finished s = runClient(args, dataDir("idle_short"), sourceDir, 4, display);
    Finished l = runClient(args, dataDir("idle_long"), sourceDir, 8, display);
    shortCpu = s.cpu;
    longCpu = l.cpu;
    double wall = l.wall - s.wall;
    share = wall > 0 ? (l.cpu - s.cpu) / wall : 0;
    state.SetIterationTime(l.wall);
  }
  state.counters["cpu_share"] = share;
  state.counters["cpu_4s_run"] = shortCpu;
  state.counters["cpu_8s_run"] = longCpu;
}

void BM_LobbyIdle_NoServer(benchmark::State& state) { lobbyIdle(state, false); }
void BM_LobbyIdle_LoggedIn(benchmark::State& state) { lobbyIdle(state, true); }
void BM_LobbyIdle_WindowSoftware(benchmark::State& state) { lobbyIdle(state, true, {true, "software"}); }
void BM_LobbyIdle_WindowDefault(benchmark::State& state) { lobbyIdle(state, true, {true, ""}); }

void BM_StartUntilLoggedIn(benchmark::State& state) {
  if (!clientReadsPrivateSettings()) {
    state.SkipWithError("res/ next to ddz hides the private settings");
    return;
  }
  LocalServer server;
  if (!server.ready) {
    state.SkipWithError("ddz-peer did not start");
    return;
  }
  Finished f;
  double wall = 0, cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    f = runClient({"--env", "test"}, dataDir("login"), server.sourceDir);
    if (f.status != 0) {
      state.SkipWithError("the client did not log in");
      return;
    }
    wall += f.wall;
    cpu += f.cpu;
    ++runs;
    state.SetIterationTime(f.wall);
  }
  state.counters["wall_s"] = runs ? wall / runs : 0;
  state.counters["cpu_s"] = runs ? cpu / runs : 0;
}

}  // namespace

BENCHMARK(BM_LobbyIdle_NoServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LobbyIdle_LoggedIn)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LobbyIdle_WindowSoftware)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LobbyIdle_WindowDefault)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUntilLoggedIn)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
