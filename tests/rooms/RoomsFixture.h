#pragma once
// The lobby fixture with a game module that records what the lobby hands
// it: the game modules "moduleDdz" and "moduleDdzTwo" are registered with a
// stub session, and the controller fake keeps the session the lobby makes.
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyFixture.h"
#include "qapFW/logic/ModuleRegistry.h"
#include "qapFW/logic/Services.h"
#include "qapFW/plugin/Distribution.h"

namespace roomstest {

// Everything the stub sessions were told, in order, across sessions.
struct GameLog {
  struct Session {
    std::string module;
    Json record;  // the start record (curSocketConfigList)
    Json match;   // the match fields
    int sockets = 0;
    int exits = 0;
    int robot = 0;
    int scenes = 0;
  };
  std::vector<std::shared_ptr<Session>> sessions;
  int totalSockets() const {
    int n = 0;
    for (auto& s : sessions) n += s->sockets;
    return n;
  }
};

class StubGame : public qap::GameLogic {
 public:
  explicit StubGame(std::shared_ptr<GameLog::Session> s) : s_(std::move(s)) {}
  void setGameConfig(const Json& config) override { s_->record = config; }
  void run() override {}
  void startGamesocket() override { ++s_->sockets; }
  void onGameExit() override { ++s_->exits; }
  void setIsRobot(int v) override { s_->robot = v; }
  void showGameScene() override { ++s_->scenes; }
  void setMatchFields(const Json& f) override { s_->match = f; }

 private:
  std::shared_ptr<GameLog::Session> s_;
};

// The controller keeps the session; the router's and game start's own
// operations run for real unless a test records them.
class RoomsApp : public lobbytest::RecordingApp {
 public:
  std::shared_ptr<qap::GameLogic> game;
  int state = stateInLobby;
  bool libao = false;  // what isShowShuangTanLiBao answers
  int64_t version = 120;  // the package's version code

  std::string packageNameText = "com.ddz.test";
  std::string packageName() override { return packageNameText; }
  int64_t versionCode() override { return version; }
  void LoadpayList() override { record("LoadpayList"); }
  std::shared_ptr<qap::GameLogic> gameLogic() override { return game; }
  void setGameLogic(std::shared_ptr<qap::GameLogic> g, const std::string& module) override {
    game = std::move(g);
    record("setGameLogic", module);
  }
  bool hasGameSession() override { return game != nullptr; }
  void endGameSession() override { LobbyApp::endGameSession(); }
  void setCurrentState(int s) override {
    state = s;
    record("setCurrentState", s);
  }
  int currentState() override { return state; }
  void onNeedMoneyMainGame(const std::string& reason, int64_t minimum, int kind) override {
    record("onNeedMoneyMainGame", {reason, minimum, kind});
  }
  void closeConfirmBox() override { record("closeConfirmBox"); }
  // The re-entry and the offline start are recorded and run by the lobby's own work.
  RoomsApp() {
    recordOnly.erase("reEnterGame");
    recordOnly.erase("startRobotGame");
  }
  void showYouXiBiBuZu(const Json& room) override { record("showYouXiBiBuZu", room); }
  bool isShowShuangTanLiBao() override { return libao; }
  void showNewLiBaoLayer() override { record("showNewLiBaoLayer"); }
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
    lobby = LobbyLogic::create(rooms, rooms);
    for (const char* module : {"moduleDdz", "moduleDdzTwo"}) {
      const std::string name = module;
      qap::modules().add({.name = name, .gameLogic = [this, name] {
                            auto s = std::make_shared<GameLog::Session>();
                            s->module = name;
                            games.sessions.push_back(s);
                            return std::make_shared<StubGame>(s);
                          }});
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

  std::shared_ptr<RoomsApp> rooms;
  GameLog games;
};

}  // namespace roomstest
