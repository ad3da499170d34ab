#pragma once
// Global timers on the client's one thread. Time is virtual: it moves only
// when the frame loop (or a test) calls advance(), so tests run 20 s of
// timers in microseconds. Wall time for dates and stamps is separate.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace platform {

using TimerId = uint64_t;  // 0 is never a valid id

class Scheduler {
 public:
  using Tick = std::function<void(double dt)>;

  static Scheduler& instance();

  // Repeating timer: fires every `interval` seconds (dt = time since it last fired).
  TimerId scheduleRepeat(double interval, Tick fn);
  // One-shot timer: fires once after `delay` seconds.
  TimerId scheduleOnce(double delay, std::function<void()> fn);
  // Cancels a timer; unknown or already finished ids are ignored. Safe from
  // inside any timer callback, including the timer's own.
  void cancel(TimerId id);
  bool isScheduled(TimerId id) const;
  void cancelAll();

  // Moves virtual time forward by dt, firing every timer that falls due, in
  // due-time order (a repeating timer fires as often as its interval fits).
  // Timers added from a callback run in the same call if they fall due.
  // A negative, NaN or infinite dt counts as 0. One call fires at most
  // kMaxFiresPerAdvance callbacks (logged when reached); timers still due
  // then are overdue and fire once each at the next call, so a huge step
  // never hangs the loop and a repeating timer drops the intervals it missed.
  void advance(double dt);
  // Fires what is due at the current time without moving the clock.
  void runDue() { advance(0); }

  static constexpr uint64_t kMaxFiresPerAdvance = 200000;

  double now() const { return now_; }
  // Virtual time at which the earliest timer falls due; infinity when none
  // is scheduled (the frame loop sleeps until then).
  double nextDueTime() const;
  size_t timerCount() const { return timers_.size(); }

  // Starts afresh at time 0 without timers (tests).
  void reset();

 private:
  struct Timer {
    double interval = 0;
    double lastFired = 0;
    bool repeat = false;
    Tick tick;
    std::function<void()> once;
  };
  using Key = std::pair<double, uint64_t>;  // due time, insertion sequence

  TimerId add(double delay, double interval, bool repeat, Tick tick, std::function<void()> once);

  double now_ = 0;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  std::map<Key, TimerId> queue_;
  std::unordered_map<TimerId, std::pair<Key, std::shared_ptr<Timer>>> timers_;
};

inline Scheduler& scheduler() { return Scheduler::instance(); }

// Wall-clock time since the epoch. Tests may install a fixed clock.
double wallTimeSeconds();
int64_t wallTimeMillis();
int64_t epochSeconds();
void setWallClock(std::function<double()> secondsSinceEpoch);  // empty restores the real clock

}  // namespace platform
