#pragma once
// The client as `ddz --env test` composes it (desktopMain on the headless
// stage with a virtual clock), its lobby on the local lobby server and its
// web services (login, mall, web and activity service) on the local web
// server, whose activity and push lists each case sets before the login.
// A recording host bridge with a web view stands in for the phone host
// unless a case asks for the desktop's.
#include <memory>
#include <string>

#include "support/ComposedClient.h"
#include "engine/ControlButton.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/activities/HuoDongScene.h"
#include "moduleLobby/home/LobbyScene.h"
#include "moduleLobby/activities/TuiSongZhanShiLayer.h"
#include "peer/WebPeer.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/util/PushStore.h"
#include "support/RecordingHostBridge.h"

namespace activitiestest {

class ActivitiesTest : public testutil::ComposedClientTest {
 protected:
  void SetUp() override {
    ComposedClientTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(startWeb());
    web->set("activity", Json::array());
  }
  void TearDown() override {
    // A failed case shows the client's last lines.
    if (HasFailure()) printLastLines();
    platform::httpClient().cancelAll();
    setHostBridge(nullptr);
    ComposedClientTest::TearDown();
  }

  // `ddz --env test` at the given screen size until the player is logged in
  // on the lobby page; with a bridge, that host stands in for the phone's.
  // Nothing is over the lobby's first page (no sign-in pop-up, no standing
  // offer): it shows the pushed messages at once.
  void startClient(int width = 1280, int height = 720, bool withBridge = true) {
    client.stageWidth = client.windowWidth = width;
    client.stageHeight = client.windowHeight = height;
    ASSERT_NO_FATAL_FAILURE(launchClient());
    if (withBridge) {
      bridge = std::make_shared<testutil::RecordingHostBridge>();
      setHostBridge(bridge);
    }
    ASSERT_TRUE(frameUntil([&] { return onLobbyPage(); }, 30)) << currentPageName();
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

  std::string uid() { return asString(lobby().user().field("ply_guid_")); }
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

  std::shared_ptr<testutil::RecordingHostBridge> bridge;
};

}  // namespace activitiestest
