// SocketWrapper against the loopback peer: confirmation by the first pong,
// the keep-alive cadence, sends dropped while reconnecting, the listener
// contract and the ends of a wrapper.
#include <gtest/gtest.h>

#include "net/NetFixture.h"

namespace {

using nettest::NetTest;
using Peer = ddzpeer::PacketPeer;

// Checks a wrapper over PacketSocket from three sides: the listener's events, the wrapper's own
// state and what the peer received. Each step() advances the virtual clock by 0.1 s and then pumps
// the peer, so an answer is read by the client in a later tick. connectAndAccept() stops at the
// accepted connection, while connectConfirmed() goes on until an open or reopen is recorded. The
// loopback sockets do not follow the virtual clock, so tests that need bytes in a certain tick
// call waitReady() first.
class WrapperTest : public NetTest {};

TEST_F(WrapperTest, FreshLinkIsConfirmedByTheFirstPongOnly) {
  peer->setPongMode(Peer::PongMode::Hold);
  makeWrapper();
  connectAndAccept();
  step();  // transport open: pings every 0.1 s, nothing told yet
  EXPECT_EQ(wrapper->isConnect(), 1);
  // The value is 1 while the first pong is awaited and 0 once the link is confirmed, as the end of
  // this test shows.
  EXPECT_EQ(wrapper->isrealConnected(), 1);
  EXPECT_EQ(listener->onReOpened, 0);
  EXPECT_TRUE(listener->events.empty());
  steps(5);
  // The opening tick sent no ping, and the five ticks after it sent one each.
  EXPECT_EQ(peer->pingCount(), 5);
  EXPECT_TRUE(listener->events.empty());
  EXPECT_TRUE(listener->sendPings.empty());  // no onSendPing while confirming

  peer->releaseHeldPongs();
  peer->setPongMode(Peer::PongMode::Answer);
  nettest::waitReady(transport()->waitHandle(), POLLIN);
  step();
  // The first pong confirms; the other held pongs come as messages.
  ASSERT_GE(listener->events.size(), 1u);
  EXPECT_EQ(listener->events[0].name, "open");
  EXPECT_EQ(listener->count("open"), 1u);
  // Five pongs were held: the first is used up by the confirmation, which leaves 4 messages.
  EXPECT_EQ(listener->count("message"), 4u);
  for (auto& m : listener->messages()) EXPECT_EQ(m["opcode"], "pt_pong");
  EXPECT_EQ(wrapper->isrealConnected(), 0);
  EXPECT_DOUBLE_EQ(wrapper->pingInterval(), 15.0);
}

TEST_F(WrapperTest, KeepAliveEveryFifteenSecondsEachPrecededByOnSendPing) {
  // The wall clock stands still at a half second, so the expected 1700000000 also shows that the
  // ping time is cut to whole seconds.
  platform::setWallClock([] { return 1700000000.5; });
  connectConfirmed();
  const int before = peer->pingCount();
  const double confirmed = listener->first("open")->time;
  for (int i = 0; i < 460; ++i) step();  // 46 s
  platform::setWallClock(nullptr);
  // Pings fall due about 15, 30 and 45 s after confirmation; the fourth, at 60 s, lies beyond the
  // 46 s run.
  EXPECT_EQ(peer->pingCount() - before, 3);
  ASSERT_EQ(listener->sendPings.size(), 3u);
  EXPECT_EQ(listener->sendPings[0], 1700000000);
  const auto& times = peer->pingTimes();
  // Index "before" is the first ping after confirmation, as the earlier ones belong to the
  // confirming phase. One tick of 0.1 s is allowed for step granularity.
  EXPECT_NEAR(times[size_t(before)] - confirmed, 15.0, 0.1 + 1e-6);
  EXPECT_NEAR(times[size_t(before) + 1] - times[size_t(before)], 15.0, 0.1 + 1e-6);
  EXPECT_EQ(peer->received().back()["now_"], 1700000000);
  // Each regular ping's pong is a message.
  EXPECT_EQ(listener->count("message"), 3u);
  // Starting the keep-alive again never leaves two timers.
  const size_t timers = platform::scheduler().timerCount();
  wrapper->startPing();
  wrapper->startPing();
  EXPECT_EQ(platform::scheduler().timerCount(), timers);
}

TEST_F(WrapperTest, UnansweredPingsNeverConfirm) {
  peer->setPongMode(Peer::PongMode::Withhold);
  makeWrapper();
  connectAndAccept();
  steps(21);
  // One of the 21 ticks opens the transport; the other 20 each send a ping.
  EXPECT_EQ(peer->pingCount(), 20);
  EXPECT_TRUE(listener->events.empty());
  EXPECT_EQ(wrapper->isrealConnected(), 1);
}

TEST_F(WrapperTest, LossDropsSendsThenReOpensAndConfirmsAgain) {
  connectConfirmed();
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return listener->count("tempclose") > 0; }, 3));
  EXPECT_TRUE(wrapper->tempClose());
  EXPECT_FALSE(wrapper->pingRunning());
  EXPECT_EQ(wrapper->isConnect(), 1);  // a temporary close leaves it
  // Emptied here so that the later look at received() covers only what arrived after the loss.
  peer->clearReceived();
  EXPECT_FALSE(wrapper->send({{"opcode", "pt_cl_reload_user_data_req"}}));
  EXPECT_TRUE(log.has("Socket:send...pt_cl_reload_user_data_req tempClose=true"));

  ASSERT_TRUE(stepUntil([&] { return listener->count("reopen") > 0; }, 20));
  EXPECT_EQ(listener->onReOpened, 1);
  EXPECT_FALSE(wrapper->tempClose());
  EXPECT_EQ(peer->acceptCount(), 2);
  // Nothing sent while reconnecting reached the server.
  for (auto& p : peer->received()) EXPECT_EQ(p["opcode"], "pt_ping");
  EXPECT_TRUE(wrapper->send({{"opcode", "pt_cl_reload_user_data_req"}}));
  ASSERT_TRUE(peer->pumpUntil([&] { return !peer->receivedExceptPings().empty(); }));
}

