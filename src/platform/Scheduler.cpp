#include "platform/Scheduler.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Log.h"

namespace platform {

Scheduler& Scheduler::instance() {
  static Scheduler s;
  return s;
}

TimerId Scheduler::add(double delay, double interval, bool repeat, Tick tick, std::function<void()> once) {
  if (!(delay >= 0)) delay = 0;  // also catches NaN
  auto t = std::make_shared<Timer>();
  t->interval = interval;
  t->lastFired = now_;
  t->repeat = repeat;
  t->tick = std::move(tick);
  t->once = std::move(once);
  TimerId id = nextId_++;
  Key key{now_ + delay, nextSeq_++};
  queue_.emplace(key, id);
  timers_.emplace(id, std::make_pair(key, std::move(t)));
  return id;
}

TimerId Scheduler::scheduleRepeat(double interval, Tick fn) {
  if (!(interval > 0)) interval = 0;
  return add(interval, interval, true, std::move(fn), nullptr);
}

TimerId Scheduler::scheduleOnce(double delay, std::function<void()> fn) {
  return add(delay, 0, false, nullptr, std::move(fn));
}

void Scheduler::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  queue_.erase(it->second.first);
  timers_.erase(it);
}

double Scheduler::nextDueTime() const {
  return queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.begin()->first.first;
}

bool Scheduler::isScheduled(TimerId id) const { return timers_.count(id) != 0; }

void Scheduler::cancelAll() {
  queue_.clear();
  timers_.clear();
}

void Scheduler::reset() {
  cancelAll();
  now_ = 0;
}

void Scheduler::advance(double dt) {
  // A negative, NaN or infinite step would stall the clock or make it unusable.
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  const double end = now_ + dt;
  // A repeating timer of interval 0 fires once per advance, not forever; so
  // does one whose interval is too small to move the clock at this time.
  const uint64_t seqLimit = nextSeq_;
  std::vector<std::pair<Key, TimerId>> deferred;
  // Deferred timers go back into the queue and the clock reaches `end` even
  // when a callback throws.
  struct Finish {
    Scheduler& s;
    std::vector<std::pair<Key, TimerId>>& deferred;
    double end;
    ~Finish() {
      for (auto& [key, id] : deferred)
        if (auto it = s.timers_.find(id); it != s.timers_.end() && it->second.first == key) s.queue_.emplace(key, id);
      if (end > s.now_) s.now_ = end;  // a nested advance may have gone further
    }
  } finish{*this, deferred, end};

  uint64_t fired = 0;
  while (!queue_.empty()) {
    auto first = queue_.begin();
    Key key = first->first;
    if (key.first > end) break;
    // A step of hours over timers of milliseconds (or timers that keep
    // re-adding themselves) must not fire without end: what is still due
    // stays overdue and fires, once, in the next advance.
    if (fired == kMaxFiresPerAdvance) {
      logError("scheduler: too many timers fell due in one step; the rest fire at the next step");
      break;
    }
    TimerId id = first->second;
    auto tit = timers_.find(id);
    queue_.erase(first);
    if (tit == timers_.end()) continue;
    std::shared_ptr<Timer> t = tit->second.second;
    if (key.first > now_) now_ = key.first;
    if (t->repeat) {
      const bool noProgress = !(now_ + t->interval > now_);
      if (noProgress && key.second >= seqLimit) {
        // Re-queued this advance without moving the clock: leave it for the next one.
        deferred.emplace_back(key, id);
        continue;
      }
      double elapsed = now_ - t->lastFired;
      t->lastFired = now_;
      Key next{now_ + t->interval, nextSeq_++};
      queue_.emplace(next, id);
      tit->second.first = next;
      ++fired;
      t->tick(elapsed);  // may cancel itself or others
    } else {
      auto once = std::move(t->once);
      timers_.erase(tit);
      ++fired;
      if (once) once();
    }
  }
}

namespace {
std::function<double()>& wallClockHook() {
  static std::function<double()> hook;
  return hook;
}
}  // namespace

double wallTimeSeconds() {
  if (auto& h = wallClockHook()) return h();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t wallTimeMillis() { return int64_t(std::floor(wallTimeSeconds() * 1000.0)); }
int64_t epochSeconds() { return int64_t(std::floor(wallTimeSeconds())); }

void setWallClock(std::function<double()> secondsSinceEpoch) { wallClockHook() = std::move(secondsSinceEpoch); }

}  // namespace platform
