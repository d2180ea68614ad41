// Rows 0, 1 and 2 of a matrix are its x, y and z axes (row vectors).
#include "render/frame/item_placement.hpp"

#include <cmath>

namespace zy {
namespace {

float RowLength(const Matrix16& m, int row) {
  // Length of the row's first three entries, which is the scale along that axis; the fourth column
  // is ignored.
  const float* r = &m[size_t(row) * 4];
  return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

void SetRow(Matrix16& m, int row, float x, float y, float z) {
  float* r = &m[size_t(row) * 4];
  r[0] = x;
  r[1] = y;
  r[2] = z;
}

}  // namespace

void FollowCamera(Matrix16& world, const Point3& camera, int mode) {
  if (mode < 1) return;
  world[12] = camera.x;
  world[14] = camera.z;
  if (mode >= 2) world[13] = camera.y;
}

void TurnToCamera(Matrix16& world, const Point3& camera) {
  // Example: an item at x 10, z 0 with the camera at the origin gives dx 1, dz 0. The z row
  // becomes (sz, 0, 0), the x row (0, 0, -sx), and the y row is set straight up, dropping any
  // tilt.
  float dx = world[12] - camera.x;
  float dz = world[14] - camera.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (!(length > 1e-6f)) return;
  dx /= length;
  dz /= length;
  const float sx = RowLength(world, 0), sy = RowLength(world, 1), sz = RowLength(world, 2);
  SetRow(world, 2, dx * sz, 0.0f, dz * sz);
  SetRow(world, 1, 0.0f, sy, 0.0f);
  SetRow(world, 0, dz * sx, 0.0f, -dx * sx);  // up x forward
}

}  // namespace zy
