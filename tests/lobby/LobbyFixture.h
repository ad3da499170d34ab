#pragma once
// Shared set-up of the lobby tests: a fresh virtual clock, the lobby's
// tables, user defaults in a temporary folder, the local lobby server on a
// loopback port with the test accounts, and a lobby logic whose controller
// is a fake that records each call with the virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "peer/LobbyPeer.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/util/Config.h"
#include "support/ClientTables.h"
#include "support/EventLog.h"
#include "support/LogLines.h"
#include "support/Records.h"
#include "support/RecordingLobbyApp.h"
#include "support/RecordingLobbyPrompts.h"
#include "support/RecordingLobbyWork.h"
#include "support/Ticks.h"

namespace lobbytest {

// The controller, the lobby's prompts and its work as the lobby logic
// reaches them, recording into one call list. The work's router and game-start
// calls that the tests do not take over go on to the lobby's own work.
class RecordingApp : public testutil::RecordingLobbyApp,
                     public testutil::RecordingLobbyPrompts,
                     public testutil::RecordingLobbyWork {
 public:
  using Call = testutil::CallRecorder::Call;
  RecordingApp() {
    next = std::make_shared<LobbyOwnWork>();
    recordOnly = {"EnterLobby", "showLoginTypeLayer", "showYouXiTanChu", "showDengLuJiangLiLayer",
                  "showLoadingNullScene", "startBigGame", "startRobotGame", "reEnterGame"};
  }
  using testutil::CallRecorder::count;
  using testutil::CallRecorder::last;
};

using LogLines = testutil::LogLines;

// A lobby logic whose controller records, against a local server of type
// Peer on a loopback port; step() is one client tick of the virtual clock.
template <class Peer, int kMaxSteps>
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    testutil::loadClientTables(tmp);
    app = std::make_shared<RecordingApp>();
    lobby = LobbyLogic::create(app, app, app);
  }
  void TearDown() override {
    lobby.reset();
    peer.reset();
    testutil::resetClientState();
  }

  // One client tick of 0.1 s, the server answering what it got.
  void step() {
    platform::scheduler().advance(0.1);
    peer->pump(1);
    if (afterStep) afterStep();
  }
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = kMaxSteps) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  // What a test also runs after each tick (ShopOnWeb takes the web's requests).
  std::function<void()> afterStep;
  LogLines log;
  testutil::TempDir tmp;
  std::unique_ptr<Peer> peer;
  std::shared_ptr<RecordingApp> app;
  std::shared_ptr<LobbyLogic> lobby;
};

class LobbyTest : public ClientTest<ddzpeer::LobbyPeer, 200> {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    SHOW_SIGNED = true;
    IS_SHOUCHONG = true;
    MAIN_GAME_ID = 10;
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    ASSERT_FALSE(peer->accounts().empty());
  }

  const ddzpeer::LobbyPeer::Account& account(size_t i = 0) const { return peer->accounts().at(i); }

  // The session fields the application controller sets from the native login.
  void setSession(const ddzpeer::LobbyPeer::Account& a, const std::string& ticket) {
    lobby->user().replace({{"ply_guid_", a.pid}, {"ply_nickname_", a.nickname}, {"ply_ticket_", ticket},
                       {"ply_sex", 1},       {"ply_age", 18},             {"ply_face", ""},
                       {"ply_Level", 0}});
  }
  // Connects to the local server and waits for the ticket login's answer.
  void connect() {
    lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}});
  }
  void login(size_t i = 0) {
    setSession(account(i), account(i).ticket);
    connect();
    ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined(); }));
  }
  int64_t guid(size_t i = 0) const { return account(i).guid; }
};

using EventLog = testutil::EventLog;

}  // namespace lobbytest
