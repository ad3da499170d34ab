/*
 * Runs one offline table as a state machine: Idle, Seated, Dealt, Calling, Robbing, Playing, Over,
 * and back to Dealt with the next ready. The player's answers enter through setGameStateAndData
 * and setGameStateAndCard, the robots answer through delayed later calls, and both end in the same
 * onCall, onRob and onPlay, which emit the result and move on to the next chair. dealt_ holds the
 * cards until startPlay hands them to deal_, which then answers for hands, turn and last play. The
 * random draws here share rng_, so their order decides what a fixed seed replays.
 */
#include "moduleDdz/robot/RobotAi.h"

#include <algorithm>

#include "moduleDdz/robot/OfflineCoins.h"
#include "qapFW/util/Log.h"

const EventIdTable EVENT_ID{};

using namespace robot;

namespace {

// The highest call: it ends the calling at once.
constexpr int kTopCall = 3;

const char* const kOpponentNames[] = {"小明", "阿强", "老王", "小红", "大刘", "阿飞", "小芳", "老李"};
constexpr int kFaceDown = 0;

Json typeRecord(const CCardsType& t) {
  return Json{{"m_nTypeBomb", t.m_nTypeBomb}, {"m_nTypeNum", t.m_nTypeNum}, {"m_nTypeValue", t.m_nTypeValue}};
}

}  // namespace

std::shared_ptr<RobotAi> RobotAi::create() { return create(std::random_device{}()); }

// Shared ownership is required: emit and later call weak_from_this, which gives an empty pointer
// for an engine not held by a shared_ptr, and their timers would then do nothing.
std::shared_ptr<RobotAi> RobotAi::create(uint32_t seed) { return std::shared_ptr<RobotAi>(new RobotAi(seed)); }

RobotAi::RobotAi(uint32_t seed) : rng_(seed) {}

RobotAi::~RobotAi() {
  for (platform::TimerId id : timers_) platform::scheduler().cancel(id);
  if (flushTimer_) platform::scheduler().cancel(flushTimer_);
}

// Events wait in the outbox until the scheduler's next run, so a caller never
// sees an event from inside its own call; their order is kept.
void RobotAi::emit(Json record) {
  if (destroyed_) return;
  outbox_.push_back(std::move(record));
  if (flushTimer_) return;
  std::weak_ptr<RobotAi> weak = weak_from_this();
  flushTimer_ = platform::scheduler().scheduleOnce(0, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before delivery, so that an event emitted by a handler schedules a run of its own.
    // With the old id left in place, emit would return early and that event would stay in the
    // outbox.
    self->flushTimer_ = 0;
    std::vector<Json> batch;
    // Handlers may call back into the engine and append events; the swap keeps those out of the
    // vector being walked.
    batch.swap(self->outbox_);
    for (const Json& r : batch) {
      if (self->destroyed_) return;
      if (self->callback_) self->callback_(r);
    }
  });
}

void RobotAi::later(double delay, std::function<void(RobotAi&)> fn) {
  std::weak_ptr<RobotAi> weak = weak_from_this();
  // Timers that have run are dropped here, so the list does not grow with the length of the game.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [](platform::TimerId id) { return !platform::scheduler().isScheduled(id); }),
                timers_.end());
  timers_.push_back(platform::scheduler().scheduleOnce(delay, [weak, fn = std::move(fn)] {
    auto self = weak.lock();
    if (self && !self->destroyed_) fn(*self);
  }));
}

Json RobotAi::cardsRecord(const std::vector<CCard>& cards) const {
  Json list = Json::array();
  for (const CCard& c : cards) {
    list.push_back({{"m_nColor", c.m_nColor}, {"m_nValue", c.m_nValue}, {"m_nCard_Baovalue", c.m_nCard_Baovalue}});
  }
  return list;
}

Json RobotAi::faceDown(size_t count) const {
  return cardsRecord(std::vector<CCard>(count, CCard{0, kFaceDown, 0}));
}

