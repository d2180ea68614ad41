// The frame limiter that runs after every tick: records how long the frame
// took and sleeps the rest of the target frame time.
#pragma once

#include <cstdint>

#include "platform/clock.hpp"
#include "app/frame_timing.hpp"

namespace zy {

// Milliseconds to sleep after a frame of `duration`: 0 means a bare yield.
uint32_t FrameLimiterSleepMs(uint32_t duration, uint32_t target);

void RunFrameLimiter(Clock& clock, FrameTiming& timing);

}  // namespace zy
