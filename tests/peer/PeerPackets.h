#pragma once
// Small pieces that the lobby and the game peer both use: making an answer,
// looking through what a peer read or sent, the log line of a packet and the
// test accounts file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace ddzpeer {

// An answer packet: the fields with the opcode set.
Json with(const char* opcode, Json fields = Json::object());

// The last packet of that name in the list (null when there is none), and
// how many there are of it.
Json lastOf(const std::vector<Json>& packets, const std::string& opcode);
size_t countOf(const std::vector<Json>& packets, const std::string& opcode);

// "<dir> <opcode> <dump>", the dump masking secrets as the client's log does.
std::string packetLogLine(const std::string& dir, const Json& packet);

// Adds the packet packages of the games the local server deals (each under
// its module's name) to the packet tables, once per run: the one list of
// them, for the program and for the tests that start the server.
void loadGamePackages();

// The "accounts" array of a test accounts file; nothing when the file cannot
// be read or holds no such array.
std::optional<Json> readAccounts(const std::string& path);

}  // namespace ddzpeer
