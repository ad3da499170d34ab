#pragma once
// The view half of a page and the owners of pop boxes. A layout owner
// declares the outlets it takes and the callbacks it offers by name; the
// layout loader binds a layout's names to them. A view owns the page's root
// node, answers the life-cycle hooks and can open one pop box at a time: a
// layout shown over the scene with a mask, owned by a layout owner.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/Json.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/ui/LayoutOwner.h"

class BaseCtrller;
class BasePage;
namespace engine {
class Sprite;
class Scale9Sprite;
}  // namespace engine

class BaseView : public LayoutOwner, public std::enable_shared_from_this<BaseView> {
 public:
  BaseView(std::string pageName, std::string moduleName, Json initParam);
  ~BaseView() override;

  // ---- Hooks (empty unless said)
  virtual void onDidLoadFromCCB() { onAssignVars(); }
  virtual void onDidLoadFromCode() { onAssignVars(); }
  virtual void onInitView() {}
  virtual void onFinishedTransition() {}
  virtual void onPressKeyBack();
  virtual void onPressKeyMenu() {}
  virtual void unschedule() {}
  virtual void onPreRemovePage() {}
  virtual void onRemovePage() {}
  virtual void onUpdateData() {}
  virtual void onEnter() {}
  // A touch on the page's root: claims the touch on "began".
  virtual bool onTouch(const std::string& event, float x, float y) { return event == "began"; }
  // The back key on a module's home page (a page that leaves the client
  // instead of going back): true when the view took the key. Asked after a
  // running table's own reaction and before onPressBack / onPressExit.
  virtual bool onPressHomeBack() { return false; }
  // The scroll views that take no touches while a pop-up is open over this
  // page; they take touches again once the last pop-up is gone.
  virtual std::vector<std::shared_ptr<engine::Node>> scrollsBlockedByPopUps() { return {}; }
  // Whether the logic's held-back events are replayed when this scene page
  // has entered; a page shown only while another loads keeps them waiting
  // for the next page of its logic.
  virtual bool replaysHeldEvents() const { return true; }
  // While this pop-up is open the wait layer is not shown (an overlay with
  // its own progress).
  virtual bool suppressesWaitLayer() const { return false; }
  // Bind the page's controller and logic (the page does, once, when it is
  // built); false (logged) when one is not of the kind a typed view reads.
  virtual bool bindCtrller(const std::shared_ptr<BaseCtrller>& c);
  virtual bool bindLogic(const std::shared_ptr<LogicBus>& l);

  // ---- Pop boxes
  // maskKind 0: dimming mask, 1: transparent mask. z < 0: the default orders
  // (mask 65533, box 65534). parentKind "rootNode" puts them on the root.
  void showPopBoxCCB(const std::string& layoutFile, const std::shared_ptr<LayoutOwner>& owner, bool closeOnMaskTouch,
                     int maskKind = 0, int z = -1, const std::string& parentKind = "");
  void closePopBox();
  void realClosePopBox();
  void addMaskLayer(const std::shared_ptr<LayoutOwner>& owner, bool closeOnMaskTouch);
  void setCurrentPopBox(const std::shared_ptr<LayoutOwner>& owner);

  // ---- Small services
  void showVipIcon(const std::shared_ptr<engine::Sprite>& sprite, int level, int kind);
  void SliderMoveAction(const std::shared_ptr<engine::Node>& node, std::optional<float> x, std::optional<float> y,
                        double duration, std::function<void()> callback);

  std::string pageName;
  std::string moduleName;
  Json initParam;
  std::shared_ptr<BaseCtrller> ctrller;
  std::shared_ptr<LogicBus> logic;
  std::weak_ptr<BasePage> page;
  std::shared_ptr<engine::Node> rootNode;

  std::shared_ptr<engine::Node> nodePopBox;
  std::shared_ptr<engine::Node> maskLayerColor;
  std::shared_ptr<LayoutOwner> currentPopBox;
  // The titled message box's owner while it is shown.
  std::shared_ptr<LayoutOwner> popChildren;

 protected:
  void logWrongKind(const char* what) const;

 private:
  std::shared_ptr<engine::Node> popBoxMask_;
  bool closing_ = false;
};

using BaseViewPtr = std::shared_ptr<BaseView>;

// A plain owner of a pop box.
class BasePopup : public LayoutOwner {
 public:
  BasePopup(std::string popupName, Json data, std::weak_ptr<BaseView> relateView)
      : popupName(std::move(popupName)), data(std::move(data)), relateView(std::move(relateView)) {}
  virtual void onInitView() {}
  void onClosePopBox() override {
    popupName.clear();
    data = Json();
    relateView.reset();
  }

  std::string popupName;
  Json data;
  std::weak_ptr<BaseView> relateView;
};

// A 9-slice sprite of the image covering the whole display at its centre.
std::shared_ptr<engine::Scale9Sprite> makeFullScreenMask(const std::string& image);
