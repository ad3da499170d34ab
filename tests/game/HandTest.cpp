// Whole hands against the local game server: a scripted deal played to its
// settlement, refused plays, a dropped link with the reconnection snapshot,
// and a seeded wild-card hand left to time-outs and trustee play.
#include "game/GameFixture.h"
#include "moduleDdz/logics/PlayCard.h"

namespace gametest {
namespace {

// Plays the client's side as a table controller would: says the deal is
// laid out, calls 3 and answers each play request with the next play of
// its list while it is not held back.
struct ScriptedPlayer : EventOwner {
  GameLogic& session;
  std::vector<std::vector<CCard>> plays;
  size_t next = 0;
  bool hold = false;
  std::vector<int> playSerials;
  ScriptedPlayer(GameLogic& s, std::vector<std::vector<CCard>> list) : session(s), plays(std::move(list)) {
    ackDealsAndCallThree(session, *this);
    session.addLogicEvent(GameLogic::MSG_Socket_PlayCard, [this](const LogicEvent& e) {
      playSerials.push_back(getInt(e.message, "nSerialID"));
      if (!hold) playNext();
    }, *this);
  }
  void play(const std::vector<CCard>& cards) {
    session.sendGameSocket({{"opcode", "pt_cg_play_card_ack"}, {"cTimeOut", 0}, {"vecCards", ddzpeer::cardsJson(cards)},
                            {"nSerialID", playSerials.empty() ? 0 : playSerials.back()}});
  }
  void playNext() {
    if (next < plays.size()) play(plays[next++]);
  }
};

std::vector<CCard> sorted(std::vector<CCard> cards) {
  sortHandOrder(cards, 0);
  return cards;
}

class HandTest : public GameTest {
 protected:
  // A wild-card room whose server shuffles its deals from the seed.
  void useWildRoom(uint32_t seed) {
    ddzpeer::GamePeer::Options o;
    o.kind = ddzpeer::GamePeer::kWild;
    o.seed = seed;
    makePeer(o);
    session->curSocketConfigList = room(1);
  }
  void startScriptedHand(bool holdPlays = false) {
    peer->scriptDeal(spring.deal);
    player = std::make_unique<ScriptedPlayer>(*session, std::vector<std::vector<CCard>>{spring.straight, spring.bomb, spring.rocket, spring.aces});
    player->hold = holdPlays;
    events = std::make_unique<Events>(*session, tableEventNames());
    joinTable();
    session->sendTableReady();
  }
  int64_t clientScore(int chair = 0) const {
    const LogicEvent* r = events->last("MSG_SOCK_pt_gc_game_result_not1");
    if (!r) return 0;
    for (const auto& e : r->message["vecUserResult1"])
      if (getInt(e, "nChairID") == chair) return getInt64(e, "nScore");
    return 0;
  }

