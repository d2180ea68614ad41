// Bounded draws from the engine's seeded generator for the particle
// systems, and the clamped float-to-int conversion their file values go
// through (a file may hold any float; a cast of an out-of-range one is
// undefined).
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/random.hpp"

namespace zy {

// A random integer in 0 .. n - 1; 0 when n is 0 or negative, so a range
// whose bounds are equal (or reversed) never divides by zero.
inline int32_t ParticleRandomBelow(ZyRandom& random, int64_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(random.Next()) % n);
}

// The integer part of `value`, kept within +-1,000,000; 0 for a value that
// is not a number.
inline int32_t ParticleWholeUnits(float value) {
  constexpr float kLimit = 1000000.0f;
  if (std::isnan(value)) return 0;
  if (value > kLimit) return static_cast<int32_t>(kLimit);
  if (value < -kLimit) return -static_cast<int32_t>(kLimit);
  return static_cast<int32_t>(value);
}

}  // namespace zy
