#pragma once
// The two-player game's packet package: every record and packet of the
// three-player package, defined identically, and the packets only the
// two-player table uses (shown card, let cards, its bottom cards, doubling,
// its snapshot and the lord-card lottery query). The client session and the
// local game server load the same package. Free of engine code.
#include "qapFW/net/PacketDefine.h"

const PacketPackage& ddzTwoPacketPackage();

// Module name under which the two-player game's package is loaded.
inline constexpr const char* kDdzTwoModule = "moduleDdzTwo";
