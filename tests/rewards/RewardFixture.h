#pragma once
// The client as `ddz --env test` composes it (desktopMain), on the headless
// stage with a virtual clock, against the local lobby server and its web
// half: the lobby and every web base of the test environment point at them.
// The reward pages' tests open their pages from the lobby and play them.
#include <fstream>

#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "engine/TableView.h"
#include "moduleLobby/logics/LobbyLogic.h"
#include "moduleLobby/logics/LobbyShop.h"
#include "moduleLobby/logics/SignInRules.h"
#include "moduleLobby/views/LobbyScene.h"
#include "peer/RewardLobby.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"

namespace rewardtest {

class RewardTest : public ctrltest::CtrlTest {
 protected:
  void TearDown() override {
    setSettingsFolder("");
    ctrltest::CtrlTest::TearDown();
    web.reset();
  }

  void writeSettings() {
    const std::string dir = tmp.path() + "/settings";
    platform::makeFolder(dir);
    for (const char* name : {"config.json", "keys.json", "test_accounts.json"}) {
      auto text = platform::readAll(std::string(DDZ_SOURCE_DIR) + "/res/settings/" + name);
      ASSERT_TRUE(text) << name;
      if (std::string(name) == "config.json") {
        Json cfg = *parseJson(*text);
        Json& env = cfg["environments"]["test"];
        env["lobbyHost"] = "127.0.0.1";
        env["lobbyPort"] = std::to_string(peer->port());
        for (const char* base : {"login", "pay", "web", "activity"})
          env[base] = "http://127.0.0.1:" + std::to_string(web->port) + "/" + base + "/";
        text = cfg.dump();
      }
      std::ofstream(dir + "/" + name) << *text;
    }
    setSettingsFolder(dir);
  }

  // `ddz --env test` until the player is on the lobby page; the sign-in
  // pop-up that a first login of the day opens is closed unless kept.
  void startClient(bool keepSignIn = false) {
    testutil::stopHeadless();
    ASSERT_TRUE(testutil::startHeadless(1280, 720));
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
    web->lobbyBook = peer->bookDesk();  // exchanges and rewards keep the lobby's books
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    AppOptions o;
    o.env = ENV_TEST;
    o.verbose = true;
    desktopMain(o);
    ASSERT_TRUE(gBaseLogic);
    ASSERT_TRUE(ioFrameUntil([&] { return lobby().userHasLogined() && currentPageName() == "LobbyScene"; }));
    // The lists of the first login arrive over the web.
    ioFrameUntil([] { return false; }, 40);
    if (!keepSignIn && scenes()->hasPopUp("QianDaoLayerNew")) {
      scenes()->removePopUp("QianDaoLayerNew");
      frame();
    }
  }

  SceneManager* scenes() { return SceneManager::current(); }
  LobbyLogic& lobby() { return *gBaseLogic->lobbyLogic; }
  ddzpeer::RewardLobby& rewards() { return peer->rewards(); }
  int64_t guid() const { return std::stoll(gapAccount().pid); }
  std::shared_ptr<LobbyScene> lobbyView() {
    return std::dynamic_pointer_cast<LobbyScene>(scenes()->currentPage->view);
  }
  template <class V>
  std::shared_ptr<V> popUpView(const std::string& name) {
    auto page = scenes()->popUp(name);
    return page ? std::dynamic_pointer_cast<V>(page->view) : nullptr;
  }
  template <class V>
  std::shared_ptr<V> sceneView() {
    return scenes()->currentPage ? std::dynamic_pointer_cast<V>(scenes()->currentPage->view) : nullptr;
  }
  // Frames with web I/O until done (the web half answers on its own thread).
  bool until(const std::function<bool()>& done, int maxFrames = 400) { return ioFrameUntil(done, maxFrames); }
  // Presses a control button as a finger does: down and up inside it.
  void press(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tapNode(n);
    frame();
  }
  // The callback of a view's layout as its control runs it.
  void callback(const std::shared_ptr<BaseView>& v, const std::string& name, engine::Node* sender = nullptr) {
    ASSERT_TRUE(v);
    const auto* cb = v->findCallback(name);
    ASSERT_TRUE(cb) << name;
    (*cb)(sender, 32);
    frame();
  }
  // Whether the router reached a page: open (scene or pop-up), or logged as
  // not built yet in this build.
  bool reached(const std::string& page) {
    return until([&] {
      return currentPageName() == page || scenes()->hasPopUp(page) || logged("router: page " + page + " is not there yet");
    }, 100);
  }
  std::string dateKey() { return platform::UserDefaults::instance().getString(signin::dateKeyName(std::to_string(guid()))); }
  std::string todayText() { return signin::dateText(platform::epochSeconds()); }
  void shot(const std::string& name) {
    platform::makeFolder(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }

  std::unique_ptr<ddzpeer::WebPeer> web;
};

}  // namespace rewardtest
