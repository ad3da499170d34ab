#pragma once
// Shared set-up of the network tests: fresh virtual clock and tables, the
// client's log lines captured, a loopback peer, and a listener that records
// what the wrapper tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

#include "peer/PacketPeer.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/net/SocketWrapper.h"
#include "support/LogLines.h"
#include "support/Records.h"
#include "support/Ticks.h"

namespace nettest {

using LogCapture = testutil::LogLines;

// Records every callback of the wrapper as "name@time".
class RecordingListener : public SocketListener {
 public:
  struct Event {
    std::string name;
    double time;
    Json packet;
  };
  std::vector<Event> events;
  std::vector<int64_t> sendPings;
  std::function<void(const Json&)> onPacket;  // optional reaction inside onSocketMessage

  void onSocketOpen() override { add("open"); }
  void onSocketMessage(const Json& packet) override {
    add("message", packet);
    if (onPacket) onPacket(packet);
  }
  void onSocketReOpen() override { add("reopen"); }
  void onSocketTempClose() override { add("tempclose"); }
  void onSocketClose() override { add("close"); }
  void onConnectFailure() override { add("connectfailure"); }
  void onSendPing(int64_t now) override {
    sendPings.push_back(now);
    add("sendping");
  }

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (auto& e : events) n.push_back(e.name);
    return n;
  }
  size_t count(const std::string& name) const { return testutil::countNamed(events, name); }
  const Event* first(const std::string& name) const {
    for (auto& e : events)
      if (e.name == name) return &e;
    return nullptr;
  }
  std::vector<Json> messages() const {
    std::vector<Json> m;
    for (auto& e : events)
      if (e.name == "message") m.push_back(e.packet);
    return m;
  }

 private:
  void add(const std::string& n, const Json& p = Json()) {
    events.push_back({n, platform::scheduler().now(), p});
  }
};

// Waits (poll, never sleep) until the descriptor is readable or writable.
inline bool waitReady(int fd, short events, int timeoutMs = 2000) {
  if (fd < 0) return false;
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, timeoutMs) > 0;
}

// The client's log lines and a loopback peer, ticked together under the
// virtual clock. The test's SetUp creates the peer.
class PeerTest : public ::testing::Test {
 protected:
  // One client tick of 0.1 s, with the peer answering what it got.
  void step() {
    platform::scheduler().advance(0.1);
    peer->pump(0);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Ticks until the condition holds; false after maxSteps ticks.
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = 400) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }

  LogCapture log;
  std::unique_ptr<ddzpeer::PacketPeer> peer;
};

class NetTest : public PeerTest {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    PacketSocket::resetSettings();
    SOCKET_PING_TIME = 15;
    loadLobbyPacketDefine();
    peer = std::make_unique<ddzpeer::PacketPeer>();
    listener = std::make_shared<RecordingListener>();
  }
  void TearDown() override {
    wrapper.reset();
    peer.reset();
    platform::scheduler().reset();
  }

  std::shared_ptr<SocketWrapper> makeWrapper(const std::string& port = "") {
    wrapper = SocketWrapper::create(listener, "PacketSocket", SocketEndpoint{"127.0.0.1", port.empty() ? peer->portText() : port},
                                    "lobby");
    return wrapper;
  }
  PacketSocket* transport() const { return wrapper ? static_cast<PacketSocket*>(wrapper->transport()) : nullptr; }

  // Connects the wrapper and waits until the peer holds the connection.
  void connectAndAccept() {
    const int before = peer->acceptCount();
    wrapper->connect();
    ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() > before; }));
  }
  // Connects and runs until the link is confirmed (first pong).
  void connectConfirmed() {
    if (!wrapper) makeWrapper();
    connectAndAccept();
    ASSERT_TRUE(stepUntil([&] { return listener->count("open") + listener->count("reopen") > 0; }, 20));
  }

  std::shared_ptr<RecordingListener> listener;
  std::shared_ptr<SocketWrapper> wrapper;
};

}  // namespace nettest
