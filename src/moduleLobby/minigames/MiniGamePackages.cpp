/*
 * Keeps the shared mini-game manager in the table of module services under one fixed key, which
 * the setter and the getter both use.
 */
#include "moduleLobby/minigames/MiniGamePackages.h"

#include "qapFW/logic/Services.h"
#include "qapFW/util/Log.h"

namespace {
const char* kServiceName = "miniGamePackages";
}

std::shared_ptr<MiniGamePackages> miniGamePackages() {
  auto& services = qap::services().moduleServices;
  auto it = services.find(kServiceName);
  if (it == services.end() || !it->second) {
    echoError("mini-game packages: no mini-game manager is installed");
    return nullptr;
  }
  // The cast is unchecked, so this key must hold nothing but a MiniGamePackages.
  return std::static_pointer_cast<MiniGamePackages>(it->second);
}

void setMiniGamePackages(std::shared_ptr<MiniGamePackages> packages) {
  qap::setModuleService<MiniGamePackages>(kServiceName, std::move(packages));
}
