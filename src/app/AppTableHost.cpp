#include "app/AppTableHost.h"

#include "app/AppGameHost.h"
#include "app/BaseLogic.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "qapFW/plugin/PluginProxy.h"

namespace {

// Forwards to the controller while it lives; once it is gone the table is
// going too, and the answers are those of a fresh controller.
class AppTableHost : public TableAppHost {
 public:
  explicit AppTableHost(std::weak_ptr<BaseLogic> controller) : controller_(std::move(controller)) {}

  bool hasDownloadBiaoqing() override {
    auto c = controller_.lock();
    return c && c->lobbyLogic && c->lobbyLogic->state().hasDownloadBiaoqing();
  }
  int64_t onbackGroundtime() override {
    auto c = controller_.lock();
    return c ? c->onbackGroundtime : 0;
  }
  void bomb_coin_drop() override {
    if (auto c = controller_.lock()) c->bomb_coin_drop();
  }
  void setIsRobot(int value) override {
    if (auto c = controller_.lock(); c && c->lobbyLogic) c->lobbyLogic->state().setRobot(value != 0);
  }
  // The plug-in proxy converts; without one the text is taken as it is.
  std::string gb2utf8(const std::string& text) override {
    auto proxy = PluginProxy::getInstance();
    return proxy ? proxy->gb2utf8(text) : text;
  }

 private:
  std::weak_ptr<BaseLogic> controller_;
};

}  // namespace

void installAppTableHost(const std::weak_ptr<BaseLogic>& controller) {
  setTableAppHost(std::make_shared<AppTableHost>(controller));
  // The sessions' host comes with it: both answer for the same controller.
  installAppGameHost(controller);
}
