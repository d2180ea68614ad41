// The camera commands as script text: the record made with its start
// values, the follow camera's parameter counts and modes, pitch limits and
// zoom, field-of-view refusals, the binding that ends with its entity, and
// the kick's messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/text.hpp"
#include "sim/camera/camera_types.hpp"
#include "support/camera_fixture.hpp"

namespace zy {
namespace {

using CameraCommandsTest = CameraFixture;

TEST_F(CameraCommandsTest, FirstSetFovMakesTheCameraWithItsStartValues) {
  // A SetFov on an entity with no camera makes the camera record with these start values.
  ASSERT_EQ(Camera(), nullptr);
  Run(u"SetFov(e,45)");
  const ZyCamera* camera = Camera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 45.0f);
  EXPECT_EQ(camera->type, kCameraBasic);
  EXPECT_EQ(camera->offset, (Vector3{0, 0, 0}));
  EXPECT_EQ(camera->view, kIdentityMatrix4);
  EXPECT_TRUE(camera->collide);
  EXPECT_FALSE(camera->locked);
  EXPECT_EQ(camera->maxZoom, 0.0f);
  EXPECT_EQ(camera->tuning, (std::array<float, 4>{3.0f, 0.25f, 1.1f, 0.02f}));
  EXPECT_TRUE(camera->targetName.empty() && camera->visualName.empty() &&
              camera->nodeName.empty() && camera->worldTargetName.empty() &&
              camera->script.empty());
  for (const ZyCameraModifier& modifier : camera->modifiers) EXPECT_EQ(modifier.kind, 0);
  EXPECT_EQ(camera->mode, 6);
  EXPECT_EQ(camera->groundOffset, 0.01f);
  EXPECT_EQ(camera->pitch, 0.0f);
  EXPECT_EQ(camera->basePitch, 0.0f);
  EXPECT_EQ(camera->pitchMin, -360.0f);
  EXPECT_EQ(camera->pitchMax, 360.0f);
  EXPECT_EQ(camera->colliderRadius, 0.0f);
  EXPECT_FALSE(camera->followSmoothing);
  EXPECT_FALSE(camera->pitchCollider);
  EXPECT_EQ(camera->smoothingFactor, 0.1f);
  EXPECT_EQ(camera->kick.amplitudeX, 0.0f);
  EXPECT_FALSE(camera->kick.pending || camera->kick.running);
  EXPECT_EQ(cameras.Bound(), nullptr) << "making a camera binds nothing";
}

struct FovCase {
  const char16_t* value;
  bool kept;
};

// The projection divides by tan(fov / 2): 0 and 180 degrees (and anything
// not finite) must never reach it.
TEST_F(CameraCommandsTest, FieldsOfViewOutsideZeroToOneEightyAreRefused) {
  // "1e39" is above the float maximum, so it cannot be held as a finite float.
  const FovCase cases[] = {
      {u"0", false},   {u"180", false}, {u"-5", false}, {u"NaN", false},
      {u"1e39", false}, {u"179.9", true}, {u"0.5", true},
  };
  for (const FovCase& c : cases) {
    // Each case first sets 50, so a refusal shows as 50 remaining.
    Run(u"SetFov(e,50)");
    log.Clear();
    Run(u"SetFov(e," + std::u16string(c.value) + u")");
    const std::string label = Utf16ToUtf8(c.value);
    // The kept value is read from the same text with stod.
    const float expected = c.kept ? static_cast<float>(std::stod(label)) : 50.0f;
    EXPECT_FLOAT_EQ(Camera()->fieldOfView, expected) << label;
    EXPECT_EQ(log.AnyStartsWith(u"SetFov refused the field of view (degrees, strictly between 0 "
                                u"and 180):" + std::u16string(c.value)),
              !c.kept)
        << label;
  }
  EXPECT_FALSE(UsableFieldOfView(std::nanf("")));
  EXPECT_FALSE(UsableFieldOfView(INFINITY));
}

TEST_F(CameraCommandsTest, OtherCommandsRefuseABadFieldOfViewButKeepTheRest) {
  // The ninth parameter, 180, is refused, but the follow camera is still made with its other
  // values, and its field of view stays 60.
  Run(u"SetEntityFollowCam(e,n,v,1,2,3,4,0,180)");
  EXPECT_TRUE(log.AnyStartsWith(u"SetEntityFollowCam refused the field of view"));
  EXPECT_EQ(Camera()->fieldOfView, 60.0f);
  EXPECT_EQ(Camera()->type, kCameraFollow);
  Run(u"SetEntityCameraParams(e,BASIC,6,0,0,0,0,t,v,n)");
  EXPECT_TRUE(log.AnyStartsWith(u"SetEntityCameraParams refused the field of view"));
  EXPECT_EQ(Camera()->fieldOfView, 60.0f);
}

TEST_F(CameraCommandsTest, SetCameraColliderGivesThePitchLimits) {
  struct Case {
    const char16_t* command;
    float radius, low, high;
  };
  // A single pitch value p gives limits -p to p, and two values are sorted. The cases run in
  // order, so the radius-only case keeps the -10 to 20 left by the case before it.
  const Case cases[] = {
      {u"SetCameraCollider(e,2,30)", 2, -30, 30},
      {u"SetCameraCollider(e,3,-10,20)", 3, -10, 20},
      {u"SetCameraCollider(e,4,20,-10)", 4, -10, 20},  // either order
      {u"SetCameraCollider(e,5)", 5, -10, 20},         // the radius alone
  };
  for (const Case& c : cases) {
    Run(c.command);
    const std::string label = Utf16ToUtf8(c.command);
    EXPECT_EQ(Camera()->colliderRadius, c.radius) << label;
    EXPECT_EQ(Camera()->pitchMin, c.low) << label;
    EXPECT_EQ(Camera()->pitchMax, c.high) << label;
  }
}

TEST_F(CameraCommandsTest, FollowCamTakesNineOrTenParametersAndTheModeSetsCollide) {
  // 8 and 11 parameters are both refused, and no camera is made.
  for (const char16_t* command : {u"SetEntityFollowCam(e,n,v,1,2,3,4,1)",
                                  u"SetEntityFollowCam(e,n,v,1,2,3,4,1,50,4,9)"}) {
    log.Clear();
    Run(command);
    EXPECT_TRUE(log.AnyStartsWith(u"SetEntityFollowCam unsupported paramcount:"))
        << Utf16ToUtf8(command);
    EXPECT_EQ(Camera(), nullptr) << Utf16ToUtf8(command);
  }
  // The parameters are entity, node, visual, offset x y z, pitch, smoothing (1 on), field of view
  // and mode.
  Run(u"SetEntityFollowCam(e,head,body,1,2,12,15,1,50,6)");
  ZyCamera* camera = Camera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->type, kCameraFollow);
  EXPECT_EQ(camera->nodeName, u"head");
  EXPECT_EQ(camera->visualName, u"body");
  EXPECT_EQ(camera->offset, (Vector3{1, 2, 12}));
  EXPECT_EQ(camera->pitch, 15.0f);
  EXPECT_TRUE(camera->followSmoothing);
  EXPECT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_EQ(camera->mode, 6);
  EXPECT_FALSE(camera->collide) << "mode 6 clears the collide flag";
  Run(u"SetEntityFollowCam(e,head,body,1,2,12,15,0,50,FOLLOW)");
  EXPECT_TRUE(camera->collide);
  EXPECT_EQ(camera->mode, kCameraFollow);
  EXPECT_FALSE(camera->followSmoothing);
  // The nine-parameter call has no mode, so collide keeps the value the mode 6 call left.
  Run(u"SetEntityFollowCam(e,head,body,1,2,12,15,0,50,6) SetEntityFollowCam(e,a,b,0,0,5,0,0,40)");
  EXPECT_FALSE(camera->collide) << "without a mode the flag stays";
}

