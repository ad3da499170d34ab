// The coin amounts of offline deals: the multiple of every bomb notice and of
// the settlement counts the calls, robs, bombs and spring; a winning landlord
// takes base x multiple from each peasant, a losing one pays twice that.
#include <gtest/gtest.h>

#include <algorithm>

#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleDdz/robot/RobotAi.h"
#include "platform/TempDir.h"
#include "platform/UserDefaults.h"

namespace {

constexpr int kBase = 30;

// The local player never calls, robs when asked if `robs` is set, leads its
// lowest card and otherwise passes: the engine's two opponents decide the
// deals.
struct Player {
  std::shared_ptr<RobotAi> ai;
  std::vector<Json> events;
  std::vector<CCard> hand;
  int landlord = -1, lastSeat = -1;
  bool settled = false;
  bool robs = true;

  Player(uint32_t seed, bool robs) : robs(robs) {
    ai = RobotAi::create(seed);
    ai->setGameState(EVENT_ID.UPDATE_EVENT_ADD_USER);
    ai->setIsLaizi(0);
    ai->setGameMoney(kBase);
    ai->registerScriptCallback([this](const Json& r) { onEvent(r); }, 0);
    ai->setThinkSeconds(0.5);
  }

  void onEvent(const Json& r) {
    events.push_back(r);
    const int id = asInt(r["event_id"]);
    if (id == EVENT_ID.UPDATE_EVENT_GAME_START) {
      landlord = lastSeat = -1;
      hand.clear();
    } else if (id == EVENT_ID.UPDATE_EVENT_REFRESH_CARD && asInt(r["cChairID"]) == RobotAi::kLocalChair) {
      const bool first = landlord < 0;
      hand.clear();
      for (const Json& c : r["vecCards"])
        hand.push_back(CCard{asInt(c["m_nColor"]), asInt(c["m_nValue"]), asInt(c["m_nCard_Baovalue"])});
      if (first) ai->setGameStateAndData(EVENT_ID.UPDATE_EVENT_GAME_START, 0);
    } else if (id == EVENT_ID.UPDATE_EVENT_CALL_SCORE_REQ) {
      ai->setGameStateAndData(EVENT_ID.pt_cg_call_score_ack, 0);
    } else if (id == EVENT_ID.UPDATE_EVENT_ROB_LORD_REQ) {
      ai->setGameStateAndData(EVENT_ID.pt_cg_rob_lord_ack, robs ? 1 : 0);
    } else if (id == EVENT_ID.UPDATE_EVENT_LORD_CARD) {
      landlord = asInt(r["cLord"]);
    } else if (id == EVENT_ID.UPDATE_EVENT_PLAY_CARD && !r["vecCards"].empty()) {
      lastSeat = asInt(r["cChairID"]);
    } else if (id == EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ) {
      const bool leading = lastSeat < 0 || lastSeat == RobotAi::kLocalChair;
      std::vector<CCard> play;
      if (leading) {
        auto low = std::min_element(hand.begin(), hand.end(),
                                    [](const CCard& a, const CCard& b) { return a.m_nValue < b.m_nValue; });
        play.push_back(*low);
        hand.erase(low);
      }
      ai->setGameStateAndCard(EVENT_ID.pt_cg_play_card_ack, play);
    } else if (id == EVENT_ID.UPDATE_EVENT_RESULT) {
      settled = true;
    }
  }
};

class OfflineAmountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    platform::userDefaults().loadFrom(dir.file("UserDefault.json"));
  }
  void TearDown() override {
    platform::scheduler().reset();
    platform::userDefaults().reset();
  }
  testutil::TempDir dir;
};

