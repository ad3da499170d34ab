// The WebSocket transport variant through the wrapper, against a loopback
// WebSocket peer: JSON text messages, confirmation by the first pong, close.
#include <gtest/gtest.h>

#include "net/NetFixture.h"
#include "peer/WebSocketPeer.h"
#include "qapFW/net/WebSockets.h"

namespace {

using nettest::RecordingListener;

// Drives a SocketWrapper built with the "WebSockets" type through one whole conversation and
// through one refused connect. The clock is virtual and the peer works only when pumped, so
// traffic moves only inside run(), and whatever depends on it is awaited there. Results come from
// the recording listener, the captured log and the texts the peer received.
class WebSocketsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    loadLobbyPacketDefine();
    listener = std::make_shared<RecordingListener>();
  }
  void TearDown() override {
    // The wrapper goes first, because clean-up it defers needs one more scheduler tick before
    // reset().
    wrapper.reset();
    platform::scheduler().advance(0.1);  // let deferred clean-up run
    platform::scheduler().reset();
  }
  // Client and peer take turns until the condition holds.
  template <typename Pred>
  bool run(Pred pred, int rounds = 200) {
    // The condition is tested before each round, so one that already holds costs no time; 200
    // rounds are 20 virtual seconds.
    for (int i = 0; i < rounds && !pred(); ++i) {
      platform::scheduler().advance(0.1);
      peer.pump(10);
    }
    return pred();
  }
  nettest::LogCapture log;
  ddzpeer::WebSocketPeer peer;
  std::shared_ptr<RecordingListener> listener;
  std::shared_ptr<SocketWrapper> wrapper;
};

TEST_F(WebSocketsTest, ConfirmsSendsAndReceivesJsonRecords) {
  wrapper = SocketWrapper::create(listener, "WebSockets", SocketEndpoint{"127.0.0.1", peer.portText()}, "lobby");
  auto* ws = static_cast<WebSockets*>(wrapper->transport());
  EXPECT_EQ(ws->address(), "ws://127.0.0.1:" + peer.portText() + "/lobby");
  EXPECT_FALSE(wrapper->send({{"opcode", "pt_ping"}}));
  EXPECT_TRUE(log.has("WebSockets:send() - socket is't ready"));

  wrapper->connect();
  ASSERT_TRUE(run([&] { return listener->count("open") > 0; }));
  ASSERT_EQ(peer.paths().size(), 1u);
  EXPECT_EQ(peer.paths()[0], "/lobby");
  ASSERT_FALSE(peer.received().empty());
  // The ping must be the first text: the link counts as open only once a pong has answered it.
  auto ping = parseJson(peer.received()[0]);
  ASSERT_TRUE(ping);
  EXPECT_EQ((*ping)["opcode"], "pt_ping");

  EXPECT_TRUE(wrapper->send({{"opcode", "pt_cl_trumpet_req"}, {"message_", "你好"}}));
  ASSERT_TRUE(run([&] {
    for (auto& t : peer.received())
      if (t.find("pt_cl_trumpet_req") != std::string::npos) return true;
    return false;
  }));

  // 9007199254740993 is 2^53 + 1, which a double cannot hold; parsing through one would give
  // ...992 and fail the check below.
  peer.sendText(R"({"opcode":"pt_lc_trumpet_not","message_":"hello","ply_guid_":9007199254740993})");
  peer.sendText("not json");
  auto trumpet = [&]() -> std::optional<Json> {
    for (auto& m : listener->messages())
      if (m["opcode"] == "pt_lc_trumpet_not") return m;
    return std::nullopt;
  };
  ASSERT_TRUE(run([&] { return trumpet().has_value(); }));
  auto m = *trumpet();
  EXPECT_EQ(m["message_"], "hello");
  EXPECT_EQ(m["ply_guid_"], 9007199254740993LL);
  ASSERT_TRUE(run([&] { return log.has("not a JSON record"); }));

  peer.closeAll();
  // The peer's close ends in "close" here, and the wrapper lets go of its transport.
  ASSERT_TRUE(run([&] { return listener->count("close") > 0; }));
  EXPECT_FALSE(wrapper->hasTransport());
}

TEST_F(WebSocketsTest, RefusedConnectIsReportedAsAnError) {
  wrapper = SocketWrapper::create(listener, "WebSockets", SocketEndpoint{"127.0.0.1", "1"}, "ddz");
  wrapper->connect();
  ASSERT_TRUE(run([&] { return log.has("Socket:onError"); }));
  EXPECT_EQ(listener->count("open"), 0u);
}

}  // namespace
