/*
 * Carries packets as JSON text through a platform WebSocket client that a repeating timer polls.
 * Each connect builds a new client and ties its events to the wrapper; close stops the timer and
 * gives the client up. The handlers and the timer hold weak pointers, so they do nothing once this
 * transport is gone.
 */
#include "qapFW/net/WebSockets.h"

#include "qapFW/net/PacketSocket.h"
#include "qapFW/util/Log.h"

std::shared_ptr<WebSockets> WebSockets::create(std::weak_ptr<TransportEvents> wrapper, const std::string& ip,
                                               const std::string& port, const std::string& tag) {
  return std::shared_ptr<WebSockets>(new WebSockets(std::move(wrapper), ip, port, tag));
}

WebSockets::WebSockets(std::weak_ptr<TransportEvents> wrapper, const std::string& ip, const std::string& port,
                       const std::string& tag)
    : wrapper_(std::move(wrapper)) {
  address_ = ip + ":" + port + "/" + tag;
  if (address_.rfind("ws://", 0) != 0 && address_.rfind("wss://", 0) != 0) address_ = "ws://" + address_;
}

WebSockets::~WebSockets() {
  platform::scheduler().cancel(pollTimer_);
  ws_.reset();
}

void WebSockets::connect() {
  // Ends any earlier client and timer, so a second connect never leaves two timers polling.
  close();
  ws_ = platform::WebSocketClient::create();
  std::weak_ptr<WebSockets> weak = weak_from_this();
  platform::WebSocketClient::Handlers h;
  h.onOpen = [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto w = self->wrapper_.lock()) w->onOpen();
  };
  h.onMessage = [weak](const std::string& text) {
    auto self = weak.lock();
    if (!self) return;
    auto packet = parseJson(text);
    if (!packet || !packet->is_object()) {
      echoError("WebSockets: message is not a JSON record, dropped");
      return;
    }
    if (auto w = self->wrapper_.lock()) {
      // A standard exception from packet handling is logged and stops here, so it does not unwind
      // through the client that called the handler.
      try {
        w->onMessage(*packet);
      } catch (const std::exception& e) {
        echoError("There are Error to handler socket msg");
        echoError("%s", e.what());
      }
    }
  };
  h.onClose = [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The wrapper may drop this transport during onClose; self keeps it alive for the close that
    // follows.
    if (auto w = self->wrapper_.lock()) w->onClose();
    self->close();
  };
  h.onError = [weak](const std::string& reason) {
    auto self = weak.lock();
    if (!self) return;
    if (auto w = self->wrapper_.lock()) w->onError(reason);
  };
  ws_->open(address_, std::move(h));
  pollTimer_ = platform::scheduler().scheduleRepeat(PacketSocket::tickTime(), [weak](double) {
    if (auto self = weak.lock()) self->tick();
  });
}

void WebSockets::tick() {
  auto self = shared_from_this();
  if (ws_) ws_->poll();
}

bool WebSockets::send(const Json& packet) {
  if (!ws_ || !ws_->isOpen()) {
    echoError("WebSockets:send() - socket is't ready");
    return false;
  }
  // Invalid UTF-8 is written as the replacement character; the library's default would throw
  // instead.
  return ws_->send(packet.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void WebSockets::close() {
  platform::scheduler().cancel(pollTimer_);
  pollTimer_ = 0;
  if (ws_) ws_->close();
  // Destroyed on the next tick: close may run from inside the client's own handler.
  if (ws_) {
    // release empties ws_ at once, so send refuses and a nested close finds no client, while the
    // scheduled callback keeps the old object alive.
    std::shared_ptr<platform::WebSocketClient> old(ws_.release());
    platform::scheduler().scheduleOnce(0, [old] {});
  }
}

void WebSockets::reConnect() {
  close();
  connect();
}
