// The projection matrices of the 2D (user interface) and 3D views, as pure
// functions. Parameters that would divide by zero give no matrix.
#pragma once

#include <optional>

#include "render/gl/matrix16.hpp"

namespace zy {

struct PerspectiveParams {
  float fovRadians = 0.0f;  // vertical field of view
  float nearPlane = 1.0f;
  float farPlane = 10000.0f;
  int width = 0;  // screen size in pixels
  int height = 0;
  bool rotated = false;  // portrait display: the view is turned by 90 degrees
};

// 0 < near < far.
bool ValidClipPlanes(float near_plane, float far_plane);
// Strictly between 0 and 180 degrees.
bool ValidFieldOfView(float radians);

// Maps the near plane to depth 0 and the far plane to 1. Rotated, the
// aspect is height / width and the result turns the view by 90 degrees.
std::optional<Matrix16> PerspectiveMatrix(const PerspectiveParams& p);

// Origin at the screen centre, y growing downwards, using the integer
// halves of the screen size; depth from 100 (near) to -100 (far).
std::optional<Matrix16> OrthoMatrix(int width, int height, bool rotated);

// The 90-degree turn of a rotated view: -90 degrees about (0, 0, -1).
Matrix16 QuarterTurn();

}  // namespace zy
