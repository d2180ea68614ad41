// The pick ray under a screen position: from the camera through that pixel
// of the 3D projection, `length` long.
#pragma once

#include <optional>

#include "render/gl/matrix16.hpp"

namespace zy {

struct PickRay {
  Point3 start;
  Point3 end;
};

// `x` and `y` are window pixels from the top left; none for a screen
// without area or a projection that cannot be inverted.
std::optional<PickRay> PickRayThrough(const Matrix16& camera, const Matrix16& projection,
                                      int width, int height, float x, float y, float length);

}  // namespace zy
