#pragma once
// The client's own tables as `ddz` fills them: the lobby router's
// operations, the page registry after the modules' registration, the packet
// tables of every module and a scan of the source folder.
#include <optional>
#include <set>
#include <string>

#include "names/NameChecks.h"

namespace names {

// The scan of the client's src folder (read once).
const SourceScan& clientSources();
// Registers the modules as the application does and fills the router's tables.
RouterTables clientRouter(const Reasons& notBuilt);
// The packets of every registered module's packet packages.
std::set<std::string> clientPackets();

}  // namespace names
