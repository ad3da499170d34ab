#pragma once
// The whole local server as the ddz-peer program runs it: the lobby half, a
// game half for every game room of the lobby's room list (classic, wild-card
// and match rooms, each client seated with two server-side players; the
// two-player room with one), and the web half. Tests build the same server in-process and
// pump it on their own thread with the virtual clock; the program pumps it
// in its loop with the wall clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "peer/WebPeer.h"

namespace ddzpeer {

class LocalServer {
 public:
  struct Options {
    int lobbyPort = 7200;  // 0: the kernel picks it and the game ports
    int webPort = 7280;    // 0: the kernel picks it
    bool pickGamePorts = false;  // the kernel picks the game ports; the room list names them
    std::string accounts = LobbyPeer::defaultAccountsPath();
    std::string keys = WebPeer::defaultKeysPath();
    uint32_t seed = 1;  // shuffle of the deals
    // A horn line from the official sender to each connection once it has
    // logged in; "" for none.
    std::string welcome;
    // Packets (and web requests) each half keeps for a test's observations;
    // 0 keeps none, as the ddz-peer program runs.
    size_t history = PacketPeer::kDefaultHistory;
    // Output that may wait on one connection before it is closed.
    size_t outputCap = PacketPeer::kDefaultOutputCap;
    // Every line of the three halves: the set-up, packets in and out
    // (secrets masked) and web requests; called on the pumping thread.
    std::function<void(const std::string&)> log;
  };

  // Opens the lobby first; when it cannot listen or the accounts cannot be
  // read, nothing else is opened and error() says why.
  explicit LocalServer(Options options);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  LobbyPeer& lobby() { return *lobby_; }
  WebPeer* web() { return web_ && web_->listening() ? web_.get() : nullptr; }
  // The game server of a room kind (GamePeer::kClassic, kWild, kMatch): the
  // first of the list; null when none listens.
  GamePeer* game(int kind);
  const std::vector<std::unique_ptr<GamePeer>>& games() const { return games_; }
  // The room record the game server of that kind serves; null when none.
  const Json* room(int kind) const;

  // One turn: the lobby waits up to timeoutMs for input, then every game
  // answers, and paid orders credit their coins through the lobby.
  void pump(int timeoutMs = 0);

  // A match-prepare notice for the player that names the match room as the
  // room list does (its port included); false when the player is not on.
  bool announceMatch(int64_t guid, int64_t matchId = 1);

  // What the server holds, summed over its halves: connections (open or
  // about to be dropped), logged-in links, packets and web requests kept,
  // output bytes waiting, and connections remembered as welcomed.
  struct Kept {
    size_t connections = 0, logins = 0, packets = 0, pendingBytes = 0, welcomed = 0;
    size_t total() const { return connections + logins + packets + welcomed; }
  };
  Kept kept();

 private:
  void startGames();
  void say(const std::string& line);
  void configure(PacketPeer& net, const std::string& name);
  void welcomeNewLogins();

  Options options_;
  std::string error_;
  std::unique_ptr<LobbyPeer> lobby_;
  std::unique_ptr<WebPeer> web_;
  std::vector<std::unique_ptr<GamePeer>> games_;
  std::vector<int> gameKinds_;
  std::vector<size_t> gameRooms_;  // index into the lobby's room list
  std::set<int> welcomed_;  // connection ids
};

}  // namespace ddzpeer
