// PacketSocket against the loopback peer under the virtual clock: opening,
// loss, the reconnect policy and its timings, framing on a real stream,
// partial writes and handlers that close their own transport.
#include <gtest/gtest.h>

#include "net/NetFixture.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

using nettest::waitReady;
using Peer = ddzpeer::PacketPeer;

class RecordingEvents : public TransportEvents {
 public:
  std::vector<std::pair<std::string, double>> events;
  std::vector<Json> packets;
  std::function<void(const Json&)> onPacket;

  void onOpen() override { add("open"); }
  void onReOpen() override { add("reopen"); }
  void onMessage(const Json& p) override {
    add("message");
    packets.push_back(p);
    if (onPacket) onPacket(p);
  }
  void onTempClose() override { add("tempclose"); }
  void onClose() override { add("close"); }
  void onConnectFailure() override { add("connectfailure"); }
  void onError(const std::string& r) override { add("error"); }

  size_t count(const std::string& n) const {
    size_t c = 0;
    for (auto& e : events) c += e.first == n;
    return c;
  }
  double timeOf(const std::string& n) const {
    for (auto& e : events)
      if (e.first == n) return e.second;
    return -1;
  }

 private:
  void add(const std::string& n) { events.emplace_back(n, platform::scheduler().now()); }
};

class TransportTest : public nettest::PeerTest {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    PacketSocket::resetSettings();
    loadLobbyPacketDefine();
    peer = std::make_unique<Peer>();
    events = std::make_shared<RecordingEvents>();
  }
  void TearDown() override {
    sock.reset();
    platform::scheduler().reset();
  }
  void make(const std::string& host = "127.0.0.1", std::string port = "") {
    sock = PacketSocket::create(events, host, port.empty() ? peer->portText() : port, "lobby");
  }
  void openLink() {
    if (!sock) make();
    const int before = peer->acceptCount();
    sock->connect();
    ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() > before; }));
    ASSERT_TRUE(stepUntil([&] { return sock->isConnected(); }, 5));
  }
  // Waits until bytes the peer sent are readable by the client, then ticks once.
  void deliver() {
    waitReady(sock->waitHandle(), POLLIN);
    step();
  }
  // A peer port where nothing listens.
  std::string refusingPort() {
    std::string p = peer->portText();
    peer->stopListening();
    return p;
  }

  std::shared_ptr<RecordingEvents> events;
  std::shared_ptr<PacketSocket> sock;
};

TEST_F(TransportTest, OpensAtTheFirstPollNotBefore) {
  make();
  sock->connect();
  EXPECT_TRUE(log.has("SOCKET: connenting 127.0.0.1:" + peer->portText()));
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 1; }));
  platform::scheduler().advance(0.05);
  EXPECT_EQ(events->count("open"), 0u);
  platform::scheduler().advance(0.05);
  EXPECT_EQ(events->count("open"), 1u);
  EXPECT_DOUBLE_EQ(events->timeOf("open"), 0.1);
  EXPECT_TRUE(sock->isConnected());
  EXPECT_EQ(sock->reConnCounter(), 0);
  // An open link with nothing to read is not a loss.
  for (int i = 0; i < 50; ++i) step();
  EXPECT_TRUE(sock->isConnected());
  EXPECT_EQ(events->events.size(), 1u);
}

TEST_F(TransportTest, HostNamesResolveWithoutBlocking) {
  make("localhost");
  sock->connect();
  // Resolution runs off the loop; its answer wakes the resolver pipe.
  ASSERT_TRUE(waitReady(sock->waitHandle(), POLLIN, 5000));
  step();  // the poll takes the address and starts connecting
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 1; }));
  ASSERT_TRUE(stepUntil([&] { return sock->isConnected(); }, 3));
  EXPECT_EQ(events->count("open"), 1u);
  // A name that does not resolve fails like any attempt: at the connect limit.
  sock->close();
  sock.reset();
  sock = PacketSocket::create(events, "no-such-host.invalid", "1", "lobby");
  sock->setNeedReConn(false);
  sock->connect();
  ASSERT_TRUE(stepUntil([&] {
    waitReady(sock->waitHandle(), POLLIN, 20);
    return events->count("connectfailure") > 0;
  }, 40));
}

