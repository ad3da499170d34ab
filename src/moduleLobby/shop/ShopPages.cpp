/*
 * Enters the lobby's shop pages in the page registry, tying each page name to a view class and its
 * controller class under kLobbyModule.
 */
#include "moduleLobby/shop/ShopPages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/shop/AddMiniGameMoneyLayer.h"
#include "moduleLobby/shop/ChongZhiPopUps.h"
#include "moduleLobby/shop/LiBaoPopUps.h"
#include "moduleLobby/shop/PayMethodChoosers.h"
#include "moduleLobby/shop/SaledLayer.h"
#include "moduleLobby/shop/SaledMoneyLayer.h"
#include "moduleLobby/shop/ShopScene.h"
#include "moduleLobby/shop/YouXiBiBuZuLayer.h"
#include "qapFW/ui/BasePage.h"

// The string is the key a page is looked up by, so it must match the name used to open the page;
// the compiler doesn't check it against the class name. It has to run before one of these pages is
// opened.
void registerShopPages() {
  auto& pages = PageRegistry::instance();
  pages.add<ShopScene, ShopSceneCtrller>(kLobbyModule, "ShopScene");
  // The two choosers take the plain BaseCtrller, while the other pages here bring a controller
  // class of their own.
  pages.add<ZhiFuXuanZe, BaseCtrller>(kLobbyModule, "ZhiFuXuanZe");
  pages.add<DaoJuZhiFuXuanZe, BaseCtrller>(kLobbyModule, "DaoJuZhiFuXuanZe");
  pages.add<YouXiBiBuZuLayer, YouXiBiBuZuLayerCtrller>(kLobbyModule, "YouXiBiBuZuLayer");
  pages.add<SaledLayer, SaledLayerCtrller>(kLobbyModule, "SaledLayer");
  pages.add<ChongZhiJiangLiLayer, ChongZhiJiangLiLayerCtrller>(kLobbyModule, "ChongZhiJiangLiLayer");
  pages.add<ChongZhiShangPinLayer, ChongZhiShangPinLayerCtrller>(kLobbyModule, "ChongZhiShangPinLayer");
  pages.add<addMiniGameMoneyLayer, addMiniGameMoneyLayerCtrller>(kLobbyModule, "addMiniGameMoneyLayer");
  pages.add<ShouChongLiBaoLayer, ShouChongLiaoLayerCtrller>(kLobbyModule, "ShouChongLiBaoLayer");
  pages.add<OnceLiBaoLayer, OnceLiaoLayerCtrller>(kLobbyModule, "OnceLiBaoLayer");
  pages.add<YueKaLayer, YueKaLayerCtrller>(kLobbyModule, "YueKaLayer");
  pages.add<SaledMoneyLayer, SaledMoneyLayerCtrller>(kLobbyModule, "SaledMoneyLayer");
}
