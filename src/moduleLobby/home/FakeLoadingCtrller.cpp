/*
 * On MSG_GAME_FINISH the controller closes its own loading page: a pop-up is removed by name,
 * while a scene page leaves through the lobby logic, and then only if it is still the current
 * page.
 */
#include "moduleLobby/home/FakeLoadingCtrller.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

void FakeLoadingCtrller::run() {
  listen("MSG_GAME_FINISH", [this](const LogicEvent&) { close(); });
}

void FakeLoadingCtrller::close() {
  auto v = getView();
  auto page = v ? v->page.lock() : nullptr;
  SceneManager* scenes = SceneManager::current();
  if (!page || !scenes) return;
  if (!page->isScene) {
    scenes->removePopUp(pageName);
  } else if (scenes->currentPage == page) {
    auto lobby = lobbyLogic();
    if (!lobby) {
      echoError("%s: the game finished but there is no lobby to go back to", pageName);
      return;
    }
    lobby->removePage(pageName, true);
  }
}
