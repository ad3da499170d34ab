#pragma once
// A WebSocket client for text messages, polled from the frame loop: poll()
// runs whatever network work is ready and calls the handlers, never waiting.
// The library behind it stays out of this header.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class WebSocketClient {
 public:
  struct Handlers {
    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onMessage;
    std::function<void()> onClose;
    std::function<void(const std::string& reason)> onError;
  };

  static std::unique_ptr<WebSocketClient> create();
  virtual ~WebSocketClient() = default;

  // Starts connecting to a ws:// address; false (and onError) when it cannot start.
  virtual bool open(const std::string& uri, Handlers handlers) = 0;
  // Sends one text message; false when the link is not open.
  virtual bool send(const std::string& text) = 0;
  // Closes the link without calling the handlers again.
  virtual void close() = 0;
  // Runs ready work and handlers without waiting.
  virtual void poll() = 0;
  virtual bool isOpen() const = 0;
};

}  // namespace platform
