#pragma once
// A non-blocking TCP client socket. Nothing here waits: connect() starts the
// attempt and poll() reports its progress. A numeric address connects at
// once; a host name is resolved on a helper thread and the connect starts at
// the first poll() after the answer, so the frame loop never blocks on DNS.
// When a name has several addresses (IPv6 and IPv4, say), an address that
// fails passes the attempt on to the next one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class TcpSocket {
 public:
  enum class State { Idle, Resolving, Connecting, Connected, Failed, Closed };
  enum class ReadStatus {
    Ok,            // zero or more bytes read; nothing more is waiting
    Closed,        // the peer closed or reset the link (bytes read before are returned)
    NotConnected,  // there is no established link
  };

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Starts connecting to host:port; false when the attempt cannot start
  // (bad port, no socket). A name that does not resolve ends in Failed.
  bool connect(const std::string& host, int port);
  // Moves resolution and connection on without waiting; returns the state.
  State poll();
  State state() const { return state_; }

  // Reads everything the socket holds (at most maxBytes) without waiting,
  // appending to out.
  ReadStatus readAvailable(std::vector<uint8_t>& out, size_t maxBytes = 8u << 20);
  // Writes what the kernel takes now. Returns the bytes written (0 when the
  // kernel takes nothing now), or -1 when the link is broken.
  ssize_t writeSome(const uint8_t* data, size_t n);

  void close();
  // The descriptor to wait on: the resolver's pipe while resolving, else
  // the socket (-1 when there is none). For tests and poll loops.
  int waitHandle() const;
  int fd() const { return fd_; }
  const std::string& lastError() const { return error_; }

  // Parses a port text or number ("7200"); -1 when it is no port.
  static int parsePort(const std::string& text);

 private:
  struct Resolve;
  struct Address {
    std::vector<uint8_t> sockaddr;
    int family = 0;
  };
  // Connects to the next untried candidate, passing over those that fail at
  // once; Failed when none is left. False when no socket could be made.
  bool connectNext();
  bool startConnect(const Address& a);

  int fd_ = -1;
  State state_ = State::Idle;
  std::shared_ptr<Resolve> resolve_;
  std::vector<Address> candidates_;
  size_t nextCandidate_ = 0;
  std::string error_;
};

}  // namespace platform