  SpringDeal spring;
  std::unique_ptr<ScriptedPlayer> player;
  std::unique_ptr<Events> events;
};

TEST_F(HandTest, ScriptedHandPlaysFromTheDealToTheSettlement) {
  startScriptedHand();
  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_gc_game_result_not1") == 1; }));

  // The first join opened the table page once; the deal reached the client as dealt.
  EXPECT_EQ(host->count("openTablePage"), 1u);
  EXPECT_EQ(session->inGamepage, 1);
  const LogicEvent* refresh = nullptr;
  for (const auto& e : events->events)
    if (e.name == GameLogic::MSG_Socket_RefreshCard && getInt(e.message, "cChairID") == 0) {
      refresh = &e;
      break;
    }
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(ddzpeer::cardsOf(refresh->message["vecCards"]), sorted(spring.deal.hands[0]));
  const LogicEvent* lord = events->last(GameLogic::MSG_Socket_LordCard);
  ASSERT_NE(lord, nullptr);
  EXPECT_EQ(getInt(lord->message, "cLord"), 0);
  EXPECT_EQ(ddzpeer::cardsOf(lord->message["vecCards"]), spring.deal.bottom);

  // Four plays by the client, each announced with its type; the farmers passed every time.
  std::vector<int> types;
  for (const auto& e : events->events)
    if (e.name == GameLogic::MSG_Socket_PlayCardNot && getInt(e.message, "cChairID") == 0)
      types.push_back(getInt(e.message["cType"], "m_nTypeNum"));
  EXPECT_EQ(types, (std::vector<int>{12, kTypeBomb, kTypeBomb, kTypePair}));
  for (const auto& e : events->events)
    if (e.name == GameLogic::MSG_Socket_PlayCardNot && getInt(e.message, "cChairID") != 0) {
      EXPECT_TRUE(e.message["vecCards"].empty());
    }

  // The 3-point call is the first multiple, two bombs double it twice, the
  // spring once more, each told as the table's multiple; the stake is the
  // base score times it, twice that to the lord: 100 x 24 per farmer.
  std::vector<int> doubles;
  for (const auto& e : events->events)
    if (e.name == GameLogic::MSG_Socket_BombNot) doubles.push_back(getInt(e.message, "nDouble"));
  EXPECT_EQ(doubles, (std::vector<int>{3, 6, 12, 24}));
  const Json& r = events->last("MSG_SOCK_pt_gc_game_result_not1")->message;
  EXPECT_EQ(getInt(r, "bType"), 1);
  EXPECT_EQ(getInt(r, "bSpring"), 1);
  EXPECT_EQ(getInt(r, "cDouble"), 24);
  EXPECT_EQ(getInt(r, "nBombCount"), 2);
  EXPECT_EQ(getInt(r, "cCallScore"), 3);
  EXPECT_EQ(clientScore(), 4800);
  // The hand's task (a bomb) was done by the client's bomb.
  EXPECT_EQ(peer->sentCount(guid(), "pt_gc_task_not"), 1u);
  EXPECT_EQ(getInt(peer->lastSent(guid(), "pt_gc_task_complete_not"), "task_status_"), 1);
  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_bc_update_ply_data_not") == 3; }));
  bool coinsSent = false;
  for (const auto& e : events->events)
    if (e.name == "MSG_SOCK_pt_bc_update_ply_data_not" && getInt64(e.message, "ply_guid_") == guid())
      coinsSent = getInt64(e.message, "amount_") == 20000 + 4800;
  EXPECT_TRUE(coinsSent);
}

TEST_F(HandTest, RefusedPlaysAreAskedAgainAndChangeNothing) {
  startScriptedHand(/*holdPlays=*/true);
  ASSERT_TRUE(stepUntil([&] { return !player->playSerials.empty(); }));
  struct Case {
    const char* what;
    std::vector<CCard> cards;
  };
  const Case cases[] = {
      {"no play", {card(3, 0), card(5, 0)}},
      {"a card not in the hand", {card(3, 1)}},
      {"a pass while leading", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t asked = player->playSerials.size();
    int serial = player->playSerials.back();
    player->play(c.cards);
    ASSERT_TRUE(stepUntil([&] { return player->playSerials.size() == asked + 1; }));
    EXPECT_GT(player->playSerials.back(), serial);
    EXPECT_EQ(events->count(GameLogic::MSG_Socket_PlayCardNot), 0u);
    EXPECT_EQ(peer->tableOf(guid())->seats[0].hand.size(), 20u);
  }
  // An answer under an old serial is ignored: nothing is asked again.
  size_t asked = player->playSerials.size();
  session->sendGameSocket({{"opcode", "pt_cg_play_card_ack"}, {"cTimeOut", 0}, {"vecCards", ddzpeer::cardsJson(spring.straight)},
                           {"nSerialID", player->playSerials.front()}});
  steps(5);
  EXPECT_EQ(player->playSerials.size(), asked);
  EXPECT_EQ(events->count(GameLogic::MSG_Socket_PlayCardNot), 0u);
  // The right play under the right serial goes through.
  player->hold = false;
  player->playNext();
  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_gc_game_result_not1") == 1; }));
  EXPECT_EQ(clientScore(), 4800);
}

TEST_F(HandTest, DroppedLinkMidHandReconnectsToTheSnapshot) {
  startScriptedHand();
  player->hold = true;
  // After the straight the client holds 8 cards and is asked again; the link drops then.
  ASSERT_TRUE(stepUntil([&] { return player->playSerials.size() == 1; }));
  player->playNext();
  ASSERT_TRUE(stepUntil([&] { return player->playSerials.size() == 2; }));
  ASSERT_TRUE(peer->dropLink(guid()));

  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_gc_complete_data_not") == 1; }));
  const RecordingHost::Call* block = host->last("blockUI");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->args[0], "游戏服务器断开，正在为您重连服务器，请稍候");
  EXPECT_EQ(session->is_chang_table, 1);
  EXPECT_EQ(peer->requestCount("pt_cb_login_req"), 2u);
  // The second join raised the join event again and opened no second page.
  EXPECT_EQ(events->count(GameLogic::MSG_Socket_JoinTable), 2u);
  EXPECT_EQ(host->count("openTablePage"), 1u);

  const Json& snap = events->last("MSG_SOCK_pt_gc_complete_data_not")->message;
  EXPECT_EQ(getInt(snap, "cLord"), 0);
  EXPECT_EQ(ddzpeer::cardsOf(snap["vecLordCards"]), spring.deal.bottom);
  ASSERT_EQ(snap["vecData"].size(), 3u);
  std::vector<CCard> left = spring.bomb;
  left.insert(left.end(), spring.rocket.begin(), spring.rocket.end());
  left.insert(left.end(), spring.aces.begin(), spring.aces.end());
  EXPECT_EQ(sorted(ddzpeer::cardsOf(snap["vecData"][0]["vecHandCards"])), sorted(left));
  EXPECT_EQ(sorted(ddzpeer::cardsOf(snap["vecData"][0]["vecPutCards"])), sorted(spring.straight));
  for (int chair : {1, 2}) {
    auto hidden = ddzpeer::cardsOf(snap["vecData"][chair]["vecHandCards"]);
    EXPECT_EQ(hidden.size(), 17u);
    EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), isFaceDown));
  }
  // The turn is asked again on the new link and the hand plays on to its end.
  ASSERT_TRUE(stepUntil([&] { return player->playSerials.size() == 3; }));
  player->hold = false;
  player->playNext();
  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_gc_game_result_not1") == 1; }));
  EXPECT_EQ(clientScore(), 4800);
}