TEST_F(OfflineAmountsTest, MultiplesAndPaymentsOfWholeDeals) {
  bool lordLost = false, lordWon = false, bombAfterRob = false;
  for (uint32_t seed = 1; seed <= 80 && !(lordLost && lordWon && bombAfterRob); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    platform::scheduler().reset();
    offline::setCoins(1000000);  // the local player can always pay in full
    Player p(seed, seed % 2 == 1);
    platform::scheduler().runDue();
    std::array<int64_t, 3> before{};
    for (const Json& r : p.events)
      if (asInt(r["event_id"]) == EVENT_ID.UPDATE_EVENT_ADD_USER)
        before[size_t(asInt(r["ply_data_"]["chair_id_"]))] = asInt64(r["ply_data_"]["money_"]);
    p.events.clear();
    p.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
    for (int i = 0; i < 2400 && !p.settled; ++i) platform::scheduler().advance(0.5);
    ASSERT_TRUE(p.settled);

    // A call is the 3-point call; the multiple grows from it by a doubling
    // per rob, per bomb and for a spring, and each step is announced as it
    // happens, so the last announcement is the multiple paid.
    int called = 0, robs = 0, bombs = 0;
    int64_t announced = 1;
    for (const Json& r : p.events) {
      const int id = asInt(r["event_id"]);
      if (id == EVENT_ID.UPDATE_EVENT_GAME_START) called = robs = bombs = 0, announced = 1;  // dealt again
      if (id == EVENT_ID.UPDATE_EVENT_CALL_SCORE_NOT) {
        EXPECT_TRUE(asInt(r["nScore"]) == 0 || asInt(r["nScore"]) == 3) << r.dump();
        called = std::max(called, asInt(r["nScore"]));
      }
      if (id == EVENT_ID.UPDATE_EVENT_COMMON_OP && asInt(r["nOp"]) == 8) ++robs;
      if (id == EVENT_ID.UPDATE_EVENT_PLAY_CARD && asInt(r["cType"]["m_nTypeBomb"]) > 0) {
        ++bombs;
        if (robs > 0) bombAfterRob = true;
      }
      if (id == EVENT_ID.UPDATE_EVENT_BOMB) {
        const int64_t next = asInt64(r["nDouble"]);
        EXPECT_TRUE(next == announced * 2 || (announced == 1 && next == 3)) << announced << " -> " << next;
        announced = next;
      }
    }
    const Json& result = *std::find_if(p.events.begin(), p.events.end(),
                                       [](const Json& r) { return asInt(r["event_id"]) == EVENT_ID.UPDATE_EVENT_RESULT; });
    const int spring = asInt(result["bSpring"]) + asInt(result["bReverseSpring"]);
    const int64_t multiple = int64_t(called) << (robs + bombs + spring);
    EXPECT_EQ(asInt64(result["cDouble"]), multiple);
    EXPECT_EQ(announced, multiple);
    EXPECT_EQ(asInt(result["bRobLord"]), robs > 0 ? 1 : 0);

    const int lord = asInt(result["cLord"]);
    const bool won = asInt(result["bType"]) == 1;
    const int64_t stake = kBase * multiple;
    // Only deals in which every payer can pay in full show the amounts.
    bool fullPay = true;
    for (int chair = 0; chair < 3; ++chair) {
      const bool pays = won ? chair != lord : chair == lord;
      if (pays && before[size_t(chair)] < (chair == lord ? 2 * stake : stake)) fullPay = false;
    }
    if (!fullPay) continue;
    for (const Json& e : result["vecUserResult1"]) {
      const int chair = asInt(e["nChairID"]);
      const int64_t want = chair == lord ? (won ? 2 * stake : -2 * stake) : (won ? -stake : stake);
      EXPECT_EQ(asInt64(e["nScore"]), want) << "chair " << chair << (chair == lord ? " (landlord)" : " (peasant)")
                                            << ", multiple " << multiple << (won ? ", landlord won" : ", landlord lost");
    }
    (won ? lordWon : lordLost) = true;
  }
  EXPECT_TRUE(lordWon && lordLost && bombAfterRob) << "the deals did not cover a landlord's win, a loss and a bomb after a rob";
}

}  // namespace