void RobotAi::common(int op, int chair) {
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_COMMON_OP}, {"nOp", op}, {"cChairID", chair}});
}

void RobotAi::registerScriptCallback(Callback callback, int) { callback_ = std::move(callback); }

void RobotAi::setIsLaizi(int isLaizi) { isLaizi_ = isLaizi ? 1 : 0; }

void RobotAi::setGameMoney(int money) {
  if (money <= 0) {
    echoError("robot engine: base stake %d refused, keeping %d", money, baseMoney_);
    return;
  }
  baseMoney_ = money;
}

void RobotAi::seatOpponent(int chair) {
  Seat& s = seats_[size_t(chair)];
  // The ids cycle through the opponents' head pictures (images/YouXi/<id>.png),
  // never the id of the other opponent at the table.
  auto takenByOther = [&](int64_t id) {
    for (int o = 0; o < kDdzSeats; ++o)
      if (o != chair && o != kLocalChair && seats_[size_t(o)].userId == id) return true;
    return false;
  };
  // The search ends only while there are more pictures than other opponents: if the other one
  // holds the id, the next id is tried. Names are drawn without such a check and can repeat.
  do {
    s.userId = kFirstOpponentId + (nextOpponent_++ % kOpponentPictures);
  } while (takenByOther(s.userId));
  s.nickname = kOpponentNames[std::uniform_int_distribution<size_t>(0, std::size(kOpponentNames) - 1)(rng_)];
  s.coins = std::uniform_int_distribution<int64_t>(5000, 30000)(rng_);
  s.won = s.lost = 0;
}

void RobotAi::announceJoin(int chair) {
  const Seat& s = seats_[size_t(chair)];
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_ADD_USER},
        {"ply_data_",
         {{"ply_guid_", s.userId},
          {"nickname_", s.nickname},
          {"chair_id_", chair},
          {"money_", s.coins},
          {"sex_", chair == kLocalChair ? 0 : chair % 2},
          {"won_", s.won},
          {"lost_", s.lost}}}});
}

// All joins are queued before the first ready, so a ready never names a player the table has not
// met. The loops over the opponents start at 1 and so rely on kLocalChair being 0.
void RobotAi::setGameState(int state) {
  if (state != EVENT_ID.UPDATE_EVENT_ADD_USER) {
    echoError("robot engine: state %d is not handled", state);
    return;
  }
  if (phase_ != Phase::Idle) return;  // seated once
  seats_[kLocalChair].userId = kLocalUserId;
  seats_[kLocalChair].coins = offline::coins();
  for (int chair = 1; chair < kDdzSeats; ++chair) seatOpponent(chair);
  for (int chair = 0; chair < kDdzSeats; ++chair) announceJoin(chair);
  for (int chair = 1; chair < kDdzSeats; ++chair) {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_READY}, {"ply_guid_", seats_[size_t(chair)].userId}});
  }
  phase_ = Phase::Seated;
}

// Needed after a gift or a payment: settle adds the result to the seat's coins and stores the sum,
// so a stale seat would overwrite the new balance.
void RobotAi::updatePlayerMsg() { seats_[kLocalChair].coins = offline::coins(); }

void RobotAi::destory() {
  // Final: emit, the delayed answers and both input methods test this flag, and it is not set
  // back. A new game needs a new engine.
  destroyed_ = true;
  callback_ = nullptr;
  outbox_.clear();
  for (platform::TimerId id : timers_) platform::scheduler().cancel(id);
  timers_.clear();
  if (flushTimer_) platform::scheduler().cancel(flushTimer_);
  flushTimer_ = 0;
}

