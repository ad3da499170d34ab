#pragma once
// The client as `ddz --env test` composes it (desktopMain on the headless
// stage with a virtual clock), its lobby on the local lobby server and its
// web services (login, mall, web and activity service) on the local web
// server, whose activity and push lists each case sets before the login.
// A recording host bridge with a web view stands in for the phone host
// unless a case asks for the desktop's.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "ctrl/CtrlFixture.h"
#include "support/QuietLobbyStart.h"
#include "engine/ControlButton.h"
#include "moduleLobby/logics/LobbyShop.h"
#include "moduleLobby/views/HuoDongScene.h"
#include "moduleLobby/views/LobbyScene.h"
#include "moduleLobby/views/TuiSongZhanShiLayer.h"
#include "peer/WebPeer.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/util/PushStore.h"
#include "support/RecordingHostBridge.h"

namespace activitiestest {

class ActivitiesTest : public ctrltest::CtrlTest {
 protected:
  void SetUp() override {
    CtrlTest::SetUp();
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
    web->set("activity", Json::array());
  }
  void TearDown() override {
    // A failed case shows the client's last lines.
    if (HasFailure())
      for (size_t i = logLines.size() > 80 ? logLines.size() - 80 : 0; i < logLines.size(); ++i)
        std::printf("  | %s\n", logLines[i].c_str());
    platform::httpClient().cancelAll();
    setHostBridge(nullptr);
    setSettingsFolder("");
    ctrltest::CtrlTest::TearDown();
    web.reset();
  }

  // The source tree's settings with the test environment on both local servers.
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
        for (const char* base : {"login", "pay", "web", "activity"}) env[base] = web->url("/" + std::string(base) + "/");
        text = cfg.dump();
      }
      std::ofstream(dir + "/" + name) << *text;
    }
    setSettingsFolder(dir);
  }

  // `ddz --env test` at the given screen size until the player is logged in
  // on the lobby page; with a bridge, that host stands in for the phone's.
  void startClient(int width = 1280, int height = 720, bool withBridge = true) {
    testutil::stopHeadless();
    ASSERT_TRUE(testutil::startHeadless(width, height));
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    // Nothing over the lobby's first page (no sign-in pop-up, no standing
    // offer): it shows the pushed messages at once.
    testutil::quietLobbyStart(*peer, web.get(), gapAccount().pid);
    AppOptions o;
    o.env = ENV_TEST;
    o.verbose = true;
    o.width = width;
    o.height = height;
    desktopMain(o);
    ASSERT_TRUE(gBaseLogic);
    if (withBridge) {
      bridge = std::make_shared<testutil::RecordingHostBridge>();
      setHostBridge(bridge);
    }
    ASSERT_TRUE(frameUntil([&] { return lobby().userHasLogined() && currentPageName() == "LobbyScene"; }, 30))
        << currentPageName();
  }
  // Back from the activities page to the lobby, its slide-in finished.
  void backToLobby() {
    auto page = activities();
    ASSERT_TRUE(page);
    tapNode(page->btnBack);
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == "LobbyScene"; }, 3)) << currentPageName();
    advance(1);
  }
  // Frames with the web replies in between until done holds (or the time is up).
  bool webUntil(const std::function<bool()>& done, int maxFrames = 1200) { return ioFrameUntil(done, maxFrames); }
  // Runs the clock past the login's loads of the push list (3 s) and the activity list (5 s).
  void passLoginLoads() {
    webUntil([&] { return !lobby().announcements().huoDongData.is_null(); }, 200);
    advance(0.5);
  }

  void shot(const std::string& name) {
    platform::makeFolder(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }
  LobbyLogic& lobby() { return *gBaseLogic->lobbyLogic; }
  std::string uid() { return asString(lobby().user().field("ply_guid_")); }
  std::shared_ptr<BaseView> currentView() {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? sm->currentPage->view : nullptr;
  }
  std::shared_ptr<HuoDongScene> activities() { return std::dynamic_pointer_cast<HuoDongScene>(currentView()); }
  std::shared_ptr<LobbyScene> lobbyView() { return std::dynamic_pointer_cast<LobbyScene>(currentView()); }
  std::shared_ptr<TuiSongZhanShiLayer> pushPopUp() {
    auto* sm = SceneManager::current();
    auto page = sm ? sm->popUp(kTuiSongZhanShiLayer) : nullptr;
    return page ? std::dynamic_pointer_cast<TuiSongZhanShiLayer>(page->view) : nullptr;
  }
  // The lobby's activities button, as the player taps it.
  void tapActivitiesButton() {
    auto view = lobbyView();
    ASSERT_TRUE(view && view->btn_huodong);
    tapNode(view->btn_huodong);
    ASSERT_TRUE(frameUntil([&] { return currentPageName() == kHuoDongScene; }, 3)) << currentPageName();
    advance(0.5);
  }
  static std::shared_ptr<engine::Node> labelWithText(const std::shared_ptr<engine::Node>& node, const std::string& text) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString().find(text) != std::string::npos)
      return node;
    for (const auto& c : node->getChildren())
      if (auto found = labelWithText(c, text)) return found;
    return nullptr;
  }
  std::shared_ptr<engine::Node> onStage(const std::string& text) {
    return labelWithText(engine::director().getRunningScene(), text);
  }

  // A pushed message as the service sends it.
  static Json message(int no, int kind, const std::string& title, const Json& content, int pushType = 0,
                      const Json& isEnter = Json()) {
    Json m = {{"pushNo", no}, {"pushType", pushType}, {"type", kind}, {"title", title}, {"content", content},
              {"endTime", int64_t(kEpoch) + 86400 * 30}};
    if (!isEnter.is_null()) m["isEnter"] = isEnter;
    return m;
  }
  void setPushes(const Json& messages, const Json& parms = Json::object()) {
    web->set("push", {{"ret", 0}, {"pushInfo", messages}, {"globalParms", parms}});
  }
  static Json pushNos(const Json& list) {
    Json out = Json::array();
    if (list.is_array())
      for (const Json& m : list) out.push_back(field(m, "pushNo"));
    return out;
  }

  std::unique_ptr<ddzpeer::WebPeer> web;
  std::shared_ptr<testutil::RecordingHostBridge> bridge;
};

}  // namespace activitiestest
