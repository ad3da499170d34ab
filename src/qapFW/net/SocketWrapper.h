#pragma once
// SocketWrapper: the object through which a logic talks to a server. It owns
// one transport, confirms each new link by the server's first pt_pong before
// telling its listener the link is usable, keeps the link alive with pt_ping,
// drops outgoing packets while a lost link is being re-established and turns
// the transport's events into the listener's callbacks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "qapFW/net/SocketTransport.h"

// Keep-alive interval in seconds.
extern double SOCKET_PING_TIME;

// What a logic implements to own a socket wrapper. onSocketOpen and
// onSocketMessage are required; the others default to doing nothing.
class SocketListener {
 public:
  virtual ~SocketListener() = default;

  // The first pt_pong after a fresh open: the link is confirmed and usable.
  virtual void onSocketOpen() = 0;
  // Every decoded packet except the confirming pong (later pongs come here).
  virtual void onSocketMessage(const Json& packet) = 0;
  // The first pt_pong after a re-open (a reconnect, or an open that only
  // succeeded at a reconnect attempt).
  virtual void onSocketReOpen() {}
  // The link was lost and the transport will reconnect.
  virtual void onSocketTempClose() {}
  // The transport gave up; the wrapper is spent and should be discarded.
  virtual void onSocketClose() {}
  // A connect attempt failed while reconnects were off.
  virtual void onConnectFailure() {}
  // Just before each regular keep-alive ping, with the ping's now_.
  virtual void onSendPing(int64_t now) {}

  // Written by the wrapper: 0 when the transport opens fresh, 1 when it
  // re-opens. -1 until the first open.
  int onReOpened = -1;
};

struct SocketEndpoint {
  std::string socketIp;
  std::string socketPort;  // digits, as in the configured endpoint
  // Reads {socketIp, socketPort}; the port may be a number or a digit text.
  static SocketEndpoint fromJson(const Json& j);
};

class SocketWrapper : public TransportEvents, public std::enable_shared_from_this<SocketWrapper> {
 public:
  // Creates the wrapper and its transport of the given type ("PacketSocket"
  // in every configuration); nothing is connected yet. The listener is held
  // weakly: callbacks after its destruction are skipped.
  static std::shared_ptr<SocketWrapper> create(std::weak_ptr<SocketListener> listener, const std::string& socketType,
                                               const SocketEndpoint& endpoint, const std::string& tag);
  static std::shared_ptr<SocketWrapper> create(std::weak_ptr<SocketListener> listener, const std::string& socketType,
                                               const Json& endpoint, const std::string& tag);
  ~SocketWrapper() override;

  SocketWrapper(const SocketWrapper&) = delete;
  SocketWrapper& operator=(const SocketWrapper&) = delete;

  void connect();
  // Drops the packet while tempClose is set or the transport is gone;
  // returns whether it was handed to the transport and accepted there.
  bool send(const Json& packet);
  void close();
  void setNeedReConn(bool need);
  void startPing();
  void stopPing();
  void reConnect();

  // State, as the owners read it.
  bool tempClose() const { return tempClose_; }
  int isrealConnected() const { return isrealConnected_; }
  int isConnect() const { return isConnect_; }  // -1 before the first open
  bool hasTransport() const { return socket_ != nullptr; }
  bool pingRunning() const { return pingTimer_ != 0; }
  double pingInterval() const { return pingInterval_; }
  const std::string& socketTag() const { return socketTag_; }
  const SocketEndpoint& endpoint() const { return endpoint_; }
  SocketTransport* transport() const { return socket_.get(); }

  // Transport events.
  void onOpen() override;
  void onReOpen() override;
  void onMessage(const Json& packet) override;
  void onTempClose() override;
  void onClose() override;
  void onConnectFailure() override;
  void onError(const std::string& reason) override;

 private:
  SocketWrapper(std::weak_ptr<SocketListener> listener, const SocketEndpoint& endpoint, const std::string& tag);
  void ping();
  // A new link (1) or a re-opened one (2) waits for its confirming pong.
  bool awaitingPong() const { return isrealConnected_ == 1 || isrealConnected_ == 2; }

  std::weak_ptr<SocketListener> listener_;
  std::shared_ptr<SocketTransport> socket_;
  SocketEndpoint endpoint_;
  std::string socketTag_;
  bool tempClose_ = false;
  int isrealConnected_ = 0;
  int isConnect_ = -1;
  platform::TimerId pingTimer_ = 0;
  double pingInterval_ = 0;
};

// Closes the wrapper that a field holds, if any. The field is cleared before
// the close, so a listener call that the close makes finds no socket there.
void closeHeldSocket(std::shared_ptr<SocketWrapper>& held);
