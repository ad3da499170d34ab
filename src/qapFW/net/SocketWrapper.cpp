/*
 * Links one listener to one transport and keeps the state between them. Transport events update
 * the link flags and the ping timer and then go on to the listener. A link that opens is marked 1
 * (fresh) or 2 (re-opened) and pinged quickly; the first pong sets the mark to 0, slows the pings
 * and tells the listener. A temporary loss blocks sending until the next open, re-open, message or
 * connect call, while a final close also gives up the transport.
 */
#include "qapFW/net/SocketWrapper.h"

#include "platform/Log.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/net/WebSockets.h"
#include "qapFW/util/Log.h"

double SOCKET_PING_TIME = 15;

namespace {
// Ping interval while a new link waits for its confirming pong.
constexpr double kConfirmPingTime = 0.1;
}  // namespace

std::shared_ptr<SocketTransport> createSocketTransport(const std::string& socketType,
                                                       std::weak_ptr<TransportEvents> events, const std::string& ip,
                                                       const std::string& port, const std::string& tag) {
  if (socketType == "PacketSocket") return PacketSocket::create(std::move(events), ip, port, tag);
  if (socketType == "WebSockets") return WebSockets::create(std::move(events), ip, port, tag);
  echoError("SocketWrapper: unknown socket type %s", socketType);
  return nullptr;
}

SocketEndpoint SocketEndpoint::fromJson(const Json& j) {
  return SocketEndpoint{getString(j, "socketIp"), getString(j, "socketPort")};
}

std::shared_ptr<SocketWrapper> SocketWrapper::create(std::weak_ptr<SocketListener> listener,
                                                     const std::string& socketType, const SocketEndpoint& endpoint,
                                                     const std::string& tag) {
  std::shared_ptr<SocketWrapper> w(new SocketWrapper(std::move(listener), endpoint, tag));
  // The transport holds the wrapper weakly, and a weak pointer needs an existing shared owner, so
  // this step cannot move into the constructor. An unknown type leaves socket_ null; connect, send
  // and reConnect then do nothing.
  w->socket_ = createSocketTransport(socketType, w, endpoint.socketIp, endpoint.socketPort, tag);
  return w;
}

std::shared_ptr<SocketWrapper> SocketWrapper::create(std::weak_ptr<SocketListener> listener,
                                                     const std::string& socketType, const Json& endpoint,
                                                     const std::string& tag) {
  return create(std::move(listener), socketType, SocketEndpoint::fromJson(endpoint), tag);
}

SocketWrapper::SocketWrapper(std::weak_ptr<SocketListener> listener, const SocketEndpoint& endpoint,
                             const std::string& tag)
    : listener_(std::move(listener)), endpoint_(endpoint), socketTag_(tag) {}

SocketWrapper::~SocketWrapper() {
  platform::scheduler().cancel(pingTimer_);
  if (socket_) socket_->close();
}

void SocketWrapper::connect() {
  tempClose_ = false;
  if (socket_) socket_->connect();
}

bool SocketWrapper::send(const Json& packet) {
  const std::string name = getString(packet, "opcode");
  platform::print("Socket:send..." + name + " tempClose=" + (tempClose_ ? "true" : "false"));
  if (tempClose_ || !socket_) return false;
  auto keep = socket_;  // the transport may report a loss from inside send
  return keep->send(packet);
}

void SocketWrapper::close() {
  isConnect_ = 0;
  if (socket_) {
    echoVerb("Someone ask me to close socket...");
    // If the transport reports onClose from inside close, socket_ is emptied during the call; this
    // copy keeps the object alive until close returns.
    auto keep = socket_;
    keep->close();
    stopPing();
  }
}

void closeHeldSocket(std::shared_ptr<SocketWrapper>& held) {
  if (!held) return;
  auto s = std::move(held);  // leaves the field empty
  s->close();
}

void SocketWrapper::setNeedReConn(bool need) {
  if (socket_) socket_->setNeedReConn(need);
}

