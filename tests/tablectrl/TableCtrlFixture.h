#pragma once
// The table controller on a headless stage: the recording stand-in view with
// three real seats, a recording game host, the lobby logic (optionally logged
// in to the local lobby server) and the local game server on a loopback
// port. The controller is made when the session opens its table page, as the
// page framework does, and run at once. A player stand-in answers the
// buttons the view shows: it calls, robs and plays the hint search's groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdz/logics/DdzTable.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "peer/GamePeer.h"
#include "peer/LobbyPeer.h"
#include "qapFW/logic/Services.h"
#include "support/RecordingTableAppHost.h"
#include "support/TableTestBase.h"
#include "table/TableFixture.h"
#include "tablectrl/RecordingView.h"
#include "ui/UiTestEnv.h"

namespace tablectrl {

using tabletest::RecordingSink;

using RecordingAppHost = testutil::RecordingTableAppHost;

class TableCtrlTest : public tabletest::TableTestBase {
 protected:
  void SetUp() override {
    TableTestBase::SetUp();
    loadGameAnimationTable();
    appHost = std::make_shared<RecordingAppHost>();
    setTableAppHost(appHost);
    app = std::make_shared<lobbytest::RecordingApp>();
    lobby = LobbyLogic::create(app, app, app);
    host = std::make_shared<gametest::RecordingHost>();
    host->onOpenPage = [this] { openTable(); };
  }
  void TearDown() override {
    if (ctrl) ctrl->removeAllEvent();
    ctrl.reset();
    view.reset();
    session.reset();
    lobby.reset();
    lobbyPeer.reset();
    TableTestBase::TearDown();
  }

