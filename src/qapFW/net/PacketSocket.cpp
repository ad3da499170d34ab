#include "qapFW/net/PacketSocket.h"


#include "platform/Log.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace {

constexpr double kDefaultTick = 0.1;
constexpr int kDefaultReconn = 5;
constexpr double kDefaultConnFail = 3.0;
constexpr double kReconnectDelay = 0.2;

double gTickTime = kDefaultTick;
int gReconnTime = kDefaultReconn;
double gConnFailTime = kDefaultConnFail;

}  // namespace

PacketSocket& PacketSocket::setTickTime(double seconds) {
  gTickTime = seconds;
  return *this;
}
PacketSocket& PacketSocket::setReconnTime(int count) {
  gReconnTime = count;
  return *this;
}
PacketSocket& PacketSocket::setConnFailTime(double seconds) {
  gConnFailTime = seconds;
  return *this;
}
double PacketSocket::tickTime() { return gTickTime; }
int PacketSocket::reconnTime() { return gReconnTime; }
double PacketSocket::connFailTime() { return gConnFailTime; }
void PacketSocket::resetSettings() {
  gTickTime = kDefaultTick;
  gReconnTime = kDefaultReconn;
  gConnFailTime = kDefaultConnFail;
}

std::shared_ptr<PacketSocket> PacketSocket::create(std::weak_ptr<TransportEvents> wrapper, const std::string& ip,
                                                   const std::string& port, const std::string& tag) {
  return std::shared_ptr<PacketSocket>(new PacketSocket(std::move(wrapper), ip, port, tag));
}

PacketSocket::PacketSocket(std::weak_ptr<TransportEvents> wrapper, std::string ip, std::string port, std::string tag)
    : wrapper_(std::move(wrapper)), ip_(std::move(ip)), port_(std::move(port)), socketTag_(std::move(tag)) {}

PacketSocket::~PacketSocket() {
  auto& s = platform::scheduler();
  s.cancel(connectTimer_);
  s.cancel(receiveTimer_);
  s.cancel(reconnectTimer_);
}

double PacketSocket::getTime() const { return platform::scheduler().now(); }

template <typename Fn>
void PacketSocket::report(Fn&& fn) {
  if (auto w = wrapper_.lock()) fn(*w);
}

// ---- Connecting ----------------------------------------------------------

void PacketSocket::connect() {
  // A connect by the owner starts with the full reconnect allowance and
  // replaces a reconnect that was still waiting.
  platform::scheduler().cancel(reconnectTimer_);
  reconnectTimer_ = 0;
  reConnCounter_ = 0;
  startConnect();
}

void PacketSocket::startConnect() {
  if (isConnected_ || socket_) shutdown();
  isConnected_ = false;
  recv_.reset();
  ++connectAttempts_;
  echoInfo("SOCKET: connenting %s:%s", ip_, port_);
  socket_ = std::make_unique<platform::TcpSocket>();
  if (!socket_->connect(ip_, platform::TcpSocket::parsePort(port_))) {
    echoError("[%s] cannot start connecting to %s:%s: %s", socketTag_, ip_, port_, socket_->lastError());
    socket_.reset();  // the poll reports the failure
  }
  waitConnect_ = 0.0;
  waitPolls_ = 0;
  auto& s = platform::scheduler();
  s.cancel(connectTimer_);
  std::weak_ptr<PacketSocket> weak = weak_from_this();
  connectTimer_ = s.scheduleRepeat(gTickTime, [weak](double) {
    if (auto self = weak.lock()) self->connectPoll();
  });
}

void PacketSocket::connectPoll() {
  if (isConnected_) {
    platform::scheduler().cancel(connectTimer_);
    connectTimer_ = 0;
    return;
  }
  // The attempt gets the whole limit: it fails at the first poll past it,
  // the 31st with 0.1 s ticks and a 3 s limit (3.1 s after it began).
  ++waitPolls_;
  waitConnect_ = double(waitPolls_) * gTickTime;
  // Past the limit, or an attempt that could not even start.
  if (*waitConnect_ > gConnFailTime + 1e-9 || !socket_) {
    waitConnect_.reset();
    shutdown();
    connectFailure();
    return;
  }
  // The state is checked without reading, so no byte the server sent is lost.
  if (socket_->poll() == platform::TcpSocket::State::Connected) {
    waitConnect_.reset();
    open();
  }
  // Any other state (resolving, in progress, refused) waits for the next poll.
}

