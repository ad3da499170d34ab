#pragma once
// The updater as the logic of its page (UpdaterSceneCode): its event bus
// (MSG_RES_MODULE_BATCH_DOWNLOAD of the main game's batch), the progress of
// the running download, the start of the update machine, the opening
// overlay's hold on the start of the client proper, and the way out. The
// application's updater implements it.
#include <optional>

#include "platform/Json.h"
#include "qapFW/logic/LogicBus.h"

class UpdaterLogic : public LogicBus {
 public:
  // The download layer's progress {downloadNow, downloadTotal, ...}; no
  // value when no download runs.
  virtual std::optional<Json> checkDownloadStatus() = 0;
  // Starts the update machine (updateManager:run).
  virtual void runUpdate() = 0;
  // The opening overlay begins: a start of the client proper is held.
  virtual void overlayBegins() = 0;
  // The overlay has been shown: a held start runs now.
  virtual void overlayEnded() = 0;
  // A desktop start shows the overlay only briefly.
  virtual bool isDesktopStart() = 0;
  // Logs "will exit game!!!" and ends the application.
  virtual void exit() = 0;
  // The updater keeps no events for a later page.
  void dispatchCachedEvent() override {}
};
