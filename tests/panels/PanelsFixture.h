#pragma once
// The table panels on the headless stage against the local game server: the
// game-session fixture (lobby logic with a recording controller, the
// loopback game server, a session) with an off-screen director at the
// 1920 x 1080 design size, a scene manager, the registered pages and a table
// page under the panels whose controller records the offline starts. The
// session's host opens the registered pop-up pages as the program's does and
// records the rest. step() draws one frame of 0.1 s on the virtual clock and
// lets the server answer.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "game/GameFixture.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/ChatTables.h"
#include "moduleDdz/views/TablePanels.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "support/Ticks.h"
#include "support/PageStage.h"
#include "support/RecordingPlugins.h"

namespace panelstest {

// The program's host for pop-ups; the lobby's pop-ups and the pictures recorded.
class PanelHost : public gametest::RecordingHost {
 public:
  bool biaoqing = true;
  std::vector<Json> saled, tanchu;
  std::shared_ptr<LogicPage> showPopUp(GameLogic& s, const TablePopUp& p) override { return GameHost::showPopUp(s, p); }
  bool hasDownloadBiaoqing() override { return biaoqing; }
  void showSaledLayer(const Json& r) override { saled.push_back(r); }
  void showYouXiTanChu(const Json& p) override { tanchu.push_back(p); }
};

// The table page's controller: records the offline starts.
class TableCtrller : public BaseCtrller {
 public:
  using BaseCtrller::BaseCtrller;
  std::vector<int> starts;
  bool initRobotInfo(int kind) override {
    starts.push_back(kind);
    return true;
  }
};

class PanelsTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::GameTest::SetUp();
    sm = testutil::openPageStage(1920, 1080);
    ASSERT_TRUE(sm);
    qap::services().plugins = plugins;
    registerModules();
    PageRegistry::instance().add(
        "paneltest", "Table",
        [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<BaseView>(p, m, i); },
        [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<TableCtrller>(p, m, i); });
    setLobbyLogic(lobby);
    loadGameAnimationTable();
    host = panelHost;
    session = GameLogic::create(lobby, panelHost);
    session->curSocketConfigList = room();
    session->ShowGameTip = [this](const std::string& t) { tips.push_back(t); };
    lobby->user().setItems(Json::array(
        {{{"index_", 0}, {"name_", "金币"}, {"url_", "images/TanChu/icon_coin.png"}, {"num_", 0}},
         {{"index_", 1}, {"name_", "喇叭"}, {"url_", "images/TanChu/icon_laba.png"}, {"num_", 3}},
         {{"index_", 2}, {"name_", "记牌器"}, {"url_", "images/TanChu/icon_jipaiqi.png"}, {"num_", 1}}}));
  }
  void TearDown() override {
    if (HasFailure()) log.print();
    table.reset();
    session.reset();
    testutil::closePageStage(sm);
    setLobbyLogic(nullptr);
    gametest::GameTest::TearDown();
  }

  // The table page under the panels, entered and run.
  void enterTable() {
    PageOptions o;
    o.isCodeScene = true;
    table = BasePage::create(session, "Table", "paneltest", o);
    table->enterScene(false);
    frames(20);
    tableCtrl = std::dynamic_pointer_cast<TableCtrller>(table->ctrller);
    ASSERT_TRUE(tableCtrl);
  }
  // Seated at the server's table with the table page open.
  void seated() {
    enterTable();
    joinTable();
  }
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return session->playInTable == 1; }));
  }

  void frames(int n, double dt = 1.0 / 30) { engine::director().stepFrames(n, dt); }
  void step(double dt = 0.1) {
    engine::director().stepFrame(dt);
    peer->pump(1);
  }
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = 300) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }
  void steps(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) step(dt);
  }
  // Lets every answer in flight arrive.
  void settle() { steps(5); }

  void touch(engine::TouchPhase ph, engine::Vec2 p) { engine::eventDispatcher().dispatchTouch(ph, p); }
  engine::Vec2 centre(const std::shared_ptr<engine::Node>& n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  }
  void tap(engine::Vec2 p) {
    touch(engine::TouchPhase::Began, p);
    touch(engine::TouchPhase::Ended, p);
    frames(1);
  }
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tap(centre(n));
  }
  void backKey() {
    engine::eventDispatcher().dispatchKey(engine::KeyCode::Back);
    frames(1);
  }

  bool shown(const std::string& page) const { return sm->hasPopUp(page); }
  template <class V>
  std::shared_ptr<V> popUpView(const std::string& page) const {
    auto p = sm->popUp(page);
    return p ? std::dynamic_pointer_cast<V>(p->view) : nullptr;
  }
  static std::string text(const std::shared_ptr<engine::Label>& l) { return l ? l->getString() : "<none>"; }
  size_t messages(const std::string& textArg, const std::string& title) const {
    size_t n = 0;
    for (const auto& c : panelHost->calls)
      if (c.name == "messageBox" && c.args == Json::array({textArg, title})) ++n;
    return n;
  }
  void screenshot(const std::string& name) {
    frames(2);
    std::filesystem::create_directories(DDZ_SCREENSHOT_DIR);
    ASSERT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::shared_ptr<PanelHost> panelHost = std::make_shared<PanelHost>();
  std::shared_ptr<testutil::RecordingPlugins> plugins = std::make_shared<testutil::RecordingPlugins>();
  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<BasePage> table;
  std::shared_ptr<TableCtrller> tableCtrl;
  std::vector<std::string> tips;
};

}  // namespace panelstest
