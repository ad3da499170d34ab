#pragma once
// The promotion service's six form POSTs, shared by the promotion tab of the
// prize exchange and the older promotion page. The own code, the binding,
// the partners and the history are signed over the player id; the award
// claim and the binding query carry only the player id, as the service
// defines them.
#include <string>

#include "qapFW/util/HttpRequest.h"

namespace promotion {

// The player id of the logged-in player ("" without a lobby).
std::string playerId();
void getPromote(HttpJsonCallback done);
void promotebinding(const std::string& code, HttpJsonCallback done);
void getPromotePartner(HttpJsonCallback done);
void getPromoteRecord(HttpJsonCallback done);
void getPromoteaward(HttpJsonCallback done);
void ifBinding(HttpJsonCallback done);

}  // namespace promotion
