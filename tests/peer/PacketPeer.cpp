/*
 * Runs a packet server on a loopback TCP socket, all on the thread that calls pump(). A turn polls
 * the listener and the connections, accepts new links, flushes waiting output, reads frames and
 * answers them through a responder; pings are answered here. Output goes straight to the socket
 * when it can, and otherwise waits in the connection's buffer up to a cap. Closing a connection
 * only marks it with fd -1; reap(), at the start and end of a turn that finds input, frees it, so
 * references stay valid while handlers run.
 */
#include "peer/PacketPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ByteBuffer.h"
#include "platform/Scheduler.h"
#include "qapFW/net/PacketDefine.h"

namespace ddzpeer {

namespace {

constexpr int kSendBuffer = 64 * 1024;

void setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

PacketPeer::PacketPeer() { openListener(0); }
PacketPeer::PacketPeer(int port) { openListener(port); }

// Closes the descriptors directly: waiting output is not flushed and onClose_ is not called.
PacketPeer::~PacketPeer() {
  for (auto& c : conns_)
    if (c->fd >= 0) ::close(c->fd);
  if (listenFd_ >= 0) ::close(listenFd_);
  if (reserveFd_ >= 0) ::close(reserveFd_);
}

// Leaves listenFd_ and port_ unchanged on failure. The constructors drop the result, so their
// callers have to ask whether the peer listens.
bool PacketPeer::openListener(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Set before listen(), because accepted sockets inherit the buffer size from the listener.
  if (rcvBuf_ > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvBuf_, sizeof rcvBuf_);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return false;
  }
  // With port 0 the kernel has chosen the port; reading it back lets listenAgain() return to the
  // same one.
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  setNonBlocking(fd);
  listenFd_ = fd;
  return true;
}

// Connections already accepted stay open and are still served.
void PacketPeer::stopListening() {
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  // Keep the port bound but not listening: connects are refused, and no
  // other test can take the port meanwhile.
  if (reserveFd_ < 0) {
    reserveFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Accepted connections may still occupy the port; without this option the bind would be
    // refused.
    setsockopt(reserveFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port_));
    ::bind(reserveFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
}

bool PacketPeer::listenAgain() {
  if (listenFd_ >= 0) return true;
  if (reserveFd_ >= 0) ::close(reserveFd_);
  reserveFd_ = -1;
  return openListener(port_);
}

// Remembered for later listeners and applied to the present one; connections already accepted keep
// their size.
void PacketPeer::setReceiveBuffer(int bytes) {
  rcvBuf_ = bytes;
  if (listenFd_ >= 0 && bytes > 0) setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void PacketPeer::acceptAll() {
  while (listenFd_ >= 0) {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A fixed send buffer: the kernel holds little of a slow reader's
    // backlog, so that the output cap is what bounds it.
    int sendBuffer = kSendBuffer;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    // Ids start at 1 and are not reused, so 0 can stand for no connection.
    c->id = acceptCount_ + 1;
    Connection& added = *c;
    conns_.push_back(std::move(c));
    ++acceptCount_;
    // Sent once the connection is in the list: a failed send closes it, and reap() then finds it
    // there.
    if (greeting_) sendPacketTo(added, *greeting_);
  }
}

void PacketPeer::setHistoryLimit(size_t packets) {
  history_ = packets;
  while (received_.size() > history_) received_.pop_front();
  while (pingTimes_.size() > history_) pingTimes_.pop_front();
}

// Dropping one packet is enough, since setHistoryLimit() has already trimmed the queue to the
// limit.
void PacketPeer::keep(const Json& packet) {
  if (history_ == 0) return;
  if (received_.size() >= history_) received_.pop_front();
  received_.push_back(packet);
}

void PacketPeer::close(Connection& c, bool abortive) {
  if (c.fd < 0) return;
  if (abortive) {
    // A linger time of zero makes close() discard unsent data and reset the link instead of ending
    // it in order.
    linger l{1, 0};
    setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  } else {
    // What still waits goes out first, as far as the socket takes it now.
    flush(c);
    // A failed flush has already closed the connection abortively and called onClose_; going on
    // would do both twice.
    if (c.fd < 0) return;
    ::shutdown(c.fd, SHUT_RDWR);
  }
  ::close(c.fd);
  // Marked closed before onClose_ runs, so a callback that sends on or closes this connection
  // returns at once.
  c.fd = -1;
  c.out.clear();
  c.out.shrink_to_fit();
  c.outSent = 0;
  if (onClose_) onClose_(c);
}

// True means sent or queued, not received. Bytes go directly to the socket only when nothing
// waits; otherwise they would overtake earlier output. If the socket takes 60000 of 100000 bytes,
// the last 40000 are queued.
bool PacketPeer::enqueue(Connection& c, const uint8_t* p, size_t n) {
  if (c.fd < 0) return false;
  if (n == 0) return true;
  size_t done = 0;
  if (c.pending() == 0) {
    // Nothing waits: the socket takes what it can now, the rest waits.
    while (done < n) {
      // MSG_NOSIGNAL turns a write to a vanished reader into an error; otherwise SIGPIPE could end
      // the process.
      ssize_t w = ::send(c.fd, p + done, n - done, MSG_NOSIGNAL);
      if (w > 0) {
        done += size_t(w);
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      close(c, true);  // the reader is gone
      return false;
    }
    c.out.clear();
    c.outSent = 0;
  }
  if (done == n) return true;
  c.out.insert(c.out.end(), p + done, p + n);
  if (c.pending() > outputCap_) {
    ++overflowCloses_;
    // Logged before the close, which empties the buffer and with it the count.
    if (log_)
      log_("connection " + std::to_string(c.id) + " closed: " + std::to_string(c.pending()) +
           " bytes wait unsent (over the cap of " + std::to_string(outputCap_) + "; the reader does not read)");
    close(c, true);
    return false;
  }
  return true;
}

void PacketPeer::flush(Connection& c) {
  while (c.fd >= 0 && c.pending() > 0) {
    ssize_t w = ::send(c.fd, c.out.data() + c.outSent, c.pending(), MSG_NOSIGNAL);
    if (w > 0) {
      c.outSent += size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    close(c, true);
    return;
  }
  if (c.fd < 0) return;
  if (c.pending() == 0) {
    c.out.clear();
    c.outSent = 0;
    if (c.out.capacity() > 65536) c.out.shrink_to_fit();
  } else if (c.outSent > 65536 && c.outSent * 2 > c.out.size()) {
    // Drops the sent prefix only when it is over 64 KiB and more than half the buffer, so fewer
    // bytes are moved than were sent. With 70000 of 130000 sent, 60000 move down; with 70000 of
    // 200000, nothing moves yet.
    c.out.erase(c.out.begin(), c.out.begin() + std::ptrdiff_t(c.outSent));
    c.outSent = 0;
  }
}

void PacketPeer::reap() {
  std::erase_if(conns_, [](const std::unique_ptr<Connection>& c) { return c->fd < 0; });
}

size_t PacketPeer::pendingOutput() const {
  size_t n = 0;
  for (auto& c : conns_) n += c->pending();
  return n;
}

void PacketPeer::readFrom(Connection& c) {
  if (c.fd < 0 || !reading_) return;
  uint8_t buf[65536];
  // A few buffers a round, so that one busy writer does not keep the others waiting.
  for (int round = 0; round < 4 && c.fd >= 0; ++round) {
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      bytesRead_ += uint64_t(n);
      // Packets are collected first and handled after feed() returns, so no handler runs inside
      // the reassembler.
      std::vector<Json> packets;
      c.reassembler.feed(buf, size_t(n), [&](const uint8_t* body, size_t len) {
        platform::ByteBuffer b(body, len);
        if (auto p = PacketCodec::unPackPacket(b)) packets.push_back(std::move(*p));
        return true;
      });
      for (auto& p : packets) {
        // An answer may have closed the connection; the remaining packets of this read are then
        // dropped.
        if (c.fd < 0) break;
        handle(c, p);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // Closed or reset by the client.
    close(c);
    return;
  }
}

// The per-connection responder takes precedence over the plain one. Answers are joined into one
// write in order; one that cannot be packed adds nothing. Pings never reach a responder.
void PacketPeer::handle(Connection& c, const Json& packet) {
  keep(packet);
  if (getString(packet, "opcode") != kPingName) {
    if (!responder_ && !connResponder_) return;
    std::vector<uint8_t> all;
    for (const auto& answer : connResponder_ ? connResponder_(c, packet) : responder_(packet)) {
      auto f = frameOf(answer);
      all.insert(all.end(), f.begin(), f.end());
    }
    if (!all.empty()) enqueue(c, all.data(), all.size());
    return;
  }
  ++pingCount_;
  if (history_ > 0) {
    if (pingTimes_.size() >= history_) pingTimes_.pop_front();
    // Taken from the scheduler's clock, unlike the deadline in pumpUntil(), which uses the steady
    // clock.
    pingTimes_.push_back(platform::scheduler().now());
  }
  Json pong{{"opcode", kPongName}, {"now_", getInt64(packet, "now_")}};
  if (pongMode_ == PongMode::Answer) {
    auto frame = frameOf(pong);
    enqueue(c, frame.data(), frame.size());
  } else if (pongMode_ == PongMode::Hold) {
    heldPongs_.push_back(pong);
  }
}

// Held pongs go to the newest open connection, whichever link sent the ping.
void PacketPeer::releaseHeldPongs() {
  auto held = std::move(heldPongs_);
  heldPongs_.clear();
  for (auto& p : held) sendPacket(p);
}

// False means poll timed out, failed or had nothing to watch; in the last case it returns without
// waiting.
bool PacketPeer::pump(int timeoutMs) {
  reap();
  std::vector<pollfd> fds;
  if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
  for (auto& c : conns_) {
    short events = short((reading_ ? POLLIN : 0) | (c->pending() ? POLLOUT : 0));
    if (c->fd >= 0 && events) fds.push_back({c->fd, events, 0});
  }
  if (fds.empty()) return false;
  int rc = ::poll(fds.data(), nfds_t(fds.size()), timeoutMs);
  if (rc <= 0) return false;
  acceptAll();
  // By index: a handler may send on other connections or close them, never add one.
  for (size_t i = 0; i < conns_.size(); ++i) {
    Connection& c = *conns_[i];
    if (c.pending()) flush(c);
    readFrom(c);
  }
  reap();
  return true;
}

bool PacketPeer::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return done();
    // Slices of at most 50 ms make done() run again even without traffic: 120 ms on an idle link
    // is waited as about 50, 50 and 20.
    pump(int(std::min<long>(left.count(), 50)));
  }
  return true;
}

PacketPeer::Connection* PacketPeer::newest() {
  for (auto it = conns_.rbegin(); it != conns_.rend(); ++it)
    if ((*it)->fd >= 0) return it->get();
  return nullptr;
}

size_t PacketPeer::openConnections() const {
  size_t n = 0;
  for (auto& c : conns_)
    if (c->fd >= 0) ++n;
  return n;
}

std::vector<Json> PacketPeer::receivedExceptPings() const {
  std::vector<Json> out;
  for (auto& p : received_)
    if (getString(p, "opcode") != kPingName) out.push_back(p);
  return out;
}

// Returns an empty vector when the packet cannot be packed; the send functions take that as
// failure.
std::vector<uint8_t> PacketPeer::frameOf(const Json& packet) {
  platform::ByteBuffer frame;
  if (!PacketCodec::PackPacket(packet, frame)) return {};
  return frame.takeBytes();
}

// Frames the bytes as given, bypassing PackPacket, so the body need not be a valid packet.
std::vector<uint8_t> PacketPeer::frameOfBody(const std::vector<uint8_t>& body) {
  platform::ByteBuffer f;
  PacketCodec::writeFrame(body.data(), body.size(), f);
  return f.takeBytes();
}

bool PacketPeer::sendRaw(const std::vector<uint8_t>& bytes) {
  Connection* c = newest();
  return c && enqueue(*c, bytes.data(), bytes.size());
}

bool PacketPeer::sendPacket(const Json& packet) {
  auto f = frameOf(packet);
  return !f.empty() && sendRaw(f);
}

bool PacketPeer::sendPacketTo(Connection& c, const Json& packet) {
  auto f = frameOf(packet);
  return c.fd >= 0 && !f.empty() && enqueue(c, f.data(), f.size());
}

// The pointers hold only until the next pump(), whose reap() may free closed connections.
std::vector<PacketPeer::Connection*> PacketPeer::openConnectionList() {
  std::vector<Connection*> out;
  for (auto& c : conns_)
    if (c->fd >= 0) out.push_back(c.get());
  return out;
}

// All or nothing at packing: one packet that fails stops the whole batch before any byte is sent.
bool PacketPeer::sendPackets(const std::vector<Json>& packets) {
  std::vector<uint8_t> all;
  for (auto& p : packets) {
    auto f = frameOf(p);
    if (f.empty()) return false;
    all.insert(all.end(), f.begin(), f.end());
  }
  return sendRaw(all);
}

void PacketPeer::closeConnection() {
  if (Connection* c = newest()) close(*c);
}

void PacketPeer::resetConnection() {
  if (Connection* c = newest()) close(*c, true);
}

}  // namespace ddzpeer
