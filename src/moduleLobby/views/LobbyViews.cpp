#include "moduleLobby/views/LobbyViews.h"

#include "moduleLobby/ctrllers/HalfTimeLayerCtrller.h"
#include "moduleLobby/ctrllers/LobbyHomeCtrller.h"
#include "moduleLobby/ctrllers/LobbySceneCtrller.h"
#include "moduleLobby/views/HalfTimeLayer.h"
#include "moduleLobby/views/MatchPages.h"
#include "moduleLobby/views/LobbyDialogs.h"
#include "moduleLobby/views/DengLuShouJiLayer.h"
#include "moduleLobby/views/DengLuXuanZeLayerNew.h"
#include "moduleLobby/views/GameList.h"
#include "moduleLobby/views/LobbyScene.h"
#include "qapFW/ui/BasePage.h"

bool LobbyHomeView::onPressHomeBack() {
  closeContentPanel();
  confirmExit();
  return true;
}

std::vector<std::shared_ptr<engine::Node>> LobbyHomeView::scrollsBlockedByPopUps() {
  std::vector<std::shared_ptr<engine::Node>> out;
  for (const char* name : {"minGameScroll", "mainGameScroll"}) {
    if (auto s = scrollByName(name)) out.push_back(s);
  }
  return out;
}

void registerLobbyPages() {
  auto& pages = PageRegistry::instance();
  pages.add<LobbyHomeView, LobbyHomeCtrller>(kLobbyModule, "LoginScene");
  pages.add<LobbyScene, LobbySceneCtrller>(kLobbyModule, "LobbyScene");
  pages.add<DengLuXuanZeLayerNew, DengLuXuanZeLayerNewCtrller>(kLobbyModule, kDengLuXuanZeLayer);
  pages.add<DengLuShouJiLayer, DengLuShouJiLayerCtrller>(kLobbyModule, kDengLuShouJiLayer);
  pages.add<GameList, GameListCtrller>(kLobbyModule, kGameList);
  pages.add<FakeLoadingView, BaseCtrller>(kLobbyModule, "FakeLoadingScene");
  pages.add<FakeLoadingView, BaseCtrller>(kLobbyModule, "FakeLoadingSceneCode");
  pages.add<MiniGameLoadingView, BaseCtrller>(kLobbyModule, "LoadingSceneCodeNull");
  pages.add<HalfTimeLayer, HalfTimeLayerCtrller>(kLobbyModule, "HalfTimeLayer");
  pages.add<MatchPageOf<MatchPage::Kind::Hall>, BaseCtrller>(kLobbyModule, "BiSaiChangScene");
  pages.add<MatchPageOf<MatchPage::Kind::Result>, BaseCtrller>(kLobbyModule, "BiSaiWinScene");
  pages.add<MatchPageOf<MatchPage::Kind::Loss>, BaseCtrller>(kLobbyModule, "BiSaiFailScene");
  pages.add<MatchPageOf<MatchPage::Kind::SignUp>, BaseCtrller>(kLobbyModule, "BiSaiBaoMingLayer");
}

void setButtonImage(const std::shared_ptr<engine::ControlButton>& button, const std::string& image) {
  if (!button) return;
  for (auto s : {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
    button->setBackgroundImageForState(image, s);
}
