// A colour pulse on a material: the diffuse and emission swing from the
// authored colour to a target and back once per period (user-interface
// highlights, way-point markers), shaped by a curve exponent, for a lifetime
// or (lifetime 0) until stopped.
#pragma once

#include <cstdint>

#include "scene/records/material_color.hpp"

namespace zy {

struct MaterialPulse {
  ZyMaterialColor target;
  uint32_t periodMs = 0;
  uint32_t lifetimeMs = 0;  // 0: endless
  uint32_t startMs = 0;
  int exponent = 0;  // > 0 eases in, < 0 eases out
};

// Progress p in [0, 1] shaped by n: p squared n times for n >= 0, else
// 1 - (1 - p) squared -n times.
float ShapePulseProgress(float p, int n);

// The authored colour with diffuse and emission placed on the pulse at `now`.
ZyMaterialColor PulsedColor(const ZyMaterialColor& authored, const MaterialPulse& pulse,
                            uint32_t now_ms);

// Whether a pulse with a lifetime has outlived it at `now`.
bool PulseExpired(const MaterialPulse& pulse, uint32_t now_ms);

}  // namespace zy
