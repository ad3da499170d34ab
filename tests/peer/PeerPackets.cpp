/*
 * Builds, searches and prints packets that are told apart by their opcode field alone, reads the
 * test accounts and registers the game packet tables. Nothing here keeps state of its own;
 * loadGamePackages() changes the packet tables shared by the whole program.
 */
#include "peer/PeerPackets.h"

#include <fstream>
#include <sstream>

#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"
#include "qapFW/net/PacketCodec.h"
#include "qapFW/net/PacketDefine.h"

namespace ddzpeer {

Json with(const char* opcode, Json fields) {
  // Set last, so an opcode already among the fields is replaced.
  fields["opcode"] = opcode;
  return fields;
}

Json lastOf(const std::vector<Json>& packets, const std::string& opcode) {
  Json last;
  for (const auto& p : packets)
    if (getString(p, "opcode") == opcode) last = p;
  return last;
}

size_t countOf(const std::vector<Json>& packets, const std::string& opcode) {
  size_t n = 0;
  for (const auto& p : packets)
    if (getString(p, "opcode") == opcode) ++n;
  return n;
}

std::string packetLogLine(const std::string& dir, const Json& packet) {
  return dir + " " + getString(packet, "opcode") + " " + PacketCodec::dumpPacket(packet);
}

std::optional<Json> readAccounts(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  auto j = parseJson(text.str());
  // Text that is not valid JSON also ends here, as does an accounts field of another type.
  if (!j || !field(*j, "accounts").is_array()) return std::nullopt;
  return field(*j, "accounts");
}

void loadGamePackages() {
  loadPacketPackageOnce(kDdzModule, ddzPacketPackage());
  loadPacketPackageOnce(kDdzTwoModule, ddzTwoPacketPackage());
}

}  // namespace ddzpeer
