/*
 * Carries the shop's requests for screens, sounds, downloads and dialogs to the rest of the
 * application. Most screen requests become a named operation with a JSON object, sent to the lobby
 * through route(). The customer-service box is instead built here and shown on the current page.
 * The controller and the page are held weakly and looked up at each use, so a request that comes
 * after they are gone must cope with finding nothing.
 */
#include "app/AppShopScreens.h"

#include "app/BaseLogic.h"
#include "app/DownloadListeners.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BaseView.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

// The customer-service box: the player id, the version and the phone. Its
// confirm button dials where the device can ("拨打"), else only closes
// ("确定"); the corner button closes.
class KeFuBox : public LayoutOwner {
 public:
  // The outlets and callbacks are declared in the constructor, so they are known before the box is
  // handed over with its layout.
  KeFuBox(Json l, std::function<void()> call, std::weak_ptr<BaseView> v)
      : labels(std::move(l)), onCall(std::move(call)), view(std::move(v)) {
    declareOutlet("labelUser", labelUser);
    declareOutlet("labelVersion", labelVersion);
    declareOutlet("labelPhone", labelPhone);
    declareOutlet("btnConfirm", btnConfirm);
    declareCallback("onPressConfirm", &KeFuBox::onConfirm);
    declareCallback("onPressClose", &KeFuBox::close);
  }
  // Each outlet is tested because a pointer stays null when nothing was bound to it.
  void onAssignVars() override {
    if (labelUser) labelUser->setString(asString(field(labels, "labelUser")));
    if (labelVersion) labelVersion->setString(getString(labels, "labelVersion"));
    if (labelPhone) labelPhone->setString(getString(labels, "labelPhone"));
    // An empty onCall selects the close-only title, the same condition onConfirm uses to decide
    // whether to dial.
    if (btnConfirm) reSetControlButtonTitle(btnConfirm.get(), Json(onCall ? "拨打" : "确定"));
  }
  void onConfirm() {
    // Closing may end this owner: keep the call first.
    auto call = onCall;
    close();
    if (call) call();
  }
  void close() { closePopBoxOf(view, this); }

  Json labels;
  std::function<void()> onCall;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<engine::Label> labelUser, labelVersion, labelPhone;
  std::shared_ptr<engine::ControlButton> btnConfirm;
};

class AppShopScreens : public ShopScreens {
 public:
  explicit AppShopScreens(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}

  void showSaledLayer(const Json& record) override { route("showSaledLayer", record); }
  // The packs are wrapped under "data" because route() replaces anything but an object with an
  // empty one; a bare array would be lost.
  void showDaoJuZhiFuXuanZe(const Json& packs) override { route("ShowDaoJuZhiFuXuanZe", {{"data", packs}}); }
  // The operation string differs from the method's name, so a search for one does not find the
  // other.
  void showShouChongLiBaoLayer() override { route("showShuangTanLiBaoLayer"); }
  void showOnceLiBaoLayer() override { route("showOnceLiBaoLayer"); }
  void showYueKaLayer() override { route("showYueKaLayer"); }
  void showShopScene(const Json& initParam) override { route("showShopScene", initParam); }
  void showPingJia(const Json& initParam) override {
    if (auto l = lobby()) l->showPingJia(initParam);
  }

  // The customer-service pop box of its own layout; a touch on the shade
  // closes it too.
  void showKeFu(const Json& labels, std::function<void()> onCall) override {
    // Without a page the request is only logged and onCall is dropped uncalled.
    auto view = currentPageView();
    if (!view) {
      echoError("KeFu: no page to show the customer-service box on");
      return;
    }
    auto box = std::make_shared<KeFuBox>(labels, std::move(onCall), view);
    view->showPopBoxCCB("interfaces/KeFu.ccbi", box, true, 0);
  }

  // The leading :: is needed: a plain alertbox here would find this method and call itself without
  // end.
  void alertbox(const std::string& text, int style) override { ::alertbox(text, style); }
  void checkLogin() override {
    if (auto c = c_.lock()) c->checkLogin();
  }
  void playSound(const std::string& name) override { baseAudio().playSound(name); }
  // The desktop client: not iOS, and a Linux device to the web services.
  bool isIOS() override { return false; }
  std::string platformName() override { return "linux"; }

  std::vector<int> miniGameCatalogue() override {
    std::vector<int> ids;
    for (const auto& e : qap::miniGames().catalogue()) ids.push_back(e.gameId);
    return ids;
  }
  bool startMiniGameDownload(int gameId, const Json&) override {
    auto manager = miniGameManager();
    return manager && manager->startDownload(gameId);
  }

  void downloadImage(const std::string& url, std::function<void(bool)> done) override {
    auto rm = qap::services().resourceManager;
    if (!rm) {
      echoError("downloadImage %s: no resource manager", url);
      // The caller hears about the failure at once, before downloadImage returns.
      if (done) done(false);
      return;
    }
    // The success and failure handlers both need done, which can be moved only once, so they share
    // one copy on the heap. It lives as long as either handler does, and may hold an empty
    // function, hence the test before each call.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    rm->imgFileDown(
        url, true,
        [shared](const std::string&) {
          if (*shared) (*shared)(true);
        },
        [shared](const std::string&) {
          if (*shared) (*shared)(false);
        });
  }

 private:
  // Null when the controller is gone or has no lobby logic yet; callers must test the result.
  std::shared_ptr<LobbyLogic> lobby() {
    auto c = c_.lock();
    return c ? c->lobbyLogic : nullptr;
  }
  void route(const std::string& operation, const Json& initParam = Json::object()) {
    // The lobby's show() thus always receives an object, even when the caller passed null or an
    // array.
    if (auto l = lobby()) l->show(operation, initParam.is_object() ? initParam : Json::object());
    else echoInfo("%s: no lobby logic", operation);
  }

  std::weak_ptr<BaseLogic> c_;
};

}  // namespace

std::shared_ptr<ShopScreens> makeAppShopScreens(std::weak_ptr<BaseLogic> controller) {
  return std::make_shared<AppShopScreens>(std::move(controller));
}
