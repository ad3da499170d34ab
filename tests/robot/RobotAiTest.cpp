// The robot engine as the table controller drives it, on the scheduler's
// virtual clock and with the user defaults in a temporary folder: the events
// of a deal in their order, many whole deals (classic and wild-card) in which
// the coins are conserved and never go below 0, bankruptcy, the change of
// table, the good-card deal, the end of the engine, and the daily gift by
// calendar date.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "moduleDdz/robot/OfflineCoins.h"
#include "moduleDdz/robot/RobotAi.h"
#include "platform/UserDefaults.h"
#include "platform/TempDir.h"

using namespace robot;

namespace {

// Runs RobotAi through its event callback, with a Driver that mirrors the deal and lets a
// RobotPlayer choose the local answers. A test sends the ready request and runDeal advances the
// clock; the engine's events enter onEvent, which updates the mirror and replies from inside the
// callback. The tests then judge the recorded events against the engine's coinsOf and the stored
// balance. Coins set directly in the store are followed by updatePlayerMsg before the next deal.
// Scheduler, user defaults and wall clock are shared by the whole process, so the fixture resets
// them.
std::vector<CCard> cardsOf(const Json& list) {
  std::vector<CCard> out;
  for (const Json& c : list) out.push_back(CCard{asInt(c["m_nColor"]), asInt(c["m_nValue"]), asInt(c["m_nCard_Baovalue"])});
  return out;
}

// Stands in for the table controller: keeps the local hand and the trick
// from the engine's events and answers each request as a robot would.
struct Driver {
  std::shared_ptr<RobotAi> ai;
  std::vector<Json> events;
  std::vector<CCard> hand;
  // bao is the wild value, 0 when there is none; landlord and lastSeat are -1 until the deal names
  // a chair.
  int bao = 0, landlord = -1, lastSeat = -1;
  CCardsType last;
  // Sum of the cards played so far by all three chairs, the local one included; the brain gets it
  // with each request.
  CardSet seen = 0;
  std::array<int, 3> counts{17, 17, 17};
  RobotPlayer brain;
  // When false, the Driver still records events and mirrors the deal but sends no replies, so a
  // test can leave the engine waiting.
  bool answer = true;
  int results = 0;

  explicit Driver(int laizi, uint32_t seed = 7) {
    ai = RobotAi::create(seed);
    ai->setGameState(EVENT_ID.UPDATE_EVENT_ADD_USER);
    ai->setIsLaizi(laizi);
    ai->setGameMoney(30);
    // The callback keeps the address of this Driver, so a Driver must not be copied or moved while
    // its engine can still send events.
    ai->registerScriptCallback([this](const Json& r) { onEvent(r); }, 0);
    ai->setThinkSeconds(0.5);
  }

  void onEvent(const Json& r) {
    events.push_back(r);
    const int id = asInt(r["event_id"]);
    if (id == EVENT_ID.UPDATE_EVENT_GAME_START) {
      bao = 0;
      landlord = lastSeat = -1;
      last = {};
      seen = 0;
      counts = {17, 17, 17};
    } else if (id == EVENT_ID.UPDATE_EVENT_REFRESH_CARD) {
      const int chair = asInt(r["cChairID"]);
      counts[size_t(chair)] = int(r["vecCards"].size());
      if (chair == RobotAi::kLocalChair) {
        const bool first = hand.empty() || landlord < 0;
        hand = cardsOf(r["vecCards"]);
        // Replies only while no landlord is known, that is, to the dealt hand; a refresh after
        // LORD_CARD just renews the hand and the count.
        if (first && landlord < 0 && answer) ai->setGameStateAndData(EVENT_ID.UPDATE_EVENT_GAME_START, 0);
      }
    } else if (id == EVENT_ID.UPDATE_EVENT_LAIZI) {
      // Has to be known before the first bid, since setOf uses it to tell wild cards from plain
      // ones.
      bao = asInt(r["card_value"]);
    } else if (id == EVENT_ID.UPDATE_EVENT_CALL_SCORE_REQ && answer) {
      // nScore goes in as the call to beat: once it is 3 the brain can only answer 0, a pass.
      ai->setGameStateAndData(EVENT_ID.pt_cg_call_score_ack, brain.bid(setOf(hand, bao), bao, asInt(r["nScore"])));
    } else if (id == EVENT_ID.UPDATE_EVENT_ROB_LORD_REQ && answer) {
      ai->setGameStateAndData(EVENT_ID.pt_cg_rob_lord_ack, brain.rob(setOf(hand, bao), bao) ? 1 : 0);
    } else if (id == EVENT_ID.UPDATE_EVENT_LORD_CARD) {
      landlord = asInt(r["cLord"]);
    } else if (id == EVENT_ID.UPDATE_EVENT_PLAY_CARD) {
      const int chair = asInt(r["cChairID"]);
      std::vector<CCard> played = cardsOf(r["vecCards"]);
      // An empty list is a pass and leaves last and lastSeat alone, so they keep naming the play
      // that stands in the trick.
      if (!played.empty()) {
        last = CCardsType{asInt(r["cType"]["m_nTypeBomb"]), asInt(r["cType"]["m_nTypeNum"]),
                          asInt(r["cType"]["m_nTypeValue"])};
        lastSeat = chair;
        seen += setOf(played, bao);
        counts[size_t(chair)] -= int(played.size());
        if (chair == RobotAi::kLocalChair) takeCards(hand, setOf(played, bao), bao);
      }
    } else if (id == EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ && answer) {
      Situation s;
      s.seat = RobotAi::kLocalChair;
      s.landlord = landlord;
      s.hand = setOf(hand, bao);
      s.bao = bao;
      // If the standing play is our own, both others have passed and we lead. Example: chair 0
      // plays a pair, chairs 1 and 2 pass, lastSeat is still 0, so s.last stays at its default and
      // any play is open.
      if (lastSeat >= 0 && lastSeat != s.seat) {
        s.last = last;
        s.lastSeat = lastSeat;
      }
      s.seen = seen;
      s.counts = counts;
      Play p = brain.play(s);
      // The brain decides on a CardSet; pickCards finds matching cards in the hand. The hand
      // itself shrinks only when the engine sends the play back as PLAY_CARD.
      ai->setGameStateAndCard(EVENT_ID.pt_cg_play_card_ack, pickCards(hand, p.cards, bao));
    } else if (id == EVENT_ID.UPDATE_EVENT_RESULT) {
      ++results;
    }
  }

