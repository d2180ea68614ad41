// The fake clock and elapsed time across the 32-bit wrap.
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(FakeClock, MovesOnlyWhenTold) {
  FakeClock clock(500);
  EXPECT_EQ(clock.NowMs(), 500u);
  EXPECT_EQ(clock.NowMs(), 500u);
  clock.Advance(25);
  EXPECT_EQ(clock.NowMs(), 525u);
  // SleepMs advances the clock and adds to TotalSlept; a sleep of 0 changes neither.
  clock.SleepMs(5);
  clock.SleepMs(0);
  EXPECT_EQ(clock.NowMs(), 530u);
  EXPECT_EQ(clock.TotalSlept(), 5u);
  clock.Set(7);  // setting is not sleeping
  EXPECT_EQ(clock.NowMs(), 7u);
  EXPECT_EQ(clock.TotalSlept(), 5u);
}

TEST(FakeClock, WrapsLikeA32BitMillisecondCounter) {
  // 0xFFFFFFF0 + 0x20 wraps modulo 2^32 to 0x10.
  FakeClock clock(0xFFFFFFF0u);
  const uint32_t before = clock.NowMs();
  clock.Advance(0x20);
  EXPECT_EQ(clock.NowMs(), 0x10u);
  // 0x10 - 0xFFFFFFF0 in unsigned 32-bit arithmetic is 0x20, so elapsed time stays right across
  // the wrap.
  EXPECT_EQ(ElapsedMs(clock.NowMs(), before), 0x20u);
  clock.SleepMs(0x30);
  EXPECT_EQ(ElapsedMs(clock.NowMs(), before), 0x50u);
}

TEST(ElapsedMs, UnsignedDifference) {
  struct Case {
    uint32_t later, earlier, elapsed;
  };
  // The last two cases give results above the largest signed 32-bit value, so a signed difference
  // would come out negative.
  const Case cases[] = {
      {100, 100, 0},
      {1100, 100, 1000},
      {5, 0xFFFFFFFBu, 10},
      {0, 0xFFFFFFFFu, 1},
      {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u},
      {0xFFFFFFFFu, 0, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedMs(c.later, c.earlier), c.elapsed) << c.later << " - " << c.earlier;
  }
}

}  // namespace
}  // namespace zy
