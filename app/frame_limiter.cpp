// Frame limiter.
#include "app/frame_limiter.hpp"

namespace zy {

// Example: with a 16 ms target, a 10 ms frame sleeps 6 ms, and a 20 ms frame gives 0, never a
// wrapped huge value.
uint32_t FrameLimiterSleepMs(uint32_t duration, uint32_t target) {
  return duration < target ? target - duration : 0;
}

void RunFrameLimiter(Clock& clock, FrameTiming& timing) {
  const uint32_t duration = clock.NowMs() - timing.FrameStartMs();
  timing.SetLastFrameMs(duration);
  // An exact hit skips the sleep call entirely; an overrun still calls SleepMs(0).
  if (duration == timing.TargetFrameMs()) return;
  clock.SleepMs(FrameLimiterSleepMs(duration, timing.TargetFrameMs()));
}

}  // namespace zy
