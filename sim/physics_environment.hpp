// ZyEnvironment: the world's gravity, air drag and wind that every physics
// body is integrated against. One record, held by the physics processor
// and written by the environment commands under the world lock.
#pragma once

#include <array>

#include "base/vector3.hpp"

namespace zy {

struct ZyEnvironment {
  float gravity = -0.03f;    // feet per step per step, added to y every step
  float airDrag = 0.993f;    // share of velocity kept per step
  float groundFactor = 1.0f; // extra retention on the ground (FLOATING)
  float reserved = 0.0f;
  Vector3 windDirection;     // unit length, or zero
  std::array<float, 3> windGusts{};
  float windMph = 0.0f;
  float windBaseMph = 0.0f;
  float windParameter = 3.0f;
  float windParameter2 = 8.0f;
};

}  // namespace zy
