/*
 * Forwards the lobby's prompts to the current scene manager and the shared dialogs, turning the
 * lobby's own confirm-box record into the framework's options.
 */
#include "moduleLobby/core/LobbyPrompts.h"

#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"

void FrameworkLobbyPrompts::blockUI() {
  if (auto* sm = SceneManager::current()) sm->blockUI();
}
void FrameworkLobbyPrompts::blockUI(const std::string& text, bool autoUnblock) {
  auto* sm = SceneManager::current();
  if (!sm) return;
  BlockUIOptions o;
  o.msg = text;
  o.autoUnblock = autoUnblock;
  sm->blockUI(o);
}
void FrameworkLobbyPrompts::unblockUI() {
  if (auto* sm = SceneManager::current()) sm->unblockUI();
}
void FrameworkLobbyPrompts::qapMessageBox(const std::string& text, const std::string& title) {
  ::qapMessageBox(text, title);
}
void FrameworkLobbyPrompts::confirmBox(const LobbyConfirmBox& box) {
  ConfirmBoxOptions o;
  o.msg = box.msg;
  // An empty title or a size of 0 leaves the default of ConfirmBoxOptions in place; the button
  // titles below are passed on as they are.
  if (!box.title.empty()) o.title = box.title;
  if (box.msgSize > 0) o.msgSize = box.msgSize;
  o.btnConfirmTitle = Json(box.confirmTitle);
  o.btnCancelTitle = Json(box.cancelTitle);
  o.callbackConfirm = box.onConfirm;
  o.callbackCancel = box.onCancel;
  ::confirmBox(o);
}
void FrameworkLobbyPrompts::closeConfirmBox() {
  auto* sm = SceneManager::current();
  // Scene manager, page and view can each be absent, and then there is no box to close.
  auto view = sm && sm->currentPage ? sm->currentPage->view : nullptr;
  if (view && view->nodePopBox) view->closePopBox();
}
