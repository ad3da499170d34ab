/*
 * Ties the view and controller types of six lobby pages to their page names, all under
 * kLobbyModule.
 */
#include "moduleLobby/popups/LobbyPopUps.h"

#include "moduleLobby/popups/HelpSceneNew.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/popups/RatingAndAbout.h"
#include "moduleLobby/popups/SetupLayer.h"
#include "moduleLobby/popups/XinShouTiShiLayer.h"
#include "moduleLobby/popups/YouXiTanChuLayer.h"
#include "qapFW/ui/BasePage.h"

void registerLobbyPopUpPages() {
  // The name constants double as removal keys: pingjiaLayer, XinShouTiShiLayer and ThirdPartyAbout
  // pass the same ones to removePopUp when they close.
  auto& pages = PageRegistry::instance();
  pages.add<YouXiTanChuLayer, YouXiTanChuLayerCtrller>(kLobbyModule, kYouXiTanChuLayer);
  pages.add<XinShouTiShiLayer, XinShouTiShiLayerCtrller>(kLobbyModule, kXinShouTiShiLayer);
  pages.add<SetupLayer, SetupLayerCtrller>(kLobbyModule, kSetupLayer);
  pages.add<HelpSceneNew, HelpSceneNewCtrller>(kLobbyModule, kHelpSceneNew);
  pages.add<pingjiaLayer, pingjiaLayerCtrller>(kLobbyModule, kPingJiaLayer);
  pages.add<ThirdPartyAbout, ThirdPartyAboutCtrller>(kLobbyModule, kThirdPartyAbout);
}
