/*
 * Turns package data into the three lookup tables the codec works from. Each entry becomes a list
 * of FieldDef objects whose text attributes are resolved to enums and flags once, at construction.
 * The tables are plain globals with no locking here, and a set of module names beside them records
 * which game packages they already contain.
 */
#include "qapFW/net/PacketDefine.h"

#include <array>
#include <set>

std::unordered_map<std::string, PacketDefinition> packetDefine;
std::unordered_map<std::string, int> opcodeDefine;
std::unordered_map<int, std::string> opcodeReverse;

uint16_t PACKET_FRAME_MASK = 0x5AA5;

namespace {

struct ScalarName {
  const char* name;
  FieldKind kind;
};
constexpr std::array<ScalarName, 10> kScalars{{{"short", FieldKind::Short},
                                               {"ushort", FieldKind::UShort},
                                               {"int", FieldKind::Int},
                                               {"uint", FieldKind::UInt},
                                               {"int64", FieldKind::Int64},
                                               {"guid", FieldKind::Guid},
                                               {"float", FieldKind::Float},
                                               {"string", FieldKind::String},
                                               {"char", FieldKind::Char},
                                               {"byte", FieldKind::Byte}}};

}  // namespace

// Matches whole names exactly; mobile_ counts as secret too.
bool isSecretFieldName(const std::string& name) {
  return name == "password_" || name == "old_password_" || name == "new_password_" || name == "ply_ticket_" ||
         name == "mobile_";
}

FieldDef::FieldDef(std::string n, std::string o, std::string t)
    : name(std::move(n)), option(std::move(o)), type(std::move(t)) {
  // A type missing from kScalars stays Record, so a misspelt scalar name is taken for a nested
  // record.
  kind = FieldKind::Record;
  for (const auto& s : kScalars)
    if (type == s.name) kind = s.kind;
  opt = option == "required" ? FieldOption::Required : option == "repeated" ? FieldOption::Repeated : FieldOption::Other;
  isOpcode = name == "opcode";
  isSecret = isSecretFieldName(name);
}

PacketDefinition makeDefinition(const PacketEntry& e) {
  PacketDefinition def;
  def.reserve(e.fields.size() + 1);
  // Nested records get this field too, not just numbered packets. FieldDef takes option before
  // type, the reverse of PacketEntry::Field.
  def.emplace_back("opcode", "required", "short");
  for (const auto& f : e.fields) def.emplace_back(f.name, f.option, f.type);
  return def;
}

void addPacketPackage(const PacketPackage& pkg) {
  for (const auto& e : pkg.entries) {
    packetDefine[e.name] = makeDefinition(e);
    if (e.number != PacketEntry::kNoOpcode) {
      opcodeDefine[e.name] = e.number;
      opcodeReverse[e.number] = e.name;
    }
  }
  // Runs after the entries, so a number listed in both ends up with the reverseOnly name;
  // opcodeDefine is untouched.
  for (const auto& [number, name] : pkg.reverseOnly) opcodeReverse[number] = name;
}

namespace {
// Game packages whose definitions are in the tables since the lobby's were loaded.
std::set<std::string>& loadedPackages() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

bool loadPacketPackageOnce(const std::string& moduleName, const PacketPackage& pkg) {
  // Keyed by module name alone: a second package under the same name is ignored, whatever it
  // holds.
  if (!loadedPackages().insert(moduleName).second) return false;
  addPacketPackage(pkg);
  return true;
}

const PacketPackage& keepAlivePackage() {
  static const PacketPackage pkg{{
      {kPingName, 1, {req("now_", "int")}},
      {kPongName, 2, {req("now_", "int")}},
  }};
  return pkg;
}

void loadPacketDefine(const PacketPackage& base) {
  packetDefine.clear();
  opcodeDefine.clear();
  opcodeReverse.clear();
  // Must be cleared along with the tables, or loadPacketPackageOnce would refuse to restore a
  // game's erased definitions.
  loadedPackages().clear();
  addPacketPackage(keepAlivePackage());
  // Added last, so base wins over a keep-alive entry of the same name or number.
  addPacketPackage(base);
}
