// A playing effect source whose gain is being ramped down to silence.
#pragma once

#include <cstdint>

namespace zy {

struct SoundFade {
  int slot = -1;
  float startGain = 1.0f;
  float startRolloff = 0.0f;
  uint32_t durationMs = 0;
  uint32_t startMs = 0;
};

struct FadeLevel {
  float gain = 0.0f;
  float rolloff = 1.0f;
  bool done = true;
};

// The fade's gain and rolloff at `now`: gain falls linearly from its start
// to 0 and rolloff goes from its start to 1.0 over the duration.
FadeLevel FadeLevelAt(const SoundFade& fade, uint32_t now_ms);

}  // namespace zy
