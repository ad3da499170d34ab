#pragma once
// The avatar chooser (page TouXiangGengXinLayer, layout TouXiangGengXin):
// six default faces offered by the web service, or the player's own picture
// through the native picker from level 3. A chosen face ends as the
// application's head-image result, which the personal centre handles.
#include <memory>
#include <optional>
#include <string>

#include "engine/Sprite.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kTouXiangGengXinLayer = "TouXiangGengXinLayer";

class LobbyLogic;
class TouXiangGengXinLayerCtrller;

class TuoXiangGengXinLayer : public TypedView<TouXiangGengXinLayerCtrller, LobbyLogic> {
 public:
  TuoXiangGengXinLayer(std::string pageName, std::string moduleName, Json initParam);
  void onAssignVars() override;
  bool onPressBack() override;
  void onPressUpload();
  // Face n (1 to 6).
  void setHeadIamge(int n);
  void updateDefaultHeadIamge(const Json& reply);
  void close();

  bool enblieclick = false;
  std::shared_ptr<engine::Sprite> spriteHeadImage[6];
  std::shared_ptr<engine::Node> checkAppNode;
};

class TouXiangGengXinLayerCtrller : public TypedCtrller<TuoXiangGengXinLayer, LobbyLogic> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override;
  void getDefaultHeadIamge();
  void onUpdateDefaultHeadIamge(const std::optional<Json>& reply);
  void setDefaultHeadIamge(int n);
  void onSetDefaultHeadIamge(const std::optional<Json>& reply);
  // The request token: md5("uid=" + uid + "&key=" + the avatar key).
  static std::string token(const std::string& uid);

  Json defaultHeadIamge;
  std::string selectHeadIamge;
  // Set once the face list has come; the 5 s timer may outlive the pop-up.
  std::shared_ptr<bool> facesArrived = std::make_shared<bool>(false);
};
