/*
 * Ties each account view class to its controller class under kLobbyModule and a page name
 * constant. A page is known by that constant afterwards: BangDingLayer and ChatLayer pass theirs
 * to removePopUp to close themselves, so a name changed in only one place would no longer match.
 */
#include "moduleLobby/account/AccountPages.h"

#include "moduleLobby/account/BangDingLayer.h"
#include "moduleLobby/account/ChatLayer.h"
#include "moduleLobby/account/PersonalScene.h"
#include "moduleLobby/account/SafeScene.h"
#include "moduleLobby/account/TuoXiangGengXinLayer.h"
#include "moduleLobby/account/WaterHole.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BasePage.h"

void registerAccountPages() {
  auto& pages = PageRegistry::instance();
  pages.add<SafeScene, SafeSceneCtrller>(kLobbyModule, kSafeScene);
  pages.add<PersonalScene, PersonalSceneCtrller>(kLobbyModule, kPersonalScene);
  pages.add<lobbychat::ChatLayer, lobbychat::ChatLayerCtrller>(kLobbyModule, kLobbyChatLayer);
  pages.add<WaterHole, WaterHoleCtrller>(kLobbyModule, kWaterHole);
  pages.add<BangDingLayer, BangDingLayerCtrller>(kLobbyModule, kBangDingLayer);
  pages.add<TuoXiangGengXinLayer, TouXiangGengXinLayerCtrller>(kLobbyModule, kTouXiangGengXinLayer);
}
