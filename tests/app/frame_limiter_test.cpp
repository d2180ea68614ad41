// The frame limiter: sleep the rest of the target frame time, yield after a
// frame that overran, do nothing after one that took exactly the target.
#include "app/frame_limiter.hpp"

#include <gtest/gtest.h>

#include "app/app_test_support.hpp"

namespace zy {
namespace {

using testing::EngineTest;
using testing::SleepRecordingClock;

struct LimiterCase {
  uint32_t target;
  uint32_t duration;
  std::vector<uint32_t> sleeps;  // {0} is a yield, {} no sleep at all
};

TEST(FrameLimiter, SleepsTheRestOfTheTargetFrameTime) {
  const LimiterCase cases[] = {
      {20, 25, {0}}, {20, 21, {0}}, {20, 20, {}}, {20, 19, {1}}, {20, 15, {5}},
      {16, 0, {16}}, {16, 1000, {0}}, {1000, 1, {999}},
  };
  for (const LimiterCase& c : cases) {
    EXPECT_EQ(FrameLimiterSleepMs(c.duration, c.target), c.sleeps.empty() ? 0u : c.sleeps[0])
        << c.duration << " of " << c.target;

    SleepRecordingClock clock(5000);
    FrameTiming timing(5000);
    timing.SetTargetFrameMs(c.target);
    timing.SetFrameStartMs(clock.NowMs());
    clock.Advance(c.duration);
    RunFrameLimiter(clock, timing);
    EXPECT_EQ(clock.sleeps, c.sleeps) << c.duration << " of " << c.target;
    EXPECT_EQ(timing.LastFrameMs(), c.duration);
  }
}

TEST(FrameLimiter, FrameThatSpansTheClockWrap) {
  SleepRecordingClock clock(0xFFFFFFFAu);
  FrameTiming timing(clock.NowMs());
  timing.SetFrameStartMs(clock.NowMs());
  clock.Advance(10);
  RunFrameLimiter(clock, timing);
  EXPECT_EQ(timing.LastFrameMs(), 10u);
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{6});
}

// The start-up script runs before the first frame: what it stamps with the
// frame start (self-delete times) must not look as old as the host clock.
TEST(FrameLimiter, BeforeTheFirstFrameTheFrameStartIsTheStartTime) {
  const FrameTiming timing(123456);
  EXPECT_EQ(timing.FrameStartMs(), 123456u);
}

using FrameLimiterEngineTest = EngineTest;

TEST_F(FrameLimiterEngineTest, SimulateFpsSetsTheTargetTheLimiterUses) {
  EXPECT_EQ(engine->Timing().TargetFrameMs(), 16u);
  Run(u"SimulateFPS(50)");
  EXPECT_EQ(engine->Timing().TargetFrameMs(), 20u);

  // A tick that took 25 ms is followed by a bare yield.
  engine->Timing().SetFrameStartMs(clock.NowMs());
  clock.Advance(25);
  RunFrameLimiter(clock, engine->Timing());
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{0});

  // One that took 12 ms sleeps 8.
  clock.sleeps.clear();
  engine->Timing().SetFrameStartMs(clock.NowMs());
  clock.Advance(12);
  RunFrameLimiter(clock, engine->Timing());
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{8});
  EXPECT_EQ(engine->Timing().LastFrameMs(), 12u);
}

}  // namespace
}  // namespace zy
