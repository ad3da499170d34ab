#pragma once
// The lobby's packet package: every record and packet the client and the
// lobby server exchange, the table server's message notice that the lobby
// hears, and the online-time record that the game packages number. The
// client and the local test server load the same package, so the two cannot
// drift. Free of engine code: the fuzz build and the peer link it alone.
#include "qapFW/net/PacketDefine.h"

const PacketPackage& lobbyPacketPackage();

// Builds the tables anew with the keep-alive and the lobby's package, then
// adds "pt_bc_get_online_time_ramain_ack" to packetDefine by name.
void loadLobbyPacketDefine();
