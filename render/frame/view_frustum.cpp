// Planes from the combined view-projection matrix: with points as row
// vectors, clip = p * M, and column j of M gives clip coordinate j. A point
// is inside when -w <= x, y, z <= w.
#include "render/frame/view_frustum.hpp"

#include <cmath>

namespace zy {
namespace {

std::array<float, 4> ClipColumn(const Matrix16& m, int j) {
  return {m[size_t(j)], m[size_t(4 + j)], m[size_t(8 + j)], m[size_t(12 + j)]};
}

// w + sign * column, normalised so plane distances are in world units.
FrustumPlane PlaneOf(const std::array<float, 4>& w, const std::array<float, 4>& c, float sign) {
  const float a = w[0] + sign * c[0];
  const float b = w[1] + sign * c[1];
  const float z = w[2] + sign * c[2];
  const float d = w[3] + sign * c[3];
  const float length = std::sqrt(a * a + b * b + z * z);
  if (!(length > 0.0f)) return {{0.0f, 0.0f, 0.0f}, 1.0f};  // degenerate: never culls
  return {{a / length, b / length, z / length}, d / length};
}

bool AnyCornerInside(const FrustumPlane& plane, const ZyBox& box) {
  for (int corner = 0; corner < 8; ++corner) {
    const Point3 p{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z};
    const float side =
        plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + plane.offset;
    if (side >= 0.0f) return true;
  }
  return false;
}

}  // namespace

ViewFrustum FrustumFromMatrices(const Matrix16& view, const Matrix16& projection) {
  const Matrix16 clip = Multiply(view, projection);
  const auto w = ClipColumn(clip, 3);
  ViewFrustum frustum;
  frustum.bypass = false;
  for (int axis = 0; axis < 3; ++axis) {
    const auto column = ClipColumn(clip, axis);
    frustum.planes[size_t(axis * 2)] = PlaneOf(w, column, 1.0f);
    frustum.planes[size_t(axis * 2 + 1)] = PlaneOf(w, column, -1.0f);
  }
  return frustum;
}

bool BoxInFrustum(const ViewFrustum& frustum, const ZyBox& box) {
  if (frustum.bypass) return true;
  for (const FrustumPlane& plane : frustum.planes) {
    if (!AnyCornerInside(plane, box)) return false;
  }
  return true;
}

}  // namespace zy
