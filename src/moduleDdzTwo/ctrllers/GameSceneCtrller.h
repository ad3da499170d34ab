#pragma once
// ddztwo::GameSceneCtrller: the two-player table controller. It is the
// three-player controller for a table of two: the local seat (view seat 0)
// and the opponent (view seat 2, where the three-player table has its left
// seat; the middle seat object is never shown and no chair maps to it). It
// adds the shown card, the let cards, its own bottom-card notice, the
// doubling phase and the two-player snapshot, and changes the following
// turn (a rocket is passed after 0.6 s, the clock without a play that beats
// shows at most 15 s), common notices 13 and 20 and the settlement's wait.
// Every multiple goes through its MultipleModel.
#include <optional>

#include "moduleDdz/ctrllers/GameSceneCtrller.h"
#include "moduleDdzTwo/logics/DdzTwoTable.h"
#include "moduleDdzTwo/logics/MultipleModel.h"
#include "moduleDdzTwo/views/TwoTableView.h"

namespace ddztwo {

class GameSceneCtrller : public ::GameSceneCtrller, public TwoTableState {
 public:
  GameSceneCtrller(std::string pageName, std::string moduleName, Json initParam);

  bool bindView(const std::shared_ptr<BaseView>& v) override;
  std::shared_ptr<TwoTableView> twoView() const { return twoView_.lock(); }

  // ---- Seats: parity against the own chair
  int S2C(int chair) const override;
  bool isTableSeat(int seat) const override { return seat == kTwoLocalSeat || seat == kTwoOpponentSeat; }

  // ---- Resets
  void reInit() override;
  void reInitAll() override;
  void reInitDdzTwoThings();

  // ---- Shown card, let cards, bottom cards, snapshots
  void onMsgTwoShowCardNot(const LogicEvent& e);
  void onMsgTwoLetCardNot(const LogicEvent& e);
  void onMsgTwoLordCard(const LogicEvent& e);
  void onMsgTwoCompleteData(const LogicEvent& e);
  void pt_gc_complete_data_not_rec(const LogicEvent& e) override;

  // ---- Doubling
  void pt_gc_double_score_req(const LogicEvent& e);
  // The doubling buttons: true double, false no double.
  void pt_cg_double_score_ack(bool doubles);
  void pt_gc_double_score_not(const LogicEvent& e);
  void pt_gc_extra_double_score_not(const LogicEvent& e);

  // ---- Changed handlers
  void onMsgGameStart(const LogicEvent& e) override;
  void onMsgBombNot(const LogicEvent& e) override;
  void OnCommonNot(int nOp, int chair) override;
  void ClientTimerNot(int chair, double seconds) override;
  void onMsgGameResult(const LogicEvent& e) override;
  void onMsgGameResult1(const LogicEvent& e);
  void onMsgReliefAck(const LogicEvent& e) override;
  // The leave-table answer; an emptied opponent seat loses its row of backs too.
  void pt_bc_leave_table_ack_rec(const LogicEvent& e);
  // Award and streak notices, kept for the settlement.
  void pt_bc_get_achieve_award_not(const LogicEvent& e);
  void pt_bc_get_daily_task_award_not(const LogicEvent& e);
  void pt_bc_successive_victory_not(const LogicEvent& e);

  // The view seat of the lord (-1 while none), and whether the local player is the lord.
  int lordSeat() const;
  bool localIsLord() const { return lordSeat() == kTwoLocalSeat; }
  // The view seat of the farmer (the opponent while no lord is known).
  int farmerSeat() const;
  const MultipleModel& multiples() const { return model_; }

  // TwoTableState
  int seatOfChair(int chair) const override { return S2C(chair); }
  int letCards() const override { return robNum; }
  const MingPai& shownCard() const override { return mingPai; }
  int lordSeatNow() const override { return lordSeat(); }
  int farmerSeatNow() const override { return farmerSeat(); }
  bool rowDrawn() const override { return isFirstStartRound; }
  void markRowDrawn() override { isFirstStartRound = true; }
  std::optional<int64_t> bonusMultiple() const override { return model_.lordDouble(); }
  void answerDouble(bool doubles) override { pt_cg_double_score_ack(doubles); }

  // ---- Fields
  int robNum = 0;
  MingPai mingPai;
  bool isFirstStartRound = false;
  std::optional<int> doubleSerialID;
  // The last award notices and streak count of the deal.
  Json achieve_award_not, daily_task_award_not;
  int64_t gameWinround = 0;

  // Longest turn clock shown; a longer period is cut to it before it
  // becomes clock steps.
  static constexpr double kMaxClockSeconds = 60;
  static constexpr double kNoBeatClockSeconds = 15;
  static constexpr double kRocketPassSeconds = 0.6;
  static constexpr double kFarmerWinWaitSeconds = 1;
  static constexpr const char* kMinimumMultipleText = "最低倍数修正";
  static constexpr double kMinimumMultipleSeconds = 1.5;

 protected:
  void followRocket() override;
  double clockWithoutHints(double seconds) const override;
  void subscribeBoth() override;
  void subscribeOnline() override;

 private:
  void forward(const MultipleShow& show);
  void showMinimumMultipleNotice();
  // The most cards a hand holds in this deal (the deal's count, and the lord's three more).
  int handLimit() const;
  int localChairOrNone() const;

  MultipleModel model_;
  std::weak_ptr<TwoTableView> twoView_;
  int dealCards_ = 17;
};

}  // namespace ddztwo
