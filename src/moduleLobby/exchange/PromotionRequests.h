#pragma once
// The promotion service's six form POSTs, shared by the promotion tab of the
// prize exchange and the older promotion page. The own code, the binding,
// the partners and the history are signed over the player id; the award
// claim and the binding query carry only the player id, as the service
// defines them. Below them, the parts of the flow both pages run alike:
// the check of a typed code, the binding reply, and the partner, history
// and award requests with what they do to the page.
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "qapFW/ui/UIHelpers.h"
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

// A controller's typed weak self, shared with its own ownership.
template <class T>
std::weak_ptr<T> weakSelf(T* self) {
  return std::shared_ptr<T>(self->shared_from_this(), self);
}

// A reply handler that runs only while the controller and its view live.
template <class Ctrl, class F>
HttpJsonCallback whileShown(const std::weak_ptr<Ctrl>& weak, F f) {
  return [weak, f](const std::optional<Json>& reply) {
    auto self = weak.lock();
    auto view = self ? self->getView() : nullptr;
    if (view) f(*self, *view, reply);
  };
}

// Whether a typed partner code may be sent for binding: not empty and not the
// player's own code (`ownCode`, "" when it is not known); a refusal is shown.
bool mayBind(const std::string& code, const std::string& ownCode);

// The reply to a binding: the service's message in the game pop-up on
// success, a prompt to type the code again otherwise.
void showBindingReply(const std::optional<Json>& reply);

// The partners list: the page's own-info panel hides while it loads, then
// the list and the award status go to the page.
template <class Ctrl>
void loadPartners(Ctrl& ctrl) {
  if (auto v = ctrl.getView()) v->initMyOwnInfo(false);
  getPromotePartner(whileShown(weakSelf(&ctrl), [](Ctrl& c, auto& v, const std::optional<Json>& reply) {
    if (!reply) return;
    const Json& friends = field(*reply, "friends");
    c.partnerdata = friends.is_array() ? friends : Json::array();
    v.refreshPartner(asInt(field(*reply, "status"), -1), field(*reply, "lwMoney"));
  }));
}

// The binding history, shown on the page when it comes.
template <class Ctrl>
void loadRecords(Ctrl& ctrl) {
  getPromoteRecord(whileShown(weakSelf(&ctrl), [](Ctrl& c, auto& v, const std::optional<Json>& reply) {
    if (!reply) return;
    const Json& records = field(*reply, "records");
    c.recorddata = records.is_array() ? records : Json::array();
    v.refreshRecord();
  }));
}

// The award claim: a reply with a message empties the award and shows it.
template <class Ctrl>
void claimAward(Ctrl& ctrl) {
  getPromoteaward(whileShown(weakSelf(&ctrl), [](Ctrl&, auto& v, const std::optional<Json>& reply) {
    if (!reply || !has(*reply, "msg")) return;
    v.refreshPartner(1, 0);
    qapMessageBox(asString(field(*reply, "msg")), "提示");
  }));
}

}  // namespace promotion
