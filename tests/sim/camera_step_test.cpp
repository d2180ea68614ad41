// The camera update at the end of the physics step: what BASIC, FOLLOW,
// FIRSTPERSON and the kick publish, the locked camera that leaves the
// field of view alone, and world geometry pulling the follow eye in.
#include <gtest/gtest.h>

#include <memory>

#include "base/rotation.hpp"
#include "scene/world/oct_tree.hpp"
#include "sim/camera/camera_update.hpp"
#include "support/camera_fixture.hpp"
#include "tests/sim/collision_test_support.hpp"

namespace zy {
namespace {

using CameraStepTest = CameraFixture;

// Compares each axis within 1e-4 and tags any failure with `what`, so a test with several points
// still reports which one went wrong.
void ExpectNearPoint(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Where a world point lands in the camera's own frame (looking down -z).
Vector3 InCameraFrame(const Matrix4& camera, Vector3 world_point) {
  // Uses AffineInverse, so the camera matrix must be a rotation plus a translation. A point 10
  // straight ahead of the eye comes back as (0, 0, -10).
  return TransformPoint(AffineInverse(camera), world_point);
}

// The eye is the entity position plus the camera offset: (1, 2, 3) + (0, 5, 0) = (1, 7, 3).
TEST_F(CameraStepTest, BasicPublishesEntityTimesOffsetAndTheFieldOfView) {
  Run(u"SetEntityPosition(e,1,2,3) SetEntityCameraOffset(e,0,5,0) SetFov(e,45)");
  // Before BindCameraToEntity the step publishes no field of view, even though SetFov already
  // stored 45.
  EXPECT_FALSE(StepAndTake().fieldOfViewDegrees) << "nothing bound, nothing published";
  Run(u"BindCameraToEntity(e)");
  const CameraView view = StepAndTake();
  ExpectNearPoint(MatrixPosition(view.transform), {1, 7, 3}, "eye");
  ASSERT_TRUE(view.fieldOfViewDegrees);
  EXPECT_EQ(*view.fieldOfViewDegrees, 45.0f);
  // Taking from handOver a second time, with no step in between, finds the field of view already
  // consumed by the first Take.
  EXPECT_FALSE(handOver.Take().fieldOfViewDegrees) << "a field of view is handed over once";
}

// While the lock is set, the step publishes no field of view. After ResetEntityCamera the next
// step publishes the stored 45 again.
TEST_F(CameraStepTest, ALockedCameraLeavesTheFieldOfViewAlone) {
  Run(u"SetFov(e,45) BindCameraToEntity(e)");
  // The lock is set straight on the camera record; no script command is used for it.
  Camera()->locked = true;
  EXPECT_FALSE(StepAndTake().fieldOfViewDegrees);
  Run(u"ResetEntityCamera(e)");
  EXPECT_EQ(StepAndTake().fieldOfViewDegrees, 45.0f);
}

// With the entity at (10, 0, 0) facing +z, the eye lands 2 up and 10 back at (10, 2, -10). The
// look-at point (10, 2, 0) then maps to (0, 0, -10) in the camera frame.
TEST_F(CameraStepTest, FollowPlacesTheEyeBehindAndAboveLookingAtTheEntity) {
  Run(u"SetEntityPosition(e,10,0,0) SetEntityFollowCam(e,n,v,0,2,10,0,0,60) "
      u"BindCameraToEntity(e)");
  Matrix4 view = StepAndTake().transform;
  ExpectNearPoint(MatrixPosition(view), {10, 2, -10}, "eye behind the entity (it faces +z)");
  ExpectNearPoint(InCameraFrame(view, {10, 2, 0}), {0, 0, -10}, "look-at point straight ahead");
  Run(u"SetFollowCamPitch(e,90)");
  view = StepAndTake().transform;
  // Pitch 90 swings the eye from behind to straight above the look-at point: (10, 2, 0) plus 10 up
  // gives (10, 12, 0).
  ExpectNearPoint(MatrixPosition(view), {10, 12, 0}, "pitch 90 puts the eye overhead");
  ExpectNearPoint(InCameraFrame(view, {10, 2, 0}), {0, 0, -10}, "still looking at it");
  // Turned half round, the entity takes its camera with it.
  Run(u"SetFollowCamPitch(e,0)");
  // The entity keeps its place at (10, 0, 0) but now faces -z, so "behind" becomes +z and the eye
  // moves to (10, 2, 10).
  Entity()->Matrix() = Multiply(RotationY(180.0f), TranslationMatrix({10, 0, 0}));
  view = StepAndTake().transform;
  ExpectNearPoint(MatrixPosition(view), {10, 2, 10}, "eye behind the turned entity");
}

// The follow eye sits behind `other` at (5, 0, 0), giving (5, 0, -10). Once `other` is deleted, it
// falls back to e at the origin, giving (0, 0, -10).
TEST_F(CameraStepTest, FollowLooksAtTheTargetEntityWhileItExists) {
  Run(u"CreateEntity(other) SetEntityPosition(other,5,0,0) "
      u"SetEntityFollowCam(e,n,v,0,0,10,0,0,60) SetEntityCameraTarget(e,other) "
      u"BindCameraToEntity(e)");
  // A disabled body still counts as a camera target; only deleting the entity ends its use.
  entities.FindByName(u"other")->body.disabled = true;
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {5, 0, -10}, "behind the target");
  Run(u"DeleteEntity(other)");
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 0, -10}, "the entity itself");
}

