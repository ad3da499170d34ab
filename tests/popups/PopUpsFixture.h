#pragma once
// The lobby's small pages on the headless stage at the design size: the
// lobby logic of the rooms tests (recording application, stub game
// modules), the lobby's real pages, a plain scene page beneath the
// pop-ups, and the recording opener of web addresses.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "moduleLobby/LobbyPages.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "rooms/RoomsFixture.h"
#include "support/PageStage.h"
#include "support/RecordingUrlOpener.h"

namespace popupstest {

class PopUpsTest : public roomstest::RoomsTest {
 protected:
  void SetUp() override {
    sm = testutil::openPageStage(1920, 1080);
    ASSERT_TRUE(sm);
    RoomsTest::SetUp();
    // The generic pop-up runs for real: the lobby's own work opens it.
    rooms->recordOnly.erase("showYouXiTanChu");
    registerLobbyPages();
    setLobbyLogic(lobby);
    opener = std::make_shared<testutil::RecordingUrlOpener>();
    platform::setUrlOpener(opener);
    PageRegistry::instance().add<BaseView, BaseCtrller>(kLobbyModule, "PopUpBase");
    PageOptions o;
    o.isCodeScene = true;
    base = BasePage::create(lobby, "PopUpBase", kLobbyModule, o);
    ASSERT_TRUE(base);
    base->enterScene(false);
    frames(10);
  }
  void TearDown() override {
    if (HasFailure()) log.print();
    // Timers still pending go while the lobby logic they may reach is alive.
    platform::scheduler().cancelAll();
    platform::setUrlOpener(nullptr);
    base.reset();
    testutil::closePageStage(sm);
    setLobbyLogic(nullptr);
    RoomsTest::TearDown();
  }

  void frames(int n, double dt = 1.0 / 30) { engine::director().stepFrames(n, dt); }
  void tap(engine::Vec2 p) {
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
    frames(2);
  }
  static engine::Vec2 centre(const std::shared_ptr<engine::Node>& n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  }
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tap(centre(n));
  }
  template <class V>
  std::shared_ptr<V> popUp(const std::string& name) {
    auto page = sm->popUp(name);
    return page ? std::dynamic_pointer_cast<V>(page->view) : nullptr;
  }
  static std::shared_ptr<engine::Node> named(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return root ? root->findDescendantByName(name) : nullptr;
  }
  static std::string text(const std::shared_ptr<engine::Label>& l) { return l ? l->getString() : "<none>"; }
  void screenshot(const std::string& name) {
    frames(2);
    std::filesystem::create_directories(DDZ_SCREENSHOT_DIR);
    ASSERT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<BasePage> base;
  std::shared_ptr<testutil::RecordingUrlOpener> opener;
};

}  // namespace popupstest
