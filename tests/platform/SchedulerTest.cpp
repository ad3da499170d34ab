#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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