TEST_F(TransportTest, BytesSentWithTheOpenAreKept) {
  // The server greets at once; the client checks the open without eating it.
  peer->setGreeting(Json{{"opcode", "pt_pong"}, {"now_", 42}});
  openLink();
  deliver();
  ASSERT_EQ(events->packets.size(), 1u);
  EXPECT_EQ(events->packets[0]["now_"], 42);
}

TEST_F(TransportTest, FramesOnTheStreamAreDeliveredWholeAndInOrder) {
  openLink();
  // Several frames in one write arrive in one tick, in order.
  ASSERT_TRUE(peer->sendPackets({{{"opcode", "pt_pong"}, {"now_", 1}},
                                 {{"opcode", "pt_lc_trumpet_not"}, {"message_", "hi"}},
                                 {{"opcode", "pt_pong"}, {"now_", 3}}}));
  deliver();
  ASSERT_EQ(events->packets.size(), 3u);
  EXPECT_EQ(events->packets[1]["message_"], "hi");
  EXPECT_EQ(events->packets[2]["now_"], 3);

  // A header split 3 + 3, then its body, each in its own tick.
  events->packets.clear();
  auto f = Peer::frameOf({{"opcode", "pt_pong"}, {"now_", 9}});
  peer->sendRaw({f.begin(), f.begin() + 3});
  deliver();
  EXPECT_TRUE(log.has("NOT RECV FULL PACKAGE HEAD!"));
  peer->sendRaw({f.begin() + 3, f.begin() + 6});
  deliver();
  EXPECT_TRUE(events->packets.empty());
  peer->sendRaw({f.begin() + 6, f.end()});
  deliver();
  ASSERT_EQ(events->packets.size(), 1u);
  EXPECT_EQ(events->packets[0]["now_"], 9);

  // Malformed frames are skipped with a line; the frame after each still arrives.
  events->packets.clear();
  std::vector<uint8_t> bad;
  for (auto part : {Peer::frameOfBody({}), Peer::frameOfBody({1}), Peer::frameOfBody({0x7F, 0x7F, 0}),
                    Peer::frameOfBody({0, 2, 0}),  // pt_pong without its now_: short body
                    Peer::frameOf({{"opcode", "pt_pong"}, {"now_", 5}})})
    bad.insert(bad.end(), part.begin(), part.end());
  peer->sendRaw(bad);
  deliver();
  ASSERT_EQ(events->packets.size(), 1u);
  EXPECT_EQ(events->packets[0]["now_"], 5);
  EXPECT_TRUE(log.has("Unknown packet!32639"));
  EXPECT_TRUE(log.has("shorter than its definition"));
  EXPECT_TRUE(sock->isConnected());
}

TEST_F(TransportTest, HandlerErrorsAreCaughtAndDeliveryGoesOn) {
  openLink();
  events->onPacket = [](const Json& p) {
    if (p["now_"] == 1) throw std::runtime_error("handler broke");
  };
  peer->sendPackets({{{"opcode", "pt_pong"}, {"now_", 1}}, {{"opcode", "pt_pong"}, {"now_", 2}}});
  deliver();
  EXPECT_EQ(events->packets.size(), 2u);
  EXPECT_TRUE(log.has("There are Error to handler socket msg"));
  EXPECT_TRUE(log.has("handler broke"));
}

TEST_F(TransportTest, HandlerThatClosesOrDropsItsTransportIsSafe) {
  openLink();
  std::vector<Json> three = {{{"opcode", "pt_pong"}, {"now_", 1}},
                             {{"opcode", "pt_pong"}, {"now_", 2}},
                             {{"opcode", "pt_pong"}, {"now_", 3}}};
  // Close from inside: the frames still buffered are dropped.
  events->onPacket = [&](const Json&) { sock->close(); };
  peer->sendPackets(three);
  deliver();
  EXPECT_EQ(events->packets.size(), 1u);
  EXPECT_FALSE(sock->hasSocket());
  EXPECT_EQ(sock->reassembler().bufferedBytes(), 0u);

  // Drop from inside: the last owner lets go while its receive loop runs.
  events->packets.clear();
  events->onPacket = nullptr;
  openLink();
  events->onPacket = [&](const Json&) { sock.reset(); };
  peer->sendPackets(three);
  waitReady(sock->waitHandle(), POLLIN);
  std::weak_ptr<PacketSocket> weak = sock;
  platform::scheduler().advance(0.1);
  EXPECT_GE(events->packets.size(), 1u);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
  platform::scheduler().advance(1.0);  // no timer of the dropped transport runs
}

