// Rotation and translation builders and the in-place turns of a transform.
#include "base/rotation.hpp"

#include <cmath>

namespace zy {

// Writes v into row four of the identity, so p * m adds v: v = (1, 2, 3) sets m[12], m[13] and
// m[14] to 1, 2 and 3.
Matrix4 TranslationMatrix(Vector3 v) {
  Matrix4 m = kIdentityMatrix4;
  SetMatrixPosition(m, v);
  return m;
}

// Each builder writes row r, column c at m[r * 4 + c]; a row is where the
// matching local axis ends up.
Matrix4 RotationX(float degrees) {
  const float a = DegreesToRadians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Row one, the image of y, is (0, c, s), so at 90 degrees y turns towards +z.
  return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Matrix4 RotationY(float degrees) {
  const float a = DegreesToRadians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Matrix4 RotationZ(float degrees) {
  const float a = DegreesToRadians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 AxisAngleRotation(Vector3 axis, float degrees) {
  const Vector3 u = Normalized(axis);
  // Without this a zero axis would leave only c on the diagonal; the identity keeps it a turn that
  // does nothing.
  if (IsZero(u)) return kIdentityMatrix4;
  const float a = DegreesToRadians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float t = 1.0f - c;
  // With u = (0, 0, 1) the rows reduce to (c, s, 0), (-s, c, 0) and (0, 0, 1), the same matrix as
  // RotationZ.
  return {t * u.x * u.x + c,       t * u.x * u.y + s * u.z, t * u.x * u.z - s * u.y, 0,
          t * u.x * u.y - s * u.z, t * u.y * u.y + c,       t * u.y * u.z + s * u.x, 0,
          t * u.x * u.z + s * u.y, t * u.y * u.z - s * u.x, t * u.z * u.z + c,       0,
          0,                       0,                       0,                       1};
}

void RotateLocal(Matrix4& m, const Matrix4& rotation) {
  const Vector3 position = MatrixPosition(m);
  // Rotation first, then m, so the turn is about local axes; restoring the position drops any
  // translation the rotation carries.
  m = Multiply(rotation, m);
  SetMatrixPosition(m, position);
}

void RotateAboutOwnPosition(Matrix4& m, const Matrix4& rotation) {
  const Vector3 position = MatrixPosition(m);
  // Clearing the position first lets m * rotation turn only the axes, so the position does not
  // swing about the world origin.
  SetMatrixPosition(m, {});
  m = Multiply(m, rotation);
  SetMatrixPosition(m, position);
}

}  // namespace zy
