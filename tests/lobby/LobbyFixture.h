#pragma once
// Shared set-up of the lobby tests: a fresh virtual clock, the lobby's
// tables, user defaults in a temporary folder, the local lobby server on a
// loopback port with the test accounts, and a lobby logic whose controller
// is a fake that records each call with the virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "moduleLobby/logics/LobbyLogic.h"
#include "moduleLobby/logics/LobbyPacketPackage.h"
#include "peer/LobbyPeer.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"
#include "qapFW/net/PacketSocket.h"
#include "qapFW/util/Config.h"
#include "support/ClientTables.h"
#include "support/EventLog.h"
#include "support/LogLines.h"
#include "support/Records.h"
#include "support/Ticks.h"

namespace lobbytest {

// The controller, screens and services as the lobby logic reaches them, recording.
class RecordingApp : public LobbyApp, public LobbyWork {
 public:
  struct Call {
    std::string name;
    Json args;
    double time;
  };
  std::vector<Call> calls;
  std::string pageName;  // what currentPageName answers
  std::map<std::string, bool> switches;
  std::vector<std::string> filterWords;
  std::optional<Json> miniGame;  // what getMiniGame answers
  std::function<void()> lastConfirm;  // onConfirm of the last pop-up or box
  std::function<void()> lastCancel;
  std::function<void()> onReqLogin;

  size_t count(const std::string& name) const { return testutil::countNamed(calls, name); }
  size_t count(const std::string& name, const Json& args) const {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name && c.args == args; }));
  }
  const Call* last(const std::string& name) const { return testutil::lastNamed(calls, name); }

  void setInGamelist(int v) override { add("setInGamelist", v); }
  void setOnLogining(bool v) override { add("setOnLogining", v); }
  void setCurrentState(int s) override { add("setCurrentState", s); }
  void setIsRobot(int v) override { add("setIsRobot", v); }
  void setIsMiniGameForScreen(bool v) override { add("setIsMiniGameForScreen", v); }
  void setGameItems(const std::map<int, int>& items) override {
    Json j = Json::array();
    for (auto& [k, v] : items) j.push_back(k);
    add("setGameItems", j);
  }
  void setHasDownloadBiaoqing(bool v) override { add("setHasDownloadBiaoqing", v); }
  void reqLogin() override {
    add("reqLogin");
    if (onReqLogin) onReqLogin();
  }
  bool hasGameSession() override { return gameSession; }
  void endGameSession() override {
    add("endGameSession");
    gameSession = false;
  }
  void blockUI() override { add("blockUI"); }
  void blockUI(const std::string& text, bool autoUnblock) override { add("blockUIText", {text, autoUnblock}); }
  void unblockUI() override { add("unblockUI"); }
  void qapMessageBox(const std::string& text, const std::string& title) override { add("qapMessageBox", {text, title}); }
  void confirmBox(const ConfirmBox& box) override {
    add("confirmBox", {box.msg, box.confirmTitle, box.cancelTitle});
    lastConfirm = box.onConfirm;
    lastCancel = box.onCancel;
  }
  std::string currentPageName() override { return pageName; }
  void EnterLobby(const Json& init) override { add("EnterLobby", init); }
  void showLoginTypeLayer() override { add("showLoginTypeLayer"); }
  void showYouXiTanChu(const Json& param, std::function<void()> onConfirm) override {
    add("showYouXiTanChu", param);
    lastConfirm = std::move(onConfirm);
  }
  void showDengLuJiangLiLayer() override { add("showDengLuJiangLiLayer"); }
  void showLoadingNullScene(const std::string& kind, int id) override { add("showLoadingNullScene", {kind, id}); }
  void startBigGame(const std::string& key) override { add("startBigGame", key); }
  void startRobotGame() override { add("startRobotGame"); }
  void reEnterGame(int gameId, int serverId) override { add("reEnterGame", {gameId, serverId}); }
  void coin_drop() override { add("coin_drop"); }
  void onNeedMoney(const std::string& reason, int64_t minimum) override { add("onNeedMoney", {reason, minimum}); }
  bool dist(const std::string& key) override { return switches.count(key) && switches[key]; }
  std::vector<std::string> trumpetFilterWords() override { return filterWords; }
  void miniGameInit() override { add("miniGameInit"); }
  void miniGameOnSockConfig(const Json& a) override { add("miniGameOnSockConfig"); }
  std::optional<Json> getMiniGame(int) override { return miniGame; }
  void requestHTTPPaymentItems(int box) override { add("requestHTTPPaymentItems", box); }
  void gettuiSongData() override { add("gettuiSongData"); }
  void getHuoDongData() override { add("getHuoDongData"); }
  void getTaskData() override { add("getTaskData"); }
  void reqDoublechestData() override { add("reqDoublechestData"); }
  void getMoblieBindStatus() override { add("getMoblieBindStatus"); }
  void checkEvaluate() override { add("checkEvaluate"); }
  void wifiDownload() override { add("wifiDownload"); }
  void onGetDayTaskData(const Json&) override { add("onGetDayTaskData"); }
  void onGetAchieveData(const Json&) override { add("onGetAchieveData"); }

  bool gameSession = false;

 private:
  void add(const std::string& n, Json a = Json()) { calls.push_back({n, std::move(a), platform::scheduler().now()}); }
};

using LogLines = testutil::LogLines;

// A lobby logic whose controller records, against a local server of type
// Peer on a loopback port; step() is one client tick of the virtual clock.
template <class Peer, int kMaxSteps>
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    testutil::loadClientTables(tmp);
    app = std::make_shared<RecordingApp>();
    lobby = LobbyLogic::create(app, app);
  }
  void TearDown() override {
    lobby.reset();
    peer.reset();
    testutil::resetClientState();
  }

  // One client tick of 0.1 s, the server answering what it got.
  void step() {
    platform::scheduler().advance(0.1);
    peer->pump(1);
  }
  template <typename Pred>
  bool stepUntil(Pred pred, int maxSteps = kMaxSteps) {
    return testutil::tickUntil(pred, maxSteps, [this] { step(); });
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  LogLines log;
  testutil::TempDir tmp;
  std::unique_ptr<Peer> peer;
  std::shared_ptr<RecordingApp> app;
  std::shared_ptr<LobbyLogic> lobby;
};

class LobbyTest : public ClientTest<ddzpeer::LobbyPeer, 200> {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    SHOW_SIGNED = true;
    IS_SHOUCHONG = true;
    MAIN_GAME_ID = 10;
    peer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(peer->loadAccounts());
    ASSERT_FALSE(peer->accounts().empty());
  }

  const ddzpeer::LobbyPeer::Account& account(size_t i = 0) const { return peer->accounts().at(i); }

  // The session fields the application controller sets from the native login.
  void setSession(const ddzpeer::LobbyPeer::Account& a, const std::string& ticket) {
    lobby->userData = {{"ply_guid_", a.pid}, {"ply_nickname_", a.nickname}, {"ply_ticket_", ticket},
                       {"ply_sex", 1},       {"ply_age", 18},             {"ply_face", ""},
                       {"ply_Level", 0}};
  }
  // Connects to the local server and waits for the ticket login's answer.
  void connect() {
    lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(peer->port())}});
  }
  void login(size_t i = 0) {
    setSession(account(i), account(i).ticket);
    connect();
    ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined; }));
  }
  int64_t guid(size_t i = 0) const { return account(i).guid; }
};

using EventLog = testutil::EventLog;

}  // namespace lobbytest
