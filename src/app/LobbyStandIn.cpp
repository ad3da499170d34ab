#include "app/LobbyStandIn.h"

#include "app/BaseLogic.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "moduleLobby/views/LobbyHomeRoutes.h"
#include "moduleLobby/views/LobbyViews.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Editions.h"
#include "qapFW/util/Format.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {

class LobbySceneView : public LobbyHomeView {
 public:
  using LobbyHomeView::LobbyHomeView;

  void onDidLoadFromCode() override {
    const auto& m = director().metrics();
    rootNode->addChild(LayerColor::create(Color4B(24, 92, 60, 255), m.width, m.height));
    // The edition's logo over a panel with the player's name and coins.
    auto logo = Sprite::create(getlogoPath());
    logo->setPosition(m.cx, m.height * 0.76f);
    rootNode->addChild(logo);
    auto panel = LayerColor::create(Color4B(0, 0, 0, 90), 760, 260);
    panel->setPosition(m.cx - 380, m.cy - 210);
    rootNode->addChild(panel);
    labelNickName = Label::createWithSystemFont("", 56);
    labelNickName->setPosition(m.cx, m.cy - 20);
    rootNode->addChild(labelNickName);
    coinIcon = Sprite::createWithGridCell("images/donghua/lobby_coin_ANI.png", 6, 1, 0);
    coinIcon->setPosition(m.cx - 150, m.cy - 130);
    rootNode->addChild(coinIcon);
    labelCoins = Label::createWithSystemFont("", 56);
    labelCoins->setColor(Color3B(255, 214, 90));
    labelCoins->setAnchorPoint({0, 0.5f});
    labelCoins->setPosition(m.cx - 100, m.cy - 130);
    rootNode->addChild(labelCoins);
    labelState = Label::createWithSystemFont("", 40);
    labelState->setPosition(m.cx, m.height * 0.14f);
    rootNode->addChild(labelState);
    showUser(Json());
  }

  // The player's name and coins from the user record; the login state without one.
  void showUser(const Json& user) {
    const Json& data = field(user, "ply_lobby_data_");
    if (!labelNickName) return;
    const bool in = data.is_object();
    coinIcon->setVisible(in);
    if (!in) {
      labelNickName->setString("");
      labelCoins->setString("");
      labelState->setString("未登录");
      return;
    }
    std::string name = getString(data, "nickname_");
    if (name.empty()) name = getString(user, "ply_nickname_");
    labelNickName->setString(name);
    labelCoins->setString(std::to_string(getInt64(data, "money_")));
    labelState->setString("已登录");
  }

  std::shared_ptr<Label> labelNickName, labelCoins, labelState;
  std::shared_ptr<Sprite> coinIcon;
};

class LobbySceneCtrller : public TypedCtrller<LobbySceneView> {
 public:
  using TypedCtrller::TypedCtrller;

  void run() override {
    auto controller = gBaseLogic;
    if (!controller) return;
    auto lobby = controller->lobbyLogic;
    auto redraw = [this](const LogicEvent&) {
      if (auto v = getView(); v && gBaseLogic) v->showUser(gBaseLogic->lobbyLogic->userData);
    };
    listen(lobby, "MSG_Socket_UserData", redraw);
    listen(lobby, "MSG_Socket_pt_lc_send_user_data_change_not", redraw);
    listen(lobby, "MSG_userName_rst_send", redraw);
    if (auto v = getView()) v->showUser(lobby->userData);

    const Json init = getView() ? getView()->initParam : Json::object();
    if (field(init, "isFirstRun") == Json(true)) {
      controller->inGamelist_ = -1;
      if (controller->MBPluginManager && controller->MBPluginManager->dist("removeLogin")) {
        controller->unblockUI();
        lobby->work().showLoginTypeLayer();
      } else {
        controller->checkLogin();
      }
    }
    if (getInt(init, "reload") == 1) {
      controller->inGamelist_ = -1;
      const std::string msg = getString(init, "showMsg");
      if (!msg.empty())
        lobby->onNoNet(2, msg);
      else
        lobby->work().showLoginTypeLayer();
    }
    if (lobby->needSessionLogout == 1) {
      lobby->needSessionLogout = 0;
      lobby->closeSocket();
      if (controller->MBPluginManager) controller->MBPluginManager->sessionLogout();
    }
  }
};

// The lobby's work of the running client: the lobby router's defaults (lobby
// entry, login choice, offline game), with the generic pop-up as a confirm
// box until that page exists.
class LobbyStandIn : public LobbyWork {
 public:
  explicit LobbyStandIn(std::weak_ptr<BaseLogic> c) : c_(std::move(c)) {}

  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override {
    ConfirmBoxOptions o;
    o.msg = getString(param, "msg");
    o.buttonCount = 1;
    o.callbackConfirm = std::move(onConfirm);
    confirmBox(o);
  }

 private:
  std::weak_ptr<BaseLogic> c_;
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
  return std::make_shared<LobbyStandIn>(std::move(controller));
}

void registerLobbyStandInPages() { PageRegistry::instance().add<LobbySceneView, LobbySceneCtrller>(kLobbyModule, "LobbyScene"); }
