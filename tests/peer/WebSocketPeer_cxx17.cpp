// Built as C++17: websocketpp 0.8 does not compile as C++20.
#define ASIO_STANDALONE
#define _WEBSOCKETPP_CPP11_STL_
#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <chrono>
#include <set>

#include "peer/WebSocketPeer.h"

namespace ddzpeer {

using Server = websocketpp::server<websocketpp::config::asio>;

// Holds what the socket handlers and the public methods share. The handlers run only while the
// caller's thread is inside io.poll() or io.run_one_for(), so nothing here is locked, and
// received, paths and conns change only during a pump or in the destructor. io is declared before
// server so that it is destroyed after it.
struct WebSocketPeer::Impl {
  asio::io_context io;
  Server server;
  // Handles are weak pointers without an ordering of their own; owner_less orders them by control
  // block, which still finds a handle whose connection has expired.
  std::set<websocketpp::connection_hdl, std::owner_less<websocketpp::connection_hdl>> conns;
  std::vector<std::string> received;
  std::vector<std::string> paths;
  bool answerPings = true;
  int port = 0;
};

WebSocketPeer::WebSocketPeer() : impl_(new Impl) {
  Impl& m = *impl_;
  m.server.clear_access_channels(websocketpp::log::alevel::all);
  m.server.clear_error_channels(websocketpp::log::elevel::all);
  m.server.init_asio(&m.io);
  m.server.set_reuse_addr(true);
  m.server.set_open_handler([&m](websocketpp::connection_hdl h) {
    m.conns.insert(h);
    if (auto c = m.server.get_con_from_hdl(h)) m.paths.push_back(c->get_resource());
  });
  m.server.set_close_handler([&m](websocketpp::connection_hdl h) { m.conns.erase(h); });
  m.server.set_fail_handler([&m](websocketpp::connection_hdl h) { m.conns.erase(h); });
  m.server.set_message_handler([&m](websocketpp::connection_hdl h, Server::message_ptr msg) {
    const std::string& text = msg->get_payload();
    m.received.push_back(text);
    // Answers pings without a JSON library: the peer only needs the number.
    if (m.answerPings && text.find("\"pt_ping\"") != std::string::npos) {
      std::string now = "0";
      // For {"opcode":"pt_ping","now_":1712} p moves past the 7 characters of the key to the 1, e
      // stops at the brace, and 1712 is echoed. A ping without the key gets 0.
      auto p = text.find("\"now_\":");
      if (p != std::string::npos) {
        p += 7;
        auto e = text.find_first_not_of("-0123456789", p);
        now = text.substr(p, e - p);
      }
      std::error_code ec;
      m.server.send(h, "{\"opcode\":\"pt_pong\",\"now_\":" + now + "}", websocketpp::frame::opcode::text, ec);
    }
  });
  // Port 0 lets the kernel choose, so the real number can be read only after listen().
  asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  m.server.listen(ep);
  m.server.start_accept();
  std::error_code ec;
  m.port = m.server.get_local_endpoint(ec).port();
}

WebSocketPeer::~WebSocketPeer() {
  std::error_code ec;
  impl_->server.stop_listening(ec);
  closeAll();
  // A stopped io runs no handlers until restarted. The poll runs what is ready without waiting for
  // clients to answer the close.
  impl_->io.restart();
  impl_->io.poll(ec);
}

int WebSocketPeer::port() const { return impl_->port; }
void WebSocketPeer::setAnswerPings(bool on) { impl_->answerPings = on; }
const std::vector<std::string>& WebSocketPeer::received() const { return impl_->received; }
const std::vector<std::string>& WebSocketPeer::paths() const { return impl_->paths; }
size_t WebSocketPeer::openConnections() const { return impl_->conns.size(); }

bool WebSocketPeer::pump(int timeoutMs) {
  if (impl_->io.stopped()) impl_->io.restart();
  size_t n = impl_->io.poll();
  // Waits only when nothing was ready: one handler within the timeout, then whatever else has
  // become ready.
  if (n == 0 && timeoutMs > 0) {
    n = impl_->io.run_one_for(std::chrono::milliseconds(timeoutMs));
    if (impl_->io.stopped()) impl_->io.restart();
    n += impl_->io.poll();
  }
  return n > 0;
}

bool WebSocketPeer::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // The condition gets a last look at the deadline, as the final pump may have met it.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    pump(20);
  }
  return true;
}

// True when at least one connection accepted the text; false when none is open.
bool WebSocketPeer::sendText(const std::string& text) {
  bool any = false;
  for (auto& h : impl_->conns) {
    std::error_code ec;
    impl_->server.send(h, text, websocketpp::frame::opcode::text, ec);
    any = any || !ec;
  }
  return any;
}

void WebSocketPeer::closeAll() {
  // Iterates over a copy because the close handler erases from conns.
  auto conns = impl_->conns;
  for (auto& h : conns) {
    std::error_code ec;
    impl_->server.close(h, websocketpp::close::status::normal, "bye", ec);
  }
}

}  // namespace ddzpeer
