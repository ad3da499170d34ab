#pragma once
// The client exactly as `ddz --env test` composes it (desktopMain, or the
// device's updaterMain), on the headless stage with a virtual clock, its
// lobby on the local lobby server and its web services on the local web
// server, both on ephemeral ports. The test environment's settings are the
// source tree's with the lobby and the chosen web bases on those servers;
// every other web base points at a port where nothing listens, so no case
// reaches a server it did not start.
//
// A fixture sets `client` (in its constructor or before its start) for the
// few ways the cases differ: the stage and window size, the web server and
// the bases it serves, what the lobby's first entry shows, the settings'
// extra keys. The servers stand before the client starts, so a case scripts
// them between startServers() and launchClient() (or in beforeStart).
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ctrl/CtrlFixture.h"
#include "moduleLobby/core/LobbyLogic.h"
#include "peer/WebPeer.h"
#include "qapFW/util/Config.h"
#include "support/QuietLobbyStart.h"

#ifndef DDZ_SCREENSHOT_DIR
#define DDZ_SCREENSHOT_DIR "."
#endif

namespace testutil {

// What the lobby's first entry shows.
enum class FirstLobby {
  AsItComes,      // whatever the account's day brings: the sign-in pop-up, a standing offer
  SignedInToday,  // no sign-in pop-up; the offers as they come
  Quiet,          // nothing over the lobby (see quietLobbyStart)
};

struct ComposedOptions {
  // The headless stage's size; 0 keeps the fixture's small stage.
  int stageWidth = 1280, stageHeight = 720;
  // The window size handed to the entry; 0 for its default.
  int windowWidth = 0, windowHeight = 0;
  bool verbose = true;
  // Whether the local web server runs, and the test environment's bases it
  // serves (the others point at a port where nothing listens).
  bool web = true;
  std::vector<std::string> webBases = {"login", "pay", "web", "activity"};
  // The lobby and the web half share one account book, as in ddz-peer.
  bool sharedAccountBook = false;
  // The web half's exchanges and rewards spend and credit the lobby's books.
  bool webKeepsLobbyBooks = false;
  // The test accounts' login result names the local lobby's port (the
  // device login takes its lobby from there); the desktop substitute then
  // reads them through the search paths.
  bool accountsOnLocalLobby = false;
  FirstLobby firstLobby = FirstLobby::Quiet;
  // Top-level keys put into the test's config.json.
  Json configExtra = Json::object();
};

class ComposedClientTest : public ctrltest::CtrlTest {
 protected:
  void TearDown() override {
    setSettingsFolder("");
    ctrltest::CtrlTest::TearDown();
    web.reset();
  }

  // The web server, when the options want one and it is not up yet.
  void startWeb() {
    if (!client.web || web) return;
    web = std::make_unique<ddzpeer::WebPeer>();
    ASSERT_TRUE(web->listening());
  }
  // The lobby server and the web server.
  void startServers() {
    if (!peer) {
      peer = std::make_unique<ddzpeer::LobbyPeer>();
      ASSERT_TRUE(peer->loadAccounts());
    }
    ASSERT_NO_FATAL_FAILURE(startWeb());
    if (client.sharedAccountBook && web) peer->useAccountBook(web->sharedAccountBook());
    if (client.webKeepsLobbyBooks && web) web->lobbyBook = peer->bookDesk();
  }

