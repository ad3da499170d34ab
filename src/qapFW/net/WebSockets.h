#pragma once
// WebSockets: the transport variant that carries each packet record as one
// JSON text message over a WebSocket to ip:port/tag. It has no frames, no
// binary codec and no reconnects; the link is polled every tick.
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "platform/WebSocketClient.h"
#include "qapFW/net/SocketTransport.h"

class WebSockets : public SocketTransport, public std::enable_shared_from_this<WebSockets> {
 public:
  static std::shared_ptr<WebSockets> create(std::weak_ptr<TransportEvents> wrapper, const std::string& ip,
                                            const std::string& port, const std::string& tag);
  ~WebSockets() override;

  void connect() override;
  bool send(const Json& packet) override;
  void close() override;
  void setNeedReConn(bool) override {}
  void reConnect() override;

  const std::string& address() const { return address_; }
  bool isOpen() const { return ws_ && ws_->isOpen(); }

 private:
  WebSockets(std::weak_ptr<TransportEvents> wrapper, const std::string& ip, const std::string& port,
             const std::string& tag);
  void tick();

  std::weak_ptr<TransportEvents> wrapper_;
  std::string address_;
  std::unique_ptr<platform::WebSocketClient> ws_;
  platform::TimerId pollTimer_ = 0;
};
