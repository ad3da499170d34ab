#include "app/AppTableHost.h"

#include "app/BaseLogic.h"
#include "moduleDdz/ctrllers/TableAppHost.h"

namespace {

// Forwards to the controller while it lives; the table's defaults answer
// once it is gone.
class AppTableHost : public TableAppHost {
 public:
  explicit AppTableHost(std::weak_ptr<BaseLogic> controller) : controller_(std::move(controller)) {}

  bool hasDownloadBiaoqing() override {
    auto c = controller_.lock();
    return c ? c->hasDownloadBiaoqing : TableAppHost::hasDownloadBiaoqing();
  }
  int64_t onbackGroundtime() override {
    auto c = controller_.lock();
    return c ? c->onbackGroundtime : 0;
  }
  void bomb_coin_drop() override {
    if (auto c = controller_.lock()) c->bomb_coin_drop();
  }
  void setIsRobot(int value) override {
    if (auto c = controller_.lock()) c->is_robot = value;
  }

 private:
  std::weak_ptr<BaseLogic> controller_;
};

}  // namespace

void installAppTableHost(const std::weak_ptr<BaseLogic>& controller) {
  setTableAppHost(std::make_shared<AppTableHost>(controller));
}
