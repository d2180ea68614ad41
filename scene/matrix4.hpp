// The 4x4 transforms of the scene records: 16 floats, column-major (the
// translation in elements 12..14), as OpenGL takes them.
#pragma once

#include <array>

namespace zy {

using Matrix4 = std::array<float, 16>;

inline constexpr Matrix4 kIdentityMatrix4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Point3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// The inverse; a singular matrix gives the identity, so a degenerate bind
// pose cannot fill a node with infinities.
Matrix4 InverseMatrix4(const Matrix4& m);

// m applied to the point (w = 1).
Point3 TransformPoint(const Matrix4& m, const Point3& p);

}  // namespace zy
