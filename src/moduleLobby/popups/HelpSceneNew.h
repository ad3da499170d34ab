#pragma once
// The lobby's help page (scene HelpSceneNew): up to four tabs, the rules,
// the VIP privileges, the user agreement and the feedback form with the
// player's earlier feedback and the service's replies. The switches decide
// which tabs show (novip, SHOW_SIGNED, IS_TELMAR, checkapple); the visible
// ones take the first tab places. Feedback goes to the login gateway over
// HTTP with the session ticket, which is never logged.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/TypedView.h"

inline constexpr const char* kHelpSceneNew = "HelpSceneNew";
class HelpSceneNewCtrller;

class HelpSceneNew : public TypedView<HelpSceneNewCtrller> {
 public:
  enum class Tab { XieYi, YiJian, Vip, Help };
  HelpSceneNew(std::string pageName, std::string moduleName, Json initParam);

  // The tabs shown for the switches, in the order agreement, feedback, VIP, rules.
  static std::vector<Tab> visibleTabs(bool novip, bool showSigned, bool isTelmar, bool checkapple);
  // Why a feedback text is refused ({message, title}); no value when it may be sent.
  struct Refusal {
    std::string message, title;
  };
  static std::optional<Refusal> feedbackRefusal(const std::string& trimmedText);
  // The feedback text as it is sent: without blanks (ideographic spaces
  // included) at either end.
  static std::string trimFeedback(const std::string& text);
  // This client's platform takes the iOS branches of the page only on iOS.
  static bool onIOS() { return false; }
  // How many reply rows fit in a list area of that height.
  static int rowsThatFit(float height);

  void onInitView() override;
  bool onPressBack() override;
  void onPressHelp();
  void onPressVip();
  void onPressXieYi();
  void onPressYiJian();
  void onPressGotoVipShop();
  void onPressTiJiao();
  void onPressSubmit();
  // The list of the reply (null: no list, nothing changes).
  void updateList(const Json& list);
  // The mirror label: the typed text, or the placeholder while the box is empty.
  void showMirror();
  // The reply to a submission (none: no reply came).
  void onSubmitted(const std::optional<Json>& reply);

  Tab selected = Tab::Help;
  std::vector<Tab> tabs;
  std::shared_ptr<engine::Node> box, spriteBg, nodeSlider, fuzuViewHelp, spriteBottom, nodeYiJian, edit_person_name,
      nodeHuiFu;
  std::shared_ptr<engine::ControlButton> btnXieYi, btnYiJian, btnVip, btnHelp;
  std::shared_ptr<engine::ScrollView> nodeHelp;
  std::shared_ptr<engine::Label> labelContentHelp, labelYiJian, labelHuiFuDefault;
  std::shared_ptr<engine::EditBox> editBox;
  std::shared_ptr<engine::Sprite> xieYiImage;
  std::vector<std::shared_ptr<engine::Node>> rows;

 private:
  std::shared_ptr<engine::ControlButton> buttonOf(Tab t) const;
  void moveMarker(Tab t);
  void showText(Tab t, const std::string& text);
  void showXieYiImage();
  void scrollToTop(float contentHeight);

 public:
  // Where, above the scroll view's bottom, a text tab's first line starts:
  // the height of the frame's bottom part (the whole view without one).
  float textTop() const;
};

class HelpSceneNewCtrller : public TypedCtrller<HelpSceneNew> {
 public:
  using TypedCtrller::TypedCtrller;
  // Sends one feedback (already trimmed); the view hears the reply.
  void sendFeedback(const std::string& text);
  void sendFeedBackListReq();
  void onGetFeedBackList(const std::optional<Json>& reply);
  Json feedbacklist;

 private:
  // pid, pn and ticket of the logged-in player, as the query starts.
  std::string identityQuery() const;
};
