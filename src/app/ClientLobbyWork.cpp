#include "app/ClientLobbyWork.h"

#include "app/BaseLogic.h"
#include "moduleLobby/views/LobbyHomeRoutes.h"

namespace {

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

std::shared_ptr<LobbyWork> makeClientLobbyWork(std::weak_ptr<BaseLogic> controller) {
  setLobbyHomeRoutes(std::make_shared<ControllerHomeRoutes>(controller));
  // The lobby's own work: the router's pages, every one of them built.
  return std::make_shared<LobbyOwnWork>();
}
