// The pick ray through a pixel and the view frustum planes agree with the
// projection the frame loads.
#include "render/world/pick_ray.hpp"

#include <gtest/gtest.h>

#include "render/frame/view_frustum.hpp"
#include "render/gl/projection.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;

TEST(PickRayTest, TheScreenCentreLooksDownTheCameraAxisAndCornersSpread) {
  const Matrix16 projection = *PerspectiveMatrix({1.0471976f, 1.0f, 1000.0f, 640, 480});
  const Matrix16 camera = At(1, 2, 3);
  // Pixel (319.5, 239.5) is the centre of a 640x480 screen. The 100-long ray therefore leaves the
  // camera at (1, 2, 3) and ends 100 units along -z.
  const std::optional<PickRay> centre =
      PickRayThrough(camera, projection, 640, 480, 319.5f, 239.5f, 100.0f);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->start.x, 1.0f);
  EXPECT_NEAR(centre->end.x, 1.0f, 1e-3f);
  EXPECT_NEAR(centre->end.y, 2.0f, 1e-3f);
  EXPECT_NEAR(centre->end.z, 3.0f - 100.0f, 1e-3f);

  const std::optional<PickRay> top_left = PickRayThrough(camera, projection, 640, 480, 0, 0, 100);
  ASSERT_TRUE(top_left);
  EXPECT_LT(top_left->end.x, 1.0f);
  EXPECT_GT(top_left->end.y, 2.0f) << "window y grows downwards";

  // A zero-width screen or a zero length gives no ray.
  EXPECT_FALSE(PickRayThrough(camera, projection, 0, 480, 0, 0, 100)) << "no screen area";
  EXPECT_FALSE(PickRayThrough(camera, projection, 640, 480, 0, 0, 0)) << "no length";
}

TEST(ViewFrustumTest, BoxesAheadPassAndBoxesBehindOrBeyondFarFail) {
  const Matrix16 projection = *PerspectiveMatrix({1.0471976f, 1.0f, 1000.0f, 640, 480});
  // The view matrix is the inverse of the camera's placement, with the camera at the origin
  // looking along -z.
  const ViewFrustum frustum = FrustumFromMatrices(AffineInverse(At(0, 0, 0)), projection);
  struct Case {
    ZyBox box;
    bool in;
  } cases[] = {
      {ZyBox({-1, -1, -11}, {1, 1, -9}), true},
      {ZyBox({-1, -1, 9}, {1, 1, 11}), false},            // behind
      {ZyBox({-1, -1, -2000}, {1, 1, -1500}), false},     // past the far plane
      {ZyBox({500, -1, -11}, {600, 1, -9}), false},       // far to the right
      {ZyBox({-100, -100, -5}, {100, 100, 5}), true},     // around the camera
  };
  for (const Case& c : cases) EXPECT_EQ(BoxInFrustum(frustum, c.box), c.in) << c.box.min.z;
  // A default-constructed frustum passes any box, even one behind the camera.
  EXPECT_TRUE(BoxInFrustum(ViewFrustum{}, ZyBox({0, 0, 5}, {1, 1, 6}))) << "bypassed";
}

}  // namespace
}  // namespace zy
