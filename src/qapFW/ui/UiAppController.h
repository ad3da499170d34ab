#pragma once
// The application controller's page-layer services, for the controller to
// derive from: it is the screens of the logic layer (showTopTips, unblockUI
// and qapMessageBox reach the dialogs and the scene manager through it), and
// the application ends through the director. It also offers the wait layer, the
// keyed spinners and the shared dialogs as the controller's own methods, so
// that screens call them on the application controller.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"

class BaseView;

class UiAppController : public qap::AppController, public qap::Screens {
 public:
  // Installs this object as the application controller and the screens.
  static void install(const std::shared_ptr<UiAppController>& controller);

  void showTopTips(const std::string& text) override;
  void unblockUI() override;
  void qapMessageBox(const std::string& text, const std::string& title) override;
  void endApplication() override;

  // The scene manager's wait layer.
  void blockUI();
  void blockUI(const BlockUIOptions& options);
  // A grey wait spinner over a node, kept under a key ("helpScene", "mail", "HuoDong").
  void waitingAni(const std::shared_ptr<engine::Node>& node, const std::string& key);
  void stopWaitingAni(const std::string& key);

  // The shared dialogs.
  void confirmBox(const ConfirmBoxOptions& options) { ::confirmBox(options); }
  void alertbox(const std::string& msg, int flag = 0) { ::alertbox(msg, flag); }
  void showTips(const std::shared_ptr<BaseView>& owner, int kind, const std::vector<std::string>& lines,
                const std::string& title, std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
                std::optional<engine::Size> size = std::nullopt) {
    ::showTips(owner, kind, lines, title, x, y, size);
  }
  void showVersion(const std::shared_ptr<BaseView>& owner) { ::showVersion(owner); }
  void showMessageRstBox(const Json& data, int maskKind = 0, int z = -1) { ::showMessageRstBox(data, maskKind, z); }
};
