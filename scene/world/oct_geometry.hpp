// The geometric tests of the octree queries: boxes touching (boundaries
// included), a triangle's facing normal and angle, a segment through a
// triangle and the point of a triangle nearest to a point. Segments and
// distances are worked in double so that long segments stay exact enough.
#pragma once

#include <optional>

#include "base/vector3.hpp"
#include "scene/records/box.hpp"
#include "scene/world/oct_node.hpp"

namespace zy {

struct Vec3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec3d ToVec3d(Point3 p) { return {p.x, p.y, p.z}; }
inline Point3 ToPoint3(Vec3d v) { return {float(v.x), float(v.y), float(v.z)}; }
inline Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d operator*(Vec3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3d Cross(Vec3d a, Vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool BoxesTouch(const ZyBox& a, const ZyBox& b);
// Whether `inner` lies inside `outer`, boundaries included.
bool BoxInsideBox(const ZyBox& inner, const ZyBox& outer);
ZyBox TriangleBounds(const OctTriangle& triangle);
bool IsFiniteTriangle(const OctTriangle& triangle);
// The nine coordinates compared bit for bit (the owner does not count).
bool SameCorners(const OctTriangle& a, const OctTriangle& b);

// normalise((first - second) x (first - third)) over the stored vertices.
Point3 FacingNormal(const OctTriangle& triangle);
// Degrees between a direction and a normal (both unit length or zero).
float AngleDegrees(Point3 direction, Point3 normal);

// Where the segment origin + direction * t, t in [from, to], meets the
// triangle (edges included, either side): t, or none. A segment in the
// triangle's plane meets nothing.
std::optional<double> SegmentMeetsTriangle(Vec3d origin, Vec3d direction, double from, double to,
                                           const OctTriangle& triangle);

// The point of the triangle nearest to `p`.
Vec3d NearestPointOnTriangle(Vec3d p, const OctTriangle& triangle);

}  // namespace zy
