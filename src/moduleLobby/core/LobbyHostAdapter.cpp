/*
 * Forwards the framework's lobby calls to a lobby logic, and the lobby's analytics, switches and
 * texts to the plug-in manager. The hooks look up their target again on each call through logic(),
 * so once it is gone, actions do nothing and queries give a default. installLobbyHooks registers
 * one object in two places, so the framework and the lobby's dialogs reach the same logic.
 */
#include "moduleLobby/core/LobbyHostAdapter.h"

#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

// Hooks built with a live logic answer null after it dies and do not switch to the installed one;
// only hooks built with an empty or expired pointer follow that.
std::shared_ptr<LobbyLogic> LobbyFrameworkHooks::logic() const {
  if (auto l = logic_.lock()) return l;
  // The leading :: picks the global function; the member of the same name would lead back into
  // logic().
  return followsInstalled_ ? ::lobbyLogic() : nullptr;
}
std::shared_ptr<LogicBus> LobbyFrameworkHooks::lobbyLogic() { return logic(); }
int LobbyFrameworkHooks::lobbyErr() {
  auto l = logic();
  return l ? l->sessionMarks().lobbyErr() : 0;
}
bool LobbyFrameworkHooks::userHasLogined() {
  auto l = logic();
  return l && l->userHasLogined();
}
int LobbyFrameworkHooks::defaultminigameid() {
  auto l = logic();
  return l ? l->defaultMiniGameId() : 106;
}
void LobbyFrameworkHooks::showLoginScene(bool) {
  if (auto l = logic()) l->showLoginScene();
}
void LobbyFrameworkHooks::EnterLobby() {
  if (auto l = logic()) l->EnterLobby();
}
void LobbyFrameworkHooks::showDebugLayer() {
  if (auto l = logic()) l->show("showDebugLayer");
}
void LobbyFrameworkHooks::showFreeCoinLayer() {
  if (auto l = logic()) l->show("showFreeCoinLayer");
}
void LobbyFrameworkHooks::startMiniGame(int gameId) {
  if (auto l = logic()) l->startMiniGame(gameId);
}
void LobbyFrameworkHooks::startGameByTypLevel2(int gameType, int level) {
  if (auto l = logic()) l->startGameByTypLevel2(gameType, level);
}

bool LobbyFrameworkHooks::isMiniGameForScreen() {
  auto l = logic();
  return l && l->state().isMiniGameForScreen();
}

std::shared_ptr<LobbyFrameworkHooks> makeLobbyHooks(std::weak_ptr<LobbyLogic> logic) {
  return std::make_shared<LobbyFrameworkHooks>(std::move(logic));
}

void installLobbyHooks(const std::shared_ptr<LobbyFrameworkHooks>& hooks) {
  qap::services().lobby = hooks;
  setLobbyActions(hooks);
}

// ---- FrameworkLobbyApp -------------------------------------------------------------

void FrameworkLobbyApp::logLabelToPlugins(LabelEvent kind, const std::string& event, const std::string& label) {
  // Tested before the manager is looked up, so a stray timed label is logged even when there is no
  // manager.
  if (kind == LabelEvent::Duration) {
    echoError("logEventLabel %s %s: a timed label is the controller's; dropped", event, label);
    return;
  }
  auto p = pluginManager();
  if (!p) return;
  if (kind == LabelEvent::Begin) p->logEventLabelMyBegin(event, label);
  else p->logEventLabelMyEnd(event, label);
}
void FrameworkLobbyApp::logEventEnd(const std::string& event) {
  if (auto p = pluginManager()) p->logEventEnd(event);
}
bool FrameworkLobbyApp::dist(const std::string& key) {
  auto p = pluginManager();
  return p && p->dist(key);
}
std::vector<std::string> FrameworkLobbyApp::trumpetFilterWords() {
  std::vector<std::string> words;
  auto p = pluginManager();
  if (!p) return words;
  // Entries that are not text are skipped, since get<std::string>() would throw on them.
  for (const auto& w : field(p->distributions, "trumpetFilterWords"))
    if (w.is_string()) words.push_back(w.get<std::string>());
  return words;
}
std::string FrameworkLobbyApp::replaceText(const std::string& text) {
  auto p = pluginManager();
  return p ? p->replaceText(text) : text;
}