void PacketSocket::open() {
  isConnected_ = true;
  auto& s = platform::scheduler();
  s.cancel(connectTimer_);
  connectTimer_ = 0;
  isNeedReConnect_ = true;
  reConnCounter_ = 0;
  s.cancel(receiveTimer_);
  std::weak_ptr<PacketSocket> weak = weak_from_this();
  receiveTimer_ = s.scheduleRepeat(gTickTime, [weak](double) {
    if (auto self = weak.lock()) self->receiveTick();
  });
  echoInfo("[%s] SOCKET: connected %s:%s", socketTag_, ip_, port_);
  if (isFirstConnect_) {
    report([](TransportEvents& w) { w.onOpen(); });
  } else {
    echoInfo("Socket Re Open!!!!!");
    report([](TransportEvents& w) { w.onReOpen(); });
  }
}

// ---- Receiving -------------------------------------------------------------

void PacketSocket::receiveTick() {
  if (!socket_) return;
  auto self = shared_from_this();  // a handler may drop this transport
  if (pendingSendBytes() > 0) flushPending();
  if (!socket_) return;
  readBuf_.clear();
  auto status = socket_->readAvailable(readBuf_);
  platform::TcpSocket* const current = socket_.get();
  if (!readBuf_.empty()) {
    echoInfo("[%s] received %d bytes", socketTag_, uint64_t(readBuf_.size()));
    std::vector<uint8_t> chunk;
    chunk.swap(readBuf_);
    onRecv_(chunk.data(), chunk.size());
    if (socket_.get() != current) return;  // closed or reconnected by a handler
  }
  if (status == platform::TcpSocket::ReadStatus::Ok) return;
  const bool wasConnected = isConnected_;
  shutdown();
  if (wasConnected)
    disconnect();
  else
    connectFailure();
}

void PacketSocket::onRecv_(const uint8_t* data, size_t n) {
  auto self = shared_from_this();
  if (SOCKET_DEBUG) {
    // The chunk's bytes are shown frame by frame below, with secrets masked.
    platform::print("recv Msg as---------------");
    platform::print("[" + socketTag_ + "] " + std::to_string(n) + " bytes");
    platform::print("end --------------");
  }
  recv_.feed(data, n, [this](const uint8_t* body, size_t len) {
    platform::ByteBuffer buf(body, len);
    std::vector<SecretRange> secrets;
    auto packet = PacketCodec::unPackPacket(buf, SOCKET_DEBUG ? &secrets : nullptr);
    if (SOCKET_DEBUG) {
      platform::print("WILL Decoding Msg as---------------");
      platform::print(PacketCodec::maskedHex(body, len, secrets));
      platform::print("end --------------");
    }
    if (!packet) return true;
    platform::TcpSocket* const current = socket_.get();
    try {
      report([&](TransportEvents& w) { w.onMessage(*packet); });
    } catch (const std::exception& e) {
      echoError("There are Error to handler socket msg");
      echoError("%s", PacketCodec::dumpPacket(*packet));
      echoError("%s", e.what());
    } catch (...) {
      echoError("There are Error to handler socket msg");
      echoError("%s", PacketCodec::dumpPacket(*packet));
    }
    // A handler that closed or replaced the link ends the reassembly here.
    return socket_ != nullptr && socket_.get() == current;
  });
}

// ---- Losses and failures -----------------------------------------------------

void PacketSocket::disconnect() {
  echoError("[%s]DISCONNECT", socketTag_);
  shutdown();
  if (isNeedReConnect_ && reConnCounter_ < gReconnTime) {
    echoInfo("TEMP CLOSE!!!");
    auto& s = platform::scheduler();
    s.cancel(reconnectTimer_);
    std::weak_ptr<PacketSocket> weak = weak_from_this();
    reconnectTimer_ = s.scheduleOnce(kReconnectDelay, [weak] {
      if (auto self = weak.lock()) {
        self->reconnectTimer_ = 0;
        self->reConnect();
      }
    });
    report([](TransportEvents& w) { w.onTempClose(); });
  } else {
    isFirstConnect_ = true;
    report([](TransportEvents& w) { w.onClose(); });
  }
}

