#pragma once
// A loopback WebSocket server for tests of the WebSocket transport: JSON
// text messages, pt_ping answered with pt_pong. Like PacketPeer it runs on
// the test's thread; pump() waits on its sockets up to a timeout.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ddzpeer {

class WebSocketPeer {
 public:
  WebSocketPeer();
  ~WebSocketPeer();
  WebSocketPeer(const WebSocketPeer&) = delete;
  WebSocketPeer& operator=(const WebSocketPeer&) = delete;

  int port() const;
  std::string portText() const { return std::to_string(port()); }
  void setAnswerPings(bool on);

  bool pump(int timeoutMs = 0);
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 2000);

  // Texts received, in order (pings included), and the resource paths asked for.
  const std::vector<std::string>& received() const;
  const std::vector<std::string>& paths() const;
  size_t openConnections() const;
  bool sendText(const std::string& text);  // to every open connection
  void closeAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ddzpeer
