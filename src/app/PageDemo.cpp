/*
 * Shows a small page with three buttons that open a pop-up page, a confirm box and a top banner,
 * and can run it as a program of its own. The views bind layout names to labels and handlers; the
 * controller turns a bus message into a label text. Showing a page registers the views first, and
 * the pop-up borrows the logic of the page below it. The stand-alone run needs the director first,
 * then the application services and a scene manager, before any page is shown.
 */
#include "app/PageDemo.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "platform/FileUtils.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/UiAppController.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"

namespace {

// The demos' application controller: the page layer's services over a run
// that has no package of its own.
class DemoController : public UiAppController {
 public:
  bool isForceUpgrade() override { return false; }
  std::string packageName() override { return ""; }
  std::string socketType() override { return "PacketSocket"; }
  int inPayBox() override { return payBox_; }
  void setInPayBox(int value) override { payBox_ = value; }

 private:
  int payBox_ = 0;
};

class PageDemoView : public BaseView {
 public:
  PageDemoView(std::string p, std::string m, Json i) : BaseView(std::move(p), std::move(m), std::move(i)) {
    declareOutlet("labelTitle", labelTitle);
    declareOutlet("labelInfo", labelInfo);
    declareOutlet("labelResult", labelResult);
    declareCallback("onPressPopup", [] { showPageDemoPopup(); });
    declareCallback("onPressConfirm", [this] { onPressConfirm(); });
    declareCallback("onPressTopTips", [] { showTopTips("这是一条顶部提示"); });
  }
  void onInitView() override { showInfo("按钮可打开弹出窗口、确认框和顶部提示"); }
  void showInfo(const std::string& text) {
    // The label is null when the layout did not supply it, so the text is then dropped.
    if (labelInfo) labelInfo->setString(text);
  }
  void onPressConfirm() {
    ConfirmBoxOptions o;
    o.title = "确认";
    o.msg = "要继续吗？";
    // The box may outlive the page. Its callbacks hold a weak pointer, so a late answer neither
    // keeps the view alive nor touches a destroyed one; setResult then does nothing.
    std::weak_ptr<BaseView> weak = weak_from_this();
    o.callbackConfirm = [weak] { setResult(weak, "已确认"); };
    o.callbackCancel = [weak] { setResult(weak, "已取消"); };
    confirmBox(o);
  }
  bool onPressBack() override { return true; }  // the demo page stays
  static void setResult(const std::weak_ptr<BaseView>& weak, const std::string& text) {
    auto v = std::dynamic_pointer_cast<PageDemoView>(weak.lock());
    if (v && v->labelResult) v->labelResult->setString(text);
  }

  std::shared_ptr<engine::Label> labelTitle, labelInfo, labelResult;
};

class PageDemoCtrller : public TypedCtrller<PageDemoView> {
 public:
  using TypedCtrller::TypedCtrller;
  void run() override {
    // The message carries its words under "text"; without a view the event is ignored.
    listen("MSG_DEMO_INFO", [this](const LogicEvent& e) {
      if (auto v = getView()) v->showInfo(getString(e.message, "text"));
    });
  }
};

class PageDemoPopupView : public BaseView {
 public:
  PageDemoPopupView(std::string p, std::string m, Json i) : BaseView(std::move(p), std::move(m), std::move(i)) {
    declareOutlet("labelText", labelText);
    declareCallback("onPressClose", [this] { close(); });
  }
  bool onPressBack() override {
    close();
    return true;
  }
  void close() {
    if (SceneManager* sm = SceneManager::current()) sm->removePopUp(pageName);
  }
  std::shared_ptr<engine::Label> labelText;
};

}  // namespace

void registerPageDemo() {
  PageRegistry::instance().add<PageDemoView, PageDemoCtrller>(kPageDemoModule, kPageDemoPage);
  PageRegistry::instance().add<PageDemoPopupView, BaseCtrller>(kPageDemoModule, kPageDemoPopup);
}

std::shared_ptr<BasePage> showPageDemo(std::shared_ptr<LogicBus> logic) {
  // Registering here lets the page be shown even when registerModules has not run.
  registerPageDemo();
  if (!logic) logic = std::make_shared<LogicBus>();
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = "interfaces/PageDemo.ccbi";
  auto page = BasePage::create(logic, kPageDemoPage, kPageDemoModule, o);
  page->enterScene(false);
  return page;
}

std::shared_ptr<BasePage> showPageDemoPopup() {
  SceneManager* sm = SceneManager::current();
  // The pop-up needs a current page, whose logic it shares, and is refused while another of the
  // same name is open.
  if (!sm || !sm->currentPage || sm->hasPopUp(kPageDemoPopup)) return nullptr;
  registerPageDemo();
  PageOptions o;
  o.pageType = PAGE_TYP_CCB;
  o.ccbFileName = "interfaces/PageDemoPopup.ccbi";
  auto page = BasePage::create(sm->currentPage->logic, kPageDemoPopup, kPageDemoModule, o);
  const auto& m = engine::director().metrics();
  // With a centre of 640 by 360, for example, the pop-up's target is 290 by 150.
  page->targetX = m.cx - 350;
  page->targetY = m.cy - 210;
  page->addToScene(PopUpOptions{});
  return page;
}

void showPageDemoWithMessageBox() {
  showPageDemo();
  qapMessageBox("页面框架演示：这是一个消息框", "提示");
}

void installDemoController() {
  // An application service that is not a UiAppController counts as none here, because the page
  // layer could not use it.
  if (!dynamic_cast<UiAppController*>(qap::services().app.get())) UiAppController::install(std::make_shared<DemoController>());
}

int runPageDemo(const engine::RunOptions& options) {
  if (!engine::director().init(options)) return 1;
  if (platform::searchPaths().empty()) platform::addDefaultResourcePath();
  installDemoController();
  // The local pointer keeps the scene manager alive through the whole main loop, and it must exist
  // before the first page is entered.
  auto sceneManager = std::make_shared<SceneManager>();
  showPageDemoWithMessageBox();
  int rc = engine::director().runMainLoop(options);
  engine::director().shutdown();
  return rc;
}
