#pragma once
// MultipleModel: every number of the two-player table's multiple
// bookkeeping in one place. The controller feeds it one event at a time
// (the bottom cards' bonus, a doubling notice, a multiple notice, the end
// of the doubling phase, a snapshot, the resets) and forwards what comes
// back to the view: the double-choice badge, the pending multiple label
// ("/N" beside the table), the multiple counter and the floating tip.
//
// Numbers: totals are whole multiples from the server; a factor is the real
// quotient of the new total by the old (the server's totals are whole
// multiples of each other, so factors are whole in practice, and a quotient
// that is not stays exact instead of being rounded to a wrong total). The
// pending label shows its multiple rounded to a whole number. A total of 0
// or less is logged and ignored, so nothing divides by zero.
#include <cstdint>
#include <optional>
#include <string>

// What one event changes on screen; unset members stay as they are.
struct MultipleShow {
  // The view operation the event stands for: "setSuperDouble",
  // "setSuperDouble0", "aniDoubleButton", "showDouble", "initLabelDoubel",
  // "snapshot", "reset", or "" when the event was ignored.
  std::string op;
  // The lord's seat (view seat badgeSeat) shows the double-choice badge
  // with this factor; 1 is the no-double badge.
  std::optional<double> badge;
  int badgeSeat = -1;
  bool hideBadges = false;  // both seats' badges go
  // The pending label is made (or put back at its place, scale 1, opaque).
  bool pendingPlaced = false;
  std::optional<std::string> pendingText;
  // The pending label flies into the counter (1 s, to scale 0.3, fades).
  bool pendingFlies = false;
  // "/factor" shown at the counter before counterText (the counter step).
  std::optional<std::string> stepText;
  std::optional<std::string> counterText;
  bool showCaptions = false;
  std::optional<std::string> tip;
};

class MultipleModel {
 public:
  // ---- Events
  // The start of a deal: the counter empty, the captions shown.
  MultipleShow gameStart();
  // The reset between deals and the full reset before another table.
  MultipleShow resetDeal();
  MultipleShow resetAll();
  // pt_gc_extra_double_score_not: the bottom cards' bonus and the total with it.
  MultipleShow bonus(int64_t lordDouble, int64_t total);
  // pt_gc_double_score_not: the total after one player's choice; lordSeat is
  // the view seat that shows the badge (the lord's, else the local one).
  MultipleShow doublingNotice(int64_t total, int lordSeat);
  // A multiple notice (pt_gc_bomb_not): the new total.
  MultipleShow multipleNotice(int64_t total);
  // The counter's display of a change (total, factor), as a notice or the
  // end of the doubling phase hands it on.
  MultipleShow showDouble(int64_t total, double factor);
  // Common notice 20: the pending multiple goes into the counter, which
  // shows the multiple from then on, every deal.
  MultipleShow endOfDoubling();
  // The two-player snapshot (its multiple; whether the bottom cards are face
  // up) and the three-player-layout snapshot.
  MultipleShow snapshot(int64_t total, bool lordCardsFaceUp);
  MultipleShow threePlayerSnapshot(int64_t total);

  // ---- What the table reads
  int64_t nDouble() const { return nDouble_; }                // the confirmed multiple
  double counterDouble() const { return counterDouble_; }     // nDouble.double
  const std::string& counterText() const { return counterText_; }
  // The number the counter shows, 1 when it shows none.
  double counterNumber() const;
  bool hasPending() const { return hasPending_; }
  double pendingDouble() const { return pendingDouble_; }     // the pending label's double
  const std::string& pendingText() const { return pendingText_; }
  std::optional<int> setDoubleTime() const { return setDoubleTime_; }
  bool isInitDouble() const { return isInitDouble_; }
  bool isDuanXianChongLian() const { return isDuanXianChongLian_; }
  std::optional<int64_t> lordDouble() const { return lordDouble_; }

  // "/" and a multiple rounded to a whole number.
  static std::string slashText(double multiple);
  static constexpr const char* kCapTipHead = "本场限制倍数为";

 private:
  MultipleShow superDouble0(double factor, MultipleShow show);
  MultipleShow superDouble(double factor, int64_t total, int lordSeat);
  void placePending(MultipleShow& show, double multiple);
  MultipleShow counterShows(int64_t total, double factor, MultipleShow show);

  int64_t nDouble_ = 1;
  double counterDouble_ = 1;
  std::string counterText_;
  bool hasPending_ = false;
  bool pendingVisible_ = false;
  double pendingDouble_ = 1;
  std::string pendingText_;
  std::optional<int> setDoubleTime_;
  bool isInitDouble_ = false;
  bool isDuanXianChongLian_ = false;
  // Common notice 20 came in this deal: every later change goes to the counter.
  bool doublingEnded_ = false;
  std::optional<int64_t> lordDouble_;
};
