/*
 * Pairs each reward page of the lobby with its controller type and enters the pair in the shared
 * page registry, under the lobby module and a page name.
 */
#include "moduleLobby/views/RewardPages.h"

#include "moduleLobby/ctrllers/QianDaoLayerNewCtrller.h"
#include "moduleLobby/ctrllers/TaskSceneCtrller.h"
#include "moduleLobby/views/FreeCoinLayer.h"
#include "moduleLobby/views/QianDaoLayer.h"
#include "moduleLobby/views/RewardPopUps.h"
#include "moduleLobby/views/QianDaoLayerNew.h"
#include "qapFW/ui/BasePage.h"
#include "moduleLobby/views/LobbyViews.h"

// The page name is a plain string the compiler does not check against the class, so renaming a
// view class leaves its registered name unchanged.
void registerRewardPages() {
  auto& pages = PageRegistry::instance();
  pages.add<QianDaoLayerNew, QianDaoLayerNewCtrller>(kLobbyModule, "QianDaoLayerNew");
  pages.add<QianDaoLayer, QianDaoLayerCtrller>(kLobbyModule, "QianDaoLayer");
  pages.add<TaskScene, TaskSceneCtrller>(kLobbyModule, "TaskScene");
  pages.add<FreeCoinLayer, FreeCoinLayerCtrller>(kLobbyModule, "FreeCoinLayer");
  pages.add<DengLuJiangLiLayer, DengLuJiangLiLayerCtrller>(kLobbyModule, "DengLuJiangLiLayer");
  pages.add<JiuJiLayer, JiuJiLayerCtrller>(kLobbyModule, "JiuJiLayer");
  pages.add<MeiRiLayer, MeiRiLayerCtrller>(kLobbyModule, "MeiRiLayer");
}
