// The client as a player runs it, measured from outside: `ddz` (and the
// local server `ddz-peer`) as child processes, their CPU time read from the
// kernel's accounting of each finished child.
//
// - BM_LobbyIdle/no_server: the lobby without a server (the failed login's
//   dialog over the logged-out lobby); BM_LobbyIdle/logged_in: the logged-in
//   lobby of the local server, each an open-ended headless run (as a window
//   left open) ended by Ctrl-C. The counter `cpu_share` is the CPU time per
//   wall-clock second of the idle lobby, start-up left out: the difference
//   of a run of 8 s and one of 4 s. Aim: under 0.2 (a fifth of one core) in
//   the software renderer.
// - BM_StartUntilLoggedIn: from the start of `ddz --env test` (no display:
//   it ends once logged in) to its end, against the local server; the
//   counters give the wall-clock seconds and the CPU seconds. Aim: logged in
//   within 1 s beyond the waits the start prescribes (the automatic login
//   choice after 0.1 s, the desktop login's 2 s, the first pong of the lobby
//   link): under 3.1 s.
//
// The logged-in cases need port 7200 (the test environment's lobby) free;
// they are skipped when it is taken (a `make run` is playing, say).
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
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Finished {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds
  int status = -1;
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// A child with its standard output (and error) in a pipe, or thrown away.
struct Child {
  pid_t pid = -1;
  int out = -1;
  Clock::time_point started;

  static Child start(const std::vector<std::string>& args, bool readOutput) {
    Child c;
    int p[2] = {-1, -1};
    if (readOutput && ::pipe(p) != 0) return c;
    c.started = Clock::now();
    c.pid = ::fork();
    if (c.pid == 0) {
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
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

bool portFree(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A fresh writable folder for one run of the client.
std::string dataDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("ddz_bench_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

// The local server on the test environment's ports, until it goes out of scope.
struct LocalServer {
  Child child;
  bool ready = false;
  LocalServer() {
    if (!portFree(7200)) return;
    child = Child::start({DDZ_PEER_BINARY, "--env", "test"}, true);
    ready = child.pid > 0 && child.waitFor("ddz-peer: ready", 20);
  }
  ~LocalServer() { child.stop(); }
};

// A run of the client to its end, or, with `seconds`, ended by Ctrl-C then.
Finished runClient(const std::vector<std::string>& extra, const std::string& dir, double seconds = 0) {
  std::vector<std::string> args = {DDZ_BINARY, "--data-dir", dir, "--size", "1280x720"};
  args.insert(args.end(), extra.begin(), extra.end());
  Child c = Child::start(args, false);
  if (seconds > 0) {
    ::usleep(useconds_t(seconds * 1e6));
    ::kill(c.pid, SIGINT);
  }
  return c.wait();
}

// CPU per wall second of the idle lobby: a run of 8 s less one of 4 s.
void lobbyIdle(benchmark::State& state, bool loggedIn) {
  std::unique_ptr<LocalServer> server;
  if (loggedIn) {
    server = std::make_unique<LocalServer>();
    if (!server->ready) {
      state.SkipWithError("port 7200 is taken or ddz-peer did not start");
      return;
    }
  }
  std::vector<std::string> env;
  if (loggedIn) env = {"--env", "test"};
  double share = 0, shortCpu = 0, longCpu = 0;
  for (auto _ : state) {
    std::vector<std::string> a = env;
    a.push_back("--headless");
    Finished s = runClient(a, dataDir("idle_short"), 4);
    Finished l = runClient(a, dataDir("idle_long"), 8);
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

void BM_StartUntilLoggedIn(benchmark::State& state) {
  LocalServer server;
  if (!server.ready) {
    state.SkipWithError("port 7200 is taken or ddz-peer did not start");
    return;
  }
  Finished f;
  double wall = 0, cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    f = runClient({"--env", "test"}, dataDir("login"));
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
BENCHMARK(BM_StartUntilLoggedIn)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
