#pragma once
// The lobby screens on the headless stage, against the local lobby server:
// the lobby logic of the lobby tests (recording application, loopback
// peer), an off-screen director at the 1920 x 1080 design size, a scene
// manager and a recording set of the screens' routes.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "app/Modules.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "moduleLobby/home/LobbySceneCtrller.h"
#include "moduleLobby/core/LobbyHomeRoutes.h"
#include "moduleLobby/home/LobbyScene.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "support/PageStage.h"
#include "support/RecordingLobbyHomeRoutes.h"

namespace lobbyuitest {

using Routes = testutil::RecordingLobbyHomeRoutes;


// Whether the recording application got a call (with that argument, when given).
inline bool called(const lobbytest::RecordingApp& app, const std::string& name, const Json& arg = Json()) {
  for (const auto& c : app.calls)
    if (c.name == name && (arg.is_null() || c.args == arg)) return true;
  return false;
}

class LobbyUiTest : public lobbytest::LobbyTest {
 protected:
  void SetUp() override {
    lobbytest::LobbyTest::SetUp();
    sm = testutil::openPageStage(1920, 1080);
    ASSERT_TRUE(sm);
    registerModules();
    setLobbyLogic(lobby);
    routes = std::make_shared<Routes>();
    setLobbyHomeRoutes(routes);
  }
  void TearDown() override {
    if (HasFailure()) log.print();
    page.reset();
    testutil::closePageStage(sm);
    setLobbyLogic(nullptr);
    lobbytest::LobbyTest::TearDown();
  }

  // The lobby page as the lobby logic's EnterLobby builds it, entered and run.
  void enterLobby(Json initParam = Json::object()) {
    PageOptions o;
    o.pageType = PAGE_TYP_CCB;
    o.ccbFileName = "interfaces/DaTing.ccbi";
    o.ccbController = "daTingControll";
    o.initParam = std::move(initParam);
    page = BasePage::create(lobby, "LobbyScene", "moduleLobby", o);
    ASSERT_TRUE(page);
    page->enterScene(false);
    frames(40);
    view = std::dynamic_pointer_cast<LobbyScene>(page->view);
    ctrl = std::dynamic_pointer_cast<LobbySceneCtrller>(page->ctrller);
    ASSERT_TRUE(view && ctrl);
    if (!view->labelNickName || !view->labelMoneyNumber) {
      log.print();
      FAIL() << "the layout did not bind";
    }
  }
  void frames(int n, double dt = 1.0 / 30) { engine::director().stepFrames(n, dt); }
  void touch(engine::TouchPhase ph, engine::Vec2 p) { engine::eventDispatcher().dispatchTouch(ph, p); }
  void tap(engine::Vec2 p) {
    touch(engine::TouchPhase::Began, p);
    touch(engine::TouchPhase::Ended, p);
    frames(3);
  }
  engine::Vec2 centre(const std::shared_ptr<engine::Node>& n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  }
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tap(centre(n));
  }
  std::shared_ptr<engine::Node> named(const std::string& name) { return view->rootNode->findDescendantByName(name); }
  std::string text(const std::shared_ptr<engine::Label>& l) { return l ? l->getString() : "<none>"; }
  void screenshot(const std::string& name) {
    frames(2);
    std::filesystem::create_directories(DDZ_SCREENSHOT_DIR);
    ASSERT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<Routes> routes;
  std::shared_ptr<BasePage> page;
  std::shared_ptr<LobbyScene> view;
  std::shared_ptr<LobbySceneCtrller> ctrl;
};

}  // namespace lobbyuitest
