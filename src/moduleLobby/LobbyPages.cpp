/*
 * Gathers the lobby's page registration into one call that takes no arguments and reports no
 * result. The folder functions receive nothing from here, so a new one has to fetch the registry
 * itself, as registerAccountPages does with PageRegistry::instance().
 */
#include "moduleLobby/LobbyPages.h"

#include "moduleLobby/account/AccountPages.h"
#include "moduleLobby/activities/ActivityPages.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleLobby/devtools/DevToolPages.h"
#include "moduleLobby/exchange/ExchangePages.h"
#include "moduleLobby/home/HomePages.h"
#include "moduleLobby/minigames/MiniGamePages.h"
#include "moduleLobby/popups/LobbyPopUps.h"
#include "moduleLobby/rewards/RewardPages.h"
#include "moduleLobby/shop/ShopPages.h"
#include "qapFW/ui/DialogArt.h"

// A new screen registers in its folder's function; a new folder adds its
// function here.
void registerLobbyPages() {
  qap::installDialogArt(lobbyDialogArt());
  registerHomePages();
  registerMiniGamePages();
  registerActivityPages();
  registerExchangePages();
  registerDevToolPages();
  registerAccountPages();
  registerLobbyPopUpPages();
  registerRewardPages();
  registerShopPages();
}
