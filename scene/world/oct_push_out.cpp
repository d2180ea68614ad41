// Sphere push-out: the leaves the sphere's box touches (taken at the
// position asked for) are searched in child order; every triangle that the
// sphere, at its position so far, overlaps and that faces the motion pushes
// it out along the triangle's normal by the overlap.
#include <cmath>

#include "scene/world/oct_geometry.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {
namespace {

// What the pushes so far have done: the sphere's centre, the sum of pushes, and the owner and
// angle of the last triangle that pushed.
struct OctPushState {
  Vec3d position;
  Vec3d correction;
  int32_t owner = 0;
  float angle = 0.0f;
};

// Subtrees whose box does not touch `box` are skipped whole; leaves are visited in child index
// order.
template <typename Visit>
void VisitOctLeavesTouching(const OctNode& node, const ZyBox& box, Visit& visit) {
  if (!BoxesTouch(node.box, box)) return;
  if (node.IsLeaf()) {
    visit(node);
    return;
  }
  for (const OctNode& child : *node.children) VisitOctLeavesTouching(child, box, visit);
}

// A cheap rejection before the nearest-point work: the triangle's bounds against the box of the
// sphere at its current centre.
bool TriangleNearSphereBox(const ZyBox& bounds, const Vec3d& center, double radius) {
  return bounds.min.x <= center.x + radius && bounds.max.x >= center.x - radius &&
         bounds.min.y <= center.y + radius && bounds.max.y >= center.y - radius &&
         bounds.min.z <= center.z + radius && bounds.max.z >= center.z - radius;
}

}  // namespace

OctPushOut ZyOctTree::SpherePushOut(Point3 previous, Point3 position, float radius,
                                    const OwnerFilter& filter) const {
  OctPushOut result;
  result.position = position;
  // Bad input returns the asked position with no correction and touched false; a NaN radius fails
  // the positive test too.
  if (!IsFinite(previous) || !IsFinite(position) || !std::isfinite(radius) || !(radius > 0.0f)) {
    return result;
  }
  const Point3 motion = Normalized(position - previous);
  const double r = radius;
  OctPushState state{ToVec3d(position), {}, 0, 0.0f};
  auto push_in_leaf = [&](const OctNode& leaf) {
    for (const OctTriangle& triangle : leaf.triangles) {
      // Each test uses the centre after earlier pushes, so a triangle held by several leaves is
      // tested again against the moved sphere.
      if (!TriangleNearSphereBox(TriangleBounds(triangle), state.position, r)) continue;
      const Vec3d away = state.position - NearestPointOnTriangle(state.position, triangle);
      const double distance = std::sqrt(Dot(away, away));
      // Negated so a NaN distance is skipped; a sphere touching at exactly distance r is not
      // pushed.
      if (!(distance < r)) continue;
      if (filter && !filter(triangle.owner)) continue;
      const Point3 normal = FacingNormal(triangle);
      const float angle = AngleDegrees(motion, normal);
      // Only angles of 89 degrees or more push: a triangle whose normal points along the motion is
      // passed through.
      if (angle < kFacingAngle) continue;
      // Example: radius 1 and distance 0.4 move the centre 0.6 along the normal.
      const Vec3d push = ToVec3d(normal) * (r - distance);
      state.position = state.position + push;
      state.correction = state.correction + push;
      state.owner = triangle.owner;
      state.angle = angle;
    }
  };
  const ZyBox reach({position.x - radius, position.y - radius, position.z - radius},
                    {position.x + radius, position.y + radius, position.z + radius});
  VisitOctLeavesTouching(m_root, reach, push_in_leaf);
  result.position = ToPoint3(state.position);
  result.correction = ToPoint3(state.correction);
  result.touched = !IsZero(result.correction);
  result.owner = state.owner;
  result.angle = state.angle;
  return result;
}

}  // namespace zy
