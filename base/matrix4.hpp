// The engine's one maths module for transforms. A Matrix4 is sixteen floats
// in the order glLoadMatrixf takes them, translation in elements 12, 13 and
// 14. Points are row vectors: p' = p * M, so in Multiply(a, b) a point is
// moved by a first, then by b.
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

// The transform that applies `first`, then `second`.
Matrix4 Multiply(const Matrix4& first, const Matrix4& second);

// Inverse of an affine transform (rotation, scale, translation); the
// identity when the transform is singular.
Matrix4 AffineInverse(const Matrix4& m);

// The general inverse; a singular matrix gives the identity, so a degenerate bind
// pose cannot fill a node with infinities.
Matrix4 InverseMatrix4(const Matrix4& m);

// m applied to the point (w = 1).
Point3 TransformPoint(const Matrix4& m, const Point3& p);

// The translation row of a transform.
inline Point3 MatrixPosition(const Matrix4& m) { return {m[12], m[13], m[14]}; }
inline void SetMatrixPosition(Matrix4& m, Point3 p) {
  m[12] = p.x;
  m[13] = p.y;
  m[14] = p.z;
}

}  // namespace zy
