/*
 * Connects three match messages to the pop-up: a status notice updates the count on the view,
 * while a result or a loss first removes the pop-up and then opens the matching page through the
 * lobby logic.
 */
#include "moduleLobby/home/HalfTimeLayerCtrller.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/SceneManager.h"

namespace {

void closeHalfTime(const std::string& pageName) {
  if (SceneManager* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

}  // namespace

void HalfTimeLayerCtrller::run() {
  listen("MSG_SOCK_pt_lc_match_status_notf", [this](const LogicEvent& e) {
    const Json& n = field(e.message, "unfinished_number_");
    // A notice without the count leaves the shown text as it is.
    if (n.is_null()) return;
    if (auto v = getView()) v->setRemain(toInt64(n));
  });
  // Removing the pop-up may end this controller, so the two closing handlers keep a copy of the
  // name and do not use this.
  const std::string name = pageName;
  listen("MSG_Socket_pt_lc_match_result_notf_notf", [name](const LogicEvent&) {
    closeHalfTime(name);
    if (auto lobby = lobbyLogic()) {
      lobby->matchState().setResultWaiting(false);
      lobby->work().showBiSaiWinScene();
    }
  });
  // An eliminated player learns it at once, on the loss page.
  listen("MSG_Socket_pt_lc_match_lost_notf", [name](const LogicEvent& e) {
    closeHalfTime(name);
    if (auto lobby = lobbyLogic())
      lobby->work().showBiSaiFailScene({{"noti", 0},
                                        {"typ", 1},
                                        {"match_id_", field(e.message, "match_id_")},
                                        {"match_order_id_", field(e.message, "match_order_id_")},
                                        {"rank_", field(e.message, "rank_")}});
  });
}
