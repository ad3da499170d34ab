// Built as C++17: websocketpp 0.8 does not compile as C++20.
#define ASIO_STANDALONE
#define _WEBSOCKETPP_CPP11_STL_
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include "platform/WebSocketClient.h"

namespace platform {
namespace {

using Client = websocketpp::client<websocketpp::config::asio_client>;

// One link at a time, driven by whichever thread calls poll(): the library's callbacks run inside
// io_.poll(). Each callback carries the generation it was registered under and does nothing once
// generation_ has moved on. For example, open() registers callbacks with 1, close() makes the
// counter 2, and a late message for 1 is dropped.
class AsioWebSocketClient final : public WebSocketClient {
 public:
  AsioWebSocketClient() {
    client_.clear_access_channels(websocketpp::log::alevel::all);
    client_.clear_error_channels(websocketpp::log::elevel::all);
    std::error_code ec;
    client_.init_asio(&io_, ec);
    // When asio cannot be set up, the object still exists, but each open() then fails through
    // onError.
    ready_ = !ec;
  }

  ~AsioWebSocketClient() override {
    close();
    // Let asio finish the handlers of the closed link before the context goes.
    std::error_code ec;
    // A context that ran out of work is stopped, and poll() on it would return at once without
    // running the handlers left by close().
    io_.restart();
    io_.poll(ec);
  }

  bool open(const std::string& uri, Handlers handlers) override {
    // Stored before the first check, because fail() reports through handlers_.onError, and does so
    // before open() returns.
    handlers_ = std::move(handlers);
    if (!ready_) return fail("websocket client could not start");
    std::error_code ec;
    Client::connection_ptr con = client_.get_connection(uri, ec);
    if (ec) return fail(ec.message());
    const uint64_t gen = ++generation_;
    con->set_open_handler([this, gen](websocketpp::connection_hdl) {
      if (gen != generation_) return;
      open_ = true;
      if (handlers_.onOpen) handlers_.onOpen();
    });
    con->set_message_handler([this, gen](websocketpp::connection_hdl, Client::message_ptr msg) {
      if (gen != generation_) return;
      if (handlers_.onMessage) handlers_.onMessage(msg->get_payload());
    });
    con->set_close_handler([this, gen](websocketpp::connection_hdl) {
      if (gen != generation_) return;
      open_ = false;
      if (handlers_.onClose) handlers_.onClose();
    });
    con->set_fail_handler([this, gen](websocketpp::connection_hdl h) {
      if (gen != generation_) return;
      open_ = false;
      std::string reason = "connection failed";
      std::error_code e;
      if (auto c = client_.get_con_from_hdl(h, e)) reason = c->get_ec().message();
      if (handlers_.onError) handlers_.onError(reason);
    });
    hdl_ = con->get_handle();
    // Only begins the attempt; its outcome arrives in a later poll(), as onOpen or onError.
    client_.connect(con);
    return true;
  }

  bool send(const std::string& text) override {
    if (!open_) return false;
    std::error_code ec;
    // Queues the message, so true means it was accepted for sending, not that it was delivered.
    client_.send(hdl_, text, websocketpp::frame::opcode::text, ec);
    return !ec;
  }

  void close() override {
    ++generation_;  // no handler of the old link runs any more
    // The handle is a weak pointer: it is expired before the first open() and once the library has
    // dropped the connection.
    if (hdl_.expired()) return;
    std::error_code ec;
    if (open_) client_.close(hdl_, websocketpp::close::status::normal, "", ec);
    if (auto con = client_.get_con_from_hdl(hdl_, ec)) con->terminate(ec);
    open_ = false;
    hdl_.reset();
  }

  void poll() override {
    std::error_code ec;
    if (io_.stopped()) io_.restart();
    io_.poll(ec);
  }

  bool isOpen() const override { return open_; }

 private:
  bool fail(const std::string& reason) {
    if (handlers_.onError) handlers_.onError(reason);
    return false;
  }

  // Declared before client_, which holds a pointer to it: members are destroyed in reverse order,
  // so the context outlives the client.
  asio::io_context io_;
  Client client_;
  bool ready_ = false;
  bool open_ = false;
  uint64_t generation_ = 0;
  websocketpp::connection_hdl hdl_;
  Handlers handlers_;
};

}  // namespace

std::unique_ptr<WebSocketClient> WebSocketClient::create() { return std::make_unique<AsioWebSocketClient>(); }

}  // namespace platform