TEST_F(CameraCommandsTest, CameraParamsTakeTypeModeOffsetsAndTexts) {
  // Six parameters give type, mode and offset; mode 4 sets collide.
  Run(u"SetEntityCameraParams(e,FOLLOW,4,1,2,3)");
  EXPECT_EQ(Camera()->type, kCameraFollow);
  EXPECT_TRUE(Camera()->collide);
  EXPECT_EQ(Camera()->offset, (Vector3{1, 2, 3}));
  // The type is matched without regard to case, and NONE clears collide. Thirteen parameters also
  // set the texts, pitch and maximum zoom; 5 and 8 parameters are refused.
  Run(u"SetEntityCameraParams(e,firstperson,NONE,0,1,0,70,t,v,n,s,12,40)");
  EXPECT_EQ(Camera()->type, kCameraFirstPerson);
  EXPECT_FALSE(Camera()->collide);
  EXPECT_EQ(Camera()->fieldOfView, 70.0f);
  EXPECT_EQ(Camera()->targetName, u"t");
  EXPECT_EQ(Camera()->visualName, u"v");
  EXPECT_EQ(Camera()->nodeName, u"n");
  EXPECT_EQ(Camera()->script, u"s");
  EXPECT_EQ(Camera()->pitch, 12.0f);
  EXPECT_EQ(Camera()->maxZoom, 40.0f);
  for (const char16_t* command : {u"SetEntityCameraParams(e,FOLLOW,4,1,2)",
                                  u"SetEntityCameraParams(e,FOLLOW,4,1,2,3,60,t)"}) {
    log.Clear();
    Run(command);
    EXPECT_TRUE(log.AnyStartsWith(
        u"ProcessPendingCommands-CMD_SetEntityCameraParams incorrect parameter count*:"))
        << Utf16ToUtf8(command);
  }
  // An unknown type refuses the whole command, so the offset stays (0,1,0).
  Run(u"SetEntityCameraParams(e,SIDEWAYS,4,9,9,9)");
  EXPECT_TRUE(log.Contains(u"SetEntityCameraParams unknown camera type:SIDEWAYS"));
  EXPECT_EQ(Camera()->offset, (Vector3{0, 1, 0})) << "a refused command changes nothing";
}