TEST_F(TransportTest, LostLinkReconnectsAfterTwoTenthsAndReportsReOpen) {
  openLink();
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 0; }, 3));
  const double lost = events->timeOf("tempclose");
  EXPECT_TRUE(log.has("[lobby]DISCONNECT"));
  EXPECT_TRUE(log.has("TEMP CLOSE!!!"));
  EXPECT_TRUE(sock->reconnectPending());
  EXPECT_FALSE(sock->send({{"opcode", "pt_ping"}}));  // no socket while waiting
  const int attempts = sock->connectAttempts();
  platform::scheduler().advance(0.15);
  EXPECT_EQ(sock->connectAttempts(), attempts);
  platform::scheduler().advance(0.1);
  EXPECT_EQ(sock->connectAttempts(), attempts + 1);
  EXPECT_LE(platform::scheduler().now() - lost, 0.25 + 1e-9);
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 2; }));
  ASSERT_TRUE(stepUntil([&] { return events->count("reopen") > 0; }, 3));
  EXPECT_TRUE(log.has("Socket Re Open!!!!!"));
  EXPECT_EQ(events->count("open"), 1u);
  EXPECT_EQ(sock->reConnCounter(), 0);
}

TEST_F(TransportTest, LastPacketBeforeTheCloseIsDelivered) {
  openLink();
  // A server that says why and hangs up: the packet arrives, then the loss.
  peer->sendPacket({{"opcode", "pt_bc_message_not"}, {"type_", 1}, {"message_", "bye"}});
  peer->closeConnection();
  deliver();
  ASSERT_EQ(events->packets.size(), 1u);
  EXPECT_EQ(events->packets[0]["message_"], "bye");
  EXPECT_EQ(events->count("tempclose"), 1u);
  ASSERT_EQ(events->events.size(), 3u);
  EXPECT_EQ(events->events[1].first, "message");
  EXPECT_EQ(events->events[2].first, "tempclose");
}

TEST_F(TransportTest, AResetIsALossToo) {
  openLink();
  peer->resetConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 0; }, 3));
}

// What a lost link takes with it is logged: the part of a frame that had
// arrived, and the queued bytes the kernel never took.
TEST_F(TransportTest, BytesLostWithTheLinkAreLogged) {
  openLink();
  auto f = Peer::frameOf({{"opcode", "pt_lc_trumpet_not"}, {"message_", std::string(100, 'x')}});
  peer->sendRaw({f.begin(), f.begin() + 40});
  deliver();
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 0; }, 3));
  EXPECT_TRUE(log.has("[lobby] link closed mid-frame: 40 received bytes dropped"));
  EXPECT_FALSE(log.has("queued bytes"));

  sock->close();
  sock.reset();
  peer->setReceiveBuffer(4096);
  openLink();
  peer->setReading(false);
  const std::string text(30000, 'z');  // near the largest body a frame may carry
  for (int i = 0; i < 200 && sock->pendingSendBytes() == 0; ++i)
    ASSERT_TRUE(sock->send({{"opcode", "pt_cl_trumpet_req"}, {"type_", i}, {"message_", text}}));
  const size_t queued = sock->pendingSendBytes();
  ASSERT_GT(queued, 0u);
  peer->resetConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 1; }, 3));
  EXPECT_TRUE(log.has("[lobby] link closed: " + std::to_string(queued) + " queued bytes never sent"));
}

TEST_F(TransportTest, ReOpensAtTheSecondAttempt) {
  openLink();
  peer->stopListening();
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 0; }, 3));
  // First reconnect: refused, so it runs to the connect limit (3.1 s).
  ASSERT_TRUE(stepUntil([&] { return sock->connectAttempts() == 2; }, 5));
  const double firstAttempt = platform::scheduler().now();
  peer->listenAgain();
  ASSERT_TRUE(stepUntil([&] { return sock->connectAttempts() == 3; }, 40));
  EXPECT_NEAR(platform::scheduler().now() - firstAttempt, 3.1, 0.1 + 1e-6);  // one tick of step granularity
  EXPECT_TRUE(log.has("[lobby]CONNECT FAIL"));
  EXPECT_TRUE(log.has("self.reConnCounter = 1"));
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 2; }));
  ASSERT_TRUE(stepUntil([&] { return events->count("reopen") > 0; }, 3));
  EXPECT_EQ(events->count("close"), 0u);
}

