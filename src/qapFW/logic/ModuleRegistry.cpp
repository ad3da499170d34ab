/*
 * Keeps the table of modules and the one running session. Registration fills the entries, their
 * order and the room-kind claims; loading a module then registers its pages and packet packages,
 * and running it makes a session from its factory. The session pointer and the current module name
 * change together, so that a later run can tell whether to reuse the session or make another.
 */
#include "qapFW/logic/ModuleRegistry.h"

#include <algorithm>
#include <utility>

#include "platform/FileUtils.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/Log.h"

namespace qap {

void ModuleRegistry::add(ModuleEntry entry) {
  if (entry.name.empty()) {
    echoError("ModuleRegistry: a module without a name is not registered");
    return;
  }
  std::string name = entry.name;
  if (has(name)) {
    echoInfo("ModuleRegistry: module %s registered again", name);
    // The earlier entry's claims go first, so a room kind the new entry no longer lists becomes
    // free. The module keeps its place in the order, and its pages count as not yet registered.
    std::erase_if(roomKinds_, [&](const auto& claim) { return claim.second == name; });
  } else {
    order_.push_back(name);
  }
  pagesRegistered_.erase(name);
  for (int kind : entry.roomKinds) {
    // emplace never overwrites, so the first claim wins: if one module holds kind 3 and another
    // lists 3, the second is logged and the first keeps it. A kind repeated within one entry
    // passes silently.
    auto [it, claimed] = roomKinds_.emplace(kind, name);
    if (!claimed && it->second != name)
      echoError("ModuleRegistry: room kind %d is played by %s already; not by %s", int64_t(kind), it->second, name);
  }
  entries_[name] = std::move(entry);
}

std::string ModuleRegistry::moduleOfRoomKind(int kind) const {
  auto it = roomKinds_.find(kind);
  return it == roomKinds_.end() ? "" : it->second;
}

std::string ModuleRegistry::resourceFolderOf(const std::string& name) const {
  const ModuleEntry* e = find(name);
  return e ? e->resourceFolder : "";
}

std::vector<std::string> ModuleRegistry::resourceFolders() const {
  std::vector<std::string> out;
  for (const auto& name : order_) {
    // at() finds each name because add() is the one place that extends the order, and it stores
    // the entry in the same call.
    const std::string& folder = entries_.at(name).resourceFolder;
    if (!folder.empty() && std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
  }
  return out;
}

const ModuleEntry* ModuleRegistry::find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModuleRegistry::names() const {
  std::vector<std::string> out;
  // The map yields names alphabetically, unlike resourceFolders, which follows registration order.
  for (const auto& [name, e] : entries_) out.push_back(name);
  return out;
}

void ModuleRegistry::addResourceSearchPaths() const {
  for (const auto& folder : RES_LOAD_PRE_PATH) platform::addSearchPath(folder);
  for (const auto& folder : resourceFolders()) platform::addSearchPath(folder);
}

bool ModuleRegistry::load(const std::string& name) {
  const ModuleEntry* e = find(name);
  if (!e) {
    echoError("ModuleRegistry: no module %s", name);
    return false;
  }
  if (e->registerPages && !pagesRegistered_[name]) {
    // Marked before the call, so page registration that loads this module again does not start a
    // second round. registerAllPages shares the mark.
    pagesRegistered_[name] = true;
    e->registerPages();
  }
  // Each package is added once per run, under the module's name (and its
  // place for a second or later package).
  for (size_t i = 0; i < e->packages.size(); ++i) {
    // Three packages of a module "m" load as "m", "m#1" and "m#2". An empty source is skipped but
    // still uses up its index.
    if (e->packages[i]) loadPacketPackageOnce(i == 0 ? name : name + "#" + std::to_string(i), e->packages[i]());
  }
  return true;
}

void ModuleRegistry::registerAllPages() {
  for (const auto& [name, e] : entries_) {
    if (e.registerPages && !pagesRegistered_[name]) {
      pagesRegistered_[name] = true;
      e.registerPages();
    }
  }
}

std::shared_ptr<GameLogic> ModuleRegistry::makeGameLogic(const std::string& name) const {
  const ModuleEntry* e = find(name);
  if (!e) {
    echoError("ModuleRegistry: no module %s", name);
    return nullptr;
  }
  if (!e->gameLogic) {
    echoError("ModuleRegistry: module %s has no GameLogic", name);
    return nullptr;
  }
  // The factory's result is passed on as it is, so it can be null too; runModule checks for that.
  return e->gameLogic();
}

std::shared_ptr<GameLogic> ModuleRegistry::runModule(const std::string& name, const Json& config) {
  if (!gameLogic || currentGame != name) {
    if (!load(name)) return nullptr;
    auto made = makeGameLogic(name);
    if (!made) return nullptr;
    // Reached only after loading and making have both succeeded; a failure returns earlier and
    // leaves the previous session and name in place.
    gameLogic = std::move(made);
    currentGame = name;
  }
  auto running = gameLogic;  // the calls below may start another module
  // The configuration is set before run() on every call, also when the running session is reused.
  running->setGameConfig(config);
  running->run();
  return running;
}

std::shared_ptr<BaseGameLogic> ModuleRegistry::runningTable() const {
  // BaseGameLogic does not derive from GameLogic, so this casts across the session's own class,
  // which must inherit both. A null session gives null.
  return std::dynamic_pointer_cast<BaseGameLogic>(gameLogic);
}

void ModuleRegistry::setRunning(std::shared_ptr<GameLogic> game, const std::string& module) {
  gameLogic = std::move(game);
  // Tests the member, as the parameter has been moved from; without a session the name is emptied
  // too.
  currentGame = gameLogic ? module : "";
}

void ModuleRegistry::endRunning() {
  // Moved out first: a session that ends may ask whether one runs.
  auto game = std::move(gameLogic);
  gameLogic = nullptr;
  currentGame.clear();
  // This folder is taken off even when no session runs, and the exchange empties the field, so a
  // second call does not remove it again.
  if (!runningResDir.empty()) platform::removeSearchPath(std::exchange(runningResDir, std::string()));
  if (!game) return;
  // A table session's own resource folder leaves the search paths with it.
  if (auto table = std::dynamic_pointer_cast<BaseGameLogic>(game); table && !table->resDir.empty())
    platform::removeSearchPath(table->resDir);
  // The local pointer keeps the session alive until its exit returns, though the registry no
  // longer holds it.
  game->onGameExit();
}

}  // namespace qap
