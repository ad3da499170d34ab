#include "app/AppShopScreens.h"

#include "app/BaseLogic.h"
#include "app/DownloadListeners.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"
#include "qapFW/util/ResourceManager.h"

namespace {

class AppShopScreens : public ShopScreens {
 public:
  explicit AppShopScreens(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}

  void showSaledLayer(const Json& record) override { route("showSaledLayer", record); }
  void showDaoJuZhiFuXuanZe(const Json& packs) override { route("ShowDaoJuZhiFuXuanZe", {{"data", packs}}); }
  void showShouChongLiBaoLayer() override { route("showShuangTanLiBaoLayer"); }
  void showOnceLiBaoLayer() override { route("showOnceLiBaoLayer"); }
  void showYueKaLayer() override { route("showYueKaLayer"); }
  void showShopScene(const Json& initParam) override { route("showShopScene", initParam); }
  void showPingJia(const Json& initParam) override {
    if (auto l = lobby()) l->showPingJia(initParam);
  }

  // The customer-service box: the player id, the version and the phone; its
  // confirm button dials where the device can.
  void showKeFu(const Json& labels, std::function<void()> onCall) override {
    ConfirmBoxOptions o;
    o.title = "客服";
    o.msg = "玩家ID：" + asString(field(labels, "labelUser")) + "\n版本：" + getString(labels, "labelVersion") +
            "\n客服电话：" + getString(labels, "labelPhone");
    o.clickMaskToClose = true;
    if (onCall) {
      o.btnConfirmTitle = Json("拨打");
      o.btnCancelTitle = Json("取消");
      o.callbackConfirm = std::move(onCall);
    } else {
      o.buttonCount = 1;
      o.btnConfirmTitle = Json("确定");
    }
    confirmBox(o);
  }

  void alertbox(const std::string& text, int style) override { ::alertbox(text, style); }
  void checkLogin() override {
    if (auto c = c_.lock()) c->checkLogin();
  }
  void playSound(const std::string& name) override { baseAudio().playSound(name); }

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
      ShopScreens::downloadImage(url, std::move(done));
      return;
    }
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
  std::shared_ptr<LobbyLogic> lobby() {
    auto c = c_.lock();
    return c ? c->lobbyLogic : nullptr;
  }
  void route(const std::string& operation, const Json& initParam = Json::object()) {
    if (auto l = lobby()) l->show(operation, initParam.is_object() ? initParam : Json::object());
    else echoInfo("%s: no lobby logic", operation);
  }

  std::weak_ptr<BaseLogic> c_;
};

}  // namespace

std::shared_ptr<ShopScreens> makeAppShopScreens(std::weak_ptr<BaseLogic> controller) {
  return std::make_shared<AppShopScreens>(std::move(controller));
}
