// Frame timing, owned by the engine: the real and game clocks that the
// tick advances, the frame limiter's target, and frames per second. Command
// delays are measured on these clocks.
#pragma once

#include <cstdint>

#include "script/command_clocks.hpp"

namespace zy {

class FrameTiming : public CommandClocks {
 public:
  static constexpr uint32_t kDefaultFrameMs = 16;

  // All clocks start at `start_ms`.
  explicit FrameTiming(uint32_t start_ms = 0);

  uint32_t GameClockMs() const override { return m_gameClock; }
  uint32_t RealClockMs() const override { return m_realClock; }
  uint32_t PreviousRealClockMs() const { return m_previousRealClock; }

  // previous real := real, real := now, game += (real delta) x time scale.
  void AdvanceClocks(uint32_t now_ms);
  // Counts this frame; a full second of real clock stores the count.
  void CountFrame();

  float TimeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale; }
  uint32_t TargetFrameMs() const { return m_targetFrameMs; }
  void SetTargetFrameMs(uint32_t ms) { m_targetFrameMs = ms; }
  uint32_t FrameStartMs() const { return m_frameStartMs; }
  void SetFrameStartMs(uint32_t ms) { m_frameStartMs = ms; }
  uint32_t LastFrameMs() const { return m_lastFrameMs; }
  void SetLastFrameMs(uint32_t ms) { m_lastFrameMs = ms; }
  uint32_t FramesLastSecond() const { return m_framesLastSecond; }

 private:
  uint32_t m_realClock;
  uint32_t m_previousRealClock;
  uint32_t m_gameClock;
  double m_gameFraction = 0.0;  // sub-millisecond game time carried between ticks
  float m_timeScale = 1.0f;
  uint32_t m_targetFrameMs = kDefaultFrameMs;
  uint32_t m_frameStartMs = 0;
  uint32_t m_lastFrameMs = 0;
  uint32_t m_framesLastSecond = 0;
  uint32_t m_framesThisSecond = 0;
  uint32_t m_secondStartMs;
};

}  // namespace zy
