#pragma once
// The application controller's page-layer services, for the controller to
// derive from: the logic layer's calls of showTopTips, unblockUI and
// qapMessageBox reach the dialogs and the scene manager through it, and the
// application ends through the director.
#include <string>

#include "qapFW/logic/AppServices.h"

class UiAppController : public AppControllerHooks {
 public:
  void showTopTips(const std::string& text) override;
  void unblockUI() override;
  void qapMessageBox(const std::string& text, const std::string& title) override;
  void endApplication() override;
};
