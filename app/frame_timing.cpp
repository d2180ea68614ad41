// Clock advancement and frame counting.
#include "app/frame_timing.hpp"

#include <cmath>

namespace zy {

FrameTiming::FrameTiming(uint32_t start_ms)
    : m_realClock(start_ms),
      m_previousRealClock(start_ms),
      m_gameClock(start_ms),
      m_frameStartMs(start_ms),
      m_secondStartMs(start_ms) {}

void FrameTiming::AdvanceClocks(uint32_t now_ms) {
  m_previousRealClock = m_realClock;
  m_realClock = now_ms;
  // The carried fraction keeps sub-millisecond game time: 16 ms at scale 0.5 plus 0.3 carried
  // gives 8.3, so 8 is added and 0.3 kept.
  const double advance = double(m_realClock - m_previousRealClock) * m_timeScale + m_gameFraction;
  // A negative scale, a pause or a non-finite value leaves the game clock still and drops the
  // fraction.
  if (advance <= 0.0 || !std::isfinite(advance)) {
    m_gameFraction = 0.0;
    return;
  }
  const double whole = std::floor(advance);
  m_gameFraction = advance - whole;
  // fmod keeps the cast within uint32 range.
  m_gameClock += static_cast<uint32_t>(std::fmod(whole, 4294967296.0));
}

void FrameTiming::CountFrame() {
  ++m_framesThisSecond;
  if (m_realClock - m_secondStartMs >= 1000) {
    m_framesLastSecond = m_framesThisSecond;
    m_framesThisSecond = 0;
    m_secondStartMs = m_realClock;
  }
}

}  // namespace zy
