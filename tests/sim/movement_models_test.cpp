// The movement models stepped by hand on a fake clock: free fall, forces in
// the local frame, ground traction that stops a body exactly, drag, the
// projectile's burst, script moves that become velocity, and the vehicle.
#include "sim/movement_models.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/captured_log.hpp"

namespace zy {
namespace {

constexpr float kTolerance = 1e-4f;

class MovementModelTest : public ::testing::Test {
 protected:
  void Model(int model) { body.movementModel = model; }
  // Places the body there, at rest.
  void Place(Vector3 position) {
    SetMatrixPosition(transform, position);
    body.previousPosition = position;
  }
  // Places it so that the next step measures `velocity`.
  void Moving(Vector3 position, Vector3 velocity) {
    SetMatrixPosition(transform, position);
    body.previousPosition = position - velocity;
  }
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      IntegrateBody(body, transform, environment, clock);
      clock += 16;
    }
  }
  Vector3 Position() const { return MatrixPosition(transform); }
  ZyBodyTuning& Tuning() { return body.EditTuning(); }

  ZyPhysicsBody body;
  Matrix4 transform = kIdentityMatrix4;
  ZyEnvironment environment;
  uint32_t clock = 1000;
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Each step keeps 0.993 of the last displacement and adds -0.03 of gravity:
// d(n) = 0.993 d(n-1) - 0.03, so the fall tends to -0.03 / 0.007 per step.
TEST_F(MovementModelTest, BipedFallsFromTenWithDragAndGravity) {
  Model(kModelBiped);
  Place({0, 10, 0});
  body.constantForce = {0, 0, 1};  // forces act only on the ground
  const float expected_y[] = {9.97f, 9.91021f, 9.82083853f, 9.70209266f};
  for (float y : expected_y) {
    Step();
    ExpectNear(Position(), {0, y, 0}, "after " + std::to_string(clock) + " ms");
  }
  // 0.993^1000 leaves 0.1% of the way to go; float positions some
  // thousand feet down round the measured velocity by a few thousandths.
  Step(1000);
  EXPECT_NEAR(body.velocity.y, -0.03f * 0.993f / 0.007f, 2e-2f) << "terminal speed (drag applied)";
  EXPECT_EQ(Position().z, 0.0f);
}

struct SimpleCase {
  const char* what;
  Vector3 force;
  float yaw;
  int steps;
  Vector3 expected;
};

TEST_F(MovementModelTest, SimpleMovesByItsForceAlongItsOwnAxes) {
  const SimpleCase cases[] = {
      {"forward along z", {0, 0, 0.5f}, 0.0f, 4, {0, 0, 2}},
      {"no gravity, no drag", {0, 0, 0}, 0.0f, 100, {0, 0, 0}},
      {"sideways and up", {1, 0.25f, 0}, 0.0f, 2, {2, 0.5f, 0}},
      // The turn follows the move each step: the first push is along z,
      // the next along x once the body faces there.
      {"a quarter turn per step", {0, 0, 1}, 90.0f, 2, {1, 0, 1}},
  };
  for (const auto& c : cases) {
    body = ZyPhysicsBody();
    transform = kIdentityMatrix4;
    Model(kModelSimple);
    body.constantForce = c.force;
    body.turnRates.y = c.yaw;
    Step(c.steps);
    ExpectNear(Position(), c.expected, c.what);
  }
}

TEST_F(MovementModelTest, BurstForceActsForOneStepOnly) {
  Model(kModelSimple);
  body.burstForce = {0, 0, 3};
  Step(3);
  ExpectNear(Position(), {0, 0, 3}, "the burst moved it once");
  EXPECT_TRUE(IsZero(body.burstForce));
}

struct TractionCase {
  const char* what;
  int model;
  float speed;
  float traction;
  float expected;  // speed after the step
};

// Drag first (x 0.993), then traction: BIPED subtracts it and stops at or
// below the friction; WALKING_2LEG multiplies and stops at or below 0.01.
TEST_F(MovementModelTest, GroundTractionStopsABodyExactlyAtZero) {
  const TractionCase cases[] = {
      {"biped keeps going", kModelBiped, 0.05f, 0.01f, 0.05f * 0.993f - 0.01f},
      {"biped: what remains is within the friction", kModelBiped, 0.015f, 0.01f, 0.0f},
      {"biped: traction above the speed", kModelBiped, 0.005f, 0.01f, 0.0f},
      {"rolling sphere like biped", kModelRollingSphere, 0.005f, 0.01f, 0.0f},
      {"four legs clamp at zero", kModel4LegSimple, 0.005f, 0.01f, 0.0f},
      {"four legs keep the rest", kModel4LegSimple, 0.015f, 0.01f, 0.015f * 0.993f - 0.01f},
      {"walking multiplies", kModelWalking2Leg, 0.5f, 0.5f, 0.5f * 0.993f * 0.5f},
      {"walking stops at 0.01", kModelWalking2Leg, 0.02f, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    body = ZyPhysicsBody();
    transform = kIdentityMatrix4;
    Model(c.model);
    Tuning().onGround = true;
    Tuning().groundTraction = c.traction;
    Tuning().gravityFactor = 0.0f;
    Moving({0, 0, 0}, {c.speed, 0, 0});
    Step();
    EXPECT_NEAR(body.velocity.x, c.expected, 1e-6f) << c.what;
    EXPECT_GE(body.velocity.x, 0.0f) << c.what << ": never reverses";
    EXPECT_NEAR(Position().x, c.expected, 1e-6f) << c.what << ": inertia moves by what is left";
  }
}

TEST_F(MovementModelTest, ProjectileFliesOnItsBurstUnderGravity) {
  Model(kModelProjectile);
  body.burstForce = {0, 0, 1};
  Step();
  ExpectNear(Position(), {0, -0.03f, 1}, "burst along z, then gravity");
  Step();
  ExpectNear(Position(), {0, -0.03f - 0.03f * 0.993f - 0.03f, 1 + 0.993f}, "carried on by inertia");
}

TEST_F(MovementModelTest, FloatingIsDampedByTheAirAloneWithoutGravity) {
  Model(kModelFloating);
  environment.airDrag = 0.5f;
  Moving({0, 5, 0}, {0, 0, 1});
  Step();
  ExpectNear(Position(), {0, 5, 0.5f}, "half the velocity kept, no fall");
}

TEST_F(MovementModelTest, AScriptMoveBetweenStepsBecomesVelocity) {
  Model(kModelBiped);
  Tuning().gravityFactor = 0.0f;
  Step();
  SetMatrixPosition(transform, {2, 0, 0});  // teleported without resetting the motion
  Step();
  EXPECT_NEAR(body.velocity.x, 2.0f * 0.993f, 1e-6f);
  EXPECT_NEAR(Position().x, 2.0f + 2.0f * 0.993f, 1e-5f);

  Tuning().velocityEnabled = false;
  const float before = Position().x;
  Step();
  EXPECT_EQ(Position().x, before) << "without inertia the body does not carry on";
}

TEST_F(MovementModelTest, DisabledPhysicsKeepsTheTransformAndDropsForces) {
  Model(kModelBiped);
  Place({1, 10, 1});
  body.disabled = true;
  body.constantForce = {1, 1, 1};
  body.burstForce = {2, 2, 2};
  Step(5);
  ExpectNear(Position(), {1, 10, 1}, "no gravity, no forces");
  EXPECT_TRUE(IsZero(body.constantForce));
  EXPECT_TRUE(IsZero(body.burstForce));
}

TEST_F(MovementModelTest, RotationStepsTurnAboutTheBodysOwnPosition) {
  Model(kModelBiped);
  Tuning().gravityFactor = 0.0f;
  Place({3, 0, 0});
  Tuning().rotationVelocityEnabled = true;
  Tuning().rotationStepA = {{0, 1, 0}, 90.0f / 0.993f};  // damped by the drag to 90 this step
  Step();
  ExpectNear(Position(), {3, 0, 0}, "the position stays");
  ExpectNear(RotateDirection(transform, {0, 0, 1}), {1, 0, 0}, "a quarter turn about y");
}

TEST_F(MovementModelTest, FourLegsPushAlongTheGroundAndYawAboutTheVertical) {
  Model(kModel4LegSimple);
  Tuning().onGround = true;
  transform = RotationX(-45);  // nose up
  body.constantForce = {0, 0, 1};
  body.turnRates.y = 90.0f;
  Step();
  ExpectNear(Position(), {0, 0, std::sqrt(0.5f)}, "the climb is dropped, no gravity on the ground");
  ExpectNear(RotateDirection(transform, {1, 0, 0}), {0, 0, -1}, "yawed about world y");
}

TEST_F(MovementModelTest, RollingSpinCurvesTheBallsPath) {
  Model(kModelRollingSphere);
  Tuning().onGround = true;
  Tuning().groundTraction = 0.0f;
  Tuning().gravityFactor = 0.0f;
  Tuning().directionRotationForce = {0, 20.0f, 0};
  Moving({0, 0, 0}, {0, 0, 0.05f});  // below the moving-traction threshold: full spin
  Step();
  EXPECT_NEAR(Length(body.velocity), 0.05f * 0.993f, 1e-6f) << "spin turns, it does not speed up";
  EXPECT_NEAR(std::fabs(body.velocity.x) / Length(body.velocity), std::sin(DegreesToRadians(20)), 1e-4f);

  Tuning().directionRotationForce = {0, 20.0f, 0};
  Moving(Position(), {0, 0, 5.0f});  // past threshold + range: no spin left
  Step();
  EXPECT_NEAR(body.velocity.x, 0.0f, 1e-6f);
}

TEST_F(MovementModelTest, VehicleWithoutPackageWarnsOnceAndStays) {
  testing::CapturedLog log;
  Model(kModel4Point);
  Moving({0, 0, 0}, {1, 0, 0});
  Step(3);
  ExpectNear(Position(), {0, 0, 0}, "no package, no motion");
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"Vehicle package is not initialized!!"});
}

TEST_F(MovementModelTest, VehicleDrivesForwardTurnsRightAndFallsWhenAirborne) {
  Model(kModel4Point);
  Tuning().vehicle = std::make_unique<ZyVehiclePackage>();
  Tuning().vehicle->pedal = 1.0f;
  Tuning().onGround = true;
  Step(60);
  const Vector3 driven = Position();
  EXPECT_GT(driven.z, 1.0f) << "the pedal drives it along its local z";
  EXPECT_NEAR(driven.x, 0.0f, 1e-4f);
  EXPECT_NEAR(driven.y, 0.0f, 1e-6f) << "no gravity on the ground";

  Tuning().vehicle->steering = 1.0f;
  Step(10);
  EXPECT_LT(RotateDirection(transform, {0, 0, 1}).x, -0.01f) << "positive steering turns right";

  Tuning().onGround = false;
  const float height = Position().y;
  Step();
  EXPECT_LT(Position().y, height) << "in the air it falls";
}

}  // namespace
}  // namespace zy
