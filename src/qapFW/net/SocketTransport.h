#pragma once
// The link between a socket wrapper and the transport it owns. A transport
// (PacketSocket over TCP, or WebSockets) is driven by the wrapper's calls and
// its own timers, and reports every event back through TransportEvents.
#include <memory>
#include <string>

#include "platform/Json.h"

class TransportEvents {
 public:
  virtual ~TransportEvents() = default;
  virtual void onOpen() = 0;
  virtual void onReOpen() = 0;
  virtual void onMessage(const Json& packet) = 0;
  virtual void onTempClose() = 0;
  virtual void onClose() = 0;
  virtual void onConnectFailure() = 0;
  virtual void onError(const std::string& reason) = 0;
};

class SocketTransport {
 public:
  virtual ~SocketTransport() = default;
  virtual void connect() = 0;
  // True when the packet's bytes were written or queued for writing.
  virtual bool send(const Json& packet) = 0;
  virtual void close() = 0;
  virtual void setNeedReConn(bool need) = 0;
  virtual void reConnect() = 0;
};

// Creates the transport named by the configured socket type ("PacketSocket"
// or "WebSockets"); an unknown name gives no transport.
std::shared_ptr<SocketTransport> createSocketTransport(const std::string& socketType,
                                                       std::weak_ptr<TransportEvents> events,
                                                       const std::string& ip, const std::string& port,
                                                       const std::string& tag);
