// ddz-peer: the local server for a maintainer's manual run of the client
// (`ddz --env test`). It listens on 127.0.0.1 (port 7200 unless --port says
// otherwise) for the lobby and on the port of every three-player room of the
// lobby's room list for that room's game, logs every packet it receives and
// sends, takes commands on standard input and stops on Ctrl-C.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleLobby/logics/LobbyPacketPackage.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "peer/WebPeer.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

void usage() {
  std::printf(
      "usage: ddz-peer [--port N] [--web-port N] [--accounts FILE]\n"
      "the game rooms of the room list listen on their ports (on ports the kernel picks with --port 0)\n"
      "commands on standard input:\n"
      "  kick PID            the account logged in elsewhere\n"
      "  msg PID TEXT        a server message box\n"
      "  horn TEXT           a horn line from the official sender to everyone\n"
      "  money PID COINS     set the coins and push a user-data change\n"
      "  match PID           a match-prepare notice\n"
      "  finish PID TEXT     the player's game ended while away\n"
      "  gkick PID           the game server says the account logged in elsewhere\n"
      "  gdrop PID           the game server drops the player's link (the hand waits)\n"
      "  help\n");
  std::fputs(ddzpeer::LobbyPeer::commandHelp(), stdout);
}

std::vector<std::unique_ptr<ddzpeer::GamePeer>> gamePeers;

// A game server for every three-player room of the lobby's list: the kind
// and the coin limits from the room's ext_param_ text and minimum.
// With pickPorts the kernel picks each game port and the room list is
// rewritten to name it.
void startGamePeers(ddzpeer::LobbyPeer& lobby, const std::string& accounts, bool pickPorts) {
  for (auto& room : lobby.rooms) {
    std::string ext = getString(room, "ext_param_");
    if (ext.find("two") != std::string::npos) continue;  // the two-player game's rooms
    ddzpeer::GamePeer::Options o;
    o.kind = ext.find("laizi") != std::string::npos   ? ddzpeer::GamePeer::kWild
             : ext.find("match") != std::string::npos ? ddzpeer::GamePeer::kMatch
                                                        : ddzpeer::GamePeer::kClassic;
    o.minMoney = getInt64(room, "min_money_");
    o.baseBet = std::max<int64_t>(1, getInt64(room, "base_bet_"));
    o.seed = uint32_t(platform::wallTimeMillis());
    if (auto at = ext.find("max:"); at != std::string::npos) {
      std::string digits;
      for (size_t i = at + 4; i < ext.size() && ext[i] != '|'; ++i)
        if (ext[i] >= '0' && ext[i] <= '9') digits += ext[i];
      if (!digits.empty()) o.maxMoney = std::stoll(digits);
    }
    int port = pickPorts ? 0 : getInt(room, "server_port_");
    auto game = std::make_unique<ddzpeer::GamePeer>(port, o);
    port = game->port();
    if (pickPorts) room["server_port_"] = port;
    if (!game->listening()) {
      std::fprintf(stderr, "ddz-peer: cannot listen on 127.0.0.1:%d for %s\n", port, getString(room, "server_name_").c_str());
      continue;
    }
    game->loadAccounts(accounts);
    std::string name = getString(room, "server_name_");
    game->setLogger([name](const std::string& line) { std::printf("[%s] %s\n", name.c_str(), line.c_str()); std::fflush(stdout); });
    std::printf("ddz-peer: game %s on 127.0.0.1:%d\n", name.c_str(), port);
    std::fflush(stdout);
    gamePeers.push_back(std::move(game));
  }
}

bool onEveryGame(const std::function<bool(ddzpeer::GamePeer&)>& fn) {
  bool any = false;
  for (auto& g : gamePeers) any = fn(*g) || any;
  return any;
}

void runCommand(ddzpeer::LobbyPeer& peer, const std::string& line) {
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
  } else if (cmd == "match" && (in >> pid)) {
    ok = peer.pushMatchNotice(pid, {{"match_id_", 1}, {"match_order_id_", 1}, {"match_type_", 0}, {"current_score_", 1000},
                                    {"round_index_", 0}, {"totoal_round_", 3},
                                    {"data_", {{"server_id_", 401}, {"game_id_", 10}, {"server_name_", "比赛场"},
                                               {"server_addr_", "127.0.0.1"}, {"server_port_", 7305}}}});
  } else if (cmd == "finish" && (in >> pid)) {
    ok = peer.pushGameFinished(pid, restOf());
  } else if (cmd == "gkick" && (in >> pid)) {
    ok = onEveryGame([&](ddzpeer::GamePeer& g) { return g.kick(pid); });
  } else if (cmd == "gdrop" && (in >> pid)) {
    ok = onEveryGame([&](ddzpeer::GamePeer& g) { return g.dropLink(pid); });
  } else if (auto done = peer.command(line)) {
    if (!done->empty()) std::printf("%s: %s\n", done->c_str(), line.c_str());
    return;
  } else {
    std::printf("unknown command: %s (try help)\n", line.c_str());
    return;
  }
  if (!ok) std::printf("nobody to send to: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int port = 7200;
  int webPort = 7280;
  std::string accounts = ddzpeer::LobbyPeer::defaultAccountsPath();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (a == "--web-port" && i + 1 < argc) {
      webPort = std::atoi(argv[++i]);
    } else if (a == "--accounts" && i + 1 < argc) {
      accounts = argv[++i];
    } else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  platform::setPrinter([](std::string_view) {});  // the codec's own lines stay quiet
  loadLobbyPacketDefine();
  loadPacketPackageOnce(kDdzModule, ddzPacketPackage());
  ddzpeer::LobbyPeer peer(port);
  if (!peer.listening()) {
    std::fprintf(stderr, "ddz-peer: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  if (!peer.loadAccounts(accounts)) {
    std::fprintf(stderr, "ddz-peer: cannot read the accounts file %s\n", accounts.c_str());
    return 1;
  }
  // The web services: the mall, the login gateway, the web and activity services.
  ddzpeer::WebPeer web(ddzpeer::WebPeer::defaultKeysPath(), webPort);
  peer.setLogger([](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); });
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("ddz-peer: lobby on 127.0.0.1:%d, %zu accounts; type help for commands\n", peer.port(), peer.accounts().size());
  // The lobby half runs on its own when the web port is taken.
  if (web.listening()) std::printf("ddz-peer: web services on %s\n", web.url("/").c_str());
  else std::printf("ddz-peer: cannot listen on 127.0.0.1:%d for the web services\n", webPort);
  std::fflush(stdout);
  startGamePeers(peer, accounts, port == 0);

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
            runCommand(peer, pending.substr(0, nl));
            std::fflush(stdout);  // a command's answer reaches a piped reader at once
            pending.erase(0, nl + 1);
          }
        }
      }
    }
    peer.pump(gamePeers.empty() ? 100 : 20);
    for (auto& g : gamePeers) g->pump(0);
    // The game servers' turn clocks run on the scheduler: wall time here.
    double now = platform::wallTimeSeconds();
    platform::scheduler().advance(now - lastTick);
    lastTick = now;
    // A paid order credits its coins through the lobby half.
    for (const auto& c : web.takeCredits()) {
      if (auto* a = peer.account(c.uid)) {
        a->money += c.coins;
        peer.pushUserDataChange(c.uid);
      }
    }
  }
  std::printf("ddz-peer: stopped\n");
  return 0;
}
