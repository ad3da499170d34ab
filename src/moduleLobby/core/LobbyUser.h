#pragma once
// LobbyUser: the player's record as the lobby holds it (gBaseLogic's
// lobbyLogic.userData): the session fields of the native login (ply_guid_,
// ply_nickname_, ply_ticket_, ...), the ticket answer's lobby data, status,
// items, login award and VIP record, and the derived item list items_user
// (the held items keyed by the index's text). Every change of the items
// goes through this class, so the derived list always follows the list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "moduleLobby/GameLobby.h"
#include "platform/Json.h"

class LobbyUser {
 public:
  // The whole record (an object; null only when a login left none).
  const Json& record() const { return record_; }
  // A top-level field (null when absent) and whether it is there.
  const Json& field(std::string_view key) const;
  bool has(std::string_view key) const;
  // Replaces the whole record (the native login's session fields, a
  // reset); an item list in it gets its derived list.
  void replace(Json record);
  // A top-level field of the record; the item list goes through setItems.
  void set(const std::string& key, Json value);
  void erase(const std::string& key);

  // ---- Identity ---------------------------------------------------------------------
  const Json& guid() const { return field("ply_guid_"); }
  std::string ticket() const;
  std::string nickname() const;

  // ---- Lobby data and coins -------------------------------------------------------------
  const Json& lobbyData() const { return field("ply_lobby_data_"); }
  bool hasLobbyData() const { return lobbyData().is_object(); }
  int64_t coins() const;
  // A field of the lobby data, made when the record has none; refused (logged,
  // false) when the record or its lobby data is not an object.
  bool setLobbyDataField(const char* key, Json value);
  bool setCoins(int64_t coins) { return setLobbyDataField("money_", coins); }

  // ---- Items --------------------------------------------------------------------------------
  const Json& items() const { return field("ply_items_"); }
  // A new item list; the derived list is rebuilt.
  void setItems(Json items);
  // The first held record of an index: its count (0) and the record ({}).
  int64_t itemCount(int index) const;
  Json itemRecord(int index) const;
  // The held item of an index as the derived list has it (the later of two
  // records of one index); none when not held.
  std::optional<LobbyItem> item(int index) const;
  // A new count for the first held record of an index, and the derived
  // list; false when the player holds no such item.
  bool setItemCount(int index, int64_t count);
  // Adds to the count of an index; an index the player holds no record of
  // gets one ({index_, num_, name_, url_ ""}). False when the record has no
  // item list to add to.
  bool addItemCount(int index, int64_t amount, const std::string& name);

 private:
  void rebuildItemsUser();

  Json record_ = Json::object();
};