void PacketSocket::connectFailure() {
  echoWarn("[%s]CONNECT FAIL", socketTag_);
  echoInfo("self.reConnCounter = %d", reConnCounter_);
  shutdown();
  if (isNeedReConnect_ && reConnCounter_ < gReconnTime) {
    reConnect();
  } else if (reConnCounter_ >= gReconnTime) {
    isFirstConnect_ = true;
    report([](TransportEvents& w) { w.onClose(); });
  } else {
    isFirstConnect_ = true;
    report([](TransportEvents& w) { w.onConnectFailure(); });
  }
}

void PacketSocket::reConnect() {
  ++reConnCounter_;
  isConnected_ = false;
  isFirstConnect_ = false;
  shutdown();
  startConnect();
}

void PacketSocket::shutdown() {
  auto& s = platform::scheduler();
  s.cancel(connectTimer_);
  s.cancel(receiveTimer_);
  connectTimer_ = receiveTimer_ = 0;
  // Nothing goes quietly: the part of a frame that had arrived, and the bytes
  // of whole frames that the kernel had not taken yet.
  const size_t partial = recv_.bufferedBytes() + (recv_.headerPending() ? kFrameHeaderSize : 0);
  if (partial > 0) echoError("[%s] link closed mid-frame: %d received bytes dropped", socketTag_, uint64_t(partial));
  if (pendingSendBytes() > 0)
    echoError("[%s] link closed: %d queued bytes never sent", socketTag_, uint64_t(pendingSendBytes()));
  recv_.reset();
  pending_.clear();
  pendingPos_ = 0;
  if (socket_) socket_->close();
  socket_.reset();
}

void PacketSocket::close() {
  // The owner's close ends everything, a pending reconnect included, and
  // leaves nothing that would stop a later connect.
  auto& s = platform::scheduler();
  s.cancel(reconnectTimer_);
  reconnectTimer_ = 0;
  shutdown();
  isConnected_ = false;
  waitConnect_.reset();
}

// ---- Sending ---------------------------------------------------------------

bool PacketSocket::PackPacket(const Json& packet) { return PacketCodec::PackPacket(packet, sendPack_); }

bool PacketSocket::send(const Json& packet) {
  if (!socket_) {
    platform::print("[" + socketTag_ + "] PacketSocket:send() - socket is not ready");
    return false;
  }
  if (!isConnected_) {
    platform::print("[" + socketTag_ + "] PacketSocket:send() - link not open yet, packet dropped");
    return false;
  }
  std::vector<SecretRange> secrets;
  if (!PacketCodec::PackPacket(packet, sendPack_, &secrets)) return false;
  if (DEBUG >= 3) {
    echoVerb("Sending Msg as---------------");
    echoVerb("Encoding Msg as---------------");
    echoVerb("%s", PacketCodec::maskedHex(sendPack_.data(), sendPack_.length(), secrets));
    echoVerb("end --------------");
  }
  const size_t n = sendPack_.length();
  if (pendingSendBytes() + n > kMaxPendingSend) {
    echoError("[%s] send buffer full (%d bytes waiting): %s not sent", socketTag_, uint64_t(pendingSendBytes()),
              getString(packet, "opcode"));
    return false;
  }
  // Whole frames only enter the queue, and in order, so the stream never
  // desynchronises: what the kernel does not take now goes out on later ticks.
  const uint8_t* p = sendPack_.data();
  size_t written = 0;
  if (pendingSendBytes() == 0) {
    ssize_t w = socket_->writeSome(p, n);
    if (w < 0) {
      echoError("[%s] send failed: %s", socketTag_, socket_->lastError());
      return false;
    }
    written = size_t(w);
  }
  if (written < n) pending_.insert(pending_.end(), p + written, p + n);
  return true;
}

bool PacketSocket::flushPending() {
  if (!socket_ || pendingSendBytes() == 0) return true;
  ssize_t w = socket_->writeSome(pending_.data() + pendingPos_, pendingSendBytes());
  if (w < 0) return false;  // the receive loop sees the broken link
  pendingPos_ += size_t(w);
  if (pendingPos_ == pending_.size()) {
    pending_.clear();
    pendingPos_ = 0;
  } else if (pendingPos_ > (64u << 10)) {
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pendingPos_));
    pendingPos_ = 0;
  }
  return true;
}
