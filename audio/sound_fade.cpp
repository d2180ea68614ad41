/*
 * Computes a fade's gain and rolloff at a given time, and reports it done once the duration has
 * passed.
 */
#include "audio/sound_fade.hpp"

namespace zy {

FadeLevel FadeLevelAt(const SoundFade& fade, uint32_t now_ms) {
  // Unsigned subtraction keeps the elapsed time right across a clock wrap. A duration of 0 is done
  // at once. For example, start gain 1, start rolloff 0.5, duration 1000 and 250 ms elapsed give t
  // = 0.25, gain 0.75 and rolloff 0.625.
  const uint32_t elapsed = now_ms - fade.startMs;
  if (elapsed >= fade.durationMs) return {};
  const float t = static_cast<float>(elapsed) / static_cast<float>(fade.durationMs);
  return {fade.startGain * (1.0f - t), fade.startRolloff + (1.0f - fade.startRolloff) * t, false};
}

}  // namespace zy
