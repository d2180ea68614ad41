// The transform conventions every part of the engine relies on: row
// vectors (p' = p * M), translation in elements 12..14, Multiply(a, b)
// applies a first, rotations in degrees that match glRotatef, local moves
// along the transform's own axes.
#include <gtest/gtest.h>

#include <string>

#include "base/matrix4.hpp"
#include "base/rotation.hpp"

namespace zy {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(Point3 actual, Point3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST(Matrix4Test, TranslationSitsInElementsTwelveToFourteen) {
  const Matrix4 m = TranslationMatrix({1, 2, 3});
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m[13], 2.0f);
  EXPECT_EQ(m[14], 3.0f);
  ExpectNear(TransformPoint(m, {10, 20, 30}), {11, 22, 33}, "points move by the translation");
  ExpectNear(MatrixPosition(m), {1, 2, 3}, "MatrixPosition reads it back");
}

struct RotationCase {
  const char* name;
  Matrix4 rotation;
  Point3 in;
  Point3 out;
};

// Counter-clockwise when looking down the axis towards the origin, as
// glRotatef: x turns towards y about z, y towards z about x, z towards x
// about y.
TEST(Matrix4Test, RotationsTurnTheAxesLikeGlRotate) {
  const RotationCase cases[] = {
      {"X 90: y to z", RotationX(90), {0, 1, 0}, {0, 0, 1}},
      {"X 90: z to -y", RotationX(90), {0, 0, 1}, {0, -1, 0}},
      {"Y 90: z to x", RotationY(90), {0, 0, 1}, {1, 0, 0}},
      {"Y 90: x to -z", RotationY(90), {1, 0, 0}, {0, 0, -1}},
      {"Z 90: x to y", RotationZ(90), {1, 0, 0}, {0, 1, 0}},
      {"Z -90: x to -y", RotationZ(-90), {1, 0, 0}, {0, -1, 0}},
      {"axis Y 90 equals RotationY", AxisAngleRotation({0, 2, 0}, 90), {0, 0, 1}, {1, 0, 0}},
      {"axis (1,1,1) 120 cycles the axes", AxisAngleRotation({1, 1, 1}, 120), {1, 0, 0}, {0, 1, 0}},
      {"zero axis is the identity", AxisAngleRotation({0, 0, 0}, 45), {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) ExpectNear(TransformPoint(c.rotation, c.in), c.out, c.name);
}

TEST(Matrix4Test, AxisAngleMatchesTheAxisBuilders) {
  for (float degrees : {-135.0f, -30.0f, 17.0f, 90.0f, 200.0f}) {
    const Matrix4 pairs[3][2] = {{AxisAngleRotation({1, 0, 0}, degrees), RotationX(degrees)},
                                 {AxisAngleRotation({0, 1, 0}, degrees), RotationY(degrees)},
                                 {AxisAngleRotation({0, 0, 1}, degrees), RotationZ(degrees)}};
    for (const auto& pair : pairs) {
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(pair[0][i], pair[1][i], kTolerance) << degrees;
    }
  }
}

TEST(Matrix4Test, MultiplyAppliesTheFirstTransformFirst) {
  const Matrix4 turn_then_move = Multiply(RotationY(90), TranslationMatrix({10, 0, 0}));
  ExpectNear(TransformPoint(turn_then_move, {0, 0, 1}), {11, 0, 0}, "turned, then moved");
  const Matrix4 move_then_turn = Multiply(TranslationMatrix({10, 0, 0}), RotationY(90));
  ExpectNear(TransformPoint(move_then_turn, {0, 0, 1}), {1, 0, -10}, "moved, then turned");
}

TEST(Matrix4Test, LocalMovesFollowTheTransformsOwnAxes) {
  Matrix4 m = Multiply(RotationY(90), TranslationMatrix({5, 0, 0}));
  TranslateLocal(m, {0, 0, 2});  // forward along local z, which points along world x
  ExpectNear(MatrixPosition(m), {7, 0, 0}, "local z is world x after a quarter turn");
  ExpectNear(RotateDirection(m, {0, 0, 1}), {1, 0, 0}, "direction without translation");
  ExpectNear(Rotate(RotationPart(m), {0, 0, 1}), {1, 0, 0}, "the 3x3 part turns the same way");

  RotateLocal(m, RotationY(90));
  ExpectNear(MatrixPosition(m), {7, 0, 0}, "a local turn keeps the position");
  ExpectNear(RotateDirection(m, {0, 0, 1}), {0, 0, -1}, "two quarter turns about y");

  Matrix4 pitched = RotationX(90);
  SetMatrixPosition(pitched, {1, 2, 3});
  Matrix4 local = pitched;
  RotateLocal(local, RotationY(90));
  Matrix4 world = pitched;
  RotateAboutOwnPosition(world, RotationY(90));
  // Pitched up, local -z is world +y: a local yaw swings x there.
  ExpectNear(RotateDirection(local, {1, 0, 0}), {0, 1, 0}, "local-axis turn of the x axis");
  ExpectNear(RotateDirection(world, {1, 0, 0}), {0, 0, -1}, "world-axis turn of the x axis");
  ExpectNear(MatrixPosition(world), {1, 2, 3}, "a world-axis turn keeps the position");
}

TEST(Matrix4Test, InversesUndoTheTransform) {
  Matrix4 m = Multiply(RotationZ(30), Multiply(RotationX(-50), TranslationMatrix({4, -2, 9})));
  for (const Matrix4& inverse : {AffineInverse(m), InverseMatrix4(m)}) {
    ExpectNear(TransformPoint(inverse, TransformPoint(m, {1, 2, 3})), {1, 2, 3}, "round trip");
  }
}

}  // namespace
}  // namespace zy
