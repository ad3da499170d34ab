#pragma once
// The device start as `ddz --device --env test` composes it (updaterMain),
// against the local lobby server and the local web services on ephemeral
// ports, on the headless stage with a virtual clock. The test environment's
// settings point at both servers.
#include "app/Updater.h"
#include "engine/ControlButton.h"
#include "moduleLobby/minigames/UpdaterSceneCode.h"
#include "peer/UpdateWeb.h"
#include "peer/WebPeer.h"
#include "platform/Reachability.h"
#include "support/ComposedClient.h"

namespace updatertest {

class DeviceFixture : public testutil::ComposedClientTest {
 protected:
  DeviceFixture() {
    // The device's own start: the stage as the fixture has it, the lobby as it comes.
    client.stageWidth = client.stageHeight = 0;
    client.webBases = {"login", "pay", "web"};
    client.firstLobby = testutil::FirstLobby::AsItComes;
    // The device login takes the lobby from the host's login result.
    client.accountsOnLocalLobby = true;
  }
  void SetUp() override {
    ComposedClientTest::SetUp();
    // The device entry makes its own framework and controller.
    qap::reset();
    ONLINE_PARAM = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWeb());
  }
  void TearDown() override {
    if (HasFailure()) printLastLines(80, 300);
    releaseUpdater();
    platform::setReachabilityOverride(std::nullopt, std::nullopt);
    ComposedClientTest::TearDown();
  }

  // `ddz --device --env test`: the updater starts; nothing has run yet.
  // Without the web services, their bases point at a port where nothing listens.
  void startDevice(bool webUp = true) {
    if (!webUp) client.webBases.clear();
    ASSERT_NO_FATAL_FAILURE(startServers());
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    AppOptions o = appOptions();
    o.device = true;
    updaterMain(o);
    ASSERT_TRUE(updater());
  }
  bool loggedInOnLobby() {
    return gBaseLogic && gBaseLogic->lobbyLogic && gBaseLogic->lobbyLogic->userHasLogined() &&
           currentPageName() == "LobbyScene";
  }
  // Frames with the web services' I/O until done, at most maxSeconds of the virtual clock.
  bool webUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    for (double t = 0; t < maxSeconds && !done(); t += 0.05) {
      platform::httpClient().waitForIo(2);
      frame();
    }
    return done();
  }
  std::shared_ptr<UpdaterSceneCode> updaterView() {
    auto u = updater();
    return u && u->loadingScene ? std::dynamic_pointer_cast<UpdaterSceneCode>(u->loadingScene->view) : nullptr;
  }
  // The visible button whose title holds the text.
  std::shared_ptr<engine::ControlButton> button(const std::string& title) {
    std::function<std::shared_ptr<engine::ControlButton>(const std::shared_ptr<engine::Node>&)> find =
        [&](const std::shared_ptr<engine::Node>& n) -> std::shared_ptr<engine::ControlButton> {
      if (!n || !n->isVisible()) return nullptr;
      if (auto b = std::dynamic_pointer_cast<engine::ControlButton>(n)) {
        if (b->getCurrentTitle().find(title) != std::string::npos) return b;
        std::vector<std::string> texts;
        ctrltest::collectTexts(*b, texts);
        for (const auto& t : texts)
          if (t.find(title) != std::string::npos) return b;
      }
      for (const auto& c : n->getChildren())
        if (auto b = find(c)) return b;
      return nullptr;
    };
    return find(engine::director().getRunningScene());
  }
  void press(const std::string& title) {
    auto b = button(title);
    ASSERT_TRUE(b) << "no button " << title;
    tapNode(b);
    frame();
  }
  // Serves an update answer with these packages (a newer build, forced).
  Json script(const std::vector<ddzpeer::PeerPackage>& packages, ddzpeer::UpdateScript s = {}) {
    s.versionFiles = ddzpeer::serveVersionFiles(*web, packages);
    web->set("update", ddzpeer::updateAnswer(s));
    return s.versionFiles;
  }
  static ddzpeer::PeerPackage codePackage() {
    return {.name = "script", .type = 0, .ext = "script", .files = {{"interfaces/build.json", R"({"build": 1})"}}};
  }
  static ddzpeer::PeerPackage artPackage() { return {.name = "images", .files = {{"update/art.txt", "new art\n"}}}; }
  std::string gameFolder() const { return tmp.path() + "/game/mainGameDownload10/"; }
  platform::UserDefaults& ud() { return platform::UserDefaults::instance(); }

};

}  // namespace updatertest
