/*
 * Drives a TCP link as a state machine that the owner advances by calling poll(). connect() either
 * starts on a numeric address at once or hands the name to a detached thread, whose answer poll()
 * later takes over as the candidate list. Candidates are tried in order until one is connected or
 * in progress. Reading and writing work only in the Connected state and leave the state as it is,
 * so after a Closed or -1 result the owner calls close().
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform {

// Shared between the socket and its resolver thread; whichever ends last frees it.
struct TcpSocket::Resolve {
  // Guards done, error and addrs; pipeFds is set before the thread starts and needs no lock.
  std::mutex mutex;
  bool done = false;
  std::string error;
  std::vector<Address> addrs;  // every stream address found, in the resolver's order
  int pipeFds[2] = {-1, -1};
  ~Resolve() {
    if (pipeFds[0] >= 0) ::close(pipeFds[0]);
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  }
};

namespace {

bool setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Numeric addresses only: never waits.
bool numericAddress(const std::string& host, int port, std::vector<uint8_t>& addr, int& family) {
  sockaddr_in v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(uint16_t(port));
    addr.assign(reinterpret_cast<uint8_t*>(&v4), reinterpret_cast<uint8_t*>(&v4) + sizeof v4);
    family = AF_INET;
    return true;
  }
  sockaddr_in6 v6{};
  std::string h = host;
  // "[::1]" is read as "::1".
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (inet_pton(AF_INET6, h.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(uint16_t(port));
    addr.assign(reinterpret_cast<uint8_t*>(&v6), reinterpret_cast<uint8_t*>(&v6) + sizeof v6);
    family = AF_INET6;
    return true;
  }
  return false;
}

// The excluded codes mean try again later; any other ends the link.
bool isBrokenLinkError(int e) {
  return e != EAGAIN && e != EWOULDBLOCK && e != EINTR && e != ENOBUFS && e != ENOMEM;
}

}  // namespace

TcpSocket::~TcpSocket() { close(); }

int TcpSocket::parsePort(const std::string& text) {
  // Five digits keep v at 99999 or less, so it cannot overflow; "70000" and "0" both give -1.
  if (text.empty() || text.size() > 5) return -1;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v > 0 && v <= 65535 ? v : -1;
}

bool TcpSocket::connect(const std::string& host, int port) {
  // Drops any earlier descriptor and resolver, so a socket can be reused for a new attempt.
  close();
  error_.clear();
  if (port <= 0 || port > 65535) {
    error_ = "bad port";
    state_ = State::Failed;
    return false;
  }
  candidates_.clear();
  nextCandidate_ = 0;
  Address numeric;
  if (numericAddress(host, port, numeric.sockaddr, numeric.family)) {
    candidates_.push_back(std::move(numeric));
    // An address that refuses at once stays Failed; the owner's time limit ends it.
    return connectNext();
  }

  auto r = std::make_shared<Resolve>();
  if (pipe2(r->pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    state_ = State::Failed;
    return false;
  }
  resolve_ = r;
  state_ = State::Resolving;
  // The thread holds its own copies and a share of r but never this, so the socket may be closed
  // or destroyed while getaddrinfo still blocks.
  std::thread([r, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(port);
    int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
    {
      std::lock_guard<std::mutex> lock(r->mutex);
      if (rc != 0 || !res) {
        r->error = rc != 0 ? gai_strerror(rc) : "no address";
      } else {
        for (const addrinfo* ai = res; ai; ai = ai->ai_next) {
          auto* p = reinterpret_cast<const uint8_t*>(ai->ai_addr);
          r->addrs.push_back({std::vector<uint8_t>(p, p + ai->ai_addrlen), ai->ai_family});
        }
      }
      r->done = true;
    }
    if (res) freeaddrinfo(res);
    const char one = 1;
    // Sent after done is set, so whoever wakes on the pipe finds the answer ready. r keeps the
    // read end open too, so this write cannot raise SIGPIPE.
    [[maybe_unused]] ssize_t w = ::write(r->pipeFds[1], &one, 1);
  }).detach();
  return true;
}

bool TcpSocket::connectNext() {
  bool started = false;
  while (nextCandidate_ < candidates_.size()) {
    // startConnect stands left of || so that it runs for every candidate, even once started is
    // true.
    started = startConnect(candidates_[nextCandidate_++]) || started;
    if (state_ != State::Failed) return true;
    // A connect refused at once leaves its descriptor open; it is closed before the next try.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  state_ = State::Failed;
  return started;
}

bool TcpSocket::startConnect(const Address& a) {
  fd_ = ::socket(a.family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Non-blocking mode must be set before ::connect, which would otherwise wait for the handshake.
  if (fd_ < 0 || !setNonBlocking(fd_)) {
    error_ = std::strerror(errno);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Failed;
    return false;
  }
  int one = 1;
  // Turns off Nagle's delay so small writes leave at once.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  int rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(a.sockaddr.data()), socklen_t(a.sockaddr.size()));
  if (rc == 0) {
    state_ = State::Connected;
  } else if (errno == EINPROGRESS || errno == EINTR) {
    state_ = State::Connecting;
  } else {
    error_ = std::strerror(errno);
    state_ = State::Failed;
  }
  return true;
}

TcpSocket::State TcpSocket::poll() {
  if (state_ == State::Resolving && resolve_) {
    {
      // The lock's scope ends before resolve_.reset(), which may free the mutex itself.
      std::lock_guard<std::mutex> lock(resolve_->mutex);
      if (!resolve_->done) return state_;
      if (!resolve_->error.empty()) {
        error_ = resolve_->error;
        state_ = State::Failed;
      }
      candidates_ = std::move(resolve_->addrs);
      nextCandidate_ = 0;
    }
    resolve_.reset();
    if (state_ == State::Failed) return state_;
    // May leave the state Connecting, which the next block then checks in this same call.
    connectNext();
  }
  if (state_ == State::Connecting) {
    pollfd p{fd_, POLLOUT, 0};
    int rc = ::poll(&p, 1, 0);
    if (rc > 0) {
      int err = 0;
      socklen_t len = sizeof err;
      // A failed connect also makes the socket writable, so SO_ERROR tells success from failure.
      if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      if (err == 0) {
        state_ = State::Connected;
      } else {
        // This address refused or is unreachable: the next one gets its turn.
        error_ = std::strerror(err);
        ::close(fd_);
        fd_ = -1;
        connectNext();
      }
    }
  }
  return state_;
}

TcpSocket::ReadStatus TcpSocket::readAvailable(std::vector<uint8_t>& out, size_t maxBytes) {
  if (fd_ < 0 || state_ != State::Connected) return ReadStatus::NotConnected;
  uint8_t buf[65536];
  size_t total = 0;
  while (total < maxBytes) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      out.insert(out.end(), buf, buf + n);
      total += size_t(n);
      continue;
    }
    if (n == 0) return ReadStatus::Closed;
    if (errno == EINTR) continue;
    if (errno == ENOTCONN) return ReadStatus::NotConnected;
    if (isBrokenLinkError(errno)) {
      error_ = std::strerror(errno);
      return ReadStatus::Closed;
    }
    break;  // nothing more waiting
  }
  return ReadStatus::Ok;
}

ssize_t TcpSocket::writeSome(const uint8_t* data, size_t n) {
  if (fd_ < 0 || state_ != State::Connected) return -1;
  size_t done = 0;
  while (done < n) {
    // MSG_NOSIGNAL turns a write to a broken link into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    ssize_t w = ::send(fd_, data + done, n - done, MSG_NOSIGNAL);
    if (w > 0) {
      done += size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && isBrokenLinkError(errno)) {
      error_ = std::strerror(errno);
      return -1;
    }
    break;  // the kernel's buffer is full for now
  }
  // May be less than n: if 4 of 10 bytes were taken, the caller must offer the other 6 again
  // later.
  return ssize_t(done);
}

void TcpSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  resolve_.reset();  // a running resolver finishes into its own state
  // A socket never used stays Idle; error_ is kept for lastError().
  if (state_ != State::Idle) state_ = State::Closed;
}

int TcpSocket::waitHandle() const {
  // The handle changes from pipe to socket, or between candidates, as poll() advances, so ask
  // again after each call.
  if (state_ == State::Resolving && resolve_) return resolve_->pipeFds[0];
  return fd_;
}

}  // namespace platform
