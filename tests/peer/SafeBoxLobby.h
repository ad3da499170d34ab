#pragma once
// The safe box of the local lobby server: one box per account with its
// password, bound phone and history, answering every code the client's
// result table knows.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peer/LobbyPeer.h"

namespace ddzpeer {

// The answers to a safe-box request of the account; none when the request is
// no safe-box request. forced: ret_ by request name instead of the box's own
// answer; silent: requests left unanswered.
std::optional<std::vector<Json>> answerSafeBox(LobbyPeer::Account& a, const Json& request,
                                               const std::map<std::string, int>& forced,
                                               const std::set<std::string>& silent);

}  // namespace ddzpeer
