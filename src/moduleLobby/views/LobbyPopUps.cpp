/*
 * Enters six lobby pop-up pages in the shared page registry, pairing each view with its controller
 * under a page name.
 */
#include "moduleLobby/views/LobbyPopUps.h"

#include "moduleLobby/views/HelpSceneNew.h"
#include "moduleLobby/views/LobbyViews.h"
#include "moduleLobby/views/RatingAndAbout.h"
#include "moduleLobby/views/SetupLayer.h"
#include "moduleLobby/views/XinShouTiShiLayer.h"
#include "moduleLobby/views/YouXiTanChuLayer.h"
#include "qapFW/ui/BasePage.h"

// Called from registerLobbyPages. The registry is a single shared instance, so these entries join
// the ones made there, and a page can be created by name only after this has run.
void registerLobbyPopUpPages() {
  auto& pages = PageRegistry::instance();
  pages.add<YouXiTanChuLayer, YouXiTanChuLayerCtrller>(kLobbyModule, kYouXiTanChuLayer);
  pages.add<XinShouTiShiLayer, XinShouTiShiLayerCtrller>(kLobbyModule, kXinShouTiShiLayer);
  pages.add<SetupLayer, SetupLayerCtrller>(kLobbyModule, kSetupLayer);
  pages.add<HelpSceneNew, HelpSceneNewCtrller>(kLobbyModule, kHelpSceneNew);
  pages.add<pingjiaLayer, pingjiaLayerCtrller>(kLobbyModule, kPingJiaLayer);
  pages.add<ThirdPartyAbout, ThirdPartyAboutCtrller>(kLobbyModule, kThirdPartyAbout);
}
