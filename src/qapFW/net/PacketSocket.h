#pragma once
// PacketSocket: the client's TCP link to one server. It never blocks: two
// repeating timers poll it, one while the connection is being made and one
// for incoming bytes once it is open. It decides when the link counts as
// open, notices a lost link, reconnects by its own policy, frames outgoing
// packets and reassembles incoming ones, and reports every event to its
// wrapper.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ByteBuffer.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "platform/TcpSocket.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/SocketTransport.h"

class PacketSocket : public SocketTransport, public std::enable_shared_from_this<PacketSocket> {
 public:
  // Bytes of unsent frames a link may hold while the kernel's buffer is full;
  // a send that would go beyond is refused.
  static constexpr size_t kMaxPendingSend = 1u << 20;

  static std::shared_ptr<PacketSocket> create(std::weak_ptr<TransportEvents> wrapper, const std::string& ip,
                                              const std::string& port, const std::string& tag);
  ~PacketSocket() override;

  // Settings shared by every transport, running ones included.
  PacketSocket& setTickTime(double seconds);
  PacketSocket& setReconnTime(int count);
  PacketSocket& setConnFailTime(double seconds);
  static double tickTime();
  static int reconnTime();
  static double connFailTime();
  // Back to 0.1 s, 5 reconnects and 3 s (tests).
  static void resetSettings();

  void connect() override;
  bool send(const Json& packet) override;
  void close() override;
  void setNeedReConn(bool need) override { isNeedReConnect_ = need; }
  void reConnect() override;
  double getTime() const;

  // Codec operations.
  bool PackPacket(const Json& packet);
  void onRecv_(const uint8_t* data, size_t n);
  const platform::ByteBuffer& sendPack() const { return sendPack_; }

  // State, for the wrapper's owner and for tests.
  const std::string& ip() const { return ip_; }
  const std::string& port() const { return port_; }
  const std::string& socketTag() const { return socketTag_; }
  bool hasSocket() const { return socket_ != nullptr; }
  bool isConnected() const { return isConnected_; }
  bool isNeedReConnect() const { return isNeedReConnect_; }
  int reConnCounter() const { return reConnCounter_; }
  bool isFirstConnect() const { return isFirstConnect_; }
  std::optional<double> waitConnect() const { return waitConnect_; }
  bool reconnectPending() const { return reconnectTimer_ != 0; }
  size_t pendingSendBytes() const { return pending_.size() - pendingPos_; }
  const FrameReassembler& reassembler() const { return recv_; }
  // The descriptor that real I/O of this link waits on (-1 when none).
  int waitHandle() const { return socket_ ? socket_->waitHandle() : -1; }
  // Counts of connect attempts begun (tests).
  int connectAttempts() const { return connectAttempts_; }

 private:
  PacketSocket(std::weak_ptr<TransportEvents> wrapper, std::string ip, std::string port, std::string tag);

  void startConnect();
  void connectPoll();
  void open();
  void receiveTick();
  void disconnect();
  void connectFailure();
  void shutdown();  // drops socket, timers and buffers; keeps the policy state
  bool flushPending();
  template <typename Fn>
  void report(Fn&& fn);

  std::weak_ptr<TransportEvents> wrapper_;
  std::string ip_, port_, socketTag_;
  std::unique_ptr<platform::TcpSocket> socket_;
  bool isConnected_ = false;
  bool isNeedReConnect_ = true;
  int reConnCounter_ = 0;
  bool isFirstConnect_ = true;
  std::optional<double> waitConnect_;
  int waitPolls_ = 0;
  platform::TimerId connectTimer_ = 0;
  platform::TimerId receiveTimer_ = 0;
  platform::TimerId reconnectTimer_ = 0;
  int connectAttempts_ = 0;

  FrameReassembler recv_;
  platform::ByteBuffer sendPack_;
  std::vector<uint8_t> pending_;  // bytes of frames the kernel has not taken yet
  size_t pendingPos_ = 0;
  std::vector<uint8_t> readBuf_;
};
