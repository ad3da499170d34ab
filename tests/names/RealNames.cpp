/*
 * Fills the checks' tables from the real client: it registers the modules, then reads the router,
 * the page registry and the packet tables, and scans the source folder once for all callers.
 * Registration is shared state, so the functions that register reset it first.
 */
#include "names/RealNames.h"

#include "app/Modules.h"
#include "moduleLobby/core/LobbyRouter.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/ui/BasePage.h"

namespace names {

const SourceScan& clientSources() {
  static const SourceScan scan = scanSources(std::string(DDZ_SOURCE_DIR) + "/src");
  return scan;
}

RouterTables clientRouter(const Reasons& notBuilt) {
  qap::reset();
  registerModules();
  RouterTables t;
  t.operations = LobbyRouter::operations();
  t.pageOf = [](const std::string& op) -> std::optional<std::string> {
    if (const LobbyRoute* r = lobbyRoute(op)) return r->page;
    return std::nullopt;
  };
  // The router opens its pages in the lobby module.
  t.registered = [](const std::string& page) { return PageRegistry::instance().has(kLobbyModule, page); };
  t.notBuilt = notBuilt;
  t.named = clientSources().operations;
  // registered asks the page registry when called, so the modules stay registered on return; the
  // caller resets after its check.
  return t;
}

std::set<std::string> clientPackets() {
  qap::reset();
  registerModules();
  std::set<std::string> out;
  for (const auto& module : qap::modules().names())
    for (const auto& package : qap::modules().find(module)->packages)
      for (const auto& entry : package().entries)
        if (entry.number != PacketEntry::kNoOpcode) out.insert(entry.name);
  qap::reset();
  return out;
}

}  // namespace names
