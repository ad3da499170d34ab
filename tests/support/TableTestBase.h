#pragma once
// What the table fixtures share: a headless stage with the client tables
// loaded, the local game server on a loopback port holding the test
// accounts, the player's record and room as the lobby hands them to the
// session, and a step of 0.1 s on the stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "moduleDdz/logics/AudioCtrller.h"
#include "moduleTable/logics/GameLogic.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "qapFW/logic/Services.h"
#include "support/ClientTables.h"
#include "support/Ticks.h"
#include "ui/UiTestEnv.h"

namespace tabletest {

// Sounds go nowhere but into a list.
struct RecordingSink : AudioSink {
  std::vector<std::string> keys;
  void playSound(const std::string& key, bool) override { keys.push_back(key); }
  void playMusic(const std::string& key, bool) override { keys.push_back("music:" + key); }
  void stopMusic() override {}
};

class TableTestBase : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    testutil::loadClientTables(tmp);
  }
  void TearDown() override {
    peer.reset();
    qap::reset();
    platform::UserDefaults::instance().reset();
    UiTest::TearDown();
  }

  int64_t guid() const { return 1000000000000001; }

  // The local game server with the test accounts, the player holding the
  // coins on its side; null (and a failure) when the accounts do not load.
  ddzpeer::GamePeer::Account* startGamePeer(const ddzpeer::GamePeer::Options& o, int64_t coins) {
    peer = std::make_unique<ddzpeer::GamePeer>(0, o);
    if (!peer->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath())) {
      ADD_FAILURE() << "the test accounts did not load";
      return nullptr;
    }
    auto* a = peer->account(guid());
    if (!a) ADD_FAILURE() << "no test account " << guid();
    else a->money = coins;
    return a;
  }
  // The player's record in a lobby that has not logged in: the coins and
  // three of item 2.
  static Json playerRecord(const ddzpeer::GamePeer::Account& a, int64_t coins) {
    return {{"ply_guid_", std::to_string(a.guid)}, {"ply_nickname_", a.nickname}, {"ply_ticket_", a.ticket},
            {"ply_lobby_data_", {{"money_", coins}}}, {"ply_items_", Json::array({{{"index_", 2}, {"num_", 3}}})}};
  }
  // The game server's room as the lobby hands it to a session.
  Json serverRoom(int kind, int64_t roomMin) const {
    return {{"gameModule", "moduleDdz"},
            {"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}}},
            {"isLaiZi", kind}, {"min_money_", roomMin}, {"max_money_", 0}, {"level", 1}, {"needMoney", roomMin}};
  }

  // One client tick of 0.1 s on the stage; the server answers what it got.
  virtual void step() {
    frame(6);
    if (peer) peer->pump(1);
  }
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = 600) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }

  testutil::TempDir tmp;
  std::unique_ptr<ddzpeer::GamePeer> peer;
  std::shared_ptr<GameLogic> session;
  std::shared_ptr<RecordingSink> sink;
};

}  // namespace tabletest
