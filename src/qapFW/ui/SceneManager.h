#pragma once
// The scene manager: the current scene page, the scene change (inTransition,
// which holds logic events back), the named pop-up pages open over the
// current scene (one per name) with their touch masks, and the wait layer
// (blockUI / unblockUI) that takes every touch while a request runs and
// releases itself with a failure message when no answer came in time.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "platform/Json.h"
#include "qapFW/logic/SceneState.h"

class BasePage;
using BasePagePtr = std::shared_ptr<BasePage>;

namespace engine {
class ScrollView;
}

struct PopUpOptions {
  bool isBlockTouch = true;
  bool isTransBlock = false;
  bool clickMaskToClose = true;
  bool isAddToView = false;
  bool block = false;
  std::string slideIn = "popup";  // no effect

  // Missing keys keep the defaults; other keys are ignored.
  static PopUpOptions fromJson(const Json& j);
};

struct BlockUIOptions {
  Json msg;  // used only when it is a text
  bool autoUnblock = true;
  bool hasCancel = false;
  std::function<void()> callback;
  bool showSign = false;
  std::shared_ptr<engine::Node> scene;  // the current page's scene when absent
};

class SceneManager : public SceneState, public std::enable_shared_from_this<SceneManager> {
 public:
  SceneManager();
  ~SceneManager() override;

  // The scene manager in use (the most recently created living one), or null.
  static SceneManager* current();

  // ---- Scene pages
  void enterScene(const BasePagePtr& page, bool block);

  // ---- Pop-ups
  // False (logged) when there is nothing to show the pop-up on.
  bool addToScene(const BasePagePtr& page, const PopUpOptions& options);
  void removePopUp(const std::string& pageName);
  // Removes every pop-up opened over another page than the current one.
  void removePopUps();
  BasePagePtr popUp(const std::string& pageName) const;
  bool hasPopUp(const std::string& pageName) const { return popUp(pageName) != nullptr; }
  size_t popUpCount() const { return popUps.size(); }
  // Drops the entry of a pop-up page without removing it (page removal calls it).
  void forgetPopUp(const std::string& pageName);
  // Makes the last opened pop-up that is still open the current one (none when none is open).
  void repickCurrentPop();
  // Re-enables touch on a scroll view of the current page when no pop-up is open.
  void ScrollsetTouchEnabled(const std::shared_ptr<engine::Node>& scroll);

  // ---- Wait layer
  void blockUI();
  void blockUI(const BlockUIOptions& options);
  void unblockUI();
  bool onBlockMaskTouch() { return true; }
  // A wait animation inside a node that ends by itself after 6 runs and 0.2 s.
  void waitingAni(const std::shared_ptr<engine::Node>& node,
                  std::function<void(const Json& arg, engine::Node* node, engine::Sprite* sprite)> callback, int tag,
                  Json arg);

  // ---- State (read by pages, dialogs and the screens)
  BasePagePtr currentPage;
  BasePagePtr oldPage;
  std::vector<std::pair<std::string, BasePagePtr>> popUps;  // in the order they were opened
  BasePagePtr currentPop;
  bool inBlockUI = false;
  std::shared_ptr<engine::Node> blockUILayer;

  // Seconds that one run of the wait animation lasts when the animation
  // table has no entry for it (the lobby's tables give 9 frames of 0.1 s).
  static constexpr double kWaitRunFallback = 0.9;
  static constexpr int kWaitRuns = 20;

 private:
  void disableGameScrolls();
  void enableGameScrolls();
};

// The wait animation of the lobby's animation functions: dots on arcs
// fading in and out without end, at the display centre of the parent.
std::shared_ptr<engine::Node> showAniSign(const std::shared_ptr<engine::Node>& parent);
