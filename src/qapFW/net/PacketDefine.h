#pragma once
// The packet definition tables. Every packet and nested record is described
// by data: packetDefine lists each record's fields in wire order, opcodeDefine
// gives each packet its number and opcodeReverse maps numbers back to names.
// The base package (the lobby's) is loaded once at start-up; each game
// package adds its own when its game first connects.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The field order of a definition sorted by name, which the codec makes on
// first use and keeps on the definition's first field (see FieldDef::order).
struct FieldOrder;

// Wire types of a field; Record is a nested record named by the field's type.
enum class FieldKind : uint8_t { Short, UShort, Int, UInt, Int64, Guid, Float, String, Char, Byte, Record };
enum class FieldOption : uint8_t { Required, Repeated, Other };

struct FieldDef {
  std::string name;
  std::string option;  // "required" or "repeated"; anything else is neither written nor read
  std::string type;    // a scalar type name or a key of packetDefine
  FieldKind kind = FieldKind::Record;
  FieldOption opt = FieldOption::Required;
  bool isOpcode = false;  // the "opcode" field: carries the packet's number
  bool isSecret = false;  // password and ticket fields: never shown in logs
  // On the first field of a definition: the codec's name order of all its
  // fields, made when the definition is first encoded or decoded. A copy of
  // the definition shares it; a definition of another length makes its own.
  mutable std::shared_ptr<const FieldOrder> order;

  FieldDef() = default;
  FieldDef(std::string name, std::string option, std::string type);
};

using PacketDefinition = std::vector<FieldDef>;

extern std::unordered_map<std::string, PacketDefinition> packetDefine;
extern std::unordered_map<std::string, int> opcodeDefine;
extern std::unordered_map<int, std::string> opcodeReverse;

// The 16-bit mask of the frame header's guard (length XOR mask), shared with
// the servers and the same for every frame, lobby and game alike.
extern uint16_t PACKET_FRAME_MASK;

// Whether a field name holds a password or a login ticket.
bool isSecretFieldName(const std::string& name);

// One record of a package: a packet with its number, or a nested record type
// (number kNoOpcode). The opcode field is put first by the loader.
struct PacketEntry {
  static constexpr int kNoOpcode = -1;
  struct Field {
    std::string name;
    std::string type;
    std::string option = "required";
  };
  std::string name;
  int number = kNoOpcode;
  std::vector<Field> fields;
};

// Shorthands for writing a package's tables.
inline PacketEntry::Field req(std::string name, std::string type) { return {std::move(name), std::move(type), "required"}; }
inline PacketEntry::Field rep(std::string name, std::string type) { return {std::move(name), std::move(type), "repeated"}; }

struct PacketPackage {
  std::vector<PacketEntry> entries;
  // Reverse-only names: a number that maps to a name whose definition lives elsewhere.
  std::vector<std::pair<int, std::string>> reverseOnly = {};
};

// Builds the definition of an entry: {opcode, required, short} then its fields.
PacketDefinition makeDefinition(const PacketEntry& e);

// Adds a package to the tables, keeping what is there: a name defined again
// replaces the earlier definition, numbers are added in both directions.
void addPacketPackage(const PacketPackage& pkg);

// A game package's definitions, added the first time its game connects:
// true when they were added now, false when the module was loaded before in
// this run. Loading the lobby's tables anew forgets every loaded module.
bool loadPacketPackageOnce(const std::string& moduleName, const PacketPackage& pkg);

// pt_ping and pt_pong, numbered 1 and 2 on every link.
const PacketPackage& keepAlivePackage();

// Builds the three tables anew: the keep-alive packets, then the given base
// package (the lobby's, at start-up). Forgets every game package loaded so far.
void loadPacketDefine(const PacketPackage& base);

// Packet names of the keep-alive.
inline constexpr const char* kPingName = "pt_ping";
inline constexpr const char* kPongName = "pt_pong";
