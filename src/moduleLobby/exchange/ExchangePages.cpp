#include "moduleLobby/exchange/ExchangePages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/exchange/AwardExchangeScene.h"
#include "moduleLobby/exchange/OlderExchangePages.h"
#include "qapFW/ui/BasePage.h"

void registerExchangePages() {
  auto& pages = PageRegistry::instance();
  pages.add<AwardExchangeScene, AwardExchangeSceneController>(kLobbyModule, kAwardExchangeScene);
  pages.add<ActivationCodeScene, ActivationCodeSceneCtrller>(kLobbyModule, "ActivationCodeScene");
  pages.add<PromotionScene, PromotionCtrller>(kLobbyModule, "PromotionScene");
  pages.add<GoldExchangeScene, GoldExchangeSceneCtrller>(kLobbyModule, "GoldExchangeScene");
}
