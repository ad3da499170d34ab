#pragma once
// The dialogs every screen shares (methods of the application controller,
// which forwards to these): the confirm box and its one-button form, the
// list tip and the version sheet, the top banner and the titled message box.
// All but the banner and the list tip are pop boxes of the current page's
// view: one per view, a newer one replaces the older without its callbacks.
// The exit dialog and the wild-card rule tip belong to the lobby module.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/Json.h"
#include "qapFW/ui/LayoutOwner.h"

class BaseView;

struct ConfirmBoxOptions {
  std::optional<std::string> msg;
  std::optional<float> msgSize;
  std::optional<std::string> title;
  int buttonCount = 2;  // 1 hides the cancel button
  std::optional<Json> btnConfirmTitle;
  std::optional<Json> btnCancelTitle;
  std::function<void()> callbackConfirm;
  std::function<void()> callbackCancel;
  bool closeWhenClick = true;
  bool clickMaskToClose = false;
  bool showMiniClose = false;
};

void confirmBox(const ConfirmBoxOptions& options);
void alertbox(const std::string& msg, int flag = 0);
void showTips(const std::shared_ptr<BaseView>& owner, int kind, const std::vector<std::string>& lines,
              const std::string& title, std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
              std::optional<engine::Size> size = std::nullopt);
void showVersion(const std::shared_ptr<BaseView>& owner);
void showTopTips(const std::string& text);
void showMessageRstBox(const Json& data, int maskKind = 0, int z = -1);

// The banner of showTopTips while it is shown, else null.
std::shared_ptr<engine::Node> topTips();
// The list tip of showTips on a view (its nodeTips), else null.
std::shared_ptr<engine::Node> nodeTipsOf(const BaseView* owner);

// The owner of the titled message box: shows title and content; closing it
// plays "audio_menu" and clears the view's popChildren. The lobby may
// install its own kind.
using MessageRstBoxFactory =
    std::function<std::shared_ptr<LayoutOwner>(const Json& data, const std::shared_ptr<BaseView>& view)>;
void setMessageRstBoxFactory(MessageRstBoxFactory factory);

// The current page's view, null when none.
std::shared_ptr<BaseView> currentPageView();
// Closes the view's pop box at once when it is still this owner's.
void closePopBoxOf(const std::weak_ptr<BaseView>& view, const LayoutOwner* owner);
