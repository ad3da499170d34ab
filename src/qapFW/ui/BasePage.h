#pragma once
// A page: the view and the controller of one page name, built together from
// a module name and a page name through the page registry, shown as a full
// scene or as a named pop-up over the current scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "platform/Json.h"
#include "qapFW/logic/LogicBus.h"
#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/SceneManager.h"

inline constexpr int PAGE_TYP_CODE = 1;
inline constexpr int PAGE_TYP_CCB = 2;
// The node-data key of a page root's controller.
inline constexpr const char* kCtrllerKey = "ctrller";

struct PageOptions {
  int pageType = PAGE_TYP_CODE;
  std::string ccbFileName;
  std::string ccbController;  // the page name when empty
  bool isCodeScene = false;
  std::string slideIn = "left";
  float targetX = 0;
  float targetY = 0;
  Json initParam = Json::object();
  std::function<void()> cback;
  // The page is laid out on the design frame turned upright (its width and
  // height exchanged); a landscape window shows it with bands at the sides.
  bool isPortrait = false;
};

// Builds views and controllers by (module name, page name).
class PageRegistry {
 public:
  using ViewFactory = std::function<BaseViewPtr(const std::string& pageName, const std::string& moduleName, const Json& initParam)>;
  using CtrllerFactory =
      std::function<BaseCtrllerPtr(const std::string& pageName, const std::string& moduleName, const Json& initParam)>;

  // The registry in the framework's services (qap::reset() empties it).
  static PageRegistry& instance();

  void add(const std::string& moduleName, const std::string& pageName, ViewFactory view, CtrllerFactory ctrller);
  // A typed controller's view kind must be a base of the view, and a typed
  // view's controller kind a base of the controller.
  template <typename View, typename Ctrller>
  void add(const std::string& moduleName, const std::string& pageName) {
    if constexpr (requires { typename Ctrller::ViewType; }) {
      static_assert(std::is_base_of_v<typename Ctrller::ViewType, View>, "the controller drives another kind of view");
    }
    if constexpr (requires { typename View::CtrllerType; }) {
      static_assert(std::is_base_of_v<typename View::CtrllerType, Ctrller>, "the view reads another kind of controller");
    }
    add(moduleName, pageName,
        [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<View>(p, m, i); },
        [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<Ctrller>(p, m, i); });
  }
  bool has(const std::string& moduleName, const std::string& pageName) const;
  // Every registered page as (module, page), sorted.
  std::vector<std::pair<std::string, std::string>> pages() const;
  void remove(const std::string& moduleName, const std::string& pageName);

  // A page without an entry gets the bases (logged).
  BaseViewPtr makeView(const std::string& moduleName, const std::string& pageName, const Json& initParam) const;
  BaseCtrllerPtr makeCtrller(const std::string& moduleName, const std::string& pageName, const Json& initParam) const;

 private:
  struct Entry {
    ViewFactory view;
    CtrllerFactory ctrller;
  };
  std::map<std::pair<std::string, std::string>, Entry> entries_;
};

class BasePage : public LogicPage, public std::enable_shared_from_this<BasePage> {
 public:
  // Builds view and controller, applies the design size and loads the
  // layout (or makes the code root). The root's node data (NodeData.h)
  // holds a std::weak_ptr<BaseCtrller> to the controller under kCtrllerKey.
  static std::shared_ptr<BasePage> create(std::shared_ptr<LogicBus> logic, const std::string& pageName,
                                          const std::string& moduleName, PageOptions options = {});
  ~BasePage() override;

  void enterScene(bool block = false);
  void addToScene(const PopUpOptions& options = {});
  void addToScene(const Json& options) { addToScene(PopUpOptions::fromJson(options)); }
  void addToTargetNode(const std::shared_ptr<engine::Node>& node);
  void addToRootNode(const BaseViewPtr& view);
  void run();
  void removePage() override;
  // Sets the shared display metrics for a base design size.
  static void resetDisplay(engine::Size baseSize);

  // The analytics key of the page: module name, "_", page name.
  std::string analyticsKey() const { return moduleName + "_" + pageName; }

  std::string pageName;
  std::string moduleName;
  std::shared_ptr<LogicBus> logic;
  BaseViewPtr view;
  BaseCtrllerPtr ctrller;
  std::function<void()> cback;
  std::string slideIn;
  bool isPortrait = false;
  float targetX = 0;
  float targetY = 0;
  bool block = false;
  bool isScene = false;
  bool isBlockTouch = false;
  bool isKeyPadListen = false;
  std::shared_ptr<engine::Scene> scene;
  std::string targetPageName;
  std::weak_ptr<BasePage> targetPage;  // the page that was current when the pop-up opened
  PageOptions options;

 private:
  BasePage() = default;
  void onSceneEvent(engine::NodeEvent e);
  void onEntryFinished();
  void onKeypad(int key);
  void onPressBackKey();
  void removeOnExit();
};