void RobotAi::setGameStateAndData(int state, int data) {
  if (destroyed_) return;
  if (state == EVENT_ID.pt_cb_ready_req) {
    if (phase_ != Phase::Seated && phase_ != Phase::Over) {
      echoError("robot engine: ready while a deal runs, ignored");
      return;
    }
    seats_[kLocalChair].coins = offline::coins();
    if (seats_[kLocalChair].coins <= 0) {
      echoError("robot engine: the local player has no coins; no deal");
      return;
    }
    // An opponent who went broke leaves; a new one takes the chair.
    for (int chair = 1; chair < kDdzSeats; ++chair) {
      if (seats_[size_t(chair)].coins <= 0) {
        seatOpponent(chair);
        announceJoin(chair);
        emit({{"event_id", EVENT_ID.UPDATE_EVENT_READY}, {"ply_guid_", seats_[size_t(chair)].userId}});
      }
    }
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_READY}, {"ply_guid_", kLocalUserId}});
    startDeal(data == 1);
  } else if (state == EVENT_ID.UPDATE_EVENT_GAME_START) {
    // The deal rests in Dealt until the table reports that it has started; a repeated report finds
    // another phase and is dropped. The wild value is announced before the first call is asked
    // for, so the player can weigh it.
    if (phase_ != Phase::Dealt) return;
    if (bao_ != 0) emit({{"event_id", EVENT_ID.UPDATE_EVENT_LAIZI}, {"card_value", bao_}});
    phase_ = Phase::Calling;
    nextCall();
  } else if (state == EVENT_ID.pt_cg_call_score_ack) {
    if (phase_ != Phase::Calling || callingChair() != kLocalChair) {
      echoError("robot engine: a call out of turn, ignored");
      return;
    }
    onCall(kLocalChair, data);
  } else if (state == EVENT_ID.pt_cg_rob_lord_ack) {
    if (phase_ != Phase::Robbing || robTurn_ >= int(robbers_.size()) || robbers_[size_t(robTurn_)] != kLocalChair) {
      echoError("robot engine: a rob answer out of turn, ignored");
      return;
    }
    onRob(kLocalChair, data == 1);
  } else if (state == EVENT_ID.cb_change_table_req) {
    if (dealRunning()) {
      echoError("robot engine: change of table while a deal runs, ignored");
      return;
    }
    for (int chair = 1; chair < kDdzSeats; ++chair) seatOpponent(chair);
    seats_[kLocalChair].coins = offline::coins();
    for (int chair = 0; chair < kDdzSeats; ++chair) announceJoin(chair);
    for (int chair = 1; chair < kDdzSeats; ++chair) {
      emit({{"event_id", EVENT_ID.UPDATE_EVENT_READY}, {"ply_guid_", seats_[size_t(chair)].userId}});
    }
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_CHANGE_TABLE}, {"ret_", 0}});
    phase_ = Phase::Seated;
  } else {
    echoError("robot engine: state %d with data %d is not handled", state, data);
  }
}

void RobotAi::startDeal(bool goodCards) {
  ++serial_;
  dealt_ = goodCards ? dealGoodCards(rng_, kLocalChair, brains_[kLocalChair]) : dealCards(rng_);
  // Each value from kValueThree to kValueTwo is equally likely; 0 means no wild card, and the
  // start report then sends no UPDATE_EVENT_LAIZI.
  bao_ = isLaizi_ ? std::uniform_int_distribution<int>(kValueThree, kValueTwo)(rng_) : 0;
  bombs_ = robs_ = calls_ = highest_ = 0;
  landlord_ = -1;
  robbers_.clear();
  robTurn_ = 0;
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_GAME_START},
        {"nSerialID", serial_},
        {"nGameMoney", baseMoney_},
        {"nCardNum", kHandCards}});
  for (int chair = 0; chair < kDdzSeats; ++chair) {
    std::vector<CCard> hand = dealt_.hands[size_t(chair)];
    sortHandOrder(hand, 0);
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_REFRESH_CARD},
          {"cChairID", chair},
          {"vecCards", chair == kLocalChair ? cardsRecord(hand) : faceDown(hand.size())}});
  }
  caller_ = std::uniform_int_distribution<int>(0, kDdzSeats - 1)(rng_);
  phase_ = Phase::Dealt;
}

