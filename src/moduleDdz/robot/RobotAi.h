#pragma once
// The robot engine of the offline game: it seats the local player (user id
// 999 at chair 0) with two computer opponents, deals (the good-card deal on
// request), announces the wild value, runs the calls and robs, hands out the
// bottom cards, asks the local player for each decision, plays the two
// opponents with RobotPlayer, announces every play and bomb and settles the
// coins, keeping the local player's balance in the user default "p_money_4".
//
// The table controller is its only user. It creates the engine, feeds it the
// local player's answers through setGameStateAndData / setGameStateAndCard
// with the numbers of EVENT_ID, and receives every event as one call of the
// registered callback with a record {"event_id": id, fields...} shaped like
// the game server's packet of that event. The engine runs on the scheduler:
// events are delivered from timers (never from inside the call that caused
// them) and the opponents think for `thinkSeconds` of scheduler time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "moduleDdz/logics/DdzTable.h"
#include "moduleDdz/robot/EventId.h"
#include "moduleDdz/robot/RobotDeal.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"

class RobotAi : public std::enable_shared_from_this<RobotAi> {
 public:
  using Callback = std::function<void(const Json& record)>;

  static constexpr int kLocalUserId = 999;
  static constexpr int kLocalChair = 0;

  static std::shared_ptr<RobotAi> create();
  static std::shared_ptr<RobotAi> create(uint32_t seed);
  ~RobotAi();

  // UPDATE_EVENT_ADD_USER: seats the three players (events 21, and 23 for the
  // opponents, who are ready at once).
  void setGameState(int state);
  // 1 deals with a wild value (event 75), 0 classic.
  void setIsLaizi(int isLaizi);
  // The base stake of every deal.
  void setGameMoney(int money);
  void registerScriptCallback(Callback callback, int handler);
  // pt_cb_ready_req (0, or 1 for the good-card deal), UPDATE_EVENT_GAME_START
  // (the dealt cards are laid out), pt_cg_call_score_ack (0..3),
  // pt_cg_rob_lord_ack (1/0), cb_change_table_req (0).
  void setGameStateAndData(int state, int data);
  // pt_cg_play_card_ack: the local play; an empty list is a pass.
  void setGameStateAndCard(int state, const std::vector<CCard>& cards);
  // The local player's coins changed in "p_money_4" (a purchase, the gift).
  void updatePlayerMsg();
  // Stops the engine: no event is delivered after this.
  void destory();

  // Scheduler seconds an opponent takes for a decision (tests use any value;
  // time only moves with the scheduler).
  void setThinkSeconds(double seconds) { thinkSeconds_ = seconds; }
  int64_t coinsOf(int chair) const { return seats_[size_t(chair)].coins; }
  bool destroyed() const { return destroyed_; }
  bool dealRunning() const { return phase_ != Phase::Idle && phase_ != Phase::Seated && phase_ != Phase::Over; }

 private:
  enum class Phase { Idle, Seated, Dealt, Calling, Robbing, Playing, Over };
  struct Seat {
    int64_t userId = 0;
    std::string nickname;
    int64_t coins = 0;
    int won = 0, lost = 0;
  };

  explicit RobotAi(uint32_t seed);
  void emit(Json record);
  void later(double delay, std::function<void(RobotAi&)> fn);
  void seatOpponent(int chair);
  // The chair whose turn it is to call.
  int callingChair() const { return nextSeat(caller_, kDdzSeats, calls_); }
  void announceJoin(int chair);
  // The deal's multiple: the called score doubled per rob and per bomb, and
  // by extraDoublings more; announceMultiple sends it as a multiple event.
  int64_t currentMultiple(int extraDoublings = 0) const;
  void announceMultiple(int extraDoublings = 0);
  void startDeal(bool goodCards);
  void nextCall();
  void onCall(int chair, int score);
  void nextRob();
  void onRob(int chair, bool rob);
  void startPlay();
  void nextTurn();
  void onPlay(int chair, const robot::Play& play);
  void settle();
  Json cardsRecord(const std::vector<CCard>& cards) const;
  Json faceDown(size_t count) const;
  void common(int op, int chair);

  Callback callback_;
  std::mt19937 rng_;
  bool destroyed_ = false;
  int isLaizi_ = 0;
  int baseMoney_ = 30;
  double thinkSeconds_ = 1.0;
  Phase phase_ = Phase::Idle;
  std::array<Seat, kDdzSeats> seats_;
  std::array<robot::RobotPlayer, kDdzSeats> brains_;
  // Opponents' ids: one of the drawn head pictures 10001..10008.
  static constexpr int64_t kFirstOpponentId = 10001;
  static constexpr int64_t kOpponentPictures = 8;
  int64_t nextOpponent_ = 0;
  int serial_ = 0;
  robot::DealtCards dealt_;
  int bao_ = 0;
  // Calling and robbing.
  int caller_ = 0, calls_ = 0, highest_ = 0, landlord_ = -1, robs_ = 0, robTurn_ = 0;
  std::vector<int> robbers_;
  robot::RobotDeal deal_;
  int bombs_ = 0;
  std::vector<Json> outbox_;
  platform::TimerId flushTimer_ = 0;
  std::vector<platform::TimerId> timers_;
};