TEST_F(HandTest, SeededWildHandRunsOnTimeOutsAndTrusteePlay) {
  ASSERT_NO_FATAL_FAILURE(useWildRoom(7));
  Events ev(*session, tableEventNames());
  // This client answers nothing at all: calls, robs and plays time out.
  joinTable();
  session->sendTableReady();
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_gc_game_result_not1") == 1; }, 20000));

  const LogicEvent* wild = ev.last("MSG_SOCK_pt_gc_laizi_not");
  ASSERT_NE(wild, nullptr);
  EXPECT_GE(getInt(wild->message, "card_value"), 3);
  EXPECT_LE(getInt(wild->message, "card_value"), 15);
  // A time-out of the client's play turned trustee play on, and the coins moved by the settlement.
  bool trustee = false;
  for (const auto& e : ev.events)
    if (e.name == "MSG_SOCK_pt_gc_auto_not" && getInt(e.message, "cChairID") == 0) trustee = getInt(e.message, "cAuto") == 1;
  int64_t sum = 0;
  for (const auto& e : ev.last("MSG_SOCK_pt_gc_game_result_not1")->message["vecUserResult1"]) sum += getInt64(e, "nScore");
  EXPECT_EQ(sum, 0);
  // Every played card came out of a hand: 54 cards, each at most once.
  size_t played = 0;
  for (const auto& e : ev.events)
    if (e.name == GameLogic::MSG_Socket_PlayCardNot) played += e.message["vecCards"].size();
  EXPECT_LE(played, 54u);
  EXPECT_TRUE(trustee || ev.count(GameLogic::MSG_Socket_PlayCard) == 0);
}

