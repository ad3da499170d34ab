#pragma once
// The table-logic base: an event bus that listens to a socket wrapper.
// Received packets go to the handler registered under the packet's name
// (filled by each logic's constructor), or else become the event
// "MSG_SOCK_" + name. It also keeps the pong record, watches for a weak
// network on keep-alive pings and gives the default reactions to a failed
// connection and to a closed socket.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Scheduler.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/PacketHandlers.h"
#include "qapFW/net/SocketWrapper.h"

class BaseGameLogic : public LogicBus, public SocketListener {
 public:
  using PacketHandler = PacketHandlers::Handler;

  BaseGameLogic();
  ~BaseGameLogic() override;

  // Registers the handler of a packet name ("pt_pong" for pt_pong_handler).
  // A name that the loaded packet tables lack is logged as an error (the
  // handler is kept, for a package loaded later). Load a module's packages
  // before making its logic (ModuleRegistry::load does).
  void addPacketHandler(const std::string& opcode, PacketHandler handler);
  template <typename T>
  void addPacketHandler(const std::string& opcode, void (T::*method)(const Json&)) {
    T* self = static_cast<T*>(this);
    addPacketHandler(opcode, [self, method](const Json& p) { (self->*method)(p); });
  }
  bool hasPacketHandler(const std::string& opcode) const { return packetHandlers_.has(opcode); }

  // Socket listener.
  void onSocketOpen() override {}
  void onSocketMessage(const Json& packet) override;
  void onSendPing(int64_t now) override;
  void onConnectFailure() override;
  void onSocketClose() override;

  void pt_pong_handler(const Json& packet);
  virtual void onSendPingTimeout();

  // Removes the page kept in the named field and clears the field.
  virtual void removePage(std::string_view field);
  // The back key with a table page shown; false when this logic has no such reaction.
  virtual bool judgeExitGame() { return false; }
  // Opens the offline game's rule choice again; false when this logic has none.
  virtual bool showWanFa() { return false; }
  // Leaves the table page with a leave code (-1: after a long background);
  // false when this logic has no table page to leave.
  virtual bool LeaveGameScene(int code) { return false; }
  // Ends the session from outside: closes its socket (no listener call follows).
  virtual void onGameExit();

  // Fields.
  int64_t lastNotifyTime = 0;  // whole seconds; 0 until first armed
  platform::TimerId pingTimeoutScheduler = 0;
  Json pong_now;  // now_ of the last pong
  std::shared_ptr<LogicPage> gamePage;
  int is_chang_table = 0;
  // The session's socket wrapper, null while it has none.
  std::shared_ptr<SocketWrapper> gameSocket;
  // 1 while the table page is shown.
  int inGamepage = 0;
  // 1 when the player's coins fell below the table's minimum.
  int dibaomoneyNotEnough = 0;
  // A running module's resource folder on the search paths; empty for none.
  std::string resDir;

  // Seconds of the weak-network watch.
  static constexpr int64_t kWatchGap = 125;
  static constexpr double kPongWait = 3.0;

 protected:
  // The page field of that name, null when the logic has none by it.
  virtual std::shared_ptr<LogicPage>* pageField(std::string_view field);

 private:
  PacketHandlers packetHandlers_;
};
