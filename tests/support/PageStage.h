#pragma once
// The stage the pages draw on: the art under res/ found, the director on
// the headless renderer, a fresh scene manager and fresh services.
#include <memory>
#include <string>

#include "platform/FileUtils.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/SceneManager.h"
#include "support/HeadlessStage.h"

namespace testutil {

// Null when the director cannot start at that size.
inline std::shared_ptr<SceneManager> openPageStage(int width, int height) {
  platform::addSearchPath(std::string(DDZ_SOURCE_DIR) + "/res");
  if (!startHeadless(width, height)) return nullptr;
  auto sm = std::make_shared<SceneManager>();
  qap::reset();
  return sm;
}

// The stage gone, with the services its pages registered.
inline void closePageStage(std::shared_ptr<SceneManager>& sm) {
  stopHeadless();
  sm.reset();
  qap::reset();
}

}  // namespace testutil
