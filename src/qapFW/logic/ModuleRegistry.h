#pragma once
// The module registry: a module name (the lobby, a game, a mini-game's
// module) maps to its packet packages, its page registrations and the
// factory of its GameLogic. The application fills it in one place at
// start-up; runModule and a game's first connect read it. Adding a module or
// a page means adding files in the module and one registration line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "qapFW/net/PacketDefine.h"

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
  // The module's packet tables, added when the module is loaded.
  std::vector<PackageSource> packages{};
  // Adds the module's pages to the page registry (run once per process).
  std::function<void()> registerPages{};
  // Makes the module's game session; empty for a module that is no game.
  GameLogicFactory gameLogic{};
  // Its pop-up pages shrink to 0.6 while a mini-game holds the screen.
  bool shrinkPopUpsForMiniGame = false;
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
  std::shared_ptr<GameLogic> gameLogic;
  std::string currentGame;

 private:
  std::map<std::string, ModuleEntry> entries_;
  std::map<std::string, bool> pagesRegistered_;
};

}  // namespace qap