// A listener that only has the two required callbacks.
class MinimalListener : public SocketListener {
 public:
  int opens = 0, messages = 0;
  void onSocketOpen() override { ++opens; }
  void onSocketMessage(const Json&) override { ++messages; }
};

TEST_F(WrapperTest, FirstAttemptFailedThenReconnectedIsAReOpen) {
  auto minimal = std::make_shared<MinimalListener>();
  const std::string port = peer->portText();
  peer->stopListening();
  wrapper = SocketWrapper::create(minimal, "PacketSocket", SocketEndpoint{"127.0.0.1", port}, "ddz");
  wrapper->connect();
  steps(2);
  peer->listenAgain();
  // 60 ticks are 6 s: the refused first attempt runs to the 3.1 s connect limit, and the next one
  // finds the peer listening again.
  ASSERT_TRUE(stepUntil([&] { return wrapper->isrealConnected() == 0 && wrapper->isConnect() == 1; }, 60));
  // Confirmed as a re-open: the minimal listener hears nothing, yet the keep-alive runs.
  EXPECT_EQ(minimal->opens, 0);
  // MinimalListener declares no such field: it is inherited from SocketListener and gets set
  // without an override of onSocketReOpen().
  EXPECT_EQ(minimal->onReOpened, 1);
  EXPECT_TRUE(wrapper->pingRunning());
  EXPECT_DOUBLE_EQ(wrapper->pingInterval(), 15.0);
}

TEST_F(WrapperTest, GivingUpSpendsTheWrapper) {
  connectConfirmed();
  peer->stopListening();
  peer->closeConnection();
  // 300 ticks give 30 s, room for a series of refused attempts that each last up to the 3.1 s
  // connect limit.
  ASSERT_TRUE(stepUntil([&] { return listener->count("close") > 0; }, 300));
  EXPECT_EQ(listener->count("tempclose"), 1u);
  EXPECT_FALSE(wrapper->hasTransport());
  EXPECT_EQ(wrapper->isConnect(), 0);
  EXPECT_FALSE(wrapper->pingRunning());
  EXPECT_FALSE(wrapper->send({{"opcode", "pt_ping"}}));
  wrapper->connect();  // a spent wrapper does nothing
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
}

TEST_F(WrapperTest, ConnectFailureWithReconnectsOff) {
  const std::string port = peer->portText();
  peer->stopListening();
  makeWrapper(port);
  wrapper->setNeedReConn(false);
  wrapper->connect();
  // With reconnects off the first failure is final, so 4 s are enough to pass the 3.1 s limit.
  ASSERT_TRUE(stepUntil([&] { return listener->count("connectfailure") > 0; }, 40));
  // Unlike giving up after reconnects, this end leaves the wrapper its transport.
  EXPECT_TRUE(wrapper->hasTransport());
  EXPECT_EQ(listener->count("close"), 0u);
}

TEST_F(WrapperTest, CloseByTheOwnerStopsEverythingAndConnectWorksAgain) {
  connectConfirmed();
  wrapper->close();
  EXPECT_EQ(wrapper->isConnect(), 0);
  EXPECT_FALSE(wrapper->pingRunning());
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
  // connectConfirmed() counts recorded events, so the old "open" would satisfy it before the new
  // link was confirmed.
  listener->events.clear();
  connectConfirmed();
  EXPECT_EQ(listener->count("open"), 1u);

  // Closing while a reconnect waits: no attempt follows, no timer is left.
  peer->closeConnection();
  ASSERT_TRUE(stepUntil([&] { return listener->count("tempclose") > 0; }, 3));
  const int accepts = peer->acceptCount();
  wrapper->close();
  // 5 s is far longer than the short wait before a reconnect, so a surviving timer would have
  // shown up as another accept.
  steps(50);
  EXPECT_EQ(peer->acceptCount(), accepts);
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
}

