#pragma once
// What the mini-game loading overlay needs of the mini-game manager
// (qap.miniGameManager, kept by the application): a game's catalogue
// record, the start of its batch download (the manager installs what it
// fetches and reports the end as MSG_RES_MODULE_BATCH_DOWNLOAD on the lobby
// logic) and the reset of an installation that proved unusable. The
// application installs its manager at start-up.
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"

class MiniGamePackages {
 public:
  virtual ~MiniGamePackages() = default;
  // The catalogue record of a game; no value when it is not offered.
  virtual std::optional<Json> getMiniGame(int gameId) = 0;
  // Starts (or joins) the batch download of the record's versionFiles.
  virtual void startGameDownload(int gameId) = 0;
  // Forgets the game's installation: not ready, every package changed.
  virtual void resetDownload(int gameId) = 0;
  // Starts the game through the application controller's runModule (the
  // last game id kept, the game-time label) with the record; the session's
  // resource folder is the record's resDir, off the search paths when the
  // game ends. False when the module cannot run.
  virtual bool runGame(const std::string& module, const Json& record) = 0;
};

// The installed manager; null (logged once per call) when none is.
std::shared_ptr<MiniGamePackages> miniGamePackages();
void setMiniGamePackages(std::shared_ptr<MiniGamePackages> packages);
