#pragma once
// The application controller on a headless stage: an off-screen director,
// the desktop substitutes of the host, user defaults and the writable folder
// in a temporary folder, a virtual clock (scheduler and wall clock move
// together) and, when a test wants it, the local lobby server on an
// ephemeral port.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/BaseLogic.h"
#include "app/Modules.h"
#include "app/gap.h"
#include "app/plugin_gap.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "moduleLobby/core/LobbyWork.h"
#include "peer/LobbyPeer.h"
#include "platform/FileUtils.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/plugin/MBPluginManager.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/ResourceManager.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"
#include "support/EventLog.h"
#include "support/HeadlessStage.h"
#include "support/RecordingLobbyWork.h"
#include "support/TestShop.h"

namespace ctrltest {

// The lobby's router, recording what the controller asks of it. The entry,
// login choice, generic pop-up and offline start are only recorded; the rest
// also runs the lobby's own work.
class RecordingRouter : public testutil::RecordingLobbyWork {
 public:
  RecordingRouter() {
    next = std::make_shared<LobbyOwnWork>();
    recordOnly = {"EnterLobby", "showLoginTypeLayer", "showYouXiTanChu", "startRobotGame"};
  }
};

using EventLog = testutil::EventLog;

// The labels' texts under a node, depth first.
inline void collectTexts(const engine::Node& node, std::vector<std::string>& out) {
  if (auto* l = dynamic_cast<const engine::Label*>(&node)) out.push_back(l->getString());
  if (auto* a = dynamic_cast<const engine::LabelAtlas*>(&node)) out.push_back(a->getString());
  for (const auto& c : node.getChildren()) collectTexts(*c, out);
}

class CtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    wallOffset = 0;
    platform::setWallClock([] { return kEpoch + wallOffset + platform::scheduler().now(); });
    platform::setWritablePath(tmp.path());
    platform::addDefaultResourcePath(DDZ_SOURCE_DIR);
    platform::UserDefaults::instance().loadFrom(tmp.file("UserDefault.json"));
    loadConfig();
    PLUGIN_ENV = ENV_TEST;
    IS_TEST_MODE.reset();
    PacketSocket::resetSettings();
    ASSERT_TRUE(testutil::startHeadless(480, 270));
    qap::reset();
    getURL();
    loadGap();
    installPluginGapFactory();
    GapPluginProxy::setAnswerThroughCallbacks(false);
    qapFWInit();
    // The updater's copy of the online parameters: the start goes on at once
    // (a test that fetches them clears it).
    ONLINE_PARAM = Json::object();
    platform::setPrinter([this](std::string_view l) { logLines.emplace_back(l); });
  }

  void TearDown() override {
    platform::setPrinter({});
    if (gBaseLogic && gBaseLogic->lobbyLogic) gBaseLogic->lobbyLogic->closeSocket();
    qap::reset();
    gBaseLogic.reset();
    peer.reset();
    testutil::stopHeadless();
    platform::setWallClock(nullptr);
    platform::scheduler().reset();
    platform::UserDefaults::instance().reset();
    platform::resetWritablePath();
    GapPluginProxy::setAnswerThroughCallbacks(false);
    IS_TEST_MODE.reset();
    ONLINE_PARAM = nullptr;
  }

  // The controller as the desktop entry makes it, on the recording router or
  // (with none) on the app's plain lobby page.
  BaseLogic& makeController(std::shared_ptr<LobbyWork> withRouter = nullptr) {
    gBaseLogic = std::make_shared<BaseLogic>();
    gBaseLogic->init(std::move(withRouter));
    gBaseLogic->setVersion(SHOW_VERSION);
    gBaseLogic->setSocketConfig(socketConfigOf(ENV_TEST));
    return *gBaseLogic;
  }

  // The local lobby server; the controller's lobby endpoint points at it.
  void startPeer() {
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    // The test environment's endpoint (which the desktop substitute hands on
    // at a login) is this server.
    SOCKET_CONFIGS[size_t(ENV_TEST)] = peerConfig();
    if (gBaseLogic) gBaseLogic->setSocketConfig(peerConfig());
  }
  // Runs the controller against a lobby port with nothing listening (the one
  // of a server that has just gone) until it shows its dialog.
  void runWithoutServer(BaseLogic& c) {
    startPeer();
    Json config = peerConfig();
    peer.reset();
    c.setSocketConfig(config);
    c.run();
    ASSERT_TRUE(frameUntil([&] { return !c.lastLobbyDialog.empty(); }, 120));
  }
  Json peerConfig() const {
    return {{"socketType", "PacketSocket"},
            {"lobbySocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}}}};
  }

  // One frame of dt seconds; the server answers what it got.
  void frame(double dt = 0.05) {
    engine::director().stepFrames(1, dt);
    if (peer) peer->pump(1);
  }
  void advance(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
  }
  bool frameUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    for (double t = 0; t < maxSeconds; t += 0.05) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Frames with real web I/O between them; eachFrame runs after every frame.
  bool ioFrameUntil(const std::function<bool()>& done, int maxFrames = 1200,
                    const std::function<void()>& eachFrame = nullptr) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      platform::httpClient().waitForIo(2);
      frame();
      if (eachFrame) eachFrame();
    }
    return done();
  }
  // A touch down and up at the middle of a node.
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    ASSERT_TRUE(n);
    const auto p = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
  }

  // The test account the desktop substitute logs in with.
  const ddzpeer::LobbyPeer::Account& gapAccount() const {
    const std::string pid = getString(GapPluginProxy::getInstance()->chooseTestAccount(), "pid");
    for (const auto& a : peer->accounts())
      if (a.pid == pid) return a;
    return peer->accounts().front();
  }

  bool logged(const std::string& needle) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
  }
  std::vector<std::string> screenTexts() const {
    std::vector<std::string> out;
    if (auto scene = engine::director().getRunningScene()) collectTexts(*scene, out);
    return out;
  }
  bool onScreen(const std::string& needle) const {
    auto texts = screenTexts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(needle) != std::string::npos; });
  }
  std::string currentPageName() const {
    auto* sm = SceneManager::current();
    return sm && sm->currentPage ? sm->currentPage->pageName : "";
  }

  static constexpr double kEpoch = 1767000000;
  // Moves the wall clock alone: no timer runs and no socket is polled.
  static inline double wallOffset = 0;
  testutil::TempDir tmp;
  std::vector<std::string> logLines;
  std::unique_ptr<ddzpeer::LobbyPeer> peer;
};

// The controller on the recording router with its plug-in manager (and,
// when loadPlugins is set, its plug-ins), entered on a plain code page for
// the wait layer and the dialogs to show on.
class RoutedCtrlTest : public CtrlTest {
 protected:
  void SetUp() override {
    CtrlTest::SetUp();
    router = std::make_shared<RecordingRouter>();
    makeController(router);
    c().initPluginManager();
    if (loadPlugins) c().MBPluginManager->loadPlugins();
    PageOptions o;
    o.isCodeScene = true;
    BasePage::create(c().lobbyLogic, "AnyPage", "moduleLobby", o)->enterScene(false);
    advance(0.5);
  }
  BaseLogic& c() { return *gBaseLogic; }

  bool loadPlugins = false;
  std::shared_ptr<RecordingRouter> router;
};

}  // namespace ctrltest
