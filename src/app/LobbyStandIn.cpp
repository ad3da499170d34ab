#include "app/LobbyStandIn.h"

#include "app/BaseLogic.h"
#include "moduleLobby/views/LobbyHomeRoutes.h"
#include "qapFW/ui/Dialogs.h"

namespace {

// The lobby's work of the running client: the lobby router's defaults (lobby
// entry, login choice, offline game), with the generic pop-up as a confirm
// box until that page exists.
class LobbyStandIn : public LobbyOwnWork {
 public:
  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override {
    ConfirmBoxOptions o;
    o.msg = getString(param, "msg");
    o.buttonCount = 1;
    if (auto title = getString(param, "btnTitle"); !title.empty()) o.btnConfirmTitle = Json(title);
    o.callbackConfirm = std::move(onConfirm);
    confirmBox(o);
  }
};

// The lobby screens' start-up login check goes to the application controller.
class ControllerHomeRoutes : public LobbyHomeRoutes {
 public:
  explicit ControllerHomeRoutes(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}
  void checkLogin() override {
    if (auto c = c_.lock()) c->checkLogin();
  }

 private:
  std::weak_ptr<BaseLogic> c_;
};

}  // namespace

std::shared_ptr<LobbyWork> makeLobbyStandIn(std::weak_ptr<BaseLogic> controller) {
  setLobbyHomeRoutes(std::make_shared<ControllerHomeRoutes>(controller));
  return std::make_shared<LobbyStandIn>();
}
