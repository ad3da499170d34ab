#pragma once
// The one recording fake of UpdaterLogic, the updater as its page's logic:
// the download status is the fake's record (none by default), and every
// call is recorded.
#include <optional>

#include "moduleLobby/minigames/UpdaterLogic.h"
#include "support/CallRecorder.h"

namespace testutil {

class RecordingUpdaterLogic : public UpdaterLogic, public virtual CallRecorder {
 public:
  std::optional<Json> status;
  bool desktop = false;

  std::optional<Json> checkDownloadStatus() override {
    add("checkDownloadStatus");
    return status;
  }
  void runUpdate() override { add("runUpdate"); }
  void overlayBegins() override { add("overlayBegins"); }
  void overlayEnded() override { add("overlayEnded"); }
  bool isDesktopStart() override { return desktop; }
  void exit() override { add("exit"); }
};

}  // namespace testutil
