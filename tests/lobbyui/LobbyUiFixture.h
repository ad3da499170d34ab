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
#include "moduleLobby/ctrllers/LobbySceneCtrller.h"
#include "moduleLobby/views/LobbyHomeRoutes.h"
#include "moduleLobby/views/LobbyScene.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "support/PageStage.h"

namespace lobbyuitest {

struct Routes : LobbyHomeRoutes {
  std::vector<std::string> calls;
  std::optional<int> randomMiniGame;
  bool packOffered = false;
  void showGameListLayer(int kind) override { calls.push_back("showGameListLayer:" + std::to_string(kind)); }
  void showLoginTypeLayer() override { calls.push_back("showLoginTypeLayer"); }
  void showDengLuShouJiLayer() override { calls.push_back("showDengLuShouJiLayer"); }
  void showPage(const std::string& show, const Json& p) override {
    calls.push_back(show + (p.empty() ? "" : ":" + p.dump()));
  }
  void showYouXiTanChu(const Json& p) override { calls.push_back("showYouXiTanChu:" + p.dump()); }
  void onNoNet(int kind, const std::string& m) override { calls.push_back("onNoNet:" + std::to_string(kind) + "," + m); }
  bool isShowShuangTanLiBao() override { return packOffered; }
  void startGame(const std::string& m, int kind) override { calls.push_back("startGame:" + m + "," + std::to_string(kind)); }
  void startGameByTypLevel(int t, int l) override {
    calls.push_back("startGameByTypLevel:" + std::to_string(t) + "," + std::to_string(l));
  }
  void startMiniGame(int id) override { calls.push_back("startMiniGame:" + std::to_string(id)); }
  void startRobotGame() override { calls.push_back("startRobotGame"); }
  std::optional<int> getRandomMiniGame() override { return randomMiniGame; }
  void checkLogin() override { calls.push_back("checkLogin"); }
  void sessionLogin(const std::string& t) override { calls.push_back("sessionLogin:" + t); }
  void userItemsLogin(const Json& r) override { calls.push_back("userItemsLogin:" + r.dump()); }
  void getMoblieBindCode(const std::string& phone, const std::string& flag, std::function<void(const Json&)> cb) override {
    calls.push_back("getMoblieBindCode:" + phone + "," + flag);
    codeReply = std::move(cb);
  }
  std::function<void(const Json&)> codeReply;
  std::set<int> miniGames;
  bool hasMiniGame(int id) override { return miniGames.count(id) > 0; }
  bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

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