// The unblocked eye would be at (0, 2, -10). The wall at z = -5 lies between it and the look-at
// point (0, 2, 0), so the eye stops at (0, 2, -5).
TEST_F(CameraStepTest, AWallBetweenLookAtPointAndEyePullsTheEyeInFrontOfIt) {
  world.SetTree(std::make_unique<ZyOctTree>(100.0f));
  ZyOctTree& tree = *world.Tree();
  // A wall across z = -5, both faces.
  const Point3 a{-20, -20, -5}, b{20, -20, -5}, c{20, 20, -5}, d{-20, 20, -5};
  tree.AddTriangle(1, a, b, c);
  tree.AddTriangle(1, a, c, d);
  // The same two triangles with reversed winding give the wall its second face.
  tree.AddTriangle(1, a, c, b);
  tree.AddTriangle(1, a, d, c);
  Run(u"SetEntityFollowCam(e,n,v,0,2,10,0,0,60,FOLLOW) BindCameraToEntity(e)");
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 2, -5}, "pulled to the wall");
  // The same follow settings with the last argument 6 leave the eye at the full distance of 10
  // despite the wall.
  Run(u"SetEntityFollowCam(e,n,v,0,2,10,0,0,60,6)");
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 2, -10}, "mode 6: no collision");
}

TEST_F(CameraStepTest, SmoothingClosesPartOfTheGapToAMovingEntity) {
  // On the first update the eye starts where it belongs, so smoothing has no gap to close.
  Run(u"SetEntityFollowCam(e,n,v,0,0,10,0,1,60,6) BindCameraToEntity(e)");
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 0, -10}, "first update: no gap");
  // The camera update alone: the integration would use the velocity up.
  Entity()->SetPosition({0, 0, 10});
  Entity()->body.velocity = {0, 0, 1};
  // Runs only the camera step at 1016, with no integration, so the entity stays where SetPosition
  // put it and the velocity is read but not applied.
  step.Update(1016);
  // Where the moving entity puts the eye: (0, 0, 0) plus the velocity;
  // one tenth of the way there from (0, 0, -10).
  ExpectNearPoint(MatrixPosition(handOver.Take().transform), {0, 0, -8.9f}, "smoothed eye");
  Entity()->body.velocity = {};
  // With zero velocity the eye jumps straight to the entity (0, 0, 10) minus the distance of 10,
  // which is (0, 0, 0).
  step.Update(1032);
  ExpectNearPoint(MatrixPosition(handOver.Take().transform), {0, 0, 0}, "at rest: no smoothing");
}

