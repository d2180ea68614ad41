// Key interpolation of the particle values.
#include "scene/particles/particle_keys.hpp"

namespace zy {

bool ParticleValuesAt(const ParticleKeyTable& keys, int64_t age_ms, ParticleValues& out) {
  const ParticleKeyPoint* previous = nullptr;
  for (const ParticleKeyPoint& next : keys) {
    // Keys with time 0 or below the age only become the previous key; the first key at or past the
    // age ends the search. Keys 0, 100 and 300 at age 150 stop at 300.
    if (next.timeMs == 0 || next.timeMs < age_ms) {
      previous = &next;
      continue;
    }
    if (!previous) {
      out = next.values;
      return true;
    }
    const int64_t span = int64_t(next.timeMs) - int64_t(previous->timeMs);
    // That trace gives t = (150 - 100) / 200 = 0.25; a span of 0 counts as 1, so no division by
    // zero.
    const float t = float(age_ms - previous->timeMs) / float(span == 0 ? 1 : span);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = previous->values[i] + (next.values[i] - previous->values[i]) * t;
    }
    return true;
  }
  return false;
}

int32_t ParticleLifeMs(const ParticleKeyTable& keys) {
  return keys.empty() ? 0 : keys.back().timeMs;
}

}  // namespace zy
