// Where the shadow camera stands: ahead of the camera by the shadow offset,
// towards the lights at their distance (at most the range), looking at the
// focus point.
#include "render/frame/shadow_camera.hpp"

#include <gtest/gtest.h>

#include "render/frame/view_info.hpp"

namespace zy {
namespace {

Point3 Eye(const Matrix16& m) { return {m[12], m[13], m[14]}; }
// The camera looks along its -z axis.
Point3 Looking(const Matrix16& m) { return {-m[8], -m[9], -m[10]}; }

void ExpectNear(const Point3& a, const Point3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(ShadowCameraTest, LooksAtTheFocusFromTheLights) {
  ShadowSettings settings;
  settings.offset = 10;
  settings.range = 100;
  // The camera at the origin looking down -z: the focus is 10 ahead.
  const ViewInfo view = ViewFromCamera(kIdentity16);
  const Matrix16 light_side = ShadowCamera(view, Point3{0, 30, -10}, settings);
  ExpectNear(Eye(light_side), {0, 31.6227766f, -10});  // d = distance camera to lights
  ExpectNear(Looking(light_side), {0, -1, 0});
  // Far lights: no farther than the range.
  const Matrix16 far = ShadowCamera(view, Point3{0, 1000, -10}, settings);
  EXPECT_NEAR(Eye(far).y, 100.0f, 1e-3f);
  // No lights: straight down from the range above the focus.
  const Matrix16 none = ShadowCamera(view, std::nullopt, settings);
  ExpectNear(Eye(none), {0, 100, -10});
  ExpectNear(Looking(none), {0, -1, 0});
}

TEST(ShadowCameraTest, LookAtBuildsAnOrthonormalFrame) {
  const Matrix16 m = LookAt({3, 4, 5}, {3, 4, -5});
  ExpectNear(Looking(m), {0, 0, -1});
  ExpectNear({m[0], m[1], m[2]}, {1, 0, 0});
  ExpectNear({m[4], m[5], m[6]}, {0, 1, 0});
  ExpectNear(Eye(m), {3, 4, 5});
}

}  // namespace
}  // namespace zy
