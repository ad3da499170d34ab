#include "moduleDdz/views/DdzViews.h"

#include "moduleDdz/views/GameScene.h"
#include "qapFW/ui/BasePage.h"

std::shared_ptr<GameSceneActions> makeTableActions(const std::shared_ptr<BaseCtrller>&) { return nullptr; }

void registerDdzPages() {
  auto& pages = PageRegistry::instance();
  pages.add<GameScene, BaseCtrller>("moduleDdz", kGameScenePage);
}
