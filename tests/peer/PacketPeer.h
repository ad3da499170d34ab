#pragma once
// A scriptable loopback server that speaks the client's frames and packet
// tables, for integration tests of the transport. It runs on the test's own
// thread: pump() accepts, reads and answers, waiting on real sockets with
// poll() timeouts (never sleeping), so tests stay deterministic under the
// virtual clock.
//
// Writes never wait: what the socket does not take at once waits in the
// connection's own output queue and goes out when the socket can take it.
// A connection whose queue grows over its cap (a reader that does not read)
// is closed, with a log line. Closed connections are dropped at the end of
// the pump that closed them, and the packets read are kept only up to the
// history limit (the oldest go first).
//
// Link it as the library ddz_peer (tests/peer/CMakeLists.txt); CMake resolves
// the name at generation time, so test folders of any name may link it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "qapFW/net/PacketCodec.h"

namespace ddzpeer {

class PacketPeer {
 public:
  enum class PongMode {
    Answer,    // every pt_ping gets a pt_pong at once
    Withhold,  // pings are never answered
    Hold,      // pongs are kept until releaseHeldPongs()
  };

  struct Connection {
    int id = 0;  // 1, 2, ... in accept order
    int fd = -1;
    FrameReassembler reassembler;
    std::vector<uint8_t> out;  // bytes the socket has not taken yet
    size_t outSent = 0;        // of `out`, already sent
    size_t pending() const { return out.size() - outSent; }
  };

  // Output waiting on one connection before it is closed.
  static constexpr size_t kDefaultOutputCap = 256 * 1024;
  // Packets kept for received() unless setHistoryLimit() says otherwise.
  static constexpr size_t kDefaultHistory = 100000;

  // Listens on 127.0.0.1 on a port the kernel picks, or on the given port
  // (listening() tells whether it could be bound).
  PacketPeer();
  explicit PacketPeer(int port);
  ~PacketPeer();
  PacketPeer(const PacketPeer&) = delete;
  PacketPeer& operator=(const PacketPeer&) = delete;

  int port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }
  bool listening() const { return listenFd_ >= 0; }

  // Connects are refused while the peer does not listen; listenAgain() takes
  // the same port back.
  void stopListening();
  bool listenAgain();

  void setPongMode(PongMode m) { pongMode_ = m; }
  void releaseHeldPongs();
  // Off: the peer reads nothing, so its receive buffer fills and the
  // client's writes are taken only in part.
  void setReading(bool on) { reading_ = on; }
  // Receive buffer of connections accepted from now on (0 keeps the default).
  void setReceiveBuffer(int bytes);
  // Accepted connections get this packet at once (before any ping).
  void setGreeting(std::optional<Json> packet) { greeting_ = std::move(packet); }
  // Scripted server: every packet other than pt_ping is handed to the
  // responder, and the packets it returns are sent back in one write.
  using Responder = std::function<std::vector<Json>(const Json& request)>;
  void setResponder(Responder r) { responder_ = std::move(r); }
  // The same, told which connection the request came on (takes the place
  // of a plain responder).
  using ConnectionResponder = std::function<std::vector<Json>(Connection& c, const Json& request)>;
  void setConnectionResponder(ConnectionResponder r) { connResponder_ = std::move(r); }

  void setOutputCap(size_t bytes) { outputCap_ = bytes; }
  // How many packets received() keeps (0: none); the oldest are dropped.
  void setHistoryLimit(size_t packets);
  // Log lines of the connection handling (a connection closed for its queue).
  void setLogger(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  // Called once for each connection as it closes, whoever closes it, while
  // the connection still exists (it is dropped at the end of the pump).
  void setOnClose(std::function<void(Connection&)> f) { onClose_ = std::move(f); }

  // One round of work: accepts, reads and answers. Waits up to timeoutMs for
  // something to happen; returns whether anything did.
  bool pump(int timeoutMs = 0);
  // Pumps until done() holds or timeoutMs of real time passed without it.
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000);

  // Sending on the newest connection.
  bool sendPacket(const Json& packet);
  bool sendPackets(const std::vector<Json>& packets);  // all frames in one write
  bool sendRaw(const std::vector<uint8_t>& bytes);
  // Sending on a given connection; false when it is closed.
  bool sendPacketTo(Connection& c, const Json& packet);
  // The connections still open, oldest first.
  std::vector<Connection*> openConnectionList();
  static std::vector<uint8_t> frameOf(const Json& packet);
  static std::vector<uint8_t> frameOfBody(const std::vector<uint8_t>& body);
  void closeConnection();  // orderly close (FIN)
  void resetConnection();  // abortive close (RST)
  // Closes that connection (abortive: RST, else FIN).
  void close(Connection& c, bool abortive = false);

  // Observations.
  int acceptCount() const { return acceptCount_; }
  int pingCount() const { return pingCount_; }
  // Virtual times at which the peer read each ping.
  const std::deque<double>& pingTimes() const { return pingTimes_; }
  Connection* newest();
  size_t openConnections() const;
  // Every packet read on any connection, in order (pings included), up to
  // the history limit.
  const std::deque<Json>& received() const { return received_; }
  std::vector<Json> receivedExceptPings() const;
  void clearReceived() { received_.clear(); }
  uint64_t bytesRead() const { return bytesRead_; }
  // What the peer holds: connections (open or about to be dropped), packets
  // kept, output bytes waiting, and connections closed for their queue.
  size_t keptConnections() const { return conns_.size(); }
  size_t keptPackets() const { return received_.size() + heldPongs_.size() + pingTimes_.size(); }
  size_t pendingOutput() const;
  int overflowCloses() const { return overflowCloses_; }

 private:
  bool openListener(int port);
  void acceptAll();
  void readFrom(Connection& c);
  void handle(Connection& c, const Json& packet);
  // Queues the bytes behind what waits and sends what the socket takes;
  // false when the connection is (now) closed.
  bool enqueue(Connection& c, const uint8_t* p, size_t n);
  void flush(Connection& c);
  void reap();
  void keep(const Json& packet);

  int listenFd_ = -1;
  int reserveFd_ = -1;
  int port_ = 0;
  int rcvBuf_ = 0;
  PongMode pongMode_ = PongMode::Answer;
  bool reading_ = true;
  std::optional<Json> greeting_;
  Responder responder_;
  ConnectionResponder connResponder_;
  std::vector<std::unique_ptr<Connection>> conns_;
  std::vector<Json> heldPongs_;
  std::deque<Json> received_;
  std::deque<double> pingTimes_;
  size_t history_ = kDefaultHistory;
  size_t outputCap_ = kDefaultOutputCap;
  std::function<void(const std::string&)> log_;
  std::function<void(Connection&)> onClose_;
  int overflowCloses_ = 0;
  int acceptCount_ = 0;
  int pingCount_ = 0;
  uint64_t bytesRead_ = 0;
};

}  // namespace ddzpeer
