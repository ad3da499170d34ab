#include "qapFW/ui/UiAppController.h"

#include "engine/Director.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"

void UiAppController::showTopTips(const std::string& text) { ::showTopTips(text); }

void UiAppController::unblockUI() {
  if (SceneManager* sm = SceneManager::current()) sm->unblockUI();
}

void UiAppController::qapMessageBox(const std::string& text, const std::string& title) { ::qapMessageBox(text, title); }

void UiAppController::endApplication() { engine::director().end(); }
