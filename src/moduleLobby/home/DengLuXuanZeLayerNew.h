#pragma once
// The login-type choice (pop-up DengLuXuanZeLayerNew): one button per login
// plug-in of the package, ordered by the plug-ins' order, the version and
// service texts and the login logo. A tap closes the pop-up and starts the
// login of that type (the phone number type opens the phone login).
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

class DengLuXuanZeLayerNew : public BaseView {
 public:
  DengLuXuanZeLayerNew(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onInitView() override;
  void onAddToScene() override;
  bool onPressBack() override;
  void onPressClose();

  // Sorts the entries in place: entries with an order first, by the order's
  // number; entries without one after them, in their list order.
  static void sortLoginTypes(Json& entries);
  // The version label's text for the configuration and distribution in force.
  static std::string versionText();
  // Makes one button; a slot without a session type makes nothing.
  void createDengLuNode(const Json& slot);
  void onPressLoginType(const std::string& sessionType);

  std::shared_ptr<engine::Label> labelVersion, labelVersionqq, labelPhone;
  std::shared_ptr<engine::Sprite> spriteLogo;
  std::shared_ptr<engine::Node> dengLuNode;
};

class DengLuXuanZeLayerNewCtrller : public TypedCtrller<DengLuXuanZeLayerNew> {
 public:
  using TypedCtrller::TypedCtrller;
};
