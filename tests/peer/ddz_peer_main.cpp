// ddz-peer: the local server for a maintainer's manual run of the client
// (`ddz --env test`, or `make run`, which starts it). It listens on 127.0.0.1
// (port 7200 unless --port or --env says otherwise) for the lobby, on the
// port of every three-player room of the lobby's room list for that room's
// game and on 7280 for the web services; it logs every packet it receives
// and sends, takes commands on standard input and stops on Ctrl-C.
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "moduleLobby/core/LobbyPacketPackage.h"
#include "peer/AccountBook.h"
#include "peer/LocalServer.h"
#include "peer/TwoPlayerPeer.h"
#include "peer/PeerPackets.h"
#include "peer/RewardLobby.h"
#include "peer/UpdateWeb.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

#ifndef DDZ_SOURCE_DIR
#define DDZ_SOURCE_DIR "."
#endif

namespace {

// The wall-clock time of a log line, UTC to the millisecond
// ("2026-12-31T16:40:01.123Z").
std::string timeStamp() {
  const int64_t ms = int64_t(platform::wallTimeMillis());
  const std::time_t secs = std::time_t(ms / 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[80];  // room for any int the format could print
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms % 1000));
  return buf;
}

// Every line of the server's log starts with its time.
void printLine(const std::string& line) {
  std::printf("%s %s\n", timeStamp().c_str(), line.c_str());
  std::fflush(stdout);
}

void errorLine(const std::string& line) {
  std::fprintf(stderr, "%s %s\n", timeStamp().c_str(), line.c_str());
  std::fflush(stderr);
}

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

void usage() {
  std::printf(
      "usage: ddz-peer [--port N] [--web-port N] [--env NAME] [--pick-game-ports] [--parent PID] [--accounts FILE]\n"
      "  --port N            the lobby's port (default 7200; 0: the kernel picks it and the game ports)\n"
      "  --web-port N        the web services' port (default 7280; 0: the kernel picks it)\n"
      "  --env NAME          listen where the client's environment NAME looks (its lobby and web ports\n"
      "                      in res/settings/config.json, found as the client finds it)\n"
      "  --pick-game-ports   the kernel picks the game ports; the room list names them (without it and with\n"
      "                      --env test, the first room of each kind listens where the client's test data looks)\n"
      "  --parent PID        stop when the process PID (the one that started this server) ends\n"
      "the game rooms of the room list listen on their ports\n"
      "commands on standard input:\n"
      "  kick PID            the account logged in elsewhere\n"
      "  msg PID TEXT        a server message box\n"
      "  horn TEXT           a horn line from the official sender to everyone\n"
      "  money PID COINS     set the coins and push a user-data change\n"
      "  vip PID LEVEL       set the VIP level (0 to 10) and push the VIP notice (the safe box needs 1)\n"
      "  match PID           a match-prepare notice for the match room\n"
      "  finish PID TEXT     the player's game ended while away\n"
      "  gkick PID           the game server says the account logged in elsewhere\n"
      "  gdrop PID           the game server drops the player's link (the hand waits)\n"
      "  reply PID TEXT      the service's reply to the player's oldest unanswered feedback\n"
      "  tkick PID NAME      NAME takes the player off the game table (the -5 answer)\n"
      "  trefuse             the two-player table refuses the next ready (-2, too few coins)\n"
      "  help\n");
  std::fputs(ddzpeer::LobbyPeer::commandHelp(), stdout);
  std::fputs(ddzpeer::WebPeer::activityCommandHelp(), stdout);
  std::fputs(ddzpeer::LobbyPeer::shopCommandHelp(), stdout);
  std::fputs(ddzpeer::kUpdateCommandHelp, stdout);
  std::fputs(ddzpeer::WebPeer::exchangeCommandHelp(), stdout);
  std::fputs(ddzpeer::AccountBook::commandHelp(), stdout);
}

// A whole number from lo to hi, or no value.
std::optional<long> numberArg(const char* text, long lo, long hi) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return std::nullopt;
  return v;
}

bool isLocalHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

// The port of an address on this machine ("http://127.0.0.1:7280/web/");
// 0 when the host is another machine or the port is not a port.
int localWebPort(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return 0;
  const size_t from = scheme + 3;
  const std::string hostPort = url.substr(from, url.find('/', from) - from);
  const auto colon = hostPort.rfind(':');
  if (!isLocalHost(hostPort.substr(0, colon))) return 0;
  if (colon == std::string::npos) return url.rfind("https", 0) == 0 ? 443 : 80;
  return int(numberArg(hostPort.c_str() + colon + 1, 1, 65535).value_or(0));
}