void RobotAi::nextCall() {
  const int chair = callingChair();
  if (chair == kLocalChair) {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_CALL_SCORE_REQ}, {"nScore", highest_}, {"nSerialID", serial_}});
    return;
  }
  later(thinkSeconds_, [chair](RobotAi& ai) {
    if (ai.phase_ != Phase::Calling) return;
    CardSet hand = setOf(ai.dealt_.hands[size_t(chair)], ai.bao_);
    // A call takes the landlord for the one score the table knows, as the
    // local player's call button does.
    ai.onCall(chair, ai.brains_[size_t(chair)].bid(hand, ai.bao_, ai.highest_) > 0 ? kTopCall : 0);
  });
}

void RobotAi::onCall(int chair, int score) {
  // With a highest call of 2, a call of 1 or 2 becomes 0 while 3 stands. A bad call is turned into
  // no call instead of being dropped, so the calling still moves on.
  if (score < 0 || score > kTopCall || (score != 0 && score <= highest_)) {
    echoError("robot engine: call %d of chair %d does not beat %d; counted as no call", score, chair, highest_);
    score = 0;
  }
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_CALL_SCORE_NOT}, {"cChairID", chair}, {"nScore", score}});
  common(score == 0 ? 1 : score + 1, chair);  // 1 no call, 2..4 called 1..3
  if (score > 0) {
    highest_ = score;
    landlord_ = chair;
  }
  ++calls_;
  // Calls of 0, 2, 0 use up the three seats and leave the second caller landlord at 2; a call of 3
  // by the first seat ends the calling there.
  if (highest_ < kTopCall && calls_ < kDdzSeats) {
    nextCall();
    return;
  }
  if (landlord_ < 0) {
    // Nobody called: the cards are dealt again.
    startDeal(false);
    phase_ = Phase::Dealt;
    // The engine gives the start report itself here, so the calling goes on without the table. If
    // the table reports the new start too, the phase is no longer Dealt and nothing happens twice.
    // A good-card deal is not repeated: the new deal is an ordinary one.
    setGameStateAndData(EVENT_ID.UPDATE_EVENT_GAME_START, 0);
    return;
  }
  // The called score is the deal's first multiple, shown on the table.
  announceMultiple();
  // The others may each rob once, in turn after the caller.
  phase_ = Phase::Robbing;
  robbers_.clear();
  // The caller is not in the list and so cannot rob back. A chair that made no call still gets its
  // turn.
  for (int i = 1; i < kDdzSeats; ++i) robbers_.push_back(nextSeat(landlord_, kDdzSeats, i));
  robTurn_ = 0;
  nextRob();
}

void RobotAi::nextRob() {
  if (robTurn_ >= int(robbers_.size())) {
    startPlay();
    return;
  }
  const int chair = robbers_[size_t(robTurn_)];
  if (chair == kLocalChair) {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_ROB_LORD_REQ}, {"nSerialID", serial_}, {"cDefaultLord", landlord_}});
    return;
  }
  later(thinkSeconds_, [chair](RobotAi& ai) {
    if (ai.phase_ != Phase::Robbing) return;
    ai.onRob(chair, ai.brains_[size_t(chair)].rob(setOf(ai.dealt_.hands[size_t(chair)], ai.bao_), ai.bao_));
  });
}

void RobotAi::onRob(int chair, bool rob) {
  common(rob ? 8 : 7, chair);
  if (rob) {
    // The last one to rob becomes landlord. After a call of 3, two robs take the multiple from 3
    // to 6 to 12.
    landlord_ = chair;
    ++robs_;
    announceMultiple();
  }
  ++robTurn_;
  nextRob();
}

