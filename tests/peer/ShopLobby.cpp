// The shop's half of the lobby server: the VIP data notice, pushed on command.
#include <sstream>

#include "peer/LobbyPeer.h"

namespace ddzpeer {

bool LobbyPeer::pushVipData(int64_t guid, int level, int rate, int need) {
  return sendToPlayer(guid, Json{{"opcode", "pt_lc_send_vip_data_change_not"},
                                 {"vipLevel", level},
                                 {"vipRate", rate},
                                 {"nextVipneedMoney", need},
                                 {"param_", 0}});
}

const char* LobbyPeer::shopCommandHelp() {
  return "  vip PID LEVEL RATE NEED         the player's VIP data (level 0-10, rate 0-100, yuan to the next)\n";
}

std::optional<std::string> LobbyPeer::shopCommand(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd != "vip") return std::nullopt;
  long long pid = 0, level = 0, rate = 0, need = 0;
  if (!(in >> pid >> level >> rate >> need)) return std::string("usage: vip PID LEVEL RATE NEED");
  return pushVipData(pid, int(level), int(rate), int(need)) ? std::string() : std::string("nobody to send to");
}

}  // namespace ddzpeer
