// The module registry, the framework's one reset, the hooks while nothing is
// installed and the packet-handler check against the loaded tables.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/TempDir.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/plugin/HostBridge.h"
#include "qapFW/util/Config.h"
#include "support/RecordingAppController.h"
#include "support/RecordingMiniGames.h"
#include "support/RecordingPlugins.h"

namespace {

// A game session that does nothing but record: every configuration it is given and how often it
// was run. This tells a reused session from a new one.
struct Session : qap::GameLogic {
  std::vector<Json> configs;
  int runs = 0;
  void setGameConfig(const Json& c) override { configs.push_back(c); }
  void run() override { ++runs; }
  void onGameExit() override {}
};

const PacketPackage& gamePackage() {
  // A function-local static, so the returned reference stays valid for as long as the registry or
  // the packet tables may use it.
  static const PacketPackage p{{{"pt_cg_test_req", 9001, {req("seat_", "int")}}}};
  return p;
}

// Starts each test with a reset registry and empty packet tables, then registers two modules: one
// with packets, pages and a session factory, and one with none of them. Log output is collected in
// `lines`, since much of what the registry refuses can be seen only there.
struct RegistryTest : ::testing::Test {
  std::vector<std::string> lines;
  int pageRegistrations = 0;
  int made = 0;

  void SetUp() override {
    qap::reset();
    // The packet tables are loaded separately from the framework's reset, so they are emptied here
    // as well; otherwise an opcode loaded by one test could be found by the next.
    loadPacketDefine(PacketPackage{});
    platform::setPrinter([this](std::string_view l) { lines.emplace_back(l); });
    // The page function and the factory capture the fixture to count their calls. The reset in
    // `TearDown` drops them before the fixture is destroyed.
    qap::modules().add({"moduleGame", {gamePackage}, [this] { ++pageRegistrations; }, [this] {
                          ++made;
                          return std::make_shared<Session>();
                        }});
    qap::modules().add({"moduleNoGame", {}, nullptr, nullptr});
  }
  void TearDown() override {
    // The printer writes into a member of this fixture, so it is taken out first.
    platform::setPrinter({});
    qap::reset();
    loadPacketDefine(PacketPackage{});
  }
  bool logged(const std::string& needle) const {
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RegistryTest, LoadingAddsPagesAndPacketsOnce) {
  // Registering a module is not enough: its packets enter the table only when it is loaded.
  EXPECT_FALSE(opcodeDefine.count("pt_cg_test_req"));
  EXPECT_TRUE(qap::modules().load("moduleGame"));
  // Loading again succeeds too, but without a second page registration.
  EXPECT_TRUE(qap::modules().load("moduleGame"));
  EXPECT_EQ(pageRegistrations, 1);
  EXPECT_EQ(opcodeDefine.at("pt_cg_test_req"), 9001);
  // `moduleGame` has its pages already and is passed over. `moduleNoGame` is registered with a
  // null page function, which must not be called.
  qap::modules().registerAllPages();
  EXPECT_EQ(pageRegistrations, 1);

  EXPECT_FALSE(qap::modules().load("moduleMissing"));
  EXPECT_TRUE(logged("no module moduleMissing"));
}

TEST_F(RegistryTest, RunModuleReusesTheRunningSessionOfTheSameModule) {
  auto first = qap::modules().runModule("moduleGame", Json{{"game_id", 1}});
  ASSERT_TRUE(first);
  auto again = qap::modules().runModule("moduleGame", Json{{"game_id", 2}});
  EXPECT_EQ(again, first);
  EXPECT_EQ(made, 1);
  // The cast holds because the factory above makes nothing but `Session` objects.
  auto* s = static_cast<Session*>(first.get());
  // The session is reused but not left alone: the second call hands it the new configuration and
  // runs it again, giving one object made and two runs.
  EXPECT_EQ(s->runs, 2);
  EXPECT_EQ(s->configs.back(), (Json{{"game_id", 2}}));
  EXPECT_EQ(qap::modules().currentGame, "moduleGame");

  // A module that cannot run leaves the running session in place.
  EXPECT_EQ(qap::modules().runModule("moduleNoGame", Json()), nullptr);
  EXPECT_TRUE(logged("module moduleNoGame has no GameLogic"));
  EXPECT_EQ(qap::modules().runModule("moduleMissing", Json()), nullptr);
  // Both failures return null, yet the session started earlier is still the current one. A caller
  // must therefore judge by the returned value, not by `gameLogic`.
  EXPECT_EQ(qap::modules().gameLogic, first);
}

// Room kinds: the first module that claims a kind plays it; a registration
// again under the same name replaces its claims.
TEST_F(RegistryTest, RoomKindsNameTheModuleThatPlaysThem) {
  auto& m = qap::modules();
  m.add({.name = "moduleCards", .roomKinds = {0, 1, 2}});
  // Kind 1 is claimed by both modules. `moduleCards` came first and keeps it; `moduleTwo` gets
  // only kind 3, and the clash is logged.
  m.add({.name = "moduleTwo", .roomKinds = {3, 1}});
  struct Case {
    int kind;
    const char* module;
  };
  for (const auto& c : {Case{0, "moduleCards"}, Case{1, "moduleCards"}, Case{2, "moduleCards"}, Case{3, "moduleTwo"},
                        Case{4, ""}, Case{-1, ""}})
    EXPECT_EQ(m.moduleOfRoomKind(c.kind), c.module) << c.kind;
  EXPECT_TRUE(logged("room kind 1 is played by moduleCards already; not by moduleTwo"));

  // The new claim list holds only 0, so kinds 1 and 2 are given up and kind 2 has no module until
  // another one claims it.
  m.add({.name = "moduleCards", .roomKinds = {0}});
  EXPECT_EQ(m.moduleOfRoomKind(0), "moduleCards");
  EXPECT_EQ(m.moduleOfRoomKind(2), "");
  // Kind 2 is free now, so the claim succeeds, while kind 3 is lost because the new list leaves it
  // out.
  m.add({.name = "moduleTwo", .roomKinds = {2}});
  EXPECT_EQ(m.moduleOfRoomKind(2), "moduleTwo");
  EXPECT_EQ(m.moduleOfRoomKind(3), "");
}

// Resource folders go on the search paths after the framework's own, in
// registration order and once each, so a module's files resolve by name.
TEST_F(RegistryTest, ResourceFoldersGoOnTheSearchPathsInRegistrationOrder) {
  testutil::TempDir tmp;
  const std::string zRes = tmp.file("moduleZRes/"), bRes = tmp.file("moduleBRes/");
  ASSERT_TRUE(platform::makeFolder(zRes + "images") && platform::makeFolder(bRes + "images"));
  // `only.png` exists in both folders and holds the path of its own folder, while `b.png` exists
  // in the second alone. The first shows which folder wins, the second that later folders are
  // still searched.
  for (const auto& folder : {zRes, bRes}) std::ofstream(folder + "images/only.png") << folder;
  std::ofstream(bRes + "images/b.png") << "b";

  auto& m = qap::modules();
  m.add({.name = "moduleZ", .resourceFolder = zRes});
  m.add({.name = "moduleB", .resourceFolder = bRes});
  // Names a folder that is already registered; it must not appear twice in the list.
  m.add({.name = "moduleSame", .resourceFolder = zRes});
  EXPECT_EQ(m.resourceFolders(), (std::vector<std::string>{zRes, bRes}));
  EXPECT_EQ(m.resourceFolderOf("moduleB"), bRes);
  // A module without a resource folder and an unknown module give the same empty answer.
  EXPECT_EQ(m.resourceFolderOf("moduleGame"), "");
  EXPECT_EQ(m.resourceFolderOf("moduleMissing"), "");

  // Search paths and the framework's own list are global, so both are saved here and put back at
  // the end for the tests that follow.
  const auto saved = platform::searchPaths();
  const auto savedPre = RES_LOAD_PRE_PATH;
  platform::setSearchPaths({});
  RES_LOAD_PRE_PATH = {tmp.file("base/")};
  m.addResourceSearchPaths();
  EXPECT_EQ(platform::searchPaths(), (std::vector<std::string>{tmp.file("base/"), zRes, bRes}));
  // The base folder has no such file, so the search goes on to `zRes`, which was registered before
  // `bRes`.
  EXPECT_EQ(platform::fullPathForFilename("images/only.png"), zRes + "images/only.png");
  EXPECT_EQ(platform::fullPathForFilename("images/b.png"), bRes + "images/b.png");
  platform::setSearchPaths(saved);
  RES_LOAD_PRE_PATH = savedPre;
}

TEST_F(RegistryTest, ResetDropsEveryInstalledService) {
  struct Lobby : qap::Lobby {
    std::shared_ptr<LogicBus> lobbyLogic() override { return nullptr; }
    void returnFromTable() override {}
    void showDebugLayer() override {}
    bool isMiniGameForScreen() override { return false; }
  };
  struct Bridge : HostBridge {};
  // The test keeps its own reference, so the object's address cannot be reused after the reset and
  // the pointer comparison below stays meaningful.
  auto lobby = std::make_shared<Lobby>();
  qap::services().lobby = lobby;
  auto games = std::make_shared<testutil::RecordingMiniGames>();
  games->entries = {{106, "game", "1.0"}};
  qap::services().app = std::make_shared<testutil::RecordingAppController>();
  qap::services().plugins = std::make_shared<testutil::RecordingPlugins>();
  qap::services().miniGames = games;
  // Shows that the manager answers yes before the reset, so the no afterwards is the reset's
  // doing.
  ASSERT_TRUE(qap::miniGames().hasMiniGame(106));
  // The host bridge and the named module service are installed through calls of their own, not as
  // fields of `services()`; the reset has to reach them too.
  setHostBridge(std::make_shared<Bridge>());
  qap::setModuleService<int>("moduleGame.state", std::make_shared<int>(7));
  qap::reset();
  EXPECT_NE(&qap::lobby(), lobby.get());
  EXPECT_FALSE(qap::services().app || qap::services().plugins || qap::services().miniGames);
  EXPECT_FALSE(qap::miniGames().hasMiniGame(106));
  // A bridge can still be asked for after the reset, so the check is on its type: it must no
  // longer be the one installed above.
  EXPECT_EQ(dynamic_cast<Bridge*>(&hostBridge()), nullptr);
  EXPECT_FALSE(qap::modules().has("moduleGame"));
  // The stored 7 is gone and the lookup reads as 0.
  EXPECT_EQ(qap::moduleService<int>("moduleGame.state"), 0);
}

// With no controller, plug-in manager or mini-game manager installed, each
// call is reported as a wiring error and answers "none".
TEST_F(RegistryTest, HooksWithNothingInstalledReportEachCallAndAnswerNone) {
  qap::app().setInPayBox(1);
  // The 1 set just before is not remembered, because there is no controller to hold it.
  EXPECT_EQ(qap::app().inPayBox(), 0);
  EXPECT_FALSE(qap::lobby().isMiniGameForScreen());
  EXPECT_EQ(qap::modules().runningTable(), nullptr);
  qap::app().endApplication();
  qap::plugins().logEventBegin("LobbyScene");
  EXPECT_FALSE(qap::plugins().distribution("novip"));
  EXPECT_TRUE(qap::plugins().plugins().empty());
  EXPECT_FALSE(qap::miniGames().hasMiniGame(106));
  EXPECT_TRUE(qap::miniGames().catalogue().empty());
  // Each line names the call and, where it has one, its argument, so a wiring error can be traced
  // to the caller. The mini-game lookup, for example, reports the id 106 it was asked about.
  for (const char* line : {"[ERR] setInPayBox(1): no application controller", "[ERR] inPayBox: no application controller",
                           "[ERR] endApplication: no application controller",
                           "[ERR] logEventBegin: no plug-in manager; dropped: LobbyScene",
                           "[ERR] distribution: no plug-in manager; novip reads as off",
                           "[ERR] hasMiniGame(106): no mini-game manager", "[ERR] catalogue: no mini-game manager"})
    EXPECT_TRUE(logged(line)) << line;
  EXPECT_EQ(qap::services().app, nullptr);  // nothing is installed by asking
}

TEST_F(RegistryTest, HandlersOfUnknownPacketsAreReported) {
  struct Table : BaseGameLogic {
    // The names are checked against the packet tables while the handlers are being added, that is,
    // during construction.
    Table() {
      addPacketHandler("pt_cg_test_req", [](const Json&) {});
      addPacketHandler("pt_cg_tset_req", [](const Json&) {});  // a typo
    }
  };
  // The load must come before the table is built: without it `pt_cg_test_req` would be unknown as
  // well and two names would be reported.
  qap::modules().load("moduleGame");
  // Drops what the load may have printed, so only lines from the table's constructor are counted.
  lines.clear();
  Table t;
  int reported = 0;
  for (const auto& l : lines) reported += l.find("is no packet of the loaded packet tables") != std::string::npos;
  // Exactly one report: the correctly spelled handler passes without a line.
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(logged("pt_cg_tset_req is no packet"));
}

}  // namespace
