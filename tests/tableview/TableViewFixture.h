#pragma once
// The table page on a headless stage: the page framework builds the real
// view (GameScene, both layouts) and the real controller when the session
// opens its table page, against the local game server on a loopback port
// and a lobby logic with the player's record. Touches go through the event
// dispatcher at design points, as a mouse would; the clock is virtual.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "game/GameFixture.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/views/DdzViews.h"
#include "moduleDdz/views/GameScene.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "support/RecordingTableAppHost.h"
#include "support/TestShop.h"
#include "support/TableTestBase.h"
#include "ui/UiTestEnv.h"

namespace tableview {

using tabletest::RecordingSink;

// The lobby's side, also keeping the purchase offers the table opens.
struct TableApp : lobbytest::RecordingApp {
  std::vector<std::string> offers;
};

// The lobby shop's screens, noted among the offers: the pack pop-up of a
// quick pay as "quickPay:<coins needed>,<kind>", a pop-up of the one-time
// offer as "giftOffer:<pop-up>".
struct OfferScreens : testutil::RecordingShopScreens {
  std::vector<std::string>* offers = nullptr;
  void showSaledLayer(const Json& r) override {
    RecordingShopScreens::showSaledLayer(r);
    offers->push_back("quickPay:" + r.value("needGameMoney", Json()).dump() + "," + r.value("typ", Json()).dump());
  }
  void showShouChongLiBaoLayer() override {
    RecordingShopScreens::showShouChongLiBaoLayer();
    offers->push_back("giftOffer:ShouChongLiBaoLayer");
  }
  void showOnceLiBaoLayer() override {
    RecordingShopScreens::showOnceLiBaoLayer();
    offers->push_back("giftOffer:OnceLiBaoLayer");
  }
  void showYueKaLayer() override {
    RecordingShopScreens::showYueKaLayer();
    offers->push_back("giftOffer:YueKaLayer");
  }
};

// The game host of the tests, opening the real table page.
struct PageHost : gametest::RecordingHost {
  std::shared_ptr<LogicPage> openTablePage(GameLogic& s, const std::string& package) override {
    gametest::RecordingHost::openTablePage(s, package);
    return GameHost::openTablePage(s, package);
  }
};

class TableViewTest : public tabletest::TableTestBase {
 protected:
  void SetUp() override {
    TableTestBase::SetUp();
    qap::reset();
    registerDdzPages();
    loadGameAnimationTable();
    sm = std::make_shared<SceneManager>();
    {
      auto tableApp = std::make_shared<testutil::RecordingTableAppHost>();
      tableApp->realPopups = true;  // the lobby's own pop-up shows
      tableApp->pictures = false;
      setTableAppHost(tableApp);
    }
    app = std::make_shared<TableApp>();
    lobby = LobbyLogic::create(app, app, app);
    setLobbyLogic(lobby);
    auto screens = std::make_shared<OfferScreens>();
    screens->offers = &app->offers;
    shop = std::make_unique<testutil::TestShop>(lobby, screens);
    host = std::make_shared<PageHost>();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : logLines) std::fprintf(stderr, "log: %s\n", l.c_str());
    for (const auto& l : logLines)
      EXPECT_EQ(l.find("is not of the kind its member takes"), std::string::npos) << l;
    if (session) session->LeaveGameScene(1);
    view.reset();
    ctrl.reset();
    session.reset();
    setLobbyLogic(nullptr);
    lobby.reset();
    sm.reset();
    TableTestBase::TearDown();
  }

  // The local game server, the player's record on both sides and a session
  // for the server's room.
  void makeOnline(ddzpeer::GamePeer::Options o = {}, int64_t coins = 20000, int64_t roomMin = 1000) {
    auto* a = startGamePeer(o, coins);
    ASSERT_NE(a, nullptr);
    lobby->user().replace(playerRecord(*a, coins));
    session = GameLogic::create(lobby, host, ddzTable());
    session->curSocketConfigList = serverRoom(o.kind, roomMin);
  }
  // Connects, logs in and waits until the table page has entered and the
  // player sits at the table.
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return pageReady() && session->playInTable == 1; }));
  }
  // The table page of a session without a server (its socket never opens):
  // the page, its controller and the seats, with the player's record.
  void openPage(int64_t coins = 20000, int64_t roomMin = 1000) {
    lobby->user().replace({{"ply_guid_", "7"}, {"ply_lobby_data_", {{"money_", coins}}}, {"ply_items_", Json::array()}});
    session = GameLogic::create(lobby, host, ddzTable());
    session->curSocketConfigList = {{"gameModule", "moduleDdz"}, {"isLaiZi", 0}, {"min_money_", roomMin}, {"level", 1}};
    session->showGameScene();
    ASSERT_TRUE(stepUntil([&] { return pageReady(); }, 50));
    view->seat(0)->setUserData(std::make_shared<Json>(Json{{"ply_guid_", 7}, {"nickname_", "我"}, {"money_", coins}, {"chair_id_", 0}}));
  }
  // The reloads of the task data that reached the lobby's shop: it asks the
  // lobby server for the daily tasks 5 s after each; the clock runs on that far.
  size_t taskDataReloads() {
    platform::scheduler().advance(kTaskDataDelay + 0.1);
    size_t n = 0;
    for (const auto& l : logLines)
      n += l.find("sendLobbySocket ") != std::string::npos && l.find("pt_cl_get_daily_task_list_req") != std::string::npos;
    return n;
  }
  // A dealt hand (in hand order after sorting) with the deal's animation over.
  void deal(const std::vector<CCard>& cards) {
    view->me()->RefreshCard(cards);
    frame(int(Me::dealSeconds(int(cards.size())) * 60) + 90);
  }
  bool pageReady() {
    if (!view && sm->currentPage) {
      view = std::dynamic_pointer_cast<GameScene>(sm->currentPage->view);
      ctrl = std::dynamic_pointer_cast<GameSceneCtrller>(sm->currentPage->ctrller);
      if (ctrl) {
        sink = std::make_shared<RecordingSink>();
        ctrl->audio = std::make_shared<AudioCtrller>(sink);
      }
    }
    return view && ctrl && view->hasAddGame2 == 1;
  }

  // One client tick, then what the test runs on each.
  void step() override {
    TableTestBase::step();
    if (onStep) onStep();
  }

  // ---- Touches at design points
  engine::Vec2 centreOf(const engine::NodePtr& n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  }
  void tapAt(engine::Vec2 p) {
    touch(engine::TouchPhase::Began, p.x, p.y);
    touch(engine::TouchPhase::Ended, p.x, p.y);
  }
  void tapNode(const engine::NodePtr& n) {
    ASSERT_TRUE(n);
    tapAt(centreOf(n));
  }
  // A point on the visible strip of hand card k (from 0): its top-left corner.
  engine::Vec2 onCard(size_t k) {
    auto s = view->me()->MeCCard.at(k);
    return s->convertToWorldSpace({20, s->getContentSize().height - 30});
  }

  void screenshot(const std::string& name) {
    frame(2);
    std::filesystem::create_directories(DDZ_SCREENSHOT_DIR);
    ASSERT_TRUE(engine::Director::instance().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<TableApp> app;
  std::shared_ptr<LobbyLogic> lobby;
  std::unique_ptr<testutil::TestShop> shop;  // the lobby's real shop
  std::shared_ptr<PageHost> host;
  std::shared_ptr<GameScene> view;
  std::shared_ptr<GameSceneCtrller> ctrl;
  std::function<void()> onStep;
};

}  // namespace tableview
