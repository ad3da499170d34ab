// The application's module registry: the three-player game is a module
// whose session the registry makes and runs with a room record.
#include <gtest/gtest.h>

#include "app/AppGameHost.h"
#include "app/Modules.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleLobby/core/LobbyGameLogic.h"
#include "moduleLobby/core/LobbyPacketPackage.h"
#include "moduleTable/logics/GameLogic.h"
#include "platform/Scheduler.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"

TEST(Modules, ThreePlayerGameSessionComesFromTheRegistry) {
  qap::reset();
  platform::scheduler().reset();
  loadLobbyPacketDefine();
  registerModules();
  // The sessions' host the application installs with its controller.
  installAppGameHost({});
  ASSERT_TRUE(qap::modules().load(kDdzModule));
  EXPECT_TRUE(opcodeDefine.count("pt_cb_login_req"));
  EXPECT_EQ(opcodeDefine.at("pt_cg_play_card_ack"), 5105);

  Json room = {{"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", "1"}}}, {"isLaiZi", 2}};
  auto logic = std::dynamic_pointer_cast<GameLogic>(qap::modules().runModule(kDdzModule, room));
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->packageName(), "moduleDdz");
  EXPECT_EQ(logic->curSocketConfigList, room);
  EXPECT_EQ(logic->isMatch, 1);
  EXPECT_NE(logic->gameSocket, nullptr);
  logic->onGameExit();
  qap::modules().gameLogic.reset();
  qap::reset();
  platform::scheduler().reset();
}

// The application's registration names the module of each room kind and its
// resource folder; a module registered again replaces the earlier entry.
TEST(Modules, RoomKindsAndResourceFoldersComeFromTheRegistration) {
  qap::reset();
  registerModules();
  auto& m = qap::modules();
  for (int kind : {rooms::kClassic, rooms::kWildCard, rooms::kMatch}) EXPECT_EQ(m.moduleOfRoomKind(kind), kDdzModule) << kind;
  EXPECT_EQ(rooms::gameModuleOf(-1), kDdzModule);
  EXPECT_EQ(rooms::defaultCardModule(), kDdzModule);
  EXPECT_EQ(m.resourceFolderOf(kDdzModule), "res/moduleDDZRes/");
  EXPECT_EQ(m.resourceFolders(), (std::vector<std::string>{"res/moduleDDZRes/"}));
  EXPECT_EQ(m.moduleOfRoomKind(rooms::kTwoPlayer), "moduleDdzTwo");
  // The two-player module brings its packets, its pages and its session.
  const qap::ModuleEntry* two = m.find("moduleDdzTwo");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->packages.size(), 1u);
  EXPECT_TRUE(two->registerPages);
  EXPECT_TRUE(two->gameLogic);

  struct Two : qap::GameLogic {
    void setGameConfig(const Json&) override {}
    void run() override {}
    void onGameExit() override {}
  };
  m.add({.name = "moduleDdzTwo", .gameLogic = [] { return std::make_shared<Two>(); }, .roomKinds = {rooms::kTwoPlayer}});
  EXPECT_EQ(m.moduleOfRoomKind(rooms::kTwoPlayer), "moduleDdzTwo");
  EXPECT_NE(m.makeGameLogic("moduleDdzTwo"), nullptr);
  qap::reset();
}
