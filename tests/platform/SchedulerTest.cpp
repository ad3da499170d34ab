#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Scheduler.h"

using platform::Scheduler;

TEST(Scheduler, RepeatingAndOneShotFireInDueOrder) {
  Scheduler s;
  std::vector<std::string> log;
  s.scheduleRepeat(1.0, [&](double dt) { log.push_back("r" + std::to_string(int(s.now() * 10))); });
  s.scheduleOnce(1.5, [&] { log.push_back("o15"); });
  s.advance(3.0);
  EXPECT_EQ(log, (std::vector<std::string>{"r10", "o15", "r20", "r30"}));
  EXPECT_DOUBLE_EQ(s.now(), 3.0);
}

TEST(Scheduler, CancelFromInsideCallbacksIsSafe) {
  Scheduler s;
  int a = 0, b = 0;
  platform::TimerId ida = 0, idb = 0;
  ida = s.scheduleRepeat(1.0, [&](double) {
    ++a;
    s.cancel(ida);  // its own
    s.cancel(idb);  // another one due at the same time
  });
  idb = s.scheduleRepeat(1.0, [&](double) { ++b; });
  s.advance(5.0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(s.timerCount(), 0u);
}

TEST(Scheduler, TimersAddedInCallbackRunWhenDue) {
  Scheduler s;
  std::vector<double> at;
  s.scheduleOnce(1.0, [&] {
    at.push_back(s.now());
    s.scheduleOnce(0.5, [&] { at.push_back(s.now()); });
    s.scheduleOnce(10.0, [&] { at.push_back(s.now()); });
  });
  s.advance(2.0);
  EXPECT_EQ(at, (std::vector<double>{1.0, 1.5}));
}

TEST(Scheduler, ZeroIntervalRepeatFiresOncePerAdvance) {
  Scheduler s;
  int n = 0;
  s.scheduleRepeat(0, [&](double) { ++n; });
  int later = 0;
  s.scheduleOnce(0.5, [&] { ++later; });
  s.advance(1.0);
  s.advance(1.0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(later, 1);
}

// A repeating timer whose callback takes itself over: it cancels its handle
// and schedules itself again (under a new handle) from inside the callback.
TEST(Scheduler, RepeatingTimerReplacingItselfKeepsItsRhythm) {
  for (double interval : {1.0, 0.0}) {
    Scheduler s;
    platform::TimerId id = 0;
    std::vector<double> at;
    std::function<void(double)> tick = [&](double) {
      at.push_back(s.now());
      s.cancel(id);
      id = s.scheduleRepeat(interval, tick);
    };
    id = s.scheduleRepeat(interval, tick);
    for (int i = 0; i < 3; ++i) s.advance(2.5);
    if (interval > 0)
      EXPECT_EQ(at, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    else  // once per advance, never a loop inside one advance
      EXPECT_EQ(at, (std::vector<double>{0, 2.5, 5}));
    EXPECT_EQ(s.timerCount(), 1u);
    EXPECT_TRUE(s.isScheduled(id));
  }
}

TEST(Scheduler, BadStepsAndDelaysNeitherHangNorBreakTheClock) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  Scheduler s;
  int r = 0, once = 0;
  s.scheduleRepeat(nan, [&](double) { ++r; });  // taken as 0: once per advance
  s.scheduleOnce(-5, [&] { ++once; });           // due at once
  s.scheduleOnce(nan, [&] { ++once; });
  bool never = false;
  s.scheduleOnce(inf, [&] { never = true; });
  for (double dt : {-1.0, nan, inf, -inf}) s.advance(dt);
  EXPECT_EQ(s.now(), 0.0);
  EXPECT_EQ(once, 2);
  EXPECT_EQ(r, 4);
  s.advance(1e300);
  EXPECT_FALSE(never);
  EXPECT_EQ(s.now(), 1e300);
  // The clock is now too coarse for a small interval to move it: once per advance.
  int tiny = 0;
  s.scheduleRepeat(1e-3, [&](double) { ++tiny; });
  s.advance(1e-3);
  s.advance(1e-3);
  EXPECT_LE(tiny, 2);
}

TEST(Scheduler, HugeStepFiresBoundedThenResumesTheRhythm) {
  std::vector<std::string> errors;
  platform::setLogHandlers(nullptr, [&](std::string_view l) { errors.emplace_back(l); });
  {
    Scheduler s;
    uint64_t fast = 0, slow = 0;
    double lastDt = 0;
    s.scheduleRepeat(0.001, [&](double dt) {
      ++fast;
      lastDt = dt;
    });
    s.scheduleRepeat(1.0, [&](double) { ++slow; });
    s.advance(1e6);  // about a billion intervals of the fast timer
    EXPECT_EQ(fast + slow, Scheduler::kMaxFiresPerAdvance);
    EXPECT_GT(slow, 0u);  // due order is kept up to the limit
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(s.now(), 1e6);
    // Overdue: each fires once, with the whole gap as its dt.
    s.advance(0.0005);
    EXPECT_EQ(fast + slow, Scheduler::kMaxFiresPerAdvance + 2);
    EXPECT_GT(lastDt, 1e5);
    const uint64_t before = fast;
    s.advance(1.0);
    EXPECT_NEAR(double(fast - before), 1000.0, 1.0);  // rounding of the due times
  }
  {
    // A timer that takes itself over at every tick is bounded the same way.
    Scheduler s;
    uint64_t n = 0;
    platform::TimerId id = 0;
    std::function<void(double)> tick = [&](double) {
      ++n;
      s.cancel(id);
      id = s.scheduleRepeat(0.001, tick);
    };
    id = s.scheduleRepeat(0.001, tick);
    s.advance(1e6);
    EXPECT_EQ(n, Scheduler::kMaxFiresPerAdvance);
    s.advance(0.0005);
    EXPECT_EQ(n, Scheduler::kMaxFiresPerAdvance + 1);
    EXPECT_EQ(s.timerCount(), 1u);
  }
  EXPECT_EQ(errors.size(), 2u);
  platform::setLogHandlers(nullptr, nullptr);
}

TEST(Scheduler, ACallbackThatThrowsLosesNoTimer) {
  Scheduler s;
  int zero = 0;
  s.scheduleRepeat(0, [&](double) { ++zero; });
  s.scheduleOnce(0.5, [] { throw std::runtime_error("boom"); });
  s.advance(0.1);  // the zero-interval timer fired and waits for the next advance
  EXPECT_THROW(s.advance(1.0), std::runtime_error);
  EXPECT_EQ(s.now(), 1.1);
  s.advance(0.1);
  EXPECT_EQ(zero, 3);
}

// Every test program starts with the headless drivers and the source folder set.
TEST(TestEnvironment, HeadlessDriversAndSourceDirAreSet) {
  const char* video = std::getenv("SDL_VIDEODRIVER");
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  const char* src = std::getenv("DDZ_SOURCE_DIR");
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(src, nullptr);
  EXPECT_STREQ(video, "dummy");
  EXPECT_STREQ(audio, "dummy");
}
