/*
 * Ties each activities page's view and controller to its name in the lobby module, so the page
 * registry can build them by name.
 */
#include "moduleLobby/activities/ActivityPages.h"

#include "moduleLobby/activities/HuoDongScene.h"
#include "moduleLobby/activities/TuiSongZhanShiLayer.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BasePage.h"

void registerActivityPages() {
  auto& pages = PageRegistry::instance();
  pages.add<HuoDongScene, HuoDongSceneCtrller>(kLobbyModule, kHuoDongScene);
  pages.add<TuiSongZhanShiLayer, TuiSongZhanShiLayerCtrller>(kLobbyModule, kTuiSongZhanShiLayer);
}
