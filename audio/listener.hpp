// The listener's orientation from the camera's world transform: "at" is the
// camera's -z axis and "up" its y axis, both turned by the transform.
#pragma once

#include <array>

#include "base/matrix4.hpp"

namespace zy {

// at x, y, z, then up x, y, z, as AL_ORIENTATION takes them.
std::array<float, 6> ListenerOrientation(const Matrix4& camera);

}  // namespace zy
