// The camera-type keywords (BASIC ... ZOOMIN_INFLUENCE) and the test a
// field of view must pass before a camera takes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zy {

// The keyword (any case) or its number 0..8; nullopt otherwise.
std::optional<int32_t> CameraTypeFromText(std::u16string_view text);

// Finite and strictly between 0 and 180 degrees: the projection divides by
// the tangent of half of it.
bool UsableFieldOfView(float degrees);

}  // namespace zy
