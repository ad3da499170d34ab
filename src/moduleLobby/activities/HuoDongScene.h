#pragma once
// The activities page (scene HuoDongScene, layout interfaces/WebViewHuoDong):
// the service's activities one below the other (icon, title, running time,
// description), each cell a layout interfaces/WebViewItem0. A tap opens the
// activity's signed page in the host's web view over the whole screen; the
// page's exact text "CLOSE" closes it again. Opening the page clears the
// lobby's new-activities mark and stores the list as seen. On a host without
// a web view a tap logs that none opened and the list stays as it was.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/LayoutOwner.h"

inline constexpr const char* kHuoDongScene = "HuoDongScene";
inline constexpr const char* kHuoDongWaitKey = "HuoDong";
inline constexpr float kHuoDongCellHeight = 260;

// What the activity page's address carries about the player and the client.
struct ActivityIdentity {
  std::string uid, ticket, packageName, platformType, signingKey;
  int gameId = 0;
  bool loggedIn = false;
};

// The page address of an entry: its gtUrt, "?" and the query (huodongVersion,
// uid, gameid, sign when the entry has one, typeS, pn, platformType, ticket,
// canCommit), every value percent-encoded. "" when gtUrt is no http or https
// address. The address carries the ticket: never log it.
std::string huodongPageUrl(const Json& entry, const ActivityIdentity& who);
// typeS and the list request's sign: MD5 of "uid=" + uid + "&key=" + key, in hex.
std::string huodongToken(std::string_view uid, std::string_view key);
// "android", "ios", "windows", "mac" or "unknown" for the platform built for.
std::string platformType();

// The owner of one cell's layout.
class HuoDongItem : public LayoutOwner {
 public:
  HuoDongItem();
  std::shared_ptr<engine::Node> nodeIcon;
  std::shared_ptr<engine::Label> labelTitle, labelTime, labelDesc;
  std::shared_ptr<engine::ControlButton> btnItem;
  std::function<void()> onPressItem;
};

class HuoDongScene : public BaseView {
 public:
  HuoDongScene(std::string pageName, std::string moduleName, Json initParam);

  void onAssignVars() override;
  void onFinishedTransition() override;
  bool onPressBack() override;
  void onRemovePage() override;
  // Closes an open web page (also the page's "CLOSE").
  void onPressBack2();
  // A tap on the entry at an index of the list.
  void onClickItem(long index);
  // A text the web page sent back.
  void onWebMessage(const std::string& text);

  // The list shown (null until it is there).
  const Json& list() const { return list_; }
  bool isInWebView = false;

  std::shared_ptr<engine::Node> webview, huodongReferenceLayer;
  std::shared_ptr<engine::Sprite> spriteBg;
  std::shared_ptr<engine::ControlButton> btnBack;
  std::shared_ptr<engine::TableView> tableView;

 private:
  void showList(const Json& list);
  engine::TableViewCellPtr cellAt(engine::TableView* table, long index);
  void fillCell(engine::TableViewCell& cell, long index);
  void closeWebPage();

  Json list_;
};

class HuoDongSceneCtrller : public TypedCtrller<HuoDongScene> {
 public:
  using TypedCtrller::TypedCtrller;
};
