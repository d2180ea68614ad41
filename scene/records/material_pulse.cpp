// The colour pulse curve: up towards the target in the first half of the
// period, back in the second half with the curve mirrored.
#include "scene/records/material_pulse.hpp"

#include <algorithm>
#include <cstdlib>

namespace zy {
namespace {

// Squaring a float in [0, 1) reaches 0 long before 64 steps, so larger
// exponents change nothing and only cost time.
constexpr int kMaxSquarings = 64;

void Blend(Rgba& out, const Rgba& from, const Rgba& to, float p) {
  for (size_t i = 0; i < out.size(); ++i) out[i] = from[i] + p * (to[i] - from[i]);
}

}  // namespace

float ShapePulseProgress(float p, int n) {
  p = std::clamp(p, 0.0f, 1.0f);
  const int steps = static_cast<int>(std::min<long long>(std::llabs(n), kMaxSquarings));
  if (n >= 0) {
    for (int i = 0; i < steps; ++i) p *= p;
    return p;
  }
  float rest = 1.0f - p;
  for (int i = 0; i < steps; ++i) rest *= rest;
  return 1.0f - rest;
}

ZyMaterialColor PulsedColor(const ZyMaterialColor& authored, const MaterialPulse& pulse,
                            uint32_t now_ms) {
  ZyMaterialColor out = authored;
  if (pulse.periodMs == 0) return out;
  const uint32_t elapsed = now_ms - pulse.startMs;
  const uint32_t t = elapsed % pulse.periodMs;
  const uint32_t half = pulse.periodMs / 2;
  const bool rising = t < half;
  const uint32_t into_half = rising ? t : t - half;
  // A zero span (a period of 1 ms) counts as complete.
  const float raw = half == 0 ? 1.0f : static_cast<float>(into_half) / static_cast<float>(half);
  const float p = ShapePulseProgress(raw, rising ? pulse.exponent : -pulse.exponent);
  const ZyMaterialColor& from = rising ? authored : pulse.target;
  const ZyMaterialColor& to = rising ? pulse.target : authored;
  Blend(out.diffuse, from.diffuse, to.diffuse, p);
  Blend(out.emission, from.emission, to.emission, p);
  return out;
}

bool PulseExpired(const MaterialPulse& pulse, uint32_t now_ms) {
  return pulse.lifetimeMs > 0 && now_ms - pulse.startMs > pulse.lifetimeMs;
}

}  // namespace zy
