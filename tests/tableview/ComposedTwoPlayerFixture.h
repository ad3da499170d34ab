#pragma once
// The two-player table in the client exactly as `ddz` composes it:
// desktopMain on the headless stage with the local lobby server and the
// local game server's two-player table in the room of kind 3.
#include <filesystem>

#include "support/ComposedClient.h"
#include "moduleDdzTwo/ctrllers/GameSceneCtrller.h"
#include "moduleDdzTwo/views/GameScene.h"
#include "moduleTable/logics/GameLogic.h"
#include "peer/GamePeer.h"
#include "peer/TwoPlayerPeer.h"
#include "qapFW/logic/ModuleRegistry.h"

namespace twoclient {

namespace fs = std::filesystem;

class ComposedTwoPlayerTest : public testutil::ComposedClientTest {
 protected:
  ComposedTwoPlayerTest() {
    // The fixture's stage; no web services; no sign-in pop-up and no
    // month-card offer over the table's results.
    client.stageWidth = client.stageHeight = 0;
    client.verbose = false;
    client.web = false;
  }
  void TearDown() override {
    if (HasFailure()) {
      const size_t from = logLines.size() > 80 ? logLines.size() - 80 : 0;
      for (size_t i = from; i < logLines.size(); ++i) std::fprintf(stderr, "log: %s\n", logLines[i].c_str());
    }
    ComposedClientTest::TearDown();
    game.reset();
  }
  // `ddz --env test` against the local lobby, its two-player room served by the local game server.
  void start() {
    startPeer();
    ddzpeer::GamePeer::Options o;
    o.kind = ddzpeer::GamePeer::kTwoPlayer;
    o.seed = 3;
    game = std::make_unique<ddzpeer::GamePeer>(0, o);
    ASSERT_TRUE(game->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
    game->twoPlayer()->serverDoubles = true;
    // A deal whose bottom cards hold a joker: a bonus of 2 and its badge.
    auto cardsOf = [](std::initializer_list<std::pair<int, int>> list) {
      std::vector<CCard> out;
      for (auto [v, c] : list) out.push_back(CCard{c, v, 0});
      return out;
    };
    ddzpeer::TwoPlayerPeer::Deal d;
    d.hands[0] = cardsOf({{3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2}, {6, 0}, {7, 0}, {8, 0},
                          {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
    d.hands[1] = cardsOf({{7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2},
                          {11, 2}, {14, 0}, {14, 1}, {15, 0}, {4, 3}, {5, 3}});
    d.bottom = cardsOf({{16, 0}, {15, 1}, {6, 1}});
    d.shownChair = shownChair;
    d.shownIndex = 4;
    if (adjustDeals) {
      for (auto& deal : adjustDeals(d)) game->twoPlayer()->scriptDeal(deal);
    } else {
      game->twoPlayer()->scriptDeal(d);
    }
    for (auto& room : peer->rooms)
      if (getString(room, "ext_param_").find("two") != std::string::npos) room["server_port_"] = game->port();
    client.windowWidth = screenWidth;
    client.windowHeight = screenHeight;
    ASSERT_NO_FATAL_FAILURE(launchClient());
    ASSERT_TRUE(runUntil([&] { return gBaseLogic->lobbyLogic->userHasLogined() && !gBaseLogic->lobbyLogic->rooms().empty(); }));
    advance(0.5);
  }
  // The two-player room started from the lobby, its page and controller running.
  ddztwo::GameScene* openTable() {
    start();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    gBaseLogic->lobbyLogic->startGameByTypLevel(3, 1);
    if (!runUntil([&] { return table() != nullptr && ctrl() != nullptr; }, 10)) return nullptr;
    return table();
  }
  void step() {
    frame();
    if (game) game->pump(1);
  }
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    for (double t = 0; t < maxSeconds; t += 0.05) {
      if (done()) return true;
      step();
    }
    return done();
  }
  static void shoot(const std::string& name) {
    fs::create_directories(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }
  ddztwo::GameScene* table() const {
    auto* sm = SceneManager::current();
    if (!sm || !sm->currentPage || sm->currentPage->pageName != "GameScene") return nullptr;
    return dynamic_cast<ddztwo::GameScene*>(sm->currentPage->view.get());
  }
  std::shared_ptr<ddztwo::GameSceneCtrller> ctrl() const {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? std::dynamic_pointer_cast<ddztwo::GameSceneCtrller>(sm->currentPage->ctrller) : nullptr;
  }
  // The action slot showing that code, when it can be pressed.
  static engine::ControlButtonPtr slotOf(ddztwo::GameScene& v, int code) {
    for (size_t i = 0; i < 4; ++i) {
      const auto& b = v.slotButton[i];
      const auto& f = v.slotFace[i];
      if (b && f && b->isVisibleInTree() && b->isEnabled() && f->getTag() == code) return b;
    }
    return nullptr;
  }
  void press(const engine::ControlButtonPtr& b) {
    tapNode(b);
    step();
  }
  void key(int sdlKey) {
    engine::eventDispatcher().dispatchSdlKey(sdlKey, true);
    engine::eventDispatcher().dispatchSdlKey(sdlKey, false);
    step();
  }

  std::unique_ptr<ddzpeer::GamePeer> game;
  // The chair whose dealt hand holds the shown card (the client sits at chair 0).
  int shownChair = 1;
  // The window's size in pixels; 0 for the default.
  int screenWidth = 0, screenHeight = 0;
  // When set, the deals the server plays first, made from the fixture's deal.
  std::function<std::vector<ddzpeer::TwoPlayerPeer::Deal>(const ddzpeer::TwoPlayerPeer::Deal&)> adjustDeals;
};

}  // namespace twoclient