void RobotAi::startPlay() {
  phase_ = Phase::Playing;
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_LORD_CARD}, {"cLord", landlord_}, {"vecCards", cardsRecord(dealt_.bottom)}});
  // start must run before the hand is read below: from here on the hands are taken from deal_, and
  // dealt_ is not consulted again until the next deal.
  deal_.start(dealt_, bao_, landlord_);
  const std::vector<CCard>& lordHand = deal_.hand(landlord_);
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_REFRESH_CARD},
        {"cChairID", landlord_},
        {"vecCards", landlord_ == kLocalChair ? cardsRecord(lordHand) : faceDown(lordHand.size())}});
  nextTurn();
}

void RobotAi::nextTurn() {
  const int chair = deal_.turn();
  if (chair == kLocalChair) {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ}, {"nSerialID", serial_}, {"cAuto", 0}});
    return;
  }
  later(thinkSeconds_, [chair](RobotAi& ai) {
    if (ai.phase_ != Phase::Playing || ai.deal_.turn() != chair) return;
    Play p = ai.brains_[size_t(chair)].play(ai.deal_.situation(chair));
    if (!ai.deal_.apply(chair, p)) {
      // Never expected: the robot only picks legal plays. Pass, or lead the
      // first legal play.
      echoError("robot engine: chair %d chose a play the rules refuse: %s", chair, describe(p.cards));
      std::vector<Play> leads;
      legalLeads(ai.deal_.handSet(chair), ai.bao_, leads);
      p = ai.deal_.leading() && !leads.empty() ? leads.front() : Play{};
      ai.deal_.apply(chair, p);
    }
    ai.onPlay(chair, p);
  });
}

void RobotAi::setGameStateAndCard(int state, const std::vector<CCard>& cards) {
  if (destroyed_) return;
  if (state != EVENT_ID.pt_cg_play_card_ack) {
    echoError("robot engine: state %d with cards is not handled", state);
    return;
  }
  if (phase_ != Phase::Playing || deal_.turn() != kLocalChair) {
    echoError("robot engine: a play out of turn, ignored");
    return;
  }
  // The records must be cards of the local hand, each at most once.
  std::vector<CCard> hand = deal_.hand(kLocalChair);
  bool own = true;
  for (const CCard& c : cards) {
    auto it = std::find_if(hand.begin(), hand.end(),
                           [&](const CCard& h) { return h.m_nValue == c.m_nValue && h.m_nColor == c.m_nColor; });
    if (it == hand.end()) {
      own = false;
      break;
    }
    // Erasing the match from the copy makes a card sent twice fail on its second look-up.
    hand.erase(it);
  }
  Play p;
  // An empty list gives 0, which is a pass, and apply decides whether it is accepted. Foreign
  // cards also give 0, but own keeps them from reaching apply as a pass.
  p.cards = own ? setOf(cards, bao_) : 0;
  p.size = int(cards.size());
  if (!own || !deal_.apply(kLocalChair, p)) {
    echoError("robot engine: the local play of %d card(s) is refused; asking again", int(cards.size()));
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_PLAY_CARD_REQ}, {"nSerialID", serial_}, {"cAuto", 0}});
    return;
  }
  onPlay(kLocalChair, p);
}

// Expects apply to have taken the play already, since the type and the records come from
// deal_.last() and deal_.lastRecords(), not from the play itself.
void RobotAi::onPlay(int chair, const Play& play) {
  if (play.isPass()) {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_PLAY_CARD},
          {"cChairID", chair},
          {"cType", typeRecord(CCardsType{})},
          {"vecCards", Json::array()}});
    common(9, chair);
  } else {
    emit({{"event_id", EVENT_ID.UPDATE_EVENT_PLAY_CARD},
          {"cChairID", chair},
          {"cType", typeRecord(deal_.last())},
          {"vecCards", cardsRecord(deal_.lastRecords())}});
    // Counted before the end-of-deal test, so a bomb as the last play still doubles the
    // settlement.
    if (deal_.last().m_nTypeBomb != kBombNone) {
      ++bombs_;
      announceMultiple();
    }
  }
  if (deal_.over()) {
    settle();
    return;
  }
  nextTurn();
}