TEST_F(CameraCommandsTest, PitchAndZoomStayWithinTheirLimits) {
  // 20 plus 15 gives 35.
  Run(u"SetFollowCamPitch(e,20) AddFollowCamPitch(e,15)");
  EXPECT_EQ(Camera()->pitch, 35.0f);
  Run(u"SetFollowCamPitch(e,50,0,0,30)");
  EXPECT_EQ(Camera()->pitch, 30.0f) << "the fifth parameter is a limit";
  EXPECT_EQ(Camera()->pitchMin, -30.0f);
  // 30 minus 100 is -70, which is clamped to -30.
  Run(u"AddFollowCamPitch(e,-100)");
  EXPECT_EQ(Camera()->pitch, -30.0f);
  // Zoom sets offset.z: 8 plus 4 gives 12.
  Run(u"SetFollowCamZoom(e,8) AddFollowCamZoom(e,4)");
  EXPECT_EQ(Camera()->offset.z, 12.0f);
  // With a maximum zoom of 10, 12 plus 4 is clamped to 10.
  Run(u"SetEntityCamMaxZoom(e,10) AddFollowCamZoom(e,4)");
  EXPECT_EQ(Camera()->offset.z, 10.0f);
  Run(u"SetEntityCameraOffset(e,1,2,3) SetCameraBasePitch(e,7)");
  EXPECT_EQ(Camera()->offset, (Vector3{1, 2, 3}));
  EXPECT_EQ(Camera()->basePitch, 7.0f);
}

TEST_F(CameraCommandsTest, TargetsModifiersAndFpsSettingsAreStored) {
  Run(u"SetEntityCameraTarget(e,other,v,n) SetEntityCameraWldTarget(e,tower)");
  EXPECT_EQ(Camera()->targetName, u"other");
  EXPECT_EQ(Camera()->visualName, u"v");
  EXPECT_EQ(Camera()->worldTargetName, u"tower");
  // Slot 5 gets kind 3, values 1,2,3 and flag1 from the seventh parameter. flag2 is not given and
  // stays false. Slot 6 is outside 0 to 5 and is refused.
  Run(u"SetEntityCameraModifier(e,5,3,1,2,3,1)");
  EXPECT_EQ(Camera()->modifiers[5].kind, 3);
  EXPECT_EQ(Camera()->modifiers[5].values, (std::array<float, 3>{1, 2, 3}));
  EXPECT_TRUE(Camera()->modifiers[5].flag1);
  EXPECT_FALSE(Camera()->modifiers[5].flag2);
  Run(u"SetEntityCameraModifier(e,6,3,1,2,3)");
  EXPECT_TRUE(log.Contains(u"SetEntityCameraModifier slot out of range (0 to 5):6"));
  // Nine parameters make a first-person camera that uses a named pitch collider and a field of
  // view of 75. The six-parameter form is refused.
  Run(u"SetEntityFpsCam(e,head,body,0,0.5,0,pc,1,75)");
  EXPECT_EQ(Camera()->type, kCameraFirstPerson);
  EXPECT_EQ(Camera()->nodeName, u"head");
  EXPECT_EQ(Camera()->pitchColliderName, u"pc");
  EXPECT_TRUE(Camera()->pitchCollider);
  EXPECT_EQ(Camera()->fieldOfView, 75.0f);
  Run(u"SetEntityFpsCam(e,head,body,0,0.5,0)");
  EXPECT_TRUE(log.AnyStartsWith(u"SetEntityFpsCam incorrect parameter count:"));
}

