// Box, triangle and segment tests shared by the octree's build and queries.
#include "scene/world/oct_geometry.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace zy {

// Comparisons are inclusive, so boxes that only share a face, edge or corner touch: a max x of 1
// and a min x of 1 touch.
bool BoxesTouch(const ZyBox& a, const ZyBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

bool BoxInsideBox(const ZyBox& inner, const ZyBox& outer) {
  return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
         inner.max.y <= outer.max.y && inner.min.z >= outer.min.z && inner.max.z <= outer.max.z;
}

// The smallest box holding all three vertices, taken axis by axis.
ZyBox TriangleBounds(const OctTriangle& triangle) {
  const auto& v = triangle.vertex;
  return ZyBox({std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
                std::min({v[0].z, v[1].z, v[2].z})},
               {std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y}),
                std::max({v[0].z, v[1].z, v[2].z})});
}

bool IsFiniteTriangle(const OctTriangle& triangle) {
  return std::all_of(triangle.vertex.begin(), triangle.vertex.end(),
                     [](const Point3& v) { return IsFinite(v); });
}

// Comparing bits makes 0.0 and -0.0 differ and a NaN equal to a NaN with the same bits.
bool SameCorners(const OctTriangle& a, const OctTriangle& b) {
  for (size_t i = 0; i < 3; ++i) {
    const Point3& p = a.vertex[i];
    const Point3& q = b.vertex[i];
    if (std::bit_cast<uint32_t>(p.x) != std::bit_cast<uint32_t>(q.x) ||
        std::bit_cast<uint32_t>(p.y) != std::bit_cast<uint32_t>(q.y) ||
        std::bit_cast<uint32_t>(p.z) != std::bit_cast<uint32_t>(q.z)) {
      return false;
    }
  }
  return true;
}

// (v0 - v1) x (v0 - v2) equals (v1 - v0) x (v2 - v0), so the normal follows the vertex order by
// the right-hand rule.
Point3 FacingNormal(const OctTriangle& triangle) {
  const auto& v = triangle.vertex;
  return Normalized(Cross(v[0] - v[1], v[0] - v[2]));
}

float AngleDegrees(Point3 direction, Point3 normal) {
  // Rounding can carry the dot product of unit vectors just past 1 or -1, where acos has no real
  // result; the clamp keeps it in range. Opposite vectors give 180 degrees, perpendicular ones 90.
  const double cosine = std::clamp(Dot(ToVec3d(direction), ToVec3d(normal)), -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

// Moeller-Trumbore, both sides, edges included.
std::optional<double> SegmentMeetsTriangle(Vec3d origin, Vec3d direction, double from, double to,
                                           const OctTriangle& triangle) {
  const Vec3d v0 = ToVec3d(triangle.vertex[0]);
  const Vec3d edge1 = ToVec3d(triangle.vertex[1]) - v0;
  const Vec3d edge2 = ToVec3d(triangle.vertex[2]) - v0;
  const Vec3d p = Cross(direction, edge2);
  const double det = Dot(edge1, p);
  // A zero determinant means the direction lies in the triangle's plane; its sign is never tested,
  // so both faces are hit.
  if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
  const double inverse = 1.0 / det;
  const Vec3d s = origin - v0;
  // u and v are the hit's barycentric weights along edge1 and edge2; the closed bounds keep the
  // edges.
  const double u = Dot(s, p) * inverse;
  if (u < 0.0 || u > 1.0) return std::nullopt;
  const Vec3d q = Cross(s, edge1);
  const double v = Dot(direction, q) * inverse;
  if (v < 0.0 || u + v > 1.0) return std::nullopt;
  // Example: triangle (0,0,0), (1,0,0), (0,1,0), origin (0.25,0.25,1), direction (0,0,-1): det 1,
  // u 0.25, v 0.25, t 1.
  const double t = Dot(edge2, q) * inverse;
  if (t < from || t > to) return std::nullopt;
  return t;
}

// Voronoi regions of the vertices, edges and face, in turn.
Vec3d NearestPointOnTriangle(Vec3d p, const OctTriangle& triangle) {
  const Vec3d a = ToVec3d(triangle.vertex[0]);
  const Vec3d b = ToVec3d(triangle.vertex[1]);
  const Vec3d c = ToVec3d(triangle.vertex[2]);
  const Vec3d ab = b - a;
  const Vec3d ac = c - a;
  const Vec3d ap = p - a;
  const double d1 = Dot(ab, ap);
  const double d2 = Dot(ac, ap);
  // p lies behind a along both edges, so a is nearest: with a (0,0,0), b (1,0,0), c (0,1,0), p
  // (-1,-1,0) gives d1 = d2 = -1.
  if (d1 <= 0.0 && d2 <= 0.0) return a;
  const Vec3d bp = p - b;
  const double d3 = Dot(ab, bp);
  const double d4 = Dot(ac, bp);
  if (d3 >= 0.0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  // In the region of edge ab the point is projected onto it at parameter d1 / (d1 - d3).
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
  const Vec3d cp = p - c;
  const double d5 = Dot(ab, cp);
  const double d6 = Dot(ac, cp);
  if (d6 >= 0.0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  // The region of edge ac, at parameter d2 / (d2 - d6).
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  // The region of edge bc, its parameter measured from b.
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // Otherwise p projects inside the face, blended by vb and vc: p (0.25,0.25,5) with the triangle
  // above gives vb = vc = 0.25 and (0.25,0.25,0).
  const double denominator = 1.0 / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace zy
