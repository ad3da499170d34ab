/*
 * Brings the page layer up and down around each test and gives tests the means to drive it:
 * stepped frames, touches, keys and ready-made pages. SetUp opens the stage, puts the fakes into
 * the global services and then registers the modules; TearDown silences the log printer, closes
 * the stage and clears the globals it shares with other tests. What pages do through those
 * services can be read back from the fakes' lists and from logLines.
 */
#pragma once
// Headless stage for the page tests: an off-screen director (design 1920 x
// 1080), a scene manager, recording fakes of the application controller,
// the lobby logic and the plug-in manager, user defaults in a temporary
// folder, and a stepped virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "moduleLobby/core/LobbyDialogs.h"
#include "moduleLobby/core/LobbyViews.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/Services.h"
#include "qapFW/logic/MediaTables.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/Dialogs.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/ui/UIHelpers.h"
#include "qapFW/ui/UiAppController.h"
#include "qapFW/util/Config.h"
#include "support/PageStage.h"
#include "support/RecordingAppController.h"
#include "support/RecordingPlugins.h"

// The application controller with the page layer's real screens.
using FakeApp = testutil::RecordingAppControllerOver<UiAppController>;

// One object serves as both the lobby service and the lobby actions, so calls from either side
// land in one list in order of arrival. Arguments are joined to the name: type 2 and level 3 give
// "startGameByTypLevel2:2,3".
struct FakeLobby : qap::Lobby, LobbyActions {
  std::vector<std::string> calls;
  bool logined = false;
  bool miniGame = false;  // isMiniGameForScreen
  bool userHasLogined() override { return logined; }
  bool isMiniGameForScreen() override { return miniGame; }
  int defaultminigameid() override { return 106; }
  void showFreeCoinLayer() override { calls.push_back("showFreeCoinLayer"); }
  void startMiniGame(int id) override { calls.push_back("startMiniGame:" + std::to_string(id)); }
  void startGameByTypLevel2(int t, int l) override {
    calls.push_back("startGameByTypLevel2:" + std::to_string(t) + "," + std::to_string(l));
  }
  void showDebugLayer() override { calls.push_back("showDebugLayer"); }
  // There is no lobby bus here; a test that needs one makes its own LogicBus.
  std::shared_ptr<LogicBus> lobbyLogic() override { return nullptr; }
  void returnFromTable() override { calls.push_back("returnFromTable"); }
};

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops timers left over from an earlier test in the same process, before anything here
    // schedules new ones.
    platform::scheduler().reset();
    // Process id and test name keep the folders of parallel runs apart.
    tmp = std::filesystem::temp_directory_path() /
          ("ddz_pages_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left a folder of this name, and its defaults would
    // be loaded below.
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directories(tmp);
    platform::UserDefaults::instance().loadFrom((tmp / "UserDefault.json").string());
    // Exactly half the design in both directions, so the design keeps its proportions.
    sm = testutil::openPageStage(960, 540);
    // A failure returns from SetUp here, before modules are registered over a missing stage.
    ASSERT_TRUE(sm);
    UiAppController::install(app);
    qap::services().lobby = lobby;
    qap::services().plugins = plugins;
    setLobbyActions(lobby);
    registerModules();
    // The table is global, so entries of an earlier test would remain; tests add what they need
    // through useWaitSheet.
    pic_table_animation = Json::object();
    // The view is copied into a string, as its text need not outlive the call. Lines logged
    // earlier in SetUp are not counted by countLogs.
    platform::setPrinter([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    // The printer captures this, so it goes before the fixture does; lines logged while the stage
    // closes are not collected.
    platform::setPrinter({});
    testutil::closePageStage(sm);
    platform::UserDefaults::instance().reset();
    platform::scheduler().reset();
    std::filesystem::remove_all(tmp);
  }

  void frame(int n = 1, double dt = 1.0 / 60) { engine::director().stepFrames(n, dt); }
  // Rounds to the nearest whole number of frames: 0.4 s at 0.05 s is int(8 + 0.5) = 8. The half
  // keeps a quotient just below a whole number from losing a frame.
  void advance(double seconds, double dt = 0.05) {
    int n = int(seconds / dt + 0.5);
    frame(n, dt);
  }
  void tap(engine::Vec2 p) {
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Began, p);
    engine::eventDispatcher().dispatchTouch(engine::TouchPhase::Ended, p);
  }
  void tapNode(const std::shared_ptr<engine::Node>& n) {
    // On null this fails the test but returns only from the helper; the calling test goes on.
    ASSERT_TRUE(n);
    // Takes the middle of the node in its own space and converts it, so the position and scale of
    // its parents are included.
    tap(n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2}));
  }
  void backKey() { engine::eventDispatcher().dispatchKey(engine::KeyCode::Back); }
  int countLogs(const std::string& needle) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    for (auto& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
  }
  BaseViewPtr currentView() const { return sm->currentPage ? sm->currentPage->view : nullptr; }

  // Both wait animations (the wait layer's and the loading one's) read one
  // sheet of nine frames of 0.1 s, cellsInRow cells a row; cached copies go.
  static void useWaitSheet(const std::string& file, int cellsInRow) {
    const Json entry = {{"strFile", file}, {"nDuration", 100}, {"sRect", {0, 0, 0, 0}},
                        {"nTotal", 9}, {"nWFrames", cellsInRow}, {"nHFrames", 1}};
    for (const char* key : {"blockUI", "newLoading"}) {
      pic_table_animation[key] = entry;
      // An animation cached under this name would be returned without reading the new entry.
      engine::AnimationCache::instance().removeAnimation(key);
    }
  }
  // A code scene page, not entered yet, on the fixture's logic unless another is given.
  std::shared_ptr<BasePage> codeScene(const std::string& name, const std::string& module = "testModule",
                                      std::shared_ptr<LogicBus> on = nullptr, std::function<void()> cback = nullptr) {
    PageOptions o;
    o.isCodeScene = true;
    o.cback = std::move(cback);
    return BasePage::create(on ? on : logic, name, module, o);
  }
  // A code page entered as the app's first scene.
  std::shared_ptr<BasePage> firstScene(const std::string& name = "FirstScene") {
    auto page = codeScene(name);
    // With no page before it the entry completes at once, so currentPage is set without a frame.
    page->enterScene(false);
    return page;
  }

  std::filesystem::path tmp;
  // GoogleTest builds a new fixture for each test, so the recorded lists start empty.
  std::shared_ptr<FakeApp> app = std::make_shared<FakeApp>();
  std::shared_ptr<FakeLobby> lobby = std::make_shared<FakeLobby>();
  std::shared_ptr<testutil::RecordingPlugins> plugins = std::make_shared<testutil::RecordingPlugins>();
  std::shared_ptr<SceneManager> sm;
  std::shared_ptr<LogicBus> logic = std::make_shared<LogicBus>();
  std::vector<std::string> logLines;
};
