/*
 * Forwards the controller's calls to the free dialog and spinner functions, the current scene
 * manager and the director, after install has registered one object as both application controller
 * and screens.
 */
#include "qapFW/ui/UiAppController.h"

#include "engine/Director.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Log.h"

void UiAppController::install(const std::shared_ptr<UiAppController>& controller) {
  qap::services().app = controller;
  qap::services().screens = controller;
}

// The leading :: picks the free function; without it the method would call itself without end.
void UiAppController::showTopTips(const std::string& text) { ::showTopTips(text); }

void UiAppController::unblockUI() {
  if (SceneManager* sm = SceneManager::current()) sm->unblockUI();
}

void UiAppController::qapMessageBox(const std::string& text, const std::string& title) { ::qapMessageBox(text, title); }

void UiAppController::endApplication() { engine::director().end(); }

void UiAppController::blockUI() { blockUI(BlockUIOptions{}); }

// With no current scene manager the request is logged and dropped, whereas unblockUI skips that
// case silently.
void UiAppController::blockUI(const BlockUIOptions& options) {
  if (SceneManager* sm = SceneManager::current()) {
    sm->blockUI(options);
  } else {
    echoError("blockUI: no scene manager");
  }
}

void UiAppController::waitingAni(const std::shared_ptr<engine::Node>& node, const std::string& key) {
  ::waitingAni(node, key);
}

void UiAppController::stopWaitingAni(const std::string& key) { ::stopWaitingAni(key); }