TEST_F(TransportTest, UnansweredServerGetsSixAttemptsThenClose) {
  make("127.0.0.1", refusingPort());
  sock->connect();
  ASSERT_TRUE(stepUntil([&] { return events->count("close") > 0; }, 200));
  EXPECT_EQ(sock->connectAttempts(), 6);
  EXPECT_NEAR(events->timeOf("close"), 18.6, 1e-6);
  EXPECT_EQ(events->count("connectfailure"), 0u);
  EXPECT_EQ(events->count("tempclose"), 0u);
  EXPECT_TRUE(sock->isFirstConnect());
  EXPECT_FALSE(sock->hasSocket());
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);

  // After giving up, a new connect gets the whole allowance again and opens as an open.
  peer->listenAgain();
  sock->connect();
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 1; }));
  ASSERT_TRUE(stepUntil([&] { return sock->isConnected(); }, 3));
  EXPECT_EQ(events->count("open"), 1u);
  EXPECT_EQ(events->count("reopen"), 0u);
}

TEST_F(TransportTest, WithoutReconnectsFailuresAndLossesEndAtOnce) {
  make("127.0.0.1", refusingPort());
  sock->setNeedReConn(false);
  sock->connect();
  ASSERT_TRUE(stepUntil([&] { return events->count("connectfailure") > 0; }, 40));
  EXPECT_NEAR(events->timeOf("connectfailure"), 3.1, 1e-6);
  EXPECT_EQ(sock->connectAttempts(), 1);

  // An open sets reconnects on again; switched off, a loss closes at once.
  peer->listenAgain();
  sock->connect();
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->acceptCount() == 1; }));
  ASSERT_TRUE(stepUntil([&] { return sock->isConnected(); }, 3));
  EXPECT_TRUE(sock->isNeedReConnect());
  sock->setNeedReConn(false);
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("close") > 0; }, 3));
  EXPECT_EQ(events->count("tempclose"), 0u);
  EXPECT_FALSE(sock->reconnectPending());
}

TEST_F(TransportTest, CloseCancelsThePendingReconnectAndAllowsALaterConnect) {
  openLink();
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return events->count("tempclose") > 0; }, 3));
  ASSERT_TRUE(sock->reconnectPending());
  sock->close();
  EXPECT_FALSE(sock->reconnectPending());
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
  const int attempts = sock->connectAttempts();
  platform::scheduler().advance(5);
  EXPECT_EQ(sock->connectAttempts(), attempts);

  // Closing an open link and connecting again opens again.
  openLink();
  sock->close();
  EXPECT_FALSE(sock->isConnected());
  openLink();
  EXPECT_TRUE(sock->isConnected());

  // A connect by the owner replaces a reconnect that was still waiting.
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return sock->reconnectPending(); }, 3));
  const int before = sock->connectAttempts();
  sock->connect();
  EXPECT_FALSE(sock->reconnectPending());
  platform::scheduler().advance(0.5);
  EXPECT_EQ(sock->connectAttempts(), before + 1);
}

TEST_F(TransportTest, SendNeedsAnOpenLink) {
  make();
  EXPECT_FALSE(sock->send({{"opcode", "pt_ping"}}));
  EXPECT_TRUE(log.has("socket is not ready"));
  openLink();
  EXPECT_TRUE(sock->send({{"opcode", "pt_ping"}, {"now_", 7}}));
  EXPECT_FALSE(sock->send({{"opcode", "pt_no_such"}}));
  ASSERT_TRUE(peer->pumpUntil([&] { return peer->pingCount() == 1; }));
  EXPECT_EQ(peer->received()[0]["now_"], 7);
}

// The peer never waits on a slow reader: what the socket does not take
// waits in that connection's queue and goes out as the client reads, whole
// and in order.
TEST_F(TransportTest, ThePeersAnswersToASlowReaderWaitInItsQueueAndArriveInOrder) {
  openLink();
  peer->setOutputCap(4 << 20);
  const std::string text(25000, 'q');
  size_t most = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(peer->sendPacket({{"opcode", "pt_lc_trumpet_not"}, {"message_", text}, {"ply_guid_", i},
                                  {"game_id_", 10}, {"ply_nickname_", ""}}));
    most = std::max(most, peer->pendingOutput());
  }
  EXPECT_GT(most, 0u) << "the socket took everything at once; nothing waited";
  ASSERT_TRUE(stepUntil([&] {
    peer->pump(1);
    return events->packets.size() == 40;
  }, 2000));
  for (size_t i = 0; i < events->packets.size(); ++i) EXPECT_EQ(getInt64(events->packets[i], "ply_guid_"), int64_t(i));
  EXPECT_EQ(peer->pendingOutput(), 0u);
  EXPECT_EQ(peer->openConnections(), 1u);
}

