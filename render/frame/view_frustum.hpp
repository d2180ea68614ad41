// ViewFrustum: the six planes of a view (left, right, bottom, top, near,
// far), facing inwards, in world space. A view that carries no frustum
// (shadow views, unit tests) sets the bypass flag and every box passes.
#pragma once

#include <array>

#include "render/gl/matrix16.hpp"
#include "scene/records/box.hpp"

namespace zy {

struct FrustumPlane {
  Point3 normal;
  float offset = 0.0f;  // inside where normal . p + offset >= 0
};

struct ViewFrustum {
  bool bypass = true;
  std::array<FrustumPlane, 6> planes{};
};

// The frustum of `view` (world to camera) followed by `projection`.
ViewFrustum FrustumFromMatrices(const Matrix16& view, const Matrix16& projection);

// False only when some plane has all eight corners of the box outside it.
bool BoxInFrustum(const ViewFrustum& frustum, const ZyBox& box);

}  // namespace zy