TEST_F(CameraStepTest, FirstPersonWithoutItsNodeKeepsTheViewAndLogsOnce) {
  // No node named head exists on the visual, so the first-person view cannot be built from it.
  Run(u"SetEntityFpsCam(e,head,body,0,0,0,pc,1) BindCameraToEntity(e)");
  Camera()->view = TranslationMatrix({1, 2, 3});
  const CameraView view = StepAndTake();
  // A second step checks that the missing-node message is not logged again.
  StepAndTake();
  // The view published is the one set by hand before the step, left untouched.
  EXPECT_EQ(view.transform, TranslationMatrix({1, 2, 3}));
  int lines = 0;
  for (const auto& line : log.Lines()) {
    // The comparison yields a bool, which adds 1 for each exactly matching line.
    lines += line == u"FIRSTPERSON camera Cannot find node on specified visual:head";
  }
  EXPECT_EQ(lines, 1);
}

// A kick of amplitude (0, 1) at 1 Hz without decay: a quarter second in,
// the eye is one unit up; after the duration it is back.
TEST_F(CameraStepTest, KickSwingsTheEyeForItsDurationOnTheStepClock) {
  Run(u"BindCameraToEntity(e) KickCamera(e,0,1,1,500,0)");
  // At 1000 the kick has just begun, so the swing adds nothing to the eye.
  ExpectNearPoint(MatrixPosition(StepAndTake(1000).transform), {0, 0, 0}, "starts at 0");
  // At 1250, a quarter of a 1 Hz period, the swing is at its full amplitude of 1 in y.
  ExpectNearPoint(MatrixPosition(StepAndTake(1250).transform), {0, 1, 0}, "a quarter period");
  // At 1500 the 500 ms duration has passed and the offset is gone.
  ExpectNearPoint(MatrixPosition(StepAndTake(1500).transform), {0, 0, 0}, "over");
  EXPECT_FALSE(Camera()->kick.running);
  // The kick only shifts what is published; the camera record's view stays the calm one.
  ExpectNearPoint(MatrixPosition(Camera()->view), {0, 0, 0}, "the record keeps the calm view");
}

// Eye and target at the same point, or an eye straight above its target, give no usable direction,
// so the fallback matrix is returned as it is.
TEST(CameraLookAt, FallsBackWhenThePointsMeetOrTheViewIsVertical) {
  const Matrix4 fallback = TranslationMatrix({4, 5, 6});
  EXPECT_EQ(LookAtTransform({1, 1, 1}, {1, 1, 1}, fallback), fallback);
  EXPECT_EQ(LookAtTransform({0, 10, 0}, {0, 0, 0}, fallback), fallback);
  const Matrix4 view = LookAtTransform({0, 0, 10}, {0, 0, 0}, fallback);
  // An eye on +z looking at the origin already looks down -z, so the result is a pure translation
  // with no rotation.
  EXPECT_EQ(view, TranslationMatrix({0, 0, 10}));
}

