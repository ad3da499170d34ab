// The module registry, the framework's one reset and the packet-handler
// check against the loaded tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "qapFW/logic/BaseGameLogic.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/net/PacketDefine.h"
#include "qapFW/plugin/HostBridge.h"

namespace {

struct Session : qap::GameLogic {
  std::vector<Json> configs;
  int runs = 0;
  void setGameConfig(const Json& c) override { configs.push_back(c); }
  void run() override { ++runs; }
};

const PacketPackage& gamePackage() {
  static const PacketPackage p{{{"pt_cg_test_req", 9001, {req("seat_", "int")}}}};
  return p;
}

struct RegistryTest : ::testing::Test {
  std::vector<std::string> lines;
  int pageRegistrations = 0;
  int made = 0;

  void SetUp() override {
    qap::reset();
    loadPacketDefine(PacketPackage{});
    platform::setPrinter([this](std::string_view l) { lines.emplace_back(l); });
    qap::modules().add({"moduleGame", {gamePackage}, [this] { ++pageRegistrations; }, [this] {
                          ++made;
                          return std::make_shared<Session>();
                        }});
    qap::modules().add({"moduleNoGame", {}, nullptr, nullptr});
  }
  void TearDown() override {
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
  EXPECT_FALSE(opcodeDefine.count("pt_cg_test_req"));
  EXPECT_TRUE(qap::modules().load("moduleGame"));
  EXPECT_TRUE(qap::modules().load("moduleGame"));
  EXPECT_EQ(pageRegistrations, 1);
  EXPECT_EQ(opcodeDefine.at("pt_cg_test_req"), 9001);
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
  auto* s = static_cast<Session*>(first.get());
  EXPECT_EQ(s->runs, 2);
  EXPECT_EQ(s->configs.back(), (Json{{"game_id", 2}}));
  EXPECT_EQ(qap::modules().currentGame, "moduleGame");

  // A module that cannot run leaves the running session in place.
  EXPECT_EQ(qap::modules().runModule("moduleNoGame", Json()), nullptr);
  EXPECT_TRUE(logged("module moduleNoGame has no GameLogic"));
  EXPECT_EQ(qap::modules().runModule("moduleMissing", Json()), nullptr);
  EXPECT_EQ(qap::modules().gameLogic, first);
}

TEST_F(RegistryTest, ResetDropsEveryInstalledService) {
  struct Lobby : qap::Lobby {
    std::shared_ptr<LogicBus> lobbyLogic() override { return nullptr; }
    void returnFromTable() override {}
    void showDebugLayer() override {}
  };
  struct Bridge : HostBridge {};
  auto lobby = std::make_shared<Lobby>();
  qap::services().lobby = lobby;
  setHostBridge(std::make_shared<Bridge>());
  qap::setModuleService<int>("moduleGame.state", std::make_shared<int>(7));
  qap::reset();
  EXPECT_NE(&qap::lobby(), lobby.get());
  EXPECT_EQ(dynamic_cast<Bridge*>(&hostBridge()), nullptr);
  EXPECT_FALSE(qap::modules().has("moduleGame"));
  EXPECT_EQ(qap::moduleService<int>("moduleGame.state"), 0);
}

TEST_F(RegistryTest, HandlersOfUnknownPacketsAreReported) {
  struct Table : BaseGameLogic {
    Table() {
      addPacketHandler("pt_cg_test_req", [](const Json&) {});
      addPacketHandler("pt_cg_tset_req", [](const Json&) {});  // a typo
    }
  };
  qap::modules().load("moduleGame");
  lines.clear();
  Table t;
  int reported = 0;
  for (const auto& l : lines) reported += l.find("is no packet of the loaded packet tables") != std::string::npos;
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(logged("pt_cg_tset_req is no packet"));
}

}  // namespace