  std::vector<int> ids() const {
    std::vector<int> out;
    for (const Json& r : events) out.push_back(asInt(r["event_id"]));
    return out;
  }
  // Runs the scheduler until a settlement arrives (or a minute passes).
  bool runDeal() {
    const int before = results;
    // At most 1200 steps of 0.5 s, 600 s of virtual time. Comparing with the count at entry lets
    // one Driver run many deals in turn.
    for (int i = 0; i < 1200 && results == before; ++i) platform::scheduler().advance(0.5);
    return results > before;
  }
};

class RobotAiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::scheduler().reset();
    platform::userDefaults().loadFrom(dir.file("UserDefault.json"));
    // The balance lives in the user defaults, so it is set after they are loaded.
    offline::setCoins(5000);
  }
  void TearDown() override {
    platform::scheduler().reset();
    platform::userDefaults().reset();
    platform::setWallClock(nullptr);
  }
  testutil::TempDir dir;
};

// Gives ids.size() when the id does not occur, which the tests use both ways: equal to the size
// means never sent, below it means found. from must not exceed the size.
size_t indexOf(const std::vector<int>& ids, int id, size_t from = 0) {
  auto it = std::find(ids.begin() + long(from), ids.end(), id);
  return size_t(it - ids.begin());
}

TEST_F(RobotAiTest, EventsOfADealComeInOrder) {
  for (int laizi : {0, 1}) {
    Driver d(laizi);
    platform::scheduler().runDue();
    std::vector<int> seated = d.ids();
    ASSERT_EQ(std::count(seated.begin(), seated.end(), EVENT_ID.UPDATE_EVENT_ADD_USER), 3);
    EXPECT_EQ(asInt(d.events[0]["ply_data_"]["ply_guid_"]), RobotAi::kLocalUserId);
    EXPECT_EQ(asInt(d.events[0]["ply_data_"]["chair_id_"]), 0);
    d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
    EXPECT_EQ(d.events.size(), seated.size()) << "no event from inside the call";
    ASSERT_TRUE(d.runDeal());
    const std::vector<int> ids = d.ids();
    const size_t start = indexOf(ids, EVENT_ID.UPDATE_EVENT_GAME_START);
    ASSERT_LT(start, ids.size());
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(ids[start + size_t(k)], EVENT_ID.UPDATE_EVENT_REFRESH_CARD);
    const size_t call = indexOf(ids, EVENT_ID.UPDATE_EVENT_CALL_SCORE_NOT, start);
    const size_t lord = indexOf(ids, EVENT_ID.UPDATE_EVENT_LORD_CARD, start);
    const size_t play = indexOf(ids, EVENT_ID.UPDATE_EVENT_PLAY_CARD, start);
    const size_t result = indexOf(ids, EVENT_ID.UPDATE_EVENT_RESULT, start);
    if (laizi) {
      EXPECT_LT(indexOf(ids, EVENT_ID.UPDATE_EVENT_LAIZI, start), call) << "the wild value before the calls";
    } else {
      EXPECT_EQ(indexOf(ids, EVENT_ID.UPDATE_EVENT_LAIZI), ids.size());
    }
    EXPECT_LT(call, lord);
    EXPECT_LT(lord, play);
    EXPECT_LT(play, result);
    EXPECT_EQ(ids[result + 1], EVENT_ID.UPDATE_EVENT_UPDATE_MONEY);
    // The money update is the last event: nothing of a next deal follows until the local player is
    // ready again.
    EXPECT_EQ(result + 2, ids.size());
    EXPECT_EQ(asInt(d.events[result + 1]["ply_guid_"]), RobotAi::kLocalUserId);
    EXPECT_EQ(asInt64(d.events[result + 1]["amount_"]), offline::coins());
    // SetUp runs once for both variants, so the scheduler is reset here by hand.
    platform::scheduler().reset();
  }
}