  // The source tree's settings with the test environment on the local servers.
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
        for (const char* base : {"login", "pay", "web", "activity"}) env[base] = "http://127.0.0.1:9/";
        if (web)
          for (const auto& base : client.webBases) env[base] = web->url("/" + base + "/");
        for (const auto& [k, v] : client.configExtra.items()) cfg[k] = v;
        text = cfg.dump();
      } else if (std::string(name) == "test_accounts.json" && client.accountsOnLocalLobby) {
        Json accounts = *parseJson(*text);
        for (Json& a : accounts["accounts"]) a["port"] = std::to_string(peer->port());
        text = accounts.dump();
        platform::makeFolder(tmp.path() + "/res/settings");
        std::ofstream(tmp.path() + "/res/settings/" + name) << *text;
        platform::addSearchPath(tmp.path() + "/res/", true);
      }
      std::ofstream(dir + "/" + name) << *text;
    }
    setSettingsFolder(dir);
  }

  // The entry's options: the test environment, the window size.
  AppOptions appOptions() const {
    AppOptions o;
    o.env = ENV_TEST;
    o.verbose = client.verbose;
    o.width = client.windowWidth;
    o.height = client.windowHeight;
    return o;
  }

  // The stage, the servers, the settings and `ddz --env test` started;
  // nothing has run yet.
  void launchClient() {
    if (client.stageWidth > 0 && client.stageHeight > 0) {
      testutil::stopHeadless();
      ASSERT_TRUE(testutil::startHeadless(client.stageWidth, client.stageHeight));
    }
    ASSERT_NO_FATAL_FAILURE(startServers());
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    if (beforeStart) {
      ASSERT_NO_FATAL_FAILURE(beforeStart());
    }
    switch (client.firstLobby) {
      case FirstLobby::AsItComes:
        break;
      case FirstLobby::SignedInToday:
        platform::userDefaults().setString(gapAccount().pid + "QianDaoTime",
                                           lobbytext::shortDate(platform::epochSeconds()));
        break;
      case FirstLobby::Quiet:
        testutil::quietLobbyStart(*peer, web.get(), gapAccount().pid);
        break;
    }
    desktopMain(appOptions());
    ASSERT_TRUE(gBaseLogic);
  }
  bool onLobbyPage() const {
    return gBaseLogic && gBaseLogic->lobbyLogic && gBaseLogic->lobbyLogic->userHasLogined() &&
           currentPageName() == "LobbyScene";
  }
  // launchClient() until the player is logged in on the lobby page.
  void startClient() {
    ASSERT_NO_FATAL_FAILURE(launchClient());
    ASSERT_TRUE(frameUntil([&] { return onLobbyPage(); }, 30)) << currentPageName();
  }
  // Frames with web I/O until no web request is in flight.
  void settleWeb(int maxFrames = 200) {
    ioFrameUntil([] { return platform::httpClient().activeCount() == 0; }, maxFrames);
  }

  LobbyLogic& lobby() { return *gBaseLogic->lobbyLogic; }
  int64_t guid() const { return std::stoll(gapAccount().pid); }
  std::shared_ptr<BaseView> currentView() const {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? sm->currentPage->view : nullptr;
  }
  template <class V>
  std::shared_ptr<V> popUp(const std::string& name) const {
    auto* sm = SceneManager::current();
    auto page = sm ? sm->popUp(name) : nullptr;
    return page ? std::dynamic_pointer_cast<V>(page->view) : nullptr;
  }

  // The first visible label under node whose text holds text.
  static std::shared_ptr<engine::Node> labelWithText(const std::shared_ptr<engine::Node>& node, const std::string& text) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(node); l && l->getString().find(text) != std::string::npos)
      return node;
    for (const auto& c : node->getChildren())
      if (auto found = labelWithText(c, text)) return found;
    return nullptr;
  }
  std::shared_ptr<engine::Node> onStage(const std::string& text) const {
    return labelWithText(engine::director().getRunningScene(), text);
  }

  // The first node under root of that layout name that a player sees.
  static std::shared_ptr<engine::Node> shownNamed(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& c : root->getChildren())
      if (auto found = shownNamed(c, name)) return found;
    return nullptr;
  }
  // A touch (began and ended at its centre) on a node, then a frame.
  void tap(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    tapNode(n);
    frame();
  }
  // A touch on the control of that layout name under root, as a player
  // presses it: it must be on the screen.
  void touch(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    ASSERT_TRUE(root);
    auto n = root->findDescendantByName(name);
    ASSERT_TRUE(n) << name;
    ASSERT_TRUE(n->isVisibleInTree()) << name;
    tap(n);
  }
  // A touch on the shown control of that layout name anywhere on the stage.
  void touch(const std::string& name) {
    auto n = shownNamed(engine::director().getRunningScene(), name);
    ASSERT_TRUE(n) << "no control " << name << " on the stage";
    tap(n);
  }

  void shot(const std::string& name) {
    platform::makeFolder(DDZ_SCREENSHOT_DIR);
    EXPECT_TRUE(engine::director().saveScreenshot(std::string(DDZ_SCREENSHOT_DIR) + "/" + name));
  }
  // The client's last lines, for a failed case.
  void printLastLines(size_t count = 80, size_t width = std::string::npos) const {
    for (size_t i = logLines.size() > count ? logLines.size() - count : 0; i < logLines.size(); ++i)
      std::fprintf(stderr, "  | %s\n", logLines[i].substr(0, width).c_str());
  }

  ComposedOptions client;
  std::unique_ptr<ddzpeer::WebPeer> web;
  // Runs once the servers stand and the settings are written, before the client starts.
  std::function<void()> beforeStart;
};

}  // namespace testutil
