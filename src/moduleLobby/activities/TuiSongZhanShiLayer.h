#pragma once
// The pushed-message pop-up (TuiSongZhanShiLayer, layout
// interfaces/TuiSongZhanShi): the operator's messages that the player has not
// seen, one after the other in the service's order, each a text, an image or
// a web page under its title, styled by the push service's record
// (globalParms, PushStyle.h). Closing a message marks it seen and brings up
// the next; confirming one closes the pop-up and raises MSG_TUISONG_ENTER,
// which opens the activities page. A tap outside does nothing.
#include <map>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Types.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

inline constexpr const char* kTuiSongZhanShiLayer = "TuiSongZhanShiLayer";
// Where the pop-up grows from and shrinks to, and its full scale.
inline constexpr float kTuiSongFromX = 1050, kTuiSongFromY = 60, kTuiSongScale = 1.69f;
// The page a web message without an address shows.
inline constexpr const char* kTuiSongDefaultPage = "https://www.example.com/";

class TuiSongZhanShiLayer : public BaseView {
 public:
  TuiSongZhanShiLayer(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onAddToScene() override;
  bool onPressBack() override;
  void onRemovePage() override;

  void onPressClose(bool confirm = false);
  void onPressConfirm() { onPressClose(true); }
  void onPressPhone();

  // The message at showTuisongIndex: styling, its kind's content, the pop-in.
  void showMessage();
  // The styling record on the elements (the defaults where it is silent).
  void applyStyle(const Json& parms);
  // The pixel rectangle (top-left origin) of the message area once the
  // pop-up stands at full size in the screen centre: where a web message opens.
  std::pair<engine::Vec2, engine::Vec2> webRect() const;

  // A deep copy of the push list with its styling record, taken at opening.
  Json listDatas;
  Json globalParms = Json::object();
  int showTuisongIndex = 1;
  Json data;  // the shown message
  bool webViewOpen = false;

  std::shared_ptr<engine::Label> labelTitle, labelContent;
  std::shared_ptr<engine::Node> nodeTuiSong, fuzuView;
  std::shared_ptr<engine::ScrollView> mainGameScroll;
  std::shared_ptr<engine::ControlButton> btnClose, btnConfirm, btnPhone;

 private:
  void showText();
  void showImage();
  void openWebMessage();
  void applyPictures(const Json& parms);
  void setButtonPictures(const std::shared_ptr<engine::ControlButton>& button, const Json& parms,
                         const std::string& normalKey, const std::string& pressedKey);
  // The element of a name of the styling keys; null for none.
  std::shared_ptr<engine::Node> element(const std::string& name) const;
  // Whether a picture that arrives now may still be applied.
  bool up() const { return !removed_; }

  bool removed_ = false;
  bool closing_ = false;
  engine::Color3B layoutTitleColor_, layoutContentColor_;
  float layoutTitleSize_ = 40;
};

class TuiSongZhanShiLayerCtrller : public TypedCtrller<TuiSongZhanShiLayer> {
 public:
  using TypedCtrller::TypedCtrller;
};