TEST_F(RobotAiTest, ManyDealsConserveTheCoins) {
  for (int laizi : {0, 1}) {
    Driver d(laizi, 11 + laizi);
    platform::scheduler().runDue();
    const int deals = laizi ? 150 : 300;
    for (int n = 0; n < deals; ++n) {
      if (offline::coins() == 0) {
        offline::grantDailyGift();
        // The gift changes only the stored balance; this call makes the engine take it up. With 0
        // coins it would not deal, and runDeal would fail.
        d.ai->updatePlayerMsg();
      }
      std::array<int64_t, 3> before{d.ai->coinsOf(0), d.ai->coinsOf(1), d.ai->coinsOf(2)};
      d.events.clear();
      d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
      ASSERT_TRUE(d.runDeal()) << "deal " << n << " did not end";
      // An opponent who went broke before this deal was replaced at its start.
      for (const Json& r : d.events) {
        if (asInt(r["event_id"]) == EVENT_ID.UPDATE_EVENT_ADD_USER) {
          // A newcomer's own money replaces the snapshot. If chair 2 stood at 0 and its successor
          // sits down with 8000, the check below expects 8000 plus nScore.
          before[size_t(asInt(r["ply_data_"]["chair_id_"]))] = asInt64(r["ply_data_"]["money_"]);
        }
      }
      // Safe to dereference because runDeal has just seen a result, and the list was cleared
      // before the deal, so the match belongs to this one.
      const Json& result = *std::find_if(d.events.begin(), d.events.end(), [](const Json& r) {
        return asInt(r["event_id"]) == EVENT_ID.UPDATE_EVENT_RESULT;
      });
      int64_t sum = 0;
      for (const Json& e : result["vecUserResult1"]) {
        const int chair = asInt(e["nChairID"]);
        sum += asInt64(e["nScore"]);
        EXPECT_EQ(d.ai->coinsOf(chair), before[size_t(chair)] + asInt64(e["nScore"]));
        EXPECT_GE(d.ai->coinsOf(chair), 0);
      }
      // Holds also when a loser cannot pay in full: the winners then receive only what was really
      // paid.
      EXPECT_EQ(sum, 0) << "deal " << n;
      EXPECT_EQ(offline::coins(), d.ai->coinsOf(0));
      // Every local play was taken: the engine never asked twice in a row.
      for (size_t i = 1; i < d.events.size(); ++i) {
        ASSERT_FALSE(asInt(d.events[i]["event_id"]) == EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ &&
                     asInt(d.events[i - 1]["event_id"]) == EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ);
      }
    }
    platform::scheduler().reset();
  }
}

TEST_F(RobotAiTest, ABrokePlayerPaysWhatIsLeftAndNoMore) {
  Driver d(0, 3);
  platform::scheduler().runDue();
  // With this base any lost deal costs far more than the 7 coins set below, so a balance of 0
  // afterwards is the sign of a loss.
  d.ai->setGameMoney(100000);
  bool lost = false;
  for (int n = 0; n < 40 && !lost; ++n) {
    // Set anew for each deal, since a win would leave enough coins to blur the test.
    offline::setCoins(7);
    d.ai->updatePlayerMsg();
    d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
    ASSERT_TRUE(d.runDeal());
    EXPECT_GE(offline::coins(), 0);
    lost = offline::coins() == 0;
  }
  EXPECT_TRUE(lost) << "the local player lost no deal in 40";
  // With no coins the engine deals no more.
  d.events.clear();
  d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
  platform::scheduler().advance(5);
  EXPECT_EQ(indexOf(d.ids(), EVENT_ID.UPDATE_EVENT_GAME_START), d.ids().size());
}

