/*
 * Binds three page names of the lobby module to their view and controller classes; both updater
 * views share one controller, which works on the base view and reaches the older one through
 * virtual methods.
 */
#include "moduleLobby/minigames/MiniGamePages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/minigames/LoadingSceneCodeNull.h"
#include "moduleLobby/minigames/UpdaterSceneCode.h"
#include "qapFW/ui/BasePage.h"

void registerMiniGamePages() {
  auto& pages = PageRegistry::instance();
  pages.add<LoadingSceneCodeNull, LoadingSceneCodeNullCtrller>(kLobbyModule, "LoadingSceneCodeNull");
  pages.add<UpdaterSceneCode, UpdaterSceneCodeCtrller>(kLobbyModule, "UpdaterSceneCode");
  pages.add<UpdaterSceneCodeOld, UpdaterSceneCodeCtrller>(kLobbyModule, "UpdaterSceneCodeOld");
}
