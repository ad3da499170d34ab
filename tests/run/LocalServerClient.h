#pragma once
// What the tests of the in-process local server share on the client's side:
// a fresh clock and framework with the client's tables and the three-player
// packets, the server's options on ports the kernel picks, and a lobby logic
// holding the first test account's identity.
#include <memory>

#include "game/GameFixture.h"
#include "peer/LocalServer.h"
#include "peer/PeerPackets.h"
#include "rooms/RoomsFixture.h"

namespace runtest {

inline void prepareClientSide(testutil::TempDir& tmp) {
  qap::reset();
  platform::scheduler().reset();
  testutil::loadClientTables(tmp);
  MAIN_GAME_ID = 10;
  ddzpeer::loadGamePackages();
}

inline ddzpeer::LocalServer::Options loopbackOptions(uint32_t seed) {
  ddzpeer::LocalServer::Options o;
  o.lobbyPort = 0;
  o.webPort = 0;
  o.seed = seed;
  return o;
}

inline std::shared_ptr<LobbyLogic> lobbyOfFirstAccount(ddzpeer::LocalServer& server,
                                                       const std::shared_ptr<roomstest::RoomsApp>& app) {
  auto lobby = LobbyLogic::create(app, app, app);
  const auto& a = server.lobby().accounts().at(0);
  lobby->user().replace({{"ply_guid_", a.pid}, {"ply_nickname_", a.nickname}, {"ply_ticket_", a.ticket}});
  return lobby;
}

}  // namespace runtest