// Where the client's environment looks for its servers: the lobby port and
// the web services' port of its settings file, found as the client finds it
// (res/ next to the program, $DDZ_SOURCE_DIR/res, the source tree). A
// settings file the client would not read leaves the built-in 7200 and 7280
// of the test environment. False, with the reason, when the environment's
// lobby is on another machine.
// The game ports of the client's test data (settings/debug_data.json,
// "gamePorts": room kind -> port), where its test modes look for the rooms.
std::map<int, int> testGamePorts() {
  std::map<int, int> out;
  const std::string path = platform::fullPathForFilename("settings/debug_data.json");
  std::optional<Json> data;
  if (auto text = path.empty() ? std::nullopt : platform::readAll(path)) data = parseJson(*text);
  const Json& ports = data ? field(*data, "gamePorts") : Json();
  if (!ports.is_object()) return out;
  for (auto it = ports.begin(); it != ports.end(); ++it) {
    auto kind = numberArg(it.key().c_str(), 0, 3);
    auto port = numberArg(asString(it.value()).c_str(), 1, 65535);
    if (kind && port) out[int(*kind)] = int(*port);
  }
  return out;
}

bool clientPorts(const std::string& env, int& lobbyPort, int& webPort, std::string& why) {
  lobbyPort = 7200;
  webPort = 7280;
  platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
  const std::string path = platform::fullPathForFilename("settings/config.json");
  std::optional<Json> config;
  if (auto text = path.empty() ? std::nullopt : platform::readAll(path)) config = parseJson(*text);
  const Json& e = config ? field(field(*config, "environments"), env) : Json();
  if (!e.is_object()) {
    if (env == "test") return true;
    why = "the client's settings name no environment " + env;
    return false;
  }
  const std::string host = getString(e, "lobbyHost");
  if (!isLocalHost(host)) {
    why = "the client's " + env + " environment has its lobby on " + host + ", not on this machine";
    return false;
  }
  if (has(e, "lobbyPort"))
    if (auto p = numberArg(asString(field(e, "lobbyPort")).c_str(), 1, 65535)) lobbyPort = int(*p);
  if (int p = localWebPort(getString(e, "web"))) webPort = p;
  for (const char* base : {"login", "pay"}) {
    int p = localWebPort(getString(e, base));
    if (p != webPort)
      printLine("ddz-peer: the client's " + std::string(base) + " service (" + getString(e, base) +
                ") is not on 127.0.0.1:" + std::to_string(webPort) + "; only that port is served");
  }
  return true;
}

bool onEveryGame(ddzpeer::LocalServer& server, const std::function<bool(ddzpeer::GamePeer&)>& fn) {
  bool any = false;
  for (auto& g : server.games()) any = fn(*g) || any;
  return any;
}

