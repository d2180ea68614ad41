// Projection matrices against hand-computed values, the parameters that
// would divide by zero, and the view matrix as the camera's inverse.
#include "render/gl/projection.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace zy {
namespace {

constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

void ExpectMatrix(const Matrix16& actual, const Matrix16& expected) {
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "element " << i;
}

// (x, y, z, 1) through a matrix in glLoadMatrixf order.
std::array<float, 4> Transform(const Matrix16& m, float x, float y, float z) {
  std::array<float, 4> out{};
  for (int c = 0; c < 4; ++c) out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
  return out;
}

TEST(PerspectiveMatrix, HandComputedElements) {
  // fov 90 degrees: cot(45) = 1; aspect 800/400 = 2; near 1, far 101.
  const auto m = PerspectiveMatrix({kHalfPi, 1.0f, 101.0f, 800, 400, false});
  ASSERT_TRUE(m);
  ExpectMatrix(*m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.01f, -1, 0, 0, -1.01f, 0});
  // The near plane lands on depth 0, the far plane on 1.
  const auto near_point = Transform(*m, 0, 0, -1.0f);
  const auto far_point = Transform(*m, 0, 0, -101.0f);
  EXPECT_NEAR(near_point[2] / near_point[3], 0.0f, 1e-6f);
  EXPECT_NEAR(far_point[2] / far_point[3], 1.0f, 1e-6f);
}

TEST(PerspectiveMatrix, RotatedViewSwapsAspectAndTurnsAQuarter) {
  // Portrait 400 x 800: aspect 800/400 = 2 goes to element 5; then the turn
  // moves eye y into clip x and eye x into clip -y.
  const auto m = PerspectiveMatrix({kHalfPi, 1.0f, 101.0f, 400, 800, true});
  ASSERT_TRUE(m);
  ExpectMatrix(*m, {0, 0.5f, 0, 0, -1, 0, 0, 0, 0, 0, -1.01f, -1, 0, 0, -1.01f, 0});
}

TEST(OrthoMatrix, ScreenCentreOriginYDown) {
  const auto m = OrthoMatrix(641, 480, false);  // integer half of 641 is 320
  ASSERT_TRUE(m);
  ExpectMatrix(*m, {1.0f / 320, 0, 0, 0, 0, -1.0f / 240, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1});
  const auto corner = Transform(*m, 320, 240, 0);
  EXPECT_NEAR(corner[0], 1.0f, 1e-6f);
  EXPECT_NEAR(corner[1], -1.0f, 1e-6f) << "y grows downwards";
}

TEST(OrthoMatrix, RotatedTurnsAQuarter) {
  const auto m = OrthoMatrix(640, 480, true);
  ASSERT_TRUE(m);
  ExpectMatrix(*m, {0, -1.0f / 240, 0, 0, -1.0f / 320, 0, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1});
}

struct RefusedCase {
  const char* what;
  PerspectiveParams params;
};

TEST(PerspectiveMatrix, RefusesParametersThatDivideByZero) {
  const RefusedCase cases[] = {
      {"near 0", {kQuarterPi, 0.0f, 100.0f, 640, 480, false}},
      {"near below 0", {kQuarterPi, -1.0f, 100.0f, 640, 480, false}},
      {"near equals far", {kQuarterPi, 100.0f, 100.0f, 640, 480, false}},
      {"near beyond far", {kQuarterPi, 200.0f, 100.0f, 640, 480, false}},
      {"fov 0", {0.0f, 1.0f, 100.0f, 640, 480, false}},
      {"fov 180", {std::numbers::pi_v<float>, 1.0f, 100.0f, 640, 480, false}},
      {"height 0", {kQuarterPi, 1.0f, 100.0f, 640, 0, false}},
      {"width 0", {kQuarterPi, 1.0f, 100.0f, 0, 480, false}},
      {"rotated width 0", {kQuarterPi, 1.0f, 100.0f, 0, 480, true}},
  };
  for (const RefusedCase& c : cases) EXPECT_FALSE(PerspectiveMatrix(c.params)) << c.what;
  EXPECT_FALSE(OrthoMatrix(1, 480, false)) << "half width 0";
  EXPECT_FALSE(OrthoMatrix(640, 0, true));
}

TEST(AffineInverse, ViewMatrixUndoesTheCameraTransform) {
  // A camera turned 90 degrees about y, scaled by 2, standing at (10, 2, 3).
  Matrix16 camera = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 10, 2, 3, 1};
  const Matrix16 view = AffineInverse(camera);
  ExpectMatrix(Multiply(camera, view), kIdentity16);
  const auto eye = Transform(view, 10, 2, 3);
  EXPECT_NEAR(eye[0], 0.0f, 1e-6f);
  EXPECT_NEAR(eye[1], 0.0f, 1e-6f);
  EXPECT_NEAR(eye[2], 0.0f, 1e-6f);
  // The camera's local z runs along world x, scaled by 2: two world units
  // from the camera along x are one local unit of z.
  const auto ahead = Transform(view, 12, 2, 3);
  EXPECT_NEAR(ahead[0], 0.0f, 1e-6f);
  EXPECT_NEAR(ahead[2], 1.0f, 1e-6f);
  ExpectMatrix(AffineInverse(Matrix16{}), kIdentity16);
}

}  // namespace
}  // namespace zy