  // The local game server and a session for its room; coins are the
  // player's on both sides.
  void makeOnline(ddzpeer::GamePeer::Options o, int64_t coins = 20000, int64_t roomMin = 1000) {
    auto* a = startGamePeer(o, coins);
    ASSERT_NE(a, nullptr);
    // A lobby logged in to the local lobby server keeps its own user record.
    if (!lobby->userHasLogined()) lobby->user().replace(playerRecord(*a, coins));
    makeSession(o.kind, roomMin);
  }
  // The next deal shuffled from the seed, with the player first to call: a
  // call takes the landlord, so no server-side player calls before it.
  void scriptPlayerCallsFirst(uint32_t seed, int chair = 0) {
    std::vector<CCard> deck = ddzpeer::fullDeck();
    std::shuffle(deck.begin(), deck.end(), std::mt19937(seed));
    ddzpeer::GamePeer::Deal deal;
    for (int i = 0; i < 51; ++i) deal.hands[i % 3].push_back(deck[size_t(i)]);
    deal.bottom.assign(deck.begin() + 51, deck.end());
    deal.firstCaller = chair;
    peer->scriptDeal(deal);
  }
  // A fresh session for the server's room (the lobby's next entry into it).
  void makeSession(int kind, int64_t roomMin = 1000) {
    session = GameLogic::create(lobby, host, ddzTable());
    session->curSocketConfigList = serverRoom(kind, roomMin);
  }
  // The lobby logged in to the local lobby server with the player's lobby coins and reliefs.
  void loginLobby(int64_t lobbyCoins, int reliefTimes) {
    lobbyPeer = std::make_unique<ddzpeer::LobbyPeer>();
    ASSERT_TRUE(lobbyPeer->loadAccounts());
    auto* a = lobbyPeer->account(guid());
    ASSERT_NE(a, nullptr);
    a->money = lobbyCoins;
    a->reliefTimes = reliefTimes;
    lobby->user().replace({{"ply_guid_", a->pid}, {"ply_nickname_", a->nickname}, {"ply_ticket_", a->ticket},
                       {"ply_sex", 1}, {"ply_age", 18}, {"ply_face", ""}, {"ply_Level", 0}});
    lobby->startLobbySocket({{"socketIp", "127.0.0.1"}, {"socketPort", std::to_string(lobbyPeer->port())}});
    ASSERT_TRUE(stepUntil([&] { return lobby->userHasLogined() && lobby->playerFacts().reliefTimes() == reliefTimes; }));
  }
  // Connects, logs in and waits for the table page and its controller.
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return ctrl && session->playInTable == 1; }));
  }

  // What the page framework does when the session opens the table page.
  void openTable() {
    view = std::make_shared<RecordingView>();
    scene->addChild(view->rootNode);
    ctrl = std::make_shared<GameSceneCtrller>("GameScene", "moduleDdz", Json());
    sink = std::make_shared<RecordingSink>();
    // The session's sound player, with its page answer, plays into the sink.
    auto audio = std::make_shared<AudioCtrller>(sink);
    if (session && session->audio) audio->hasGamePage = session->audio->hasGamePage;
    if (session) session->audio = audio;
    ctrl->audio = audio;
    ctrl->testEnvironment = [this] { return testEnvironment; };
    ctrl->robotSeed = 2026;  // offline hands replay the same deals
    ctrl->logic = session;
    view->logic = session;
    view->ctrller = ctrl;
    ctrl->bindView(view);
    makeSeats();
    ctrl->is_robot = host->robot;
    ctrl->run();
  }
  void makeSeats() {
    for (int dir = 0; dir < 3; ++dir) {
      PlayerPtr seat = dir == 0 ? PlayerPtr(std::make_shared<Me>(&view->seats())) : std::make_shared<Player>(&view->seats());
      seat->Init(dir);
      giveSeatWidgets(*seat, view->rootNode, dir);
      seat->onEnterTransitionDidFinish();
      ctrl->data.players_[size_t(dir)] = seat;
    }
  }

  // One client tick; the lobby server answers too, and the stand-in plays.
  void step() override {
    TableTestBase::step();
    if (lobbyPeer) lobbyPeer->pump(1);
    if (autoPlay) act();
  }
  bool settled() const { return view && view->count("OnGameResult") > 0; }

  // ---- The player stand-in
  // Presses what the view shows: the call or rob answer set below, and on a
  // turn the hint button then the play button (the pass button when only it
  // is enabled). A lone last card is left to the controller's own play.
  void act() {
    if (!view || !ctrl) return;
    if (view->notRule && view->notRule->isVisible()) ++reselectShown;
    if (view->phase == "ready" && ctrl->is_robot) {
      view->phase.clear();
      ctrl->robotReady(0);
    } else if (view->phase == "call") {
      view->phase.clear();
      ctrl->sendCallSoces(callScore);
    } else if (view->phase == "rob") {
      view->phase.clear();
      ctrl->sendRobLord(rob);
    } else if (view->phase == "play") {
      if (hold && hold()) return;
      Me* me = ctrl->GetMe();
      if (ctrl->isLeading() && me && me->cards_.m_cCards.size() == 1) return;
      view->phase.clear();
      if (view->playOptions && view->playOptions->buchu && !view->playOptions->chupai) {
        ctrl->sendNoCard();
        return;
      }
      if (beforePlay) beforePlay();
      if (view->getSelectedCard().empty()) ctrl->callTips();
      ctrl->CheckSelect();
    }
  }

  // Plays sent by the client, and play notices the server sent back for its chair.
  size_t clientPlays() const { return peer->requestCount("pt_cg_play_card_ack"); }
  size_t clientPlayNotices(int chair) const {
    size_t n = 0;
    for (const Json& p : peer->sentTo(guid()))
      if (getString(p, "opcode") == "pt_gc_play_card_not" && getInt(p, "cChairID") == chair) ++n;
    return n;
  }

  std::shared_ptr<RecordingAppHost> appHost;
  std::shared_ptr<lobbytest::RecordingApp> app;
  std::shared_ptr<LobbyLogic> lobby;
  std::shared_ptr<gametest::RecordingHost> host;
  std::unique_ptr<ddzpeer::LobbyPeer> lobbyPeer;
  std::shared_ptr<RecordingView> view;
  std::shared_ptr<GameSceneCtrller> ctrl;
  bool testEnvironment = false;

  bool autoPlay = true;
  int callScore = 3;
  int rob = 0;
  int reselectShown = 0;
  std::function<void()> beforePlay;
  // While it answers true the stand-in leaves the turn alone.
  std::function<bool()> hold;
};

}  // namespace tablectrl