TEST_F(TransportTest, PartialWritesAreQueuedAndFlushedInOrder) {
  peer->setReceiveBuffer(4096);
  openLink();
  peer->setReading(false);
  // Send large packets until the kernel takes only part, then until the queue refuses.
  std::vector<int> accepted;
  const std::string text(30000, 'z');  // near the largest body a frame may carry
  bool queued = false, refused = false;
  for (int i = 0; i < 200 && !refused; ++i) {
    if (sock->send({{"opcode", "pt_cl_trumpet_req"}, {"type_", i}, {"message_", text}})) {
      accepted.push_back(i);
      queued = queued || sock->pendingSendBytes() > 0;
    } else {
      refused = true;
    }
  }
  ASSERT_TRUE(queued);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(log.has("send buffer full"));
  EXPECT_LE(sock->pendingSendBytes(), PacketSocket::kMaxPendingSend);

  // The peer reads again: later ticks flush the rest; every accepted packet arrives whole, in order.
  peer->setReading(true);
  ASSERT_TRUE(stepUntil([&] {
    peer->pump(5);
    return sock->pendingSendBytes() == 0 && peer->received().size() == accepted.size();
  }, 2000));
  const auto& got = peer->received();
  ASSERT_EQ(got.size(), accepted.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]["type_"], accepted[i]);
    EXPECT_EQ(got[i]["message_"].get_ref<const std::string&>().size(), text.size());
  }
  EXPECT_TRUE(sock->isConnected());
}

TEST_F(TransportTest, DebugDumpsNeverShowPasswordsOrTickets) {
  addPacketPackage({{{"pt_test_secret_not", 0x0B01, {req("password_", "string"), req("note_", "string")}}}});
  SOCKET_DEBUG = true;
  const int oldDebug = DEBUG;
  DEBUG = 3;
  openLink();
  const std::string pw = "987654";
  const std::string pwHex = platform::ByteBuffer::toHex(reinterpret_cast<const uint8_t*>(pw.data()), pw.size());
  EXPECT_TRUE(sock->send({{"opcode", "pt_cl_remove_safe_amount_req"}, {"ply_guid_", 1}, {"amount_", 10000}, {"password_", pw}}));
  EXPECT_TRUE(sock->send({{"opcode", "pt_cl_verify_ticket_req"}, {"ply_ticket_", pw}}));
  peer->sendPacket({{"opcode", "pt_test_secret_not"}, {"password_", pw}, {"note_", "visible"}});
  deliver();
  SOCKET_DEBUG = false;
  DEBUG = oldDebug;
  ASSERT_EQ(events->packets.size(), 1u);
  EXPECT_EQ(events->packets[0]["password_"], pw);  // the handler gets the value itself
  EXPECT_TRUE(log.has("Encoding Msg as---------------"));
  EXPECT_TRUE(log.has("WILL Decoding Msg as---------------"));
  EXPECT_TRUE(log.has("recv Msg as---------------"));
  EXPECT_TRUE(log.has("visible"));
  EXPECT_FALSE(log.has(pw));
  EXPECT_FALSE(log.has(pwHex));
}

TEST_F(TransportTest, SettingsApplyToEveryTransport) {
  make();
  auto other = PacketSocket::create(events, "127.0.0.1", "1", "ddz");
  PacketSocket& r = sock->setReconnTime(2).setConnFailTime(1.0).setTickTime(0.5);
  EXPECT_EQ(&r, sock.get());
  EXPECT_EQ(PacketSocket::reconnTime(), 2);
  EXPECT_DOUBLE_EQ(PacketSocket::connFailTime(), 1.0);
  EXPECT_DOUBLE_EQ(PacketSocket::tickTime(), 0.5);
  other->setNeedReConn(true);
  PacketSocket::resetSettings();
  EXPECT_EQ(PacketSocket::reconnTime(), 5);
}

}  // namespace
