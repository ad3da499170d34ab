/*
 * Binds the reward pages' view and controller classes to the names they are opened and closed by,
 * all under the lobby module.
 */
#include "moduleLobby/rewards/RewardPages.h"

#include "moduleLobby/rewards/QianDaoLayerNewCtrller.h"
#include "moduleLobby/rewards/TaskSceneCtrller.h"
#include "moduleLobby/rewards/FreeCoinLayer.h"
#include "moduleLobby/rewards/QianDaoLayer.h"
#include "moduleLobby/rewards/RewardPopUps.h"
#include "moduleLobby/rewards/QianDaoLayerNew.h"
#include "qapFW/ui/BasePage.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyViews.h"

// The names must stay in step with the strings used elsewhere: DengLuJiangLiLayer, JiuJiLayer and
// MeiRiLayer pass exactly these to removePopUp, so renaming one here alone would leave its close
// button without effect.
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
