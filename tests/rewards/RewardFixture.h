#pragma once
// The client as `ddz --env test` composes it (desktopMain), on the headless
// stage with a virtual clock, against the local lobby server and its web
// half: the lobby and every web base of the test environment point at them.
// The reward pages' tests open their pages from the lobby and play them.
#include "engine/ControlButton.h"
#include "engine/TableView.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "moduleLobby/core/LobbyShop.h"
#include "moduleLobby/rewards/SignInRules.h"
#include "moduleLobby/home/LobbyScene.h"
#include "peer/RewardLobby.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"
#include "support/ComposedClient.h"

namespace rewardtest {

class RewardTest : public testutil::ComposedClientTest {
 protected:
  // The lobby's first entry as the account's day brings it; exchanges and
  // rewards keep the lobby's books.
  RewardTest() {
    client.firstLobby = testutil::FirstLobby::AsItComes;
    client.webKeepsLobbyBooks = true;
  }

  // `ddz --env test` until the player is on the lobby page; the sign-in
  // pop-up that a first login of the day opens is closed unless kept.
  void startClient(bool keepSignIn = false) {
    ASSERT_NO_FATAL_FAILURE(launchClient());
    ASSERT_TRUE(ioFrameUntil([&] { return onLobbyPage(); }));
    // The lists of the first login arrive over the web.
    ioFrameUntil([] { return false; }, 40);
    if (!keepSignIn && scenes()->hasPopUp("QianDaoLayerNew")) {
      scenes()->removePopUp("QianDaoLayerNew");
      frame();
    }
  }

  SceneManager* scenes() { return SceneManager::current(); }
  ddzpeer::RewardLobby& rewards() { return peer->rewards(); }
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
  void press(const std::shared_ptr<engine::Node>& n) { tap(n); }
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
};

}  // namespace rewardtest
