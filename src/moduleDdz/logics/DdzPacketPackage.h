#pragma once
// The three-player game's packet package: the records and packets of the
// game connection (login, tables, chat, rewards and the hand itself). The
// client session and the local game server load the same package, so the
// two cannot drift. Free of engine code: the test peer links it alone.
#include "qapFW/net/PacketDefine.h"

const PacketPackage& ddzPacketPackage();

// The two-player snapshot (5148), which both game packages define: one
// definition, so the tables hold the same layout whichever loads last.
PacketEntry twoCompleteDataEntry();

// Module name under which the three-player game's package is loaded.
inline constexpr const char* kDdzModule = "moduleDdz";
