#include "app/ClientLobbyWork.h"

#include "app/BaseLogic.h"
#include "moduleLobby/exchange/DeveloperCommands.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"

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

// The gift-code boxes' developer commands reach the controller's environment
// switch and the end of the client.
class ControllerDeveloperHost : public DeveloperCommandHost {
 public:
  explicit ControllerDeveloperHost(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}
  void switchEnv(int env) override {
    if (auto c = c_.lock()) c->switchEnv(env);
  }
  void endApplication() override {
    if (auto c = c_.lock()) c->endApplication();
  }

 private:
  std::weak_ptr<BaseLogic> c_;
};

}  // namespace

std::shared_ptr<LobbyWork> makeClientLobbyWork(std::weak_ptr<BaseLogic> controller) {
  setLobbyHomeRoutes(std::make_shared<ControllerHomeRoutes>(controller));
  setDeveloperCommandHost(std::make_shared<ControllerDeveloperHost>(controller));
  // The lobby's own work: the router's pages, every one of them built.
  return std::make_shared<LobbyOwnWork>();
}