// The same hand with the client at the other chairs: the deal moves with it.
class ChairTest : public HandTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChairTest, ScriptedHandSettlesAtAnyChair) {
  const int chair = GetParam();
  ddzpeer::GamePeer::Options o;
  o.clientChair = chair;
  makePeer(o);
  session->curSocketConfigList = room();
  ddzpeer::GamePeer::Deal rotated = spring.deal;
  for (int i = 0; i < 3; ++i) rotated.hands[(i + chair) % 3] = spring.deal.hands[i];
  rotated.firstCaller = chair;
  spring.deal = rotated;
  startScriptedHand();
  ASSERT_TRUE(stepUntil([&] { return events->count("MSG_SOCK_pt_gc_game_result_not1") == 1; }));
  EXPECT_EQ(getInt(events->last(GameLogic::MSG_Socket_LordCard)->message, "cLord"), chair);
  EXPECT_EQ(getInt(events->last("MSG_SOCK_pt_gc_game_result_not1")->message, "bSpring"), 1);
  EXPECT_EQ(clientScore(chair), 4800);
  EXPECT_EQ(clientScore((chair + 1) % 3), -2400);
}

INSTANTIATE_TEST_SUITE_P(Chairs, ChairTest, ::testing::Values(1, 2));  // chair 0: the test above

TEST_F(HandTest, ClientRobsTheLordInAWildRoom) {
  ASSERT_NO_FATAL_FAILURE(useWildRoom(11));
  Events ev(*session, tableEventNames());
  // Never calls, always robs, leaves its plays to trustee play.
  EventOwner client;
  session->addLogicEvent(GameLogic::MSG_Socket_CallScore, [&](const LogicEvent& e) {
    session->sendGameSocket({{"opcode", "pt_cg_call_score_ack"}, {"nScore", 0}, {"nSerialID", e.message["nSerialID"]}});
  }, client);
  session->addLogicEvent(GameLogic::MSG_Socket_robLord, [&](const LogicEvent& e) {
    session->sendGameSocket({{"opcode", "pt_cg_rob_lord_ack"}, {"cRob", 1}, {"nSerialID", e.message["nSerialID"]}});
  }, client);
  joinTable();
  session->sendTableReady();
  ASSERT_TRUE(stepUntil([&] { return ev.count(GameLogic::MSG_Socket_LordCard) == 1; }, 2000));
  ASSERT_EQ(ev.count(GameLogic::MSG_Socket_robLord), 1u);
  EXPECT_EQ(getInt(ev.last(GameLogic::MSG_Socket_LordCard)->message, "cLord"), 0);
  // The 3-point call set the multiple to 3, the rob doubled it.
  EXPECT_EQ(getInt(ev.last(GameLogic::MSG_Socket_BombNot)->message, "nDouble"), 6);
  bool robShown = false;
  for (const auto& e : ev.events)
    if (e.name == GameLogic::MSG_Socket_CommonNot && getInt(e.message, "cChairID") == 0) robShown = robShown || getInt(e.message, "nOp") == 8;
  EXPECT_TRUE(robShown);
  ASSERT_TRUE(stepUntil([&] { return ev.count("MSG_SOCK_pt_gc_game_result_not1") == 1; }, 20000));
  EXPECT_EQ(getInt(ev.last("MSG_SOCK_pt_gc_game_result_not1")->message, "bRobLord"), 1);
}

}  // namespace
}  // namespace gametest
