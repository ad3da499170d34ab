#pragma once
// The three-player game's packet package: the records and packets of the
// game connection (login, tables, chat, rewards and the hand itself). The
// client session and the local game server load the same package, so the
// two cannot drift. Free of engine code: the test peer links it alone.
#include "qapFW/net/PacketDefine.h"

const PacketPackage& ddzPacketPackage();

// Module name under which the three-player game's package is loaded.
inline constexpr const char* kDdzModule = "moduleDdz";
