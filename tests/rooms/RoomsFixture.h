#pragma once
// The lobby fixture with a game module that records what the lobby hands
// it: the game modules "moduleDdz" and "moduleDdzTwo" are registered with a
// stub session and the room kinds each plays, and the controller fake keeps the session the lobby makes.
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyFixture.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/Distribution.h"
#include "support/RecordingLobbyTable.h"

namespace roomstest {

using GameLog = testutil::TableLog;
using StubGame = testutil::RecordingLobbyTable;

// The session is the module registry's; the router's and game start's own
// operations run for real unless a test records them.
class RoomsApp : public lobbytest::RecordingApp {
 public:

  void onNeedMoney(const std::string& reason, int64_t minimum, std::optional<int> kind) override {
    if (kind) record("onNeedMoneyMainGame", {reason, minimum, *kind});
    else record("onNeedMoney", {reason, minimum});
  }
  void closeConfirmBox() override { record("closeConfirmBox"); }
  // The re-entry and the offline start are recorded and run by the lobby's own work.
  RoomsApp() {
    recordOnly.erase("reEnterGame");
    recordOnly.erase("startRobotGame");
  }
  void showYouXiBiBuZu(const Json& room) override { record("showYouXiBiBuZu", room); }
  void showLaiZiTips(int level) override { record("showLaiZiTips", level); }
  void showBiSaiWinScene() override { record("showBiSaiWinScene"); }
  void showBiSaiFailScene(const Json& init) override { record("showBiSaiFailScene", init); }
  void goBackToMain() override { record("goBackToMain"); }

  void record(const std::string& n, Json a = Json()) { calls.push_back({n, std::move(a), platform::scheduler().now()}); }
};

class RoomsTest : public lobbytest::LobbyTest {
 protected:
  void SetUp() override {
    qap::reset();
    LobbyTest::SetUp();
    rooms = std::make_shared<RoomsApp>();
    app = rooms;
    lobby = LobbyLogic::create(rooms, rooms, rooms);
    for (const auto& [name, kinds] : gameModules) {
      qap::modules().add({.name = name,
                          .gameLogic = [this, name] {
                            auto s = std::make_shared<GameLog::Session>();
                            s->module = name;
                            games.sessions.push_back(s);
                            return std::make_shared<StubGame>(s);
                          },
                          .roomKinds = kinds});
    }
  }
  void TearDown() override {
    lobby.reset();
    rooms.reset();
    LobbyTest::TearDown();
    qap::reset();
    resetDistributionTable();
  }

  // A room record as the server sends it.
  static Json room(int id, int64_t minMoney, int online, const std::string& ext, int port = 7000) {
    return {{"server_id_", id},          {"game_id_", 10},       {"server_name_", "room" + std::to_string(id)},
            {"server_addr_", "127.0.0.1"}, {"server_port_", port}, {"min_money_", minMoney},
            {"online_player_num_", online}, {"ext_param_", ext}};
  }
  void setRooms(const Json& list) { lobby->readServerStatus(list); }
  void setCoins(int64_t coins) { lobby->user().setCoins(coins); }

  // The stub game modules and the room kinds each plays; a fixture may
  // change the list before SetUp.
  std::vector<std::pair<std::string, std::vector<int>>> gameModules = {
      {"moduleDdz", {::rooms::kClassic, ::rooms::kWildCard, ::rooms::kMatch}}, {"moduleDdzTwo", {::rooms::kTwoPlayer}}};
  std::shared_ptr<RoomsApp> rooms;
  GameLog games;
};

}  // namespace roomstest