TEST_F(CameraStepTest, WorldTargetsModifiersAndOtherEntitiesShapeTheFollowEye) {
  world.SetTree(std::make_unique<ZyOctTree>(100.0f));
  const int32_t pillar = testing::AddWorldObject(world, u"pillar");
  // The pillar is moved to (5, 0, 0) by writing its frame matrix directly.
  world.FindById(pillar)->frame.matrix = TranslationMatrix({5, 0, 0});
  Run(u"SetEntityFollowCam(e,n,v,0,2,10,0,0,60) SetEntityCameraWldTarget(e,pillar) "
      u"BindCameraToEntity(e)");
  // With the pillar as the world target, the eye is placed behind it at (5, 0, -10) rather than
  // behind e.
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {5, 0, -10}, "behind the pillar");
  // Naming a world object that does not exist drops the pillar target. The expected eyes below sit
  // over e again.
  Run(u"SetEntityCameraWldTarget(e,nothing) SetEntityCameraModifier(e,0,1,0,3,0)");
  // Modifier kind 1 raises the eye by 3 above the follow height of 2, giving (0, 5, -10).
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 5, -10}, "eye raised by kind 1");
  Run(u"SetEntityCameraModifier(e,0,2,0,0,4)");
  const CameraView view = StepAndTake();
  ExpectNearPoint(MatrixPosition(view.transform), {0, 2, -10}, "kind 2 moves the look-at only");
  // Kind 2 moves the look-at point to (0, 2, 4) while the eye stays at z = -10, so the point lies
  // 14 ahead in the camera frame.
  ExpectNearPoint(InCameraFrame(view.transform, {0, 2, 4}), {0, 0, -14}, "looking at it");
  Run(u"SetEntityCameraModifier(e,0,0,0,0,0)");
  // A box round (0, 2, -5) between the look-at point and the eye.
  ZyEntity* blocker = testing::AddNodedEntity(entities, u"blocker", {0, 2, -5}, {});
  // The box spans z ±0.5 around the blocker's -5, so its near face is at z = -4.5.
  blocker->FindVisual(u"Body")->instance->bounds = ZyBox{{-1, -1, -0.5f}, {1, 1, 0.5f}};
  // Entity colliders are filtered out of the follow test by default, so the blocker does not move
  // the eye.
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 2, -10}, "entities filtered");
  Run(u"CamFilterEntityColliders(e,0)");
  // With the filter off, the eye stops at the box's near face, z = -4.5.
  ExpectNearPoint(MatrixPosition(StepAndTake().transform), {0, 2, -4.5f}, "in front of it");
}

TEST_F(CameraStepTest, EntitiesTurnByTheCameraKeepingTheirPlace) {
  Run(u"CreateEntity(statue) SetEntityPosition(statue,0,0,-10) LookAtCameraUseY(statue)");
  // LookAtCameraUseY logs and does nothing while no camera is bound.
  EXPECT_TRUE(log.Contains(u"LookAtCameraUseY has no camera entity")) << "nothing bound yet";
  Run(u"SetEntityPosition(e,10,5,0) BindCameraToEntity(e)");
  // One step gives the bound camera a view at e before the statue is turned towards it.
  StepAndTake();
  Run(u"LookAtCameraUseY(statue)");
  ZyEntity* statue = Entity(u"statue");
  const Vector3 forward = RotateDirection(statue->Matrix(), {0, 0, -1});
  // The eye is 5 higher than the statue, but the turn is level. Forward points along (10, 0, 10),
  // the horizontal offset from (0, 0, -10) to (10, 5, 0).
  ExpectNearPoint(forward, Normalized(Vector3{10, 0, 10}), "forward points at the eye, level");
  ExpectNearPoint(statue->Position(), {0, 0, -10}, "kept its place");
  Entity()->Matrix() = Multiply(RotationY(30.0f), TranslationMatrix({10, 5, 0}));
  // Another step lets the camera's view take on e's 30 degree turn before OriFromCamera reads it.
  StepAndTake();
  Run(u"OriFromCamera(statue)");
  const Matrix4 expected = RotationY(30.0f);
  // Elements 0 to 11 are compared with a pure RotationY(30), and the position is checked on its
  // own below.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(statue->Matrix()[i], expected[i], 1e-5f) << i;
  ExpectNearPoint(statue->Position(), {0, 0, -10}, "kept its place");
}

TEST_F(CameraStepTest, BindingQueuesTheCamerasScript) {
  Run(u"SetFov(e,50)");
  Camera()->script = u"Log(bound)";
  Run(u"BindCameraToEntity(e)");
  // Binding only queues the camera's script, so nothing is logged before pending commands are
  // processed.
  EXPECT_FALSE(log.Contains(u"bound")) << "queued, not run at once";
  commands.ProcessPendingCommands(10);
  EXPECT_TRUE(log.Contains(u"bound"));
}

}  // namespace
}  // namespace zy
