#pragma once
// The device start as `ddz --device --env test` composes it (updaterMain),
// against the local lobby server and the local web services on ephemeral
// ports, on the headless stage with a virtual clock. The test environment's
// settings point at both servers.
#include <fstream>

#include "app/Updater.h"
#include "ctrl/CtrlFixture.h"
#include "engine/ControlButton.h"
#include "moduleLobby/views/UpdaterSceneCode.h"
#include "peer/UpdateWeb.h"
#include "peer/WebPeer.h"
#include "platform/Reachability.h"

namespace updatertest {

class DeviceFixture : public ctrltest::CtrlTest {
 protected:
  void SetUp() override {
    CtrlTest::SetUp();
    // The device entry makes its own framework and controller.
    qap::reset();
    ONLINE_PARAM = nullptr;
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
  }
  void TearDown() override {
    if (HasFailure())
      for (size_t i = logLines.size() > 80 ? logLines.size() - 80 : 0; i < logLines.size(); ++i)
        std::fprintf(stderr, "  | %s\n", logLines[i].substr(0, 300).c_str());
    releaseUpdater();
    platform::setReachabilityOverride(std::nullopt, std::nullopt);
    setSettingsFolder("");
    web.reset();
    CtrlTest::TearDown();
  }

  // The settings of the source tree with the test environment on the local servers.
  void writeSettings(bool webUp = true) {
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
        for (const char* base : {"login", "pay", "web"})
          env[base] = webUp ? web->url("/" + std::string(base) + "/") : "http://127.0.0.1:9/";
        text = cfg.dump();
      } else if (std::string(name) == "test_accounts.json") {
        // The device login takes the lobby from the host's login result.
        Json accounts = *parseJson(*text);
        for (Json& a : accounts["accounts"]) a["port"] = std::to_string(peer->port());
        text = accounts.dump();
        // The desktop substitute reads its accounts through the search paths.
        platform::makeFolder(tmp.path() + "/res/settings");
        std::ofstream(tmp.path() + "/res/settings/" + name) << *text;
        platform::addSearchPath(tmp.path() + "/res/", true);
      }
      std::ofstream(dir + "/" + name) << *text;
    }
    setSettingsFolder(dir);
  }

  // `ddz --device --env test`: the updater starts; nothing has run yet.
  void startDevice(bool webUp = true) {
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    ASSERT_NO_FATAL_FAILURE(writeSettings(webUp));
    AppOptions o;
    o.device = true;
    o.env = ENV_TEST;
    o.verbose = true;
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

  std::unique_ptr<ddzpeer::WebPeer> web;
};

}  // namespace updatertest
