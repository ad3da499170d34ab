/*
 * Connects the table to the application around it: prompts go to the lobby, and pop-up pages are
 * queried and removed through the current scene manager. The host object sits in the shared module
 * services under one name, so setTableAppHost has to run before tableAppHost, which otherwise
 * throws. The lobby and the scene manager are looked up on each call and may be absent.
 */
#include "moduleDdz/ctrllers/TableAppHost.h"

#include <stdexcept>

#include "moduleLobby/GameLobby.h"
#include "qapFW/logic/BaseGameLogic.h"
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
  // The lobby's game prompt; closing an offline one tells the running table
  // the outcome its type stands for (type 2 opens the coin purchase itself).
  const char* outcome = type == 1004 ? "START" : type == 1005 ? "COLSE" : type == 1006 ? "OK"
                        : type == 1007 ? "ERROR" : type == 1008 ? "BEETERSEAT" : nullptr;
  // The callback captures a pointer to a string literal, which stays valid however late the prompt
  // closes. The game logic is looked up only then, because the table may be gone.
  lobby->showPrompt({{"msg", text}, {"type", type}, {"needMoney", need}, {"subtyp", 0}}, [outcome] {
    if (!outcome) return;
    if (auto table = qap::app().gameLogic()) table->dispatchLogicEvent("MSG_robotMonery_rst_send", outcome);
  });
}

bool TableAppHost::isPopUpOpen(const std::string& pageName) {
  SceneManager* scenes = SceneManager::current();
  return scenes && scenes->hasPopUp(pageName);
}

void TableAppHost::removePopUp(const std::string& pageName) {
  if (SceneManager* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

TableAppHost& tableAppHost() {
  auto& slot = qap::services().moduleServices[kServiceName];
  if (!slot) throw std::logic_error("the table needs the application's host: none installed");
  // The cast is unchecked, so whatever is stored under this name must be a TableAppHost.
  return *std::static_pointer_cast<TableAppHost>(slot);
}

void setTableAppHost(std::shared_ptr<TableAppHost> host) { qap::setModuleService<TableAppHost>(kServiceName, std::move(host)); }
