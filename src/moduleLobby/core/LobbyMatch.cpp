/*
 * Changes the lobby's match state and hands out its one-shot parts, the announcement and the
 * waiting result, by swapping in an empty value as each is read.
 */
#include "moduleLobby/core/LobbyMatch.h"

#include <utility>

#include "qapFW/util/Log.h"

void LobbyMatch::set(const std::string& key, Json value) {
  if (record_.is_null()) record_ = Json::object();
  if (!record_.is_object()) {
    echoError("match record is not a record; %s not stored", key);
    return;
  }
  record_[key] = std::move(value);
}

void LobbyMatch::cardsDealt() {
  if (record_.is_object()) record_.erase("unfinished_number_");
}

void LobbyMatch::announce(Json notice) {
  hasNewMatch_ = true;
  newMatchInfo_ = std::move(notice);
}

// Leaves hasNewMatch_ as it is; newMatchAsked clears that flag.
Json LobbyMatch::takeNewMatchInfo() { return std::exchange(newMatchInfo_, Json()); }

bool LobbyMatch::takeResultWaiting() { return std::exchange(resultWaiting_, false); }
