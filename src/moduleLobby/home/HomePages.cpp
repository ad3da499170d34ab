/*
 * Ties each page name of the lobby's home to the view class and the controller class that serve
 * it, all under kLobbyModule. A new home page needs a line here with the same name that its
 * callers open.
 */
#include "moduleLobby/home/HomePages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/home/DengLuShouJiLayer.h"
#include "moduleLobby/home/DengLuXuanZeLayerNew.h"
#include "moduleLobby/home/FakeLoadingCtrller.h"
#include "moduleLobby/home/GameList.h"
#include "moduleLobby/home/HalfTimeLayer.h"
#include "moduleLobby/home/HalfTimeLayerCtrller.h"
#include "moduleLobby/home/LobbyHomeCtrller.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/home/LobbySceneCtrller.h"
#include "moduleLobby/home/MatchPages.h"
#include "qapFW/ui/BasePage.h"

void registerHomePages() {
  auto& pages = PageRegistry::instance();
  // The login page uses the shared home view and controller directly, while the lobby page has its
  // own of each.
  pages.add<LobbyHomeView, LobbyHomeCtrller>(kLobbyModule, "LoginScene");
  pages.add<LobbyScene, LobbySceneCtrller>(kLobbyModule, "LobbyScene");
  pages.add<DengLuXuanZeLayerNew, DengLuXuanZeLayerNewCtrller>(kLobbyModule, kDengLuXuanZeLayer);
  pages.add<DengLuShouJiLayer, DengLuShouJiLayerCtrller>(kLobbyModule, kDengLuShouJiLayer);
  pages.add<GameList, GameListCtrller>(kLobbyModule, kGameList);
  // Both loading page names share one view and one controller, which closes the page under its own
  // name.
  pages.add<FakeLoadingView, FakeLoadingCtrller>(kLobbyModule, "FakeLoadingScene");
  pages.add<FakeLoadingView, FakeLoadingCtrller>(kLobbyModule, "FakeLoadingSceneCode");
  pages.add<HalfTimeLayer, HalfTimeLayerCtrller>(kLobbyModule, "HalfTimeLayer");
  // The four match pages come from one template, told apart by their Kind, and need no controller
  // of their own.
  pages.add<MatchPageOf<MatchPage::Kind::Hall>, BaseCtrller>(kLobbyModule, "BiSaiChangScene");
  pages.add<MatchPageOf<MatchPage::Kind::Result>, BaseCtrller>(kLobbyModule, "BiSaiWinScene");
  pages.add<MatchPageOf<MatchPage::Kind::Loss>, BaseCtrller>(kLobbyModule, "BiSaiFailScene");
  pages.add<MatchPageOf<MatchPage::Kind::SignUp>, BaseCtrller>(kLobbyModule, "BiSaiBaoMingLayer");
}