void SocketWrapper::reConnect() {
  if (!socket_) return;
  auto keep = socket_;
  // Runs the two steps itself instead of using the transport's own reConnect. tempClose_ is left
  // alone, so after a loss packets stay blocked until an event or a connect call on the wrapper
  // clears it.
  keep->close();
  keep->connect();
}

void SocketWrapper::startPing() {
  // Never two keep-alive timers: a running one is replaced.
  stopPing();
  // The interval is fixed from the state at this moment: 0.1 s while isrealConnected_ is 1 or 2,
  // otherwise SOCKET_PING_TIME. Callers must therefore set isrealConnected_ before they call
  // startPing.
  pingInterval_ = awaitingPong() ? kConfirmPingTime : SOCKET_PING_TIME;
  std::weak_ptr<SocketWrapper> weak = weak_from_this();
  pingTimer_ = platform::scheduler().scheduleRepeat(pingInterval_, [weak](double) {
    if (auto self = weak.lock()) self->ping();
  });
}

void SocketWrapper::stopPing() {
  platform::scheduler().cancel(pingTimer_);
  pingTimer_ = 0;
}

void SocketWrapper::ping() {
  auto self = shared_from_this();
  const int64_t now = platform::epochSeconds();
  // The quick confirming pings are not announced. With the state at 0 the listener gets the same
  // time that goes out as now_.
  if (isrealConnected_ == 0) {
    if (auto l = listener_.lock()) l->onSendPing(now);
  }
  send(Json{{"opcode", kPingName}, {"now_", now}});
}

void SocketWrapper::onOpen() {
  auto self = shared_from_this();
  tempClose_ = false;
  isConnect_ = 1;
  if (auto l = listener_.lock()) l->onReOpened = 0;
  isrealConnected_ = 1;
  startPing();
}

void SocketWrapper::onReOpen() {
  auto self = shared_from_this();
  tempClose_ = false;
  isConnect_ = 1;
  isrealConnected_ = 2;
  startPing();
  if (auto l = listener_.lock()) l->onReOpened = 1;
}

void SocketWrapper::onMessage(const Json& packet) {
  auto self = shared_from_this();  // the listener may drop this wrapper
  // An incoming message shows that the link works, so it lifts the send block even without an open
  // event.
  tempClose_ = false;
  const std::string name = getString(packet, "opcode");
  platform::print("[" + socketTag_ + "] Socket:onMessage..." + name);
  if (DEBUG >= 3) echoVerb("%s", PacketCodec::dumpPacket(packet));
  auto l = listener_.lock();
  if (name == kPongName && awaitingPong()) {
    // Saved because the state must be 0 before startPing picks the interval. A second pong,
    // answering another of the quick pings, then passes on as an ordinary message instead of
    // confirming twice.
    const int confirmed = isrealConnected_;
    isrealConnected_ = 0;
    // Restarted at the regular interval before the listener runs, so a
    // listener that closes the link leaves no keep-alive behind.
    startPing();
    if (l) {
      if (confirmed == 1)
        l->onSocketOpen();
      else
        l->onSocketReOpen();
    }
    return;
  }
  if (l) l->onSocketMessage(packet);
}

void SocketWrapper::onTempClose() {
  auto self = shared_from_this();
  stopPing();
  // Only sending is blocked here: isConnect_ and isrealConnected_ keep their values through a
  // temporary loss.
  tempClose_ = true;
  if (auto l = listener_.lock()) l->onSocketTempClose();
}

void SocketWrapper::onClose() {
  auto self = shared_from_this();
  tempClose_ = false;
  isConnect_ = 0;
  stopPing();
  // hasTransport is already false when the listener runs, but the transport itself must outlive
  // this call, which may come from one of its own methods.
  auto spent = std::move(socket_);  // dropped once this call returns
  if (auto l = listener_.lock()) l->onSocketClose();
}

void SocketWrapper::onConnectFailure() {
  auto self = shared_from_this();
  if (auto l = listener_.lock()) l->onConnectFailure();
}

void SocketWrapper::onError(const std::string& reason) {
  platform::print("[" + socketTag_ + "] Socket:onError..." + reason);
}
