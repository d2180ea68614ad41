// Translations and rotations in the convention of base/matrix4.hpp: points
// are row vectors (p' = p * M), so the first three rows of a transform are
// its local x, y and z axes in world space and row four its position. The
// memory layout is the one glLoadMatrixf and glRotatef use, so RotationY(a)
// is exactly glRotatef(a, 0, 1, 0). Angles are degrees, positive
// counter-clockwise when looking down the axis towards the origin.
#pragma once

#include <array>

#include "base/matrix4.hpp"
#include "base/vector3.hpp"

namespace zy {

inline constexpr float kPi = 3.1415927f;

inline float DegreesToRadians(float degrees) { return degrees * (kPi / 180.0f); }

// The rotation part of a transform: rows are the images of the x, y, z axes.
using Matrix3 = std::array<float, 9>;
inline constexpr Matrix3 kIdentityMatrix3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

Matrix4 TranslationMatrix(Vector3 v);
Matrix4 RotationX(float degrees);
Matrix4 RotationY(float degrees);
Matrix4 RotationZ(float degrees);
// About a unit-or-not axis through the origin; the identity for a zero axis.
Matrix4 AxisAngleRotation(Vector3 axis, float degrees);

inline Matrix3 RotationPart(const Matrix4& m) {
  return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
}
// v * R: a direction expressed in the frame's axes, turned into world space.
inline Vector3 Rotate(const Matrix3& r, Vector3 v) {
  return {v.x * r[0] + v.y * r[3] + v.z * r[6], v.x * r[1] + v.y * r[4] + v.z * r[7],
          v.x * r[2] + v.y * r[5] + v.z * r[8]};
}
// The same with the upper 3x3 of a transform (translation ignored).
inline Vector3 RotateDirection(const Matrix4& m, Vector3 v) {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

// Moves the transform by v along its own axes (m := T(v) then m).
inline void TranslateLocal(Matrix4& m, Vector3 v) {
  const Vector3 world = RotateDirection(m, v);
  m[12] += world.x;
  m[13] += world.y;
  m[14] += world.z;
}
// Turns the transform about its own axes, keeping its position
// (m := rotation then m).
void RotateLocal(Matrix4& m, const Matrix4& rotation);
// Turns the transform about world axes through its own position: the axes
// turn, the position stays.
void RotateAboutOwnPosition(Matrix4& m, const Matrix4& rotation);

}  // namespace zy
