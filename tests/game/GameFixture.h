#pragma once
// Shared set-up of the game-session tests: a fresh virtual clock, the lobby
// and game packet tables, a lobby logic logged in as a test account (its
// controller a recording fake), the local game server on a loopback port and
// a session whose host records every call. step() advances the clock by one
// poll of the socket and lets the server answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyFixture.h"
#include "moduleDdz/logics/DdzPacketPackage.h"
#include "moduleDdz/logics/GameLogic.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "qapFW/logic/SceneState.h"
#include "support/Ticks.h"

namespace gametest {

// A page that records its removal.
struct FakePage : LogicPage {
  int removed = 0;
  void removePage() override { ++removed; }
};

class RecordingHost : public GameHost {
 public:
  struct Call {
    std::string name;
    Json args;
  };
  std::vector<Call> calls;
  int state = stateInRealGame;
  int robot = 0;
  bool netUp = true;
  bool miniGame = false;
  std::map<std::string, bool> switches;
  std::function<void()> onOpenPage;  // runs when the table page opens
  LobbyApp::ConfirmBox lastBox;

  size_t count(const std::string& name) const { return testutil::countNamed(calls, name); }
  const Call* last(const std::string& name) const { return testutil::lastNamed(calls, name); }

  int currentState() override { return state; }
  int isRobot() override { return robot; }
  std::string socketType() override { return "PacketSocket"; }
  void blockUI(const std::string& text, bool autoUnblock) override { add("blockUI", {text, autoUnblock}); }
  void unblockUI() override { add("unblockUI"); }
  void messageBox(const std::string& text, const std::string& title) override { add("messageBox", {text, title}); }
  void confirmBox(const LobbyApp::ConfirmBox& box) override {
    add("confirmBox", {box.msg, box.confirmTitle, box.cancelTitle});
    lastBox = box;
  }
  void logEventLabelDuration(const std::string& e, const std::string& l, int64_t f) override { add("duration", {e, l, f}); }
  void addLogCounter(const std::string& name, int step) override { add("counter", {name, step}); }
  bool lastNetworkUp() override { return netUp; }
  bool checkNetworkUp() override { return netUp; }
  bool distribution(const std::string& name) override { return switches.count(name) && switches[name]; }
  void onNeedMoneyMainGame(const std::string& kind, int64_t minMoney, int status) override {
    add("onNeedMoneyMainGame", {kind, minMoney, status});
  }
  std::shared_ptr<LogicPage> openTablePage(GameLogic&, const std::string& package) override {
    add("openTablePage", package);
    if (onOpenPage) onOpenPage();
    return std::make_shared<FakePage>();
  }
  std::shared_ptr<LogicPage> showPopUp(GameLogic&, const TablePopUp& p) override {
    add("showPopUp", {{"page", p.page}, {"package", p.package}, {"controller", p.controllerName}, {"layout", p.layout},
                      {"centred", p.centred}, {"x", p.x}, {"y", p.y}, {"scale", p.scale},
                      {"maskCloses", p.maskClosesOnTouch}, {"dimming", p.dimmingMask}, {"init", p.initParam}});
    return std::make_shared<FakePage>();
  }
  void loadTableMedia(const std::string& package) override { add("loadTableMedia", package); }
  void initAudio() override { add("initAudio"); }
  void stopAllSounds() override { add("stopAllSounds"); }
  void goBackToMain() override { add("goBackToMain"); }
  void reEnterGame(int g, int s) override { add("reEnterGame", {g, s}); }
  void reEnterMatchGame(int g, int s) override { add("reEnterMatchGame", {g, s}); }
  void reShowLoginScene(bool reload) override { add("reShowLoginScene", reload); }
  void showLoginScene() override { add("showLoginScene"); }
  void onKickNet(const std::string& text) override { add("onKickNet", text); }
  void realStartGame(const Json& room) override { add("realStartGame", room); }
  bool hasMiniGame(int) override { return miniGame; }
  void startMiniGame(int id) override { add("startMiniGame", id); }

