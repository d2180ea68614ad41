// The renderer's name for the engine's transform type (see base/matrix4.hpp
// for the layout and the product order).
#pragma once

#include "base/matrix4.hpp"

namespace zy {

using Matrix16 = Matrix4;
inline constexpr Matrix16 kIdentity16 = kIdentityMatrix4;

}  // namespace zy
