/*
 * Fills the shared module registry with the lobby, the two table games and the demo pages, then
 * has the registry register the pages of what was added.
 */
#include "app/Modules.h"

#include "app/PageDemo.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/views/DdzViews.h"
#include "moduleDdzTwo/logics/DdzTwoPacketPackage.h"
#include "moduleDdzTwo/logics/DdzTwoTable.h"
#include "moduleDdzTwo/views/DdzTwoViews.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "moduleLobby/LobbyPages.h"
#include "moduleLobby/core/LobbyViews.h"
#include "moduleTable/logics/GameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"

void registerModules() {
  auto& modules = qap::modules();
  // One line per module: its name, packet packages, pages, game session, the
  // room kinds it plays and its resource folder.
  modules.add({.name = kLobbyModule,
               .packages = {lobbyPacketPackage},
               .registerPages = registerLobbyPages,
               .shrinkPopUpsForMiniGame = true});
  // ddzTable() is called inside the lambda, so the table is fetched when a session is made and not
  // while the modules are being registered.
  modules.add({.name = kDdzModule,
               .packages = {ddzPacketPackage},
               .registerPages = registerDdzPages,
               .gameLogic = [] { return GameLogic::create(nullptr, nullptr, ddzTable()); },
               .roomKinds = {rooms::kClassic, rooms::kWildCard, rooms::kMatch},
               .resourceFolder = "res/moduleDDZRes/"});
  modules.add({.name = kDdzTwoModule,
               .packages = {ddzTwoPacketPackage},
               .registerPages = ddztwo::registerDdzTwoPages,
               .gameLogic = [] { return GameLogic::create(nullptr, nullptr, ddzTwoTable()); },
               .roomKinds = {rooms::kTwoPlayer}});
  // This entry has no packet packages, session or room kinds; it contributes pages only.
  modules.add({.name = kPageDemoModule, .registerPages = registerPageDemo});
  // Stays last, so that each module added above is in the registry when the page functions are
  // run.
  modules.registerAllPages();
}