 private:
  void add(const std::string& n, Json a = Json()) { calls.push_back({n, std::move(a)}); }
};

// Records the events of the given names raised on a bus, in order.
using Events = lobbytest::EventLog;

// Every event a table controller listens to.
inline std::vector<std::string> tableEventNames() {
  return {GameLogic::MSG_Socket_JoinTable,   GameLogic::MSG_Socket_LeaveTable,    GameLogic::MSG_Socket_TableReady,
          GameLogic::MSG_Socket_OtherJoinTable, GameLogic::MSG_Socket_RefreshCard, GameLogic::MSG_Socket_GameStart,
          GameLogic::MSG_Socket_CallScore,   GameLogic::MSG_Socket_robLord,       GameLogic::MSG_Socket_LordCard,
          GameLogic::MSG_Socket_PlayCard,    GameLogic::MSG_Socket_PlayCardNot,   GameLogic::MSG_Socket_BombNot,
          GameLogic::MSG_Socket_CommonNot,   GameLogic::MSG_Socket_ClienttimerNot, "MSG_SOCK_pt_gc_game_result_not1",
          "MSG_SOCK_pt_bc_update_ply_data_not", "MSG_SOCK_pt_gc_complete_data_not", "MSG_SOCK_pt_gc_laizi_not",
          "MSG_SOCK_pt_gc_auto_not", "RefreshTaskNum", "MSG_SOCK_pt_bc_get_task_award_ack",
          "MSG_SOCK_pt_bc_get_streak_task_ack", "MSG_SOCK_pt_bc_get_online_award_ack",
          "MSG_SOCK_pt_bc_get_online_time_ramain_ack", "MSG_SOCK_pt_bc_get_luck_draw_ack",
          "MSG_SOCK_pt_bc_cur_table_round_notf", "MSG_SOCK_pt_bc_ready_ack"};
}

inline CCard card(int value, int color) { return CCard{color, value, 0}; }

// The lord's spring: a straight of 3..A nobody can beat (the farmers hold
// three of each of those values at most), then a bomb of twos, the rocket
// and a pair of aces.
struct SpringDeal {
  std::vector<CCard> straight, bomb, rocket, aces;
  ddzpeer::GamePeer::Deal deal;
  SpringDeal() {
    for (int v = kValueThree; v <= kValueAce; ++v) straight.push_back(card(v, 0));
    for (int c = 0; c < 4; ++c) bomb.push_back(card(kValueTwo, c));
    rocket = {card(kValueJoker, 0), card(kValueJoker, 1)};
    aces = {card(kValueAce, 1), card(kValueAce, 2)};
    std::vector<CCard> mine = straight;
    mine.insert(mine.end(), bomb.begin(), bomb.end());
    mine.push_back(rocket[0]);
    deal.hands[0] = mine;  // 17; the bottom brings the big joker and the aces
    deal.bottom = {rocket[1], aces[0], aces[1]};
    std::vector<CCard> rest;
    for (int v = kValueThree; v <= kValueKing; ++v)
      for (int c = 1; c < 4; ++c) rest.push_back(card(v, c));
    rest.push_back(card(kValueAce, 3));
    deal.hands[1].assign(rest.begin(), rest.begin() + 17);
    deal.hands[2].assign(rest.begin() + 17, rest.end());
    deal.firstCaller = 0;
  }
};

class GameTest : public lobbytest::ClientTest<ddzpeer::GamePeer, 300> {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    host = std::make_shared<RecordingHost>();
    ddzpeer::GamePeer::Options o;
    o.minMoney = 1000;
    makePeer(o);
    if (HasFatalFailure()) return;
    const auto& a = *peer->account(guid());
    lobby->userData = {{"ply_guid_", std::to_string(a.guid)}, {"ply_nickname_", a.nickname}, {"ply_ticket_", a.ticket},
                       {"ply_lobby_data_", {{"money_", a.money}}}};
    session = GameLogic::create(lobby, host);
    session->curSocketConfigList = room();
  }
  void TearDown() override {
    session.reset();
    ClientTest::TearDown();
  }

  void makePeer(ddzpeer::GamePeer::Options o) {
    peer = std::make_unique<ddzpeer::GamePeer>(0, o);
    ASSERT_TRUE(peer->loadAccounts(ddzpeer::LobbyPeer::defaultAccountsPath()));
  }
  Json room(int kind = 0, int64_t maxMoney = 0) const {
    return {{"gameModule", "moduleDdz"}, {"SocketConfig", {{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}}},
            {"isLaiZi", kind}, {"min_money_", 1000}, {"max_money_", maxMoney}, {"level", 1}, {"needMoney", 1000}};
  }
  int64_t guid() const { return 1000000000000001; }

  // Connects, logs in and waits for the seat.
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return session->playInTable == 1; }));
  }

  std::shared_ptr<RecordingHost> host;
  std::shared_ptr<GameLogic> session;
};

}  // namespace gametest