int64_t RobotAi::currentMultiple(int extraDoublings) const {
  // A call of 3 with one rob and one bomb gives 3 << 2 = 12; a spring makes it 24. The floor of 1
  // keeps the result from being 0 when there is no call.
  return int64_t(std::max(highest_, 1)) << (robs_ + bombs_ + extraDoublings);
}

// Every change of the multiple is an event, so that the table shows the
// multiple the settlement pays.
void RobotAi::announceMultiple(int extraDoublings) {
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_BOMB}, {"nDouble", currentMultiple(extraDoublings)}});
}

// The landlord plays against each peasant for the stake; nobody pays more
// than the coins they have, and the winners share what the losers paid, so
// the three balances keep their sum and none goes below 0.
void RobotAi::settle() {
  phase_ = Phase::Over;
  const bool spring = deal_.spring();
  // A spring doubles like a bomb, and the table is told so first.
  if (spring) announceMultiple(1);
  const int64_t multiple = currentMultiple(spring ? 1 : 0);
  // With a base of 30 and a multiple of 24 the stake is 720. The cap also bounds the landlord's
  // doubled stake below, which stays far inside 64 bits.
  const int64_t stake = std::min<int64_t>(int64_t(baseMoney_) * multiple, offline::kMaxCoins);
  std::array<int64_t, kDdzSeats> score{};
  const int lord = landlord_;
  const bool lordWon = deal_.landlordWon();
  if (lordWon) {
    for (int chair = 0; chair < kDdzSeats; ++chair) {
      if (chair == lord) continue;
      int64_t pay = std::min(stake, seats_[size_t(chair)].coins);
      score[size_t(chair)] -= pay;
      score[size_t(lord)] += pay;
    }
  } else {
    // The landlord pays each peasant the stake; the first after the
    // landlord takes what does not split evenly.
    constexpr int peasants = kDdzSeats - 1;
    // A landlord with 1001 coins who owes 2 * 720 pays 1001 in all. The first peasant then gets
    // 1001 - 1 * 500 = 501 and the second 500, so no coin is lost in the division.
    int64_t total = std::min(peasants * stake, seats_[size_t(lord)].coins);
    score[size_t(lord)] -= total;
    for (int i = 1; i <= peasants; ++i) {
      const int chair = nextSeat(lord, kDdzSeats, i);
      score[size_t(chair)] += i == 1 ? total - (peasants - 1) * (total / peasants) : total / peasants;
    }
  }
  Json entries = Json::array();
  for (int chair = 0; chair < kDdzSeats; ++chair) {
    Seat& s = seats_[size_t(chair)];
    s.coins = std::min(s.coins + score[size_t(chair)], offline::kMaxCoins);
    (score[size_t(chair)] > 0 ? s.won : s.lost)++;
    entries.push_back({{"nChairID", chair}, {"nScore", score[size_t(chair)]}, {"nJifen", 0}});
  }
  // The engine's one write to the stored balance. It comes before the result is emitted, so a
  // handler that reads the balance sees the settled one; at 0 the next ready is refused until
  // coins are added.
  offline::setCoins(seats_[kLocalChair].coins);
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_RESULT},
        {"bType", lordWon ? 1 : 2},
        {"cDouble", multiple},
        {"cCallScore", highest_},
        {"bShowCard", 0},
        {"nBombCount", bombs_},
        {"bSpring", spring && lordWon ? 1 : 0},
        {"bReverseSpring", spring && !lordWon ? 1 : 0},
        {"bRobLord", robs_ > 0 ? 1 : 0},
        {"cLord", lord},
        {"vecUserResult1", entries}});
  // amount_ is the balance after the deal, not the change; the change is the nScore in the
  // result's entries.
  emit({{"event_id", EVENT_ID.UPDATE_EVENT_UPDATE_MONEY},
        {"ply_guid_", kLocalUserId},
        {"upt_type_", 0},
        {"amount_", seats_[kLocalChair].coins}});
}
