#pragma once
// What every client-session fixture loads first: resources from the source
// tree, the settings, the socket defaults with a 15 s ping, the lobby packet
// table and user defaults kept in the test's temporary folder.
#include <string>

#include "moduleLobby/core/LobbyPacketPackage.h"
#include "platform/FileUtils.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/net/SocketWrapper.h"
#include "qapFW/util/Config.h"

namespace testutil {

inline void loadClientTables(const TempDir& tmp) {
  platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
  loadConfig();
  PacketSocket::resetSettings();
  SOCKET_PING_TIME = 15;
  loadLobbyPacketDefine();
  platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault.json"));
}

// The virtual clock and user defaults back to new for the next test.
inline void resetClientState() {
  platform::scheduler().reset();
  platform::UserDefaults::instance().reset();
}

}  // namespace testutil
