/*
 * Keeps the player's data as one JSON record and gives typed access to it. The item list under
 * ply_items_ has a second form, items_user, which holds copies of the same records keyed by index.
 * The methods here that write items therefore finish by rebuilding that copy, and new code that
 * changes an item must do the same or readers of items_user see old counts.
 */
#include "moduleLobby/core/LobbyUser.h"

#include <utility>

#include "qapFW/util/Log.h"

const Json& LobbyUser::field(std::string_view key) const { return ::field(record_, key); }

bool LobbyUser::has(std::string_view key) const { return record_.is_object() && record_.contains(std::string(key)); }

void LobbyUser::replace(Json record) {
  record_ = std::move(record);
  if (has("ply_items_")) rebuildItemsUser();
}

// The item list is routed through setItems so that its keyed copy follows; other keys are stored
// as they come, and a record that is not an object is first replaced by an empty one.
void LobbyUser::set(const std::string& key, Json value) {
  if (key == "ply_items_") {
    setItems(std::move(value));
    return;
  }
  if (!record_.is_object()) record_ = Json::object();
  record_[key] = std::move(value);
}

void LobbyUser::erase(const std::string& key) {
  if (record_.is_object()) record_.erase(key);
}

std::string LobbyUser::ticket() const { return getString(record_, "ply_ticket_"); }

std::string LobbyUser::nickname() const { return getString(record_, "ply_nickname_"); }

int64_t LobbyUser::coins() const { return getInt64(lobbyData(), "money_"); }

// Returns false and stores nothing without a player record; a null or absent ply_lobby_data_
// becomes an object on the first write.
bool LobbyUser::setLobbyDataField(const char* key, Json value) {
  if (!record_.is_object()) return false;
  Json& data = record_["ply_lobby_data_"];
  if (!data.is_null() && !data.is_object()) {
    echoError("ply_lobby_data_ is not a record; %s not stored", key);
    return false;
  }
  data[key] = std::move(value);
  return true;
}

void LobbyUser::setItems(Json items) {
  if (!record_.is_object()) record_ = Json::object();
  record_["ply_items_"] = std::move(items);
  rebuildItemsUser();
}

// The first record with the index decides; 0 also means that no record matched.
int64_t LobbyUser::itemCount(int index) const {
  for (const auto& item : items())
    if (getInt64(item, "index_") == index) return getInt64(item, "num_");
  return 0;
}

Json LobbyUser::itemRecord(int index) const {
  for (const auto& item : items())
    if (getInt64(item, "index_") == index) return item;
  return Json::object();
}

std::optional<LobbyItem> LobbyUser::item(int index) const {
  std::optional<LobbyItem> found;
  if (!items().is_array()) return found;
  for (const auto& record : items()) {
    // The fallback of -1 keeps a record without an index from passing as item 0. The loop runs on
    // after a match, so the last duplicate wins, as in items_user.
    if (!record.is_object() || getInt64(record, "index_", -1) != index) continue;
    found = LobbyItem{index, getInt64(record, "num_"), getString(record, "name_"), getString(record, "url_")};
  }
  return found;
}

bool LobbyUser::setItemCount(int index, int64_t count) {
  if (!has("ply_items_")) return false;
  for (auto& item : record_["ply_items_"]) {
    if (!item.is_object() || getInt64(item, "index_") != index) continue;
    item["num_"] = count;
    rebuildItemsUser();
    return true;
  }
  return false;
}

// Adds to an existing record first: 3 held plus 5 stores 8. Only when no record matches is a new
// one appended, with the amount as its count and an empty url_.
bool LobbyUser::addItemCount(int index, int64_t amount, const std::string& name) {
  if (setItemCount(index, itemCount(index) + amount)) return true;
  Json& items = record_["ply_items_"];
  if (items.is_null()) items = Json::array();
  if (!items.is_array()) return false;
  items.push_back({{"index_", index}, {"num_", amount}, {"name_", name}, {"url_", ""}});
  rebuildItemsUser();
  return true;
}

void LobbyUser::rebuildItemsUser() {
  // Keyed by the index's text; a later record of the same index replaces an earlier one.
  Json byIndex = Json::object();
  for (const auto& item : items()) byIndex[std::to_string(getInt64(item, "index_"))] = item;
  record_["items_user"] = byIndex;
}