void runCommand(ddzpeer::LocalServer& server, const std::string& line) {
  ddzpeer::LobbyPeer& peer = server.lobby();
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  long long pid = 0;
  std::string rest;
  auto restOf = [&] {
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
  };
  bool ok = true;
  if (cmd.empty()) return;
  if (cmd == "help") {
    usage();
    return;
  } else if (cmd == "kick" && (in >> pid)) {
    ok = peer.kick(pid);
  } else if (cmd == "msg" && (in >> pid)) {
    ok = peer.serverMessage(pid, 0, restOf());
  } else if (cmd == "horn") {
    ok = peer.pushHorn(restOf(), 0, "");
  } else if (cmd == "money" && (in >> pid)) {
    long long coins = 0;
    auto* a = peer.account(pid);
    if (a && (in >> coins)) {
      a->money = coins;
      ok = peer.pushUserDataChange(pid);
    } else {
      ok = false;
    }
  } else if (cmd == "vip" && (in >> pid)) {
    int level = -1;
    auto* a = peer.account(pid);
    if (a && (in >> level) && level >= 0 && level <= 10) {
      a->vip["level_"] = level;
      ok = peer.push(pid, ddzpeer::with("pt_lc_send_vip_data_change_not",
                                        {{"vipLevel", level}, {"vipRate", 0}, {"nextVipneedMoney", 30}, {"param_", 0}}));
    } else {
      ok = false;
    }
  } else if (cmd == "match" && (in >> pid)) {
    ok = server.announceMatch(pid);
  } else if (cmd == "finish" && (in >> pid)) {
    ok = peer.pushGameFinished(pid, restOf());
  } else if (cmd == "gkick" && (in >> pid)) {
    ok = onEveryGame(server, [&](ddzpeer::GamePeer& g) { return g.kick(pid); });
  } else if (cmd == "gdrop" && (in >> pid)) {
    ok = onEveryGame(server, [&](ddzpeer::GamePeer& g) { return g.dropLink(pid); });
  } else if (auto set = server.web() ? ddzpeer::updateCommand(*server.web(), line) : std::nullopt) {
    printLine(*set);
    return;
  } else if (auto set = server.web() ? server.web()->activityCommand(line) : std::nullopt) {
    printLine(*set);
    return;
  } else if (auto set = server.web() ? server.web()->exchangeCommand(line) : std::nullopt) {
    printLine(*set);
    return;
  } else if (auto set = server.web() ? server.web()->accountBook().command(line) : std::nullopt) {
    if (!set->empty()) printLine(*set);
    return;
  } else if (cmd == "reply" && (in >> pid)) {
    ddzpeer::WebPeer* web = server.web();
    ok = web && web->feedback.reply(std::to_string(pid), restOf());
    if (!ok) {
      printLine("no feedback waits for a reply: " + line);
      return;
    }
  } else if (cmd == "tkick" && (in >> pid)) {
    const std::string by = restOf();
    ok = onEveryGame(server, [&](ddzpeer::GamePeer& g) { return g.kickFromTable(pid, by.empty() ? "房主" : by); });
  } else if (cmd == "trefuse") {
    ok = onEveryGame(server, [&](ddzpeer::GamePeer& g) {
      if (!g.twoPlayer()) return false;
      g.twoPlayer()->refuseNextReady();
      return true;
    });
  } else if (auto shop = peer.shopCommand(line)) {
    if (!shop->empty()) printLine(*shop + ": " + line);
    return;
  } else if (auto done = peer.command(line)) {
    if (!done->empty()) printLine(*done + ": " + line);
    return;
  } else {
    printLine("unknown command: " + line + " (try help)");
    return;
  }
  if (!ok) printLine("nobody to send to: " + line);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<int> port, webPort;
  std::string env;
  bool pickGamePorts = false;
  long parent = 0;
  std::string accounts = ddzpeer::LobbyPeer::defaultAccountsPath();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    std::optional<long> n;
    if ((a == "--port" || a == "--web-port") && hasValue && (n = numberArg(argv[i + 1], 0, 65535))) {
      (a == "--port" ? port : webPort) = int(*n);
      ++i;
    } else if (a == "--parent" && hasValue && (n = numberArg(argv[i + 1], 2, 1L << 30))) {
      parent = *n;
      ++i;
    } else if (a == "--env" && hasValue) {
      env = argv[++i];
    } else if (a == "--pick-game-ports") {
      pickGamePorts = true;
    } else if (a == "--accounts" && hasValue) {
      accounts = argv[++i];
    } else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (parent) {
    // The parent's end stops this server as Ctrl-C would, even when the
    // parent had no chance to stop it (killed outright).
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != pid_t(parent)) {
      errorLine("ddz-peer: the process " + std::to_string(parent) + " that started it has ended");
      return 1;
    }
  }
  platform::setPrinter([](std::string_view) {});  // the codec's own lines stay quiet

  ddzpeer::LocalServer::Options o;
  if (!env.empty()) {
    std::string why;
    if (!clientPorts(env, o.lobbyPort, o.webPort, why)) {
      errorLine("ddz-peer: " + why);
      return 2;
    }
  }
  if (port) o.lobbyPort = *port;
  if (webPort) o.webPort = *webPort;
  else if (port && *port == 0) o.webPort = 0;
  o.pickGamePorts = pickGamePorts;
  if (env == "test" && !pickGamePorts) o.gamePorts = testGamePorts();
  o.accounts = accounts;
  o.seed = uint32_t(platform::wallTimeMillis());
  o.log = printLine;
  // The program keeps no packets for observation: its memory stays flat
  // however many connections come and go.
  o.history = 0;
  o.welcome = "欢迎来到本地服务器，祝您游戏愉快！";

  loadLobbyPacketDefine();
  ddzpeer::loadGamePackages();
  ddzpeer::LocalServer server(o);
  if (!server.ok()) {
    errorLine("ddz-peer: " + server.error());
    return 1;
  }
  // The program's own activity and push lists, with their icons and pages.
  if (auto* web = server.web()) {
    web->set("activity", web->sampleActivities());
    web->set("push", web->samplePushes());
  }
  {
    // The sign-in months and days follow the service's zone of the settings, as the client's do.
    const int m = server.lobby().rewards().utcOffsetMinutes;
    char zone[32];
    std::snprintf(zone, sizeof zone, "UTC%c%d:%02d", m < 0 ? '-' : '+', std::abs(m) / 60, std::abs(m) % 60);
    printLine(std::string("ddz-peer: days are counted at ") + zone);
  }
  printLine("ddz-peer: ready; type help for commands");

  bool readStdin = true;
  double lastTick = platform::wallTimeSeconds();
  std::string pending;
  while (!stopRequested) {
    if (readStdin) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0) {
        char buf[512];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
          readStdin = false;
        } else {
          pending.append(buf, size_t(n));
          for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            runCommand(server, pending.substr(0, nl));
            std::fflush(stdout);  // a command's answer reaches a piped reader at once
            pending.erase(0, nl + 1);
          }
        }
      }
    }
    server.pump(20);
    // The game servers' turn clocks run on the scheduler: wall time here.
    double now = platform::wallTimeSeconds();
    platform::scheduler().advance(now - lastTick);
    lastTick = now;
  }
  printLine("ddz-peer: stopped");
  return 0;
}