TEST_F(WrapperTest, ListenerThatDropsItsWrapperInsideACallbackIsSafe) {
  connectConfirmed();
  // The callback destroys the wrapper, so only a weak pointer can tell afterwards whether
  // something still held it.
  std::weak_ptr<SocketWrapper> weak = wrapper;
  listener->onPacket = [&](const Json&) { wrapper.reset(); };
  peer->sendPackets({{{"opcode", "pt_lc_trumpet_not"}, {"message_", "a"}},
                     {{"opcode", "pt_lc_trumpet_not"}, {"message_", "b"}}});
  // Both frames go out together and should be readable before the tick, so that "b" is already
  // waiting when the handler for "a" drops the wrapper. The -1 makes waitReady() return false at
  // once if there is no transport.
  nettest::waitReady(weak.lock()->transport() ? static_cast<PacketSocket*>(weak.lock()->transport())->waitHandle() : -1,
                     POLLIN);
  step();
  EXPECT_TRUE(weak.expired());
  // Only "a" was delivered; the wrapper's end also stops the delivery of "b".
  EXPECT_EQ(listener->count("message"), 1u);
  EXPECT_EQ(platform::scheduler().timerCount(), 0u);
  steps(20);
}

TEST_F(WrapperTest, ListenerGoneMeansCallbacksAreSkipped) {
  connectConfirmed();
  std::weak_ptr<nettest::RecordingListener> gone = listener;
  // This must follow connectConfirmed(), which reads the listener. The expiry check then proves
  // that the wrapper does not keep its listener alive.
  listener.reset();
  ASSERT_TRUE(gone.expired());
  peer->sendPacket({{"opcode", "pt_lc_trumpet_not"}, {"message_", "x"}});
  nettest::waitReady(transport()->waitHandle(), POLLIN);
  step();
  // The wrapper still takes the packet and the loss; only the callbacks are skipped.
  EXPECT_TRUE(log.has("Socket:onMessage...pt_lc_trumpet_not"));
  peer->closeConnection();
  // With no listener left to record "tempclose", the wrapper's own flag is the sign of the loss.
  EXPECT_TRUE(stepUntil([&] { return wrapper->tempClose(); }, 5));
}

TEST_F(WrapperTest, ScriptedPeerAnswersRequests) {
  // One request yields two packets, sent in the order of the vector; an empty vector means no
  // scripted answer.
  peer->setResponder([](const Json& req) -> std::vector<Json> {
    if (req["opcode"] != "pt_cl_verify_ticket_req") return {};
    return {{{"opcode", "pt_lc_verity_ticket_ack"}, {"ret_", 0}, {"ply_lobby_data_", {{"ply_guid_", req["ply_guid_"]}}}},
            {{"opcode", "pt_lc_item_config_not"}, {"item_list_", {0, 1, 80}}}};
  });
  connectConfirmed();
  ASSERT_TRUE(wrapper->send({{"opcode", "pt_cl_verify_ticket_req"}, {"ply_guid_", 9007199254740993LL}, {"ply_ticket_", "t"}}));
  // One second is well inside the 15 s ping interval, so no keep-alive pong gets between the two
  // answers and indexes 0 and 1 are theirs.
  ASSERT_TRUE(stepUntil([&] { return listener->count("message") >= 2; }, 10));
  auto m = listener->messages();
  EXPECT_EQ(m[0]["opcode"], "pt_lc_verity_ticket_ack");
  // The id is 2^53 + 1, so the round trip through the packet format must keep all 64 bits.
  EXPECT_EQ(m[0]["ply_lobby_data_"]["ply_guid_"], 9007199254740993LL);
  EXPECT_EQ(m[1]["item_list_"], Json({0, 1, 80}));
}

TEST_F(WrapperTest, EndpointAcceptsANumberOrADigitText) {
  // A numeric port is turned into text, so 7200 and "7200" give the same endpoint.
  EXPECT_EQ(SocketEndpoint::fromJson({{"socketIp", "1.2.3.4"}, {"socketPort", 7200}}).socketPort, "7200");
  EXPECT_EQ(SocketEndpoint::fromJson({{"socketIp", "1.2.3.4"}, {"socketPort", "7200"}}).socketPort, "7200");
  // An unknown type still returns a wrapper, one without a transport, and the log line names the
  // type.
  auto w = SocketWrapper::create(listener, "NoSuchType", Json{{"socketIp", "1.2.3.4"}, {"socketPort", "1"}}, "x");
  EXPECT_FALSE(w->hasTransport());
  EXPECT_TRUE(log.has("unknown socket type NoSuchType"));
}

}  // namespace
