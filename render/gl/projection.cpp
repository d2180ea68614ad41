// Perspective and orthographic matrices in glLoadMatrixf order.
#include "render/gl/projection.hpp"

#include <cmath>
#include <numbers>

namespace zy {

bool ValidClipPlanes(float near_plane, float far_plane) {
  // A NaN near or far plane fails these comparisons or isfinite, so it is refused.
  return near_plane > 0.0f && near_plane < far_plane && std::isfinite(far_plane);
}

bool ValidFieldOfView(float radians) {
  // A NaN angle fails both comparisons.
  return radians > 0.0f && radians < std::numbers::pi_v<float>;
}

Matrix16 QuarterTurn() {
  Matrix16 m = kIdentity16;
  // In column order, x maps onto y and y onto -x: (1, 0) -> (0, 1).
  m[0] = 0.0f;
  m[1] = 1.0f;
  m[4] = -1.0f;
  m[5] = 0.0f;
  return m;
}

std::optional<Matrix16> PerspectiveMatrix(const PerspectiveParams& p) {
  if (!ValidFieldOfView(p.fovRadians) || !ValidClipPlanes(p.nearPlane, p.farPlane) ||
      p.width <= 0 || p.height <= 0) {
    return std::nullopt;
  }
  // A 90-degree field of view gives cot 1. For 1920x1080 the aspect is 1.778, so m[0] = 0.5625.
  const float cot = 1.0f / std::tan(p.fovRadians * 0.5f);
  const float aspect = p.rotated ? float(p.height) / float(p.width)
                                 : float(p.width) / float(p.height);
  const float n = p.nearPlane;
  const float z = p.farPlane;
  Matrix16 m{};
  // Rotated, the aspect and the two scale entries swap before the turn is applied.
  m[p.rotated ? 5 : 0] = cot / aspect;
  m[p.rotated ? 0 : 5] = cot;
  // With near 1 and far 10000, m[10] ≈ -1.0001 and m[14] ≈ -1.0001. A point at distance 1 gets
  // depth 0, and one at 10000 gets depth 1.
  m[10] = z / (n - z);
  m[11] = -1.0f;
  m[14] = z * n / (n - z);
  if (p.rotated) return Multiply(QuarterTurn(), m);
  return m;
}

std::optional<Matrix16> OrthoMatrix(int width, int height, bool rotated) {
  // Integer halves: 1081 gives 540, and a width of 1 gives 0, which is refused.
  const int half_w = width / 2;
  const int half_h = height / 2;
  if (half_w <= 0 || half_h <= 0) return std::nullopt;
  // glOrtho(-hw, hw, hh, -hh, 100, -100)
  const float left = float(-half_w), right = float(half_w);
  const float bottom = float(half_h), top = float(-half_h);
  const float near_plane = 100.0f, far_plane = -100.0f;
  Matrix16 m{};
  m[0] = 2.0f / (right - left);
  // top - bottom is negative, so this scale flips y and screen y grows downwards.
  m[5] = 2.0f / (top - bottom);
  // 2 / 200 = 0.01, so z 100 maps to 1 and -100 to -1, and m[14] comes out 0.
  m[10] = -2.0f / (far_plane - near_plane);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(far_plane + near_plane) / (far_plane - near_plane);
  m[15] = 1.0f;
  if (rotated) return Multiply(QuarterTurn(), m);
  return m;
}

}  // namespace zy