TEST_F(CameraCommandsTest, MissingEntitiesAreLoggedAndMakeNothing) {
  // Neither command finds the entity, so no camera is made and none is bound.
  Run(u"SetFov(nobody,45) BindCameraToEntity(nobody)");
  EXPECT_TRUE(log.Contains(u"SetFov cannot find entity:nobody"));
  EXPECT_TRUE(log.Contains(u"BindCameraToEntity cannot find entity:nobody"));
  EXPECT_EQ(cameras.Count(), 0u);
  EXPECT_EQ(cameras.Bound(), nullptr);
}

TEST_F(CameraCommandsTest, KickNeedsAnExistingCamera) {
  // A missing name and a missing puid log different lines. The existing entity e has no camera
  // yet, so its kick is refused and makes none.
  Run(u"KickCamera(nobody,1,1,10,500,0) KickCameraPuid(99,1,1,10,500,0)");
  EXPECT_TRUE(log.Contains(u"KickCamera cannot find entity by name:nobody"));
  EXPECT_TRUE(log.Contains(u"KickCamera cannot find entity by puid:99"));
  Run(u"KickCamera(e,1,1,10,500,0)");
  EXPECT_TRUE(log.Contains(u"KickCamera failed because theres no camera object initialized"));
  EXPECT_EQ(Camera(), nullptr) << "a kick makes no camera";
  // Once SetFov has made the camera, puid 21 reaches it, and the kick is stored as pending with
  // its amplitude and duration.
  Run(u"SetFov(e,60) KickCameraPuid(21,1,2,10,500,0.5)");
  EXPECT_TRUE(Camera()->kick.pending);
  EXPECT_EQ(Camera()->kick.amplitudeY, 2.0f);
  EXPECT_EQ(Camera()->kick.durationMs, 500u);
}

// The camera follows the entity, not its uid: one that is deleted leaves no
// camera entity at once, and the entity made next (given the freed uid, and
// maybe the freed memory) is not followed.
TEST_F(CameraCommandsTest, BindDeleteAndRecreateInOneTickLeavesNoCameraEntity) {
  // Binding records both the entity and its uid.
  Run(u"SetEntityPosition(e,5,0,0) SetFov(e,45) BindCameraToEntity(e)");
  ASSERT_EQ(cameras.Bound(), Entity());
  const uint32_t uid = Entity()->Uid();
  EXPECT_EQ(cameras.BoundUid(), uid);
  // Rebinding, deleting and recreating all happen in one run. The new "e" takes the freed uid, but
  // the binding and the camera record went with the old entity, and BoundUid is back to 0.
  Run(u"BindCameraToEntity(e) DeleteEntity(e) CreateEntity(e,22)");
  ASSERT_NE(Entity(), nullptr);
  EXPECT_EQ(Entity()->Uid(), uid) << "the new entity took the freed uid";
  EXPECT_EQ(cameras.Bound(), nullptr);
  EXPECT_EQ(cameras.BoundUid(), 0u);
  EXPECT_EQ(Camera(), nullptr) << "the record went with its entity";
  // After a step, no camera is published and no record is made again.
  const CameraView view = StepAndTake();
  EXPECT_FALSE(view.fieldOfViewDegrees.has_value()) << "no camera published";
  EXPECT_EQ(Camera(), nullptr);
}

TEST_F(CameraCommandsTest, RemovingEveryEntityUnbindsTheCamera) {
  Run(u"BindCameraToEntity(e)");
  // Removing every entity also clears the binding and drops every camera record.
  entities.RemoveAll();
  EXPECT_EQ(cameras.Bound(), nullptr);
  EXPECT_EQ(cameras.Count(), 0u);
}

}  // namespace
}  // namespace zy
