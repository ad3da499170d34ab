// The application's module registry: the three-player game is a module
// whose session the registry makes and runs with a room record.
#include <gtest/gtest.h>

#include "app/AppGameHost.h"
#include "app/Modules.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleLobby/logics/LobbyPacketPackage.h"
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
