// An RGBA colour as GL takes it (four floats, red first).
#pragma once

#include <array>

namespace zy {

using Rgba = std::array<float, 4>;

}  // namespace zy