TEST_F(RobotAiTest, StoredBalancesOutOfRangeAreClampedNotWrapped) {
  // Written past setCoins, so that the clamp on reading is what is tested.
  platform::userDefaults().setInteger(offline::kCoinsKey, -5);
  EXPECT_EQ(offline::coins(), 0);
  EXPECT_EQ(offline::checkCoins(false), offline::CoinCheck::DailyGift);
  // 2 to the power 40 has its low 32 bits all zero: cut to 32 bits it would read as 0 coins, not
  // as the maximum.
  platform::userDefaults().setInteger(offline::kCoinsKey, int64_t(1) << 40);
  EXPECT_EQ(offline::coins(), offline::kMaxCoins);
  // The write is clamped too: the key itself holds 0, not just the value coins() returns.
  offline::setCoins(-3);
  EXPECT_EQ(platform::userDefaults().getInteger(offline::kCoinsKey), 0);
}

TEST_F(RobotAiTest, DailyGiftOncePerCalendarDay) {
  offline::setCoins(0);
  double now = 1798675200;  // 2026-12-31 00:00 UTC
  // Captured by reference, so adding to now further down moves the clock.
  platform::setWallClock([&now] { return now; });
  // The test environment skips the prompt but not the coins: the engine
  // deals only to a player with coins. Today's gift stays to be taken.
  EXPECT_EQ(offline::checkCoins(true), offline::CoinCheck::Play);
  EXPECT_EQ(offline::coins(), offline::kDailyGift);
  EXPECT_EQ(platform::userDefaults().getString(offline::kGiftDateKey), "");
  offline::setCoins(0);
  EXPECT_EQ(offline::checkCoins(false), offline::CoinCheck::DailyGift);
  // The check that offers the gift already records the day, before any coins are granted. That is
  // why the next check answers Recharge although grantDailyGift has not run yet.
  EXPECT_EQ(platform::userDefaults().getString(offline::kGiftDateKey), offline::today());
  EXPECT_EQ(offline::today().size(), 10u);  // YYYY-MM-DD, whatever the locale
  EXPECT_EQ(offline::checkCoins(false), offline::CoinCheck::Recharge);
  offline::grantDailyGift();
  // Granting twice leaves one gift, not two, because the balance is set and not added to.
  offline::grantDailyGift();
  EXPECT_EQ(offline::coins(), offline::kDailyGift) << "the gift sets the balance";
  offline::setCoins(0);
  now += 24 * 3600;
  EXPECT_EQ(offline::checkCoins(false), offline::CoinCheck::DailyGift);
}

TEST_F(RobotAiTest, GoodCardDealAndChangeOfTable) {
  offline::setGoodCards("42", 2);
  ASSERT_TRUE(offline::useGoodCard("42"));
  EXPECT_EQ(offline::goodCards("42"), 1);
  offline::setGoodCards("42", 0);
  EXPECT_FALSE(offline::useGoodCard("42"));

  Driver d(0);
  platform::scheduler().runDue();
  // Drops the first seating, so the three ADD_USER events counted below come from the change of
  // table alone.
  d.events.clear();
  d.ai->setGameStateAndData(EVENT_ID.cb_change_table_req, 0);
  platform::scheduler().runDue();
  std::vector<int> ids = d.ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), EVENT_ID.UPDATE_EVENT_ADD_USER), 3);
  EXPECT_EQ(ids.back(), EVENT_ID.UPDATE_EVENT_CHANGE_TABLE);
  // The argument 1, where the other deals pass 0, asks for the good-card deal; the test checks
  // that it reaches a settlement.
  d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 1);
  ASSERT_TRUE(d.runDeal());
}

TEST_F(RobotAiTest, NothingArrivesAfterTheEngineIsDestroyed) {
  Driver d(1);
  d.answer = false;  // the local player never answers: the engine waits
  d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
  platform::scheduler().advance(1);
  // Sent by hand because the Driver is silent: the engine is in the middle of a deal when it is
  // destroyed.
  d.ai->setGameStateAndData(EVENT_ID.UPDATE_EVENT_GAME_START, 0);
  d.ai->destory();
  const size_t seen = d.events.size();
  platform::scheduler().advance(30);
  EXPECT_EQ(d.events.size(), seen);
  // The Driver's shared_ptr keeps the object alive after destory, so this call is valid; it must
  // simply lead to no event.
  d.ai->setGameStateAndData(EVENT_ID.pt_cb_ready_req, 0);
  platform::scheduler().advance(30);
  EXPECT_EQ(d.events.size(), seen);
}

}  // namespace
