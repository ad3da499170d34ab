#pragma once
// The module registry: a module name (the lobby, a game, a mini-game's
// module) maps to its packet packages, its page registrations, the factory
// of its GameLogic, the room kinds that start it and its resource folder.
// The application fills it in one place at start-up; runModule, the lobby's
// game start and a game's first connect read it. Adding a module or a page
// means adding files in the module and one registration line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "qapFW/net/PacketDefine.h"

class BaseGameLogic;

namespace qap {

// The session object of a module that runs as a game (its logics.GameLogic):
// what every kind of session answers. What the lobby asks of a card table
// beyond it is the lobby's own interface, which card games implement.
class GameLogic {
 public:
  virtual ~GameLogic() = default;
  // The game's configuration (a mini-game's catalogue record).
  virtual void setGameConfig(const Json& config) = 0;
  virtual void run() = 0;
  // Ends the session from outside (its connections closed, its sounds stopped).
  virtual void onGameExit() = 0;
};

struct ModuleEntry {
  using PackageSource = std::function<const PacketPackage&()>;
  using GameLogicFactory = std::function<std::shared_ptr<GameLogic>()>;

  std::string name;
  // The module's packet tables, added when the module is loaded; a game's
  // first package is the one its game server speaks.
  std::vector<PackageSource> packages{};
  // Adds the module's pages to the page registry (run once per process).
  std::function<void()> registerPages{};
  // Makes the module's game session; empty for a module that is no game.
  GameLogicFactory gameLogic{};
  // Its pop-up pages shrink to 0.6 while a mini-game holds the screen.
  bool shrinkPopUpsForMiniGame = false;
  // The lobby's room kinds whose rooms this module plays: the lobby starts
  // the module that lists a room's kind.
  std::vector<int> roomKinds{};
  // The module's own resource folder ("res/...Res/"), put on the search
  // paths after the framework's own at start-up; empty for none.
  std::string resourceFolder{};
};

class ModuleRegistry {
 public:
  // A name registered again replaces the earlier entry (logged).
  void add(ModuleEntry entry);
  bool has(const std::string& name) const { return entries_.count(name) > 0; }
  const ModuleEntry* find(const std::string& name) const;
  std::vector<std::string> names() const;
  bool shrinksPopUpsForMiniGame(const std::string& name) const {
    const ModuleEntry* e = find(name);
    return e && e->shrinkPopUpsForMiniGame;
  }
  // The module that plays rooms of that kind: the first registered that
  // lists it (a later claim is logged and ignored); "" when none does.
  std::string moduleOfRoomKind(int kind) const;
  // The resource folder of a module; "" for an unknown module or none.
  std::string resourceFolderOf(const std::string& name) const;
  // The modules' resource folders in registration order, each once.
  std::vector<std::string> resourceFolders() const;
  // Puts the framework's resource folders (RES_LOAD_PRE_PATH), then the
  // modules' own, on the file search paths (start-up, after registration).
  void addResourceSearchPaths() const;

  // Registers the module's pages once and adds its packet packages once in
  // this run (loadPacketPackageOnce). False (logged) for an unknown module.
  bool load(const std::string& name);
  // Registers the pages of every module (start-up).
  void registerAllPages();

  // A new game session of the module; null (logged) when the module is
  // unknown or no game.
  std::shared_ptr<GameLogic> makeGameLogic(const std::string& name) const;

  // gBaseLogic's runModule: a new session when none runs or the running one
  // is of another module, else the running session again; it takes the
  // configuration and runs. Null when the module cannot run.
  std::shared_ptr<GameLogic> runModule(const std::string& name, const Json& config);
  // The running session, the one place it is kept; null when none runs.
  std::shared_ptr<GameLogic> gameLogic;
  std::string currentGame;
  // The running session's table (a card game's logic); null when none runs
  // or the session has no table.
  std::shared_ptr<BaseGameLogic> runningTable() const;
  // The running session's resource folder when the session keeps none of its
  // own (a mini-game's, from its catalogue record); it leaves the search
  // paths when the session ends.
  std::string runningResDir;
  // Keeps the session as the running one of the module (null: none).
  void setRunning(std::shared_ptr<GameLogic> game, const std::string& module);
  // Ends the running session: its resource folder off the search paths, its
  // onGameExit, the session dropped (already while it exits). Nothing when
  // none runs.
  void endRunning();

 private:
  std::map<std::string, ModuleEntry> entries_;
  std::vector<std::string> order_;  // names in registration order
  std::map<int, std::string> roomKinds_;
  std::map<std::string, bool> pagesRegistered_;
};

}  // namespace qap
