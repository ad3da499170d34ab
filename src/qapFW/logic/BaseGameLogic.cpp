#include "qapFW/logic/BaseGameLogic.h"

#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/util/Log.h"

BaseGameLogic::BaseGameLogic() { addPacketHandler("pt_pong", &BaseGameLogic::pt_pong_handler); }

BaseGameLogic::~BaseGameLogic() {
  if (pingTimeoutScheduler) platform::scheduler().cancel(pingTimeoutScheduler);
}

void BaseGameLogic::addPacketHandler(const std::string& opcode, PacketHandler handler) {
  // A name of no loaded table is a typo or a package not loaded yet: said
  // now, not discovered later as a packet that never reaches its handler.
  if (!packetDefine.count(opcode) && !opcodeDefine.count(opcode)) {
    echoError("addPacketHandler: %s is no packet of the loaded packet tables", opcode);
  }
  packetHandlers_.set(opcode, std::move(handler));
}

void BaseGameLogic::onSocketMessage(const Json& packet) {
  std::string opcode = getString(packet, "opcode");
  echoInfo("收到消息 %s", opcode);
  if (packetHandlers_.run(opcode, packet)) return;
  echoInfo("直接抛出消息，不管了[%s]", opcode);
  dispatchLogicEvent(LogicEvent{"MSG_SOCK_" + opcode, packet});
}

void BaseGameLogic::pt_pong_handler(const Json& packet) {
  pong_now = field(packet, "now_");
  // The handle stays: cancelling a timer that has already fired does nothing.
  if (pingTimeoutScheduler) platform::scheduler().cancel(pingTimeoutScheduler);
}

void BaseGameLogic::onSendPing(int64_t now) {
  if (now - lastNotifyTime <= kWatchGap) return;
  lastNotifyTime = now;
  echoInfo("onSendPing->performWithDelayGlobal now is:%d", now);
  if (pingTimeoutScheduler) platform::scheduler().cancel(pingTimeoutScheduler);
  std::weak_ptr<LogicBus> weak = weak_from_this();
  pingTimeoutScheduler = platform::scheduler().scheduleOnce(kPongWait, [weak, this] {
    if (auto self = weak.lock()) onSendPingTimeout();
  });
}

void BaseGameLogic::onSendPingTimeout() {
  echoInfo("BaseGameLogic->onSendPingTimeout now is:%d", platform::epochSeconds());
  qap::screens().showTopTips("您的网络不太给力，请确认网络连接是否正常");
}

void BaseGameLogic::onConnectFailure() {
  qap::screens().unblockUI();
  qap::screens().qapMessageBox("服务器连接出错", "连接失败");
}

void BaseGameLogic::onSocketClose() {
  qap::screens().qapMessageBox("服务器连接出错", "连接失败");
  is_chang_table = 0;
  removePage("gamePage");
  qap::lobby().returnFromTable();
}

std::shared_ptr<LogicPage>* BaseGameLogic::pageField(std::string_view field) {
  if (field == "gamePage") return &gamePage;
  return nullptr;
}

void BaseGameLogic::removePage(std::string_view field) {
  std::shared_ptr<LogicPage>* slot = pageField(field);
  if (!slot || !*slot) return;
  // Clear the field first: the page's removal may reach this logic again.
  std::shared_ptr<LogicPage> page = std::move(*slot);
  slot->reset();
  page->removePage();
}

void BaseGameLogic::onGameExit() { closeHeldSocket(gameSocket); }
