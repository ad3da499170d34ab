#pragma once
// The two-player table controller on a headless stage: the recording
// stand-in view (the three-player one with the two-player operations
// recorded too) with the real seats, a recording game host, the lobby logic
// and the local game server's two-player table on a loopback port. A player
// stand-in answers what the view shows: it calls, robs, doubles and plays
// the hint search's groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "moduleDdz/logics/AnimationTable.h"
#include "moduleDdzTwo/ctrllers/GameSceneCtrller.h"
#include "moduleDdzTwo/ctrllers/TwoSeats.h"
#include "moduleDdzTwo/logics/DdzTwoTable.h"
#include "moduleDdzTwo/views/TwoTableView.h"
#include "moduleTable/ctrllers/TableAppHost.h"
#include "peer/GamePeer.h"
#include "peer/TwoPlayerPeer.h"
#include "support/RecordingTableAppHost.h"
#include "support/TableTestBase.h"
#include "table/TableFixture.h"
#include "support/RecordingTwoTableView.h"

namespace twoplayer {

using ddzpeer::GamePeer;
using ddzpeer::TwoPlayerPeer;
using RecordingTwoView = testutil::RecordingTwoTableView;

class TwoTableTest : public tabletest::TableTestBase {
 protected:
  void SetUp() override {
    TableTestBase::SetUp();
    loadGameAnimationTable();
    appHost = std::make_shared<testutil::RecordingTableAppHost>();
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
    TableTestBase::TearDown();
  }

  // The local game server's two-player room and a session for it.
  void makeOnline(GamePeer::Options o, int64_t coins = 20000, int64_t roomMin = 1000) {
    o.kind = GamePeer::kTwoPlayer;
    auto* a = startGamePeer(o, coins);
    ASSERT_NE(a, nullptr);
    lobby->user().replace(playerRecord(*a, coins));
    makeSession(roomMin);
  }
  void makeSession(int64_t roomMin = 1000) {
    session = GameLogic::create(lobby, host, ddzTwoTable());
    Json room = serverRoom(GamePeer::kTwoPlayer, roomMin);
    room["gameModule"] = "moduleDdzTwo";
    session->curSocketConfigList = room;
  }
  TwoPlayerPeer& table() { return *peer->twoPlayer(); }
  void joinTable() {
    session->startGamesocket();
    ASSERT_TRUE(stepUntil([&] { return ctrl && session->playInTable == 1; }));
  }

  // What the page framework does when the session opens the table page.
  void openTable() {
    view = std::make_shared<RecordingTwoView>();
    scene->addChild(view->rootNode);
    ctrl = std::make_shared<ddztwo::GameSceneCtrller>("GameScene", "moduleDdzTwo", Json());
    sink = std::make_shared<tabletest::RecordingSink>();
    auto audio = std::make_shared<AudioCtrller>(sink);
    if (session && session->audio) audio->hasGamePage = session->audio->hasGamePage;
    if (session) session->audio = audio;
    ctrl->audio = audio;
    ctrl->logic = session;
    view->logic = session;
    view->ctrller = ctrl;
    ctrl->bindView(view);
    // Three seat objects of the two-player table: the local seat, the middle one never shown, the opponent.
    for (int dir = 0; dir < 3; ++dir) {
      std::weak_ptr<RecordingTwoView> weakView = view;
      PlayerPtr seat = dir == 0 ? PlayerPtr(std::make_shared<ddztwo::TwoMe>(&view->seats(),
                                                                           [weakView] {
                                                                             if (auto v = weakView.lock()) v->initRobInfoLabel();
                                                                           }))
                                : PlayerPtr(std::make_shared<ddztwo::TwoPlayer>(&view->seats()));
      seat->Init(dir);
      giveSeatWidgets(*seat, view->rootNode, dir);
      seat->onEnterTransitionDidFinish();
      ctrl->data.players_[size_t(dir)] = seat;
    }
    ctrl->run();
  }

  void step() override {
    TableTestBase::step();
    if (autoPlay) act();
  }
  bool settled() const { return view && view->count("OnGameResult") > 0; }

  // ---- The player stand-in
  void act() {
    if (!view || !ctrl) return;
    if (view->phase == "call") {
      view->phase.clear();
      ctrl->sendCallSoces(callScore);
    } else if (view->phase == "rob") {
      view->phase.clear();
      ctrl->sendRobLord(rob);
    } else if (view->phase == "double") {
      view->phase.clear();
      ctrl->pt_cg_double_score_ack(doubles);
      view->HidenOpBtn();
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

  size_t clientPlays() const { return peer->requestCount("pt_cg_play_card_ack"); }
  size_t sentCount(const std::string& opcode) const { return peer->sentCount(guid(), opcode); }

  std::shared_ptr<testutil::RecordingTableAppHost> appHost;
  std::shared_ptr<lobbytest::RecordingApp> app;
  std::shared_ptr<LobbyLogic> lobby;
  std::shared_ptr<gametest::RecordingHost> host;
  std::shared_ptr<RecordingTwoView> view;
  std::shared_ptr<ddztwo::GameSceneCtrller> ctrl;

  bool autoPlay = true;
  int callScore = 3;
  int rob = 0;
  bool doubles = true;
  std::function<void()> beforePlay;
  std::function<bool()> hold;
};

// A card by value (3..16) and suit.
inline CCard card(int value, int color = 0) { return CCard{color, value, 0}; }
inline std::vector<CCard> cards(std::initializer_list<std::pair<int, int>> list) {
  std::vector<CCard> out;
  for (auto [v, c] : list) out.push_back(card(v, c));
  return out;
}

}  // namespace twoplayer
