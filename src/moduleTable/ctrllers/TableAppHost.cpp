/*
 * Backs the table's pop-up calls with the lobby and the current scene manager, and keeps the one
 * installed host under a service name. The pop-up methods cope with an absent lobby or scene
 * manager, while tableAppHost throws until setTableAppHost has filled the slot.
 */
#include "moduleTable/ctrllers/TableAppHost.h"

#include <stdexcept>

#include "moduleLobby/GameLobby.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {
constexpr const char* kServiceName = "ddzTableApp";
}

void TableAppHost::showMessagePopup(int type, const std::string& text, int64_t need) {
  auto lobby = gameLobby();
  if (!lobby) {
    echoInfo("table message pop-up %d (need %d) without a lobby: %s", type, need, text);
    return;
  }
  // The lobby's generic pop-up: its type's close action tells the running
  // table the offline outcome (1004 to 1006, 1008) or opens the coin offer (2).
  lobby->showPrompt({{"msg", text}, {"type", type}, {"needMoney", need}, {"subtyp", 0}}, nullptr);
}

bool TableAppHost::isPopUpOpen(const std::string& pageName) {
  SceneManager* scenes = SceneManager::current();
  return scenes && scenes->hasPopUp(pageName);
}

void TableAppHost::removePopUp(const std::string& pageName) {
  if (SceneManager* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

TableAppHost& tableAppHost() {
  // The static cast checks nothing at run time, so only a TableAppHost may be stored under this
  // name. The returned reference owns nothing and lasts as long as the slot holds the host.
  auto& slot = qap::services().moduleServices[kServiceName];
  if (!slot) throw std::logic_error("the table needs the application's host: none installed");
  return *std::static_pointer_cast<TableAppHost>(slot);
}

void setTableAppHost(std::shared_ptr<TableAppHost> host) { qap::setModuleService<TableAppHost>(kServiceName, std::move(host)); }
