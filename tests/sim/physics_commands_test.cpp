// The physics commands run as script text: speed read-outs in each unit,
// force limits, the movement and rotation forms, models and the vehicle
// package, wind, physics rate, slow motion, ProcessEntityPhysics, and the
// refusal of numbers that are not finite.
#include "sim/physics_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"
#include "sim/physics_processor.hpp"
#include "support/captured_log.hpp"
#include "support/still_physics_world.hpp"

namespace zy {
namespace {

// Fixture that runs physics script text through `commands` and checks the entity `e`, the
// processor's environment and step interval, and the captured `log`; none of those members is
// declared here, so they come through the StillPhysicsWorld base.
class PhysicsCommandsTest : public ::testing::Test, protected StillPhysicsWorld {
 protected:
  // The command registration happens before any test runs script, and `e` is created with puid 21.
  // The puid tests look up 21 as the present entity and use 22 and 99 as missing ones.
  PhysicsCommandsTest() {
    PhysicsCommandContext context;
    context.processor = &processor;
    // Records the ratio that SetSlowMotion passes on, so the slow-motion test can read what would
    // reach the game clock.
    context.setMainTimeScale = [this](float ratio) { mainTimeScale = ratio; };
    context.camera = [] { return kIdentityMatrix4; };
    RegisterPhysicsCommands(commands, std::move(context));
    Run(u"CreateEntity(e,21)");
  }
  void Run(std::u16string_view text) { commands.RunText(text); }
  // Looks `e` up again on each call, so it follows `Body() = ZyPhysicsBody()` resets inside the
  // case loops.
  ZyPhysicsBody& Body() { return entities.FindByName(u"e")->body; }
  std::u16string Text(std::u16string_view dyn) {
    std::u16string text;
    commands.DynValues().GetValue(dyn, text);
    return text;
  }

  // Starts at -1, a value none of the SetSlowMotion cases expects, so each check shows that the
  // callback actually wrote.
  float mainTimeScale = -1.0f;
};

// `unit` is the second script argument, and `expected` is the read-out written to the dyn value.
struct SpeedCase {
  const char16_t* unit;
  float expected;
};

// A step displacement of 0.5 ft: 30 ft/s, 20.45 mph, 32.92 km/h.
TEST_F(PhysicsCommandsTest, CurSpeedToDynConvertsEachUnit) {
  // The dyn target must exist before the command runs; an unknown name such as `none` is logged
  // instead of created.
  commands.DynValues().AddFloat(u"speed", -1.0f);
  // The displacement length is sqrt(0.09 + 0.16) = 0.5 per step. At 60 steps a second that is 30
  // ft/s, and at 216000 steps an hour it is 0.5 * 216000 / 5280 ≈ 20.45 mph or ≈ 32.92 km/h.
  Body().velocity = {0.3f, 0.0f, 0.4f};
  const SpeedCase cases[] = {
      {u"0", 0.5f * 216000.0f / 5280.0f},
      {u"1", 30.0f},
      {u"2", 0.5f * 216000.0f / 3280.83984375f},
  };
  for (const auto& c : cases) {
    Run(u"CurSpeedToDyn(e," + std::u16string(c.unit) + u",speed)");
    EXPECT_NEAR(commands.DynValues().GetByName(u"speed")->floatValue, c.expected, 1e-4f)
        << "unit " << Utf16ToUtf8(c.unit);
  }
  // The puid form writes 30. Unit 3 then leaves the dyn value unchanged, so 30 is still there.
  Run(u"CurSpeedToDynPuid(21,1,speed) CurSpeedToDyn(e,3,speed)");
  EXPECT_NEAR(commands.DynValues().GetByName(u"speed")->floatValue, 30.0f, 1e-4f)
      << "unit 3 leaves the value alone";
  // Both failures are only logged: a puid with no entity, and a dyn name that was never added.
  Run(u"CurSpeedToDynPuid(22,1,speed) CurSpeedToDyn(e,1,none)");
  EXPECT_TRUE(log.Contains(u"CurSpeedToDynPuid cannot find puid:22"));
  EXPECT_TRUE(log.Contains(u"CurSpeedToDyn setvalue cannot find id:none"));
}

struct ForceCase {
  const char16_t* setup;
  const char16_t* command;
  Vector3 expected;
};

TEST_F(PhysicsCommandsTest, SideAndForwardForcesStayWithinTheMovementLimits) {
  // A force along one axis is clamped by the movement limits and SetForce is not. With the short
  // form (e,2,0.1), ±5 becomes ±2. With the long form, -9 on x becomes -1 and 9 on z becomes 3.
  const ForceCase cases[] = {
      {u"", u"SetXForce(e,5)", {0, 0, 0}},  // limits start at 0
      {u"SetPhysicsMovement(e,2,0.1)", u"SetXForce(e,5)", {2, 0, 0}},
      {u"SetPhysicsMovement(e,2,0.1)", u"SetXForce(e,-5)", {-2, 0, 0}},
      {u"SetPhysicsMovement(e,2,0.1)", u"SetZForce(e,1.5)", {0, 0, 1.5f}},
      {u"SetPhysicsMovement(e,1,2,3,-4,-5,-6,7,8,9,10,11,12)", u"SetXForce(e,-9)", {-1, 0, 0}},
      {u"SetPhysicsMovement(e,1,2,3,-4,-5,-6,7,8,9,10,11,12)", u"SetZForce(e,9)", {0, 0, 3}},
      {u"SetPhysicsMovement(e,2,0.1)", u"SetForce(e,7,8,9)", {7, 8, 9}},  // unclamped
  };
  for (const auto& c : cases) {
    // Resetting the body clears the limits left by the previous case, so the empty setup really
    // starts from zero limits.
    Body() = ZyPhysicsBody();
    Run(c.setup);
    Run(c.command);
    EXPECT_EQ(Body().constantForce, c.expected) << Utf16ToUtf8(c.setup) << " " << Utf16ToUtf8(c.command);
  }
}

TEST_F(PhysicsCommandsTest, MovementAndRotationFormsFillLimitsAndRates) {
  // The short movement form mirrors the limit 3 into +3, +3, +3, -3, -3, -3, uses 0.5 as the first
  // three rates and 0.25 as the last three. The two-number rotation form gives ±10 limits and rate
  // 1 on all six.
  Run(u"SetPhysicsMovement(e,3,0.5,0.25) SetPhysicsRotation(e,10,1)");
  EXPECT_EQ(Body().Tuning().movementLimits, (SixFloats{3, 3, 3, -3, -3, -3}));
  EXPECT_EQ(Body().Tuning().movementRates, (SixFloats{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(Body().Tuning().rotationLimits, (SixFloats{10, 10, 10, -10, -10, -10}));
  EXPECT_EQ(Body().Tuning().rotationRates, (SixFloats{1, 1, 1, 1, 1, 1}));
  // The reported counts include the entity name (5 and 7). An unsupported count is logged and
  // leaves the tuning as it was.
  Run(u"SetPhysicsMovement(e,1,2,3,4) SetPhysicsRotation(e,1,2,3,4,5,6)");
  EXPECT_EQ(Body().Tuning().movementLimits, (SixFloats{3, 3, 3, -3, -3, -3})) << "nothing changed";
  const std::vector<std::u16string> expected = {
      u"SetPhysicsMovement-CMD_SetPhysicsMovement has no overload that supports param count: 5",
      u"SetPhysicsRotation-CMD_SetPhysicsRotation has no overload that supports param count: 7"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(PhysicsCommandsTest, SimpleSettersAndTheirMessages) {
  // Some commands write to fields with other names: SetAntiGravity(e,0) sets gravityFactor,
  // SetTurnForce sets turnRates.y, and CompoundBurstForce sets velocityScale.
  Run(u"SetGroundTraction(e,0.2) SetAeroDynamics(e,0.001) SetShockAbsorb(e,0.7) "
      u"SetInAirWindEffect(e,0.3) SetAntiGravity(e,0) SetEntityWeight(e,80) SetTurnForce(e,2) "
      u"CompoundBurstForce(e,1.5) SetBurstForce(e,0,0,4) DirRotationForce(e,1,2,3) "
      u"SetMovingTraction(e,0.5,3) SetBounce(e,0.4,0.2) OffGroundDuration(e,120) "
      u"DisableVelVect(e) EnableRotationVelVect(e) SlowMotionFilter(e,1)");
  const ZyPhysicsBody& b = Body();
  EXPECT_EQ(b.Tuning().groundTraction, 0.2f);
  EXPECT_EQ(b.Tuning().aerodynamics, 0.001f);
  EXPECT_EQ(b.Tuning().shockAbsorb, 0.7f);
  EXPECT_EQ(b.Tuning().inAirWindEffect, 0.3f);
  EXPECT_EQ(b.Tuning().gravityFactor, 0.0f);
  EXPECT_EQ(b.Tuning().weight, 80.0f);
  EXPECT_EQ(b.turnRates.y, 2.0f);
  EXPECT_EQ(b.velocityScale, 1.5f);
  EXPECT_EQ(b.burstForce, (Vector3{0, 0, 4}));
  EXPECT_EQ(b.Tuning().directionRotationForce, (Vector3{1, 2, 3}));
  EXPECT_EQ(b.Tuning().movingTractionThreshold, 0.5f);
  EXPECT_EQ(b.Tuning().movingTractionRange, 3.0f);
  EXPECT_EQ(b.Tuning().bounce, 0.4f);
  EXPECT_EQ(b.Tuning().secondaryBounce, 0.2f);
  EXPECT_EQ(b.Tuning().offGroundDurationMs, 120);
  EXPECT_FALSE(b.Tuning().velocityEnabled);
  EXPECT_TRUE(b.Tuning().rotationVelocityEnabled);
  EXPECT_TRUE(entities.FindByName(u"e")->slowMotionFilter);
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());

  Run(u"DisablePhysics(e) SetBurstForce(e,0,0,1)");
  EXPECT_FALSE(Body().disabled) << "a burst wakes the body";
  // Each bad call logs its own message and changes nothing. The non-finite 1e999 and -1e999 are
  // refused, so groundTraction keeps 0.2.
  Run(u"DisablePhysics(e,1) SetForce(ghost,1,1,1) SetTurnForce(ghost,1) SetBounce(e) "
      u"OffGroundDuration(e) SetGroundTraction(e,1e999) SetGroundTraction(e,-1e999)");
  const std::vector<std::u16string> expected = {
      u"DisablePhysics incorrect parameter count: 2",
      u"GetByName-CMD_ApplyForce can not find entity based on param 1:ghost",
      u"SetTurnForce cannot find entity:ghost",
      u"ProcessPendingCommands-CMD_SetBounce incorrect parameter count: 1",
      u"OffGroundDuration incorrect parameter count: 1",
      u"SetGroundTraction refused a number that is not finite:1e999",
      u"SetGroundTraction refused a number that is not finite:-1e999"};
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(Body().Tuning().groundTraction, 0.2f);
}

TEST_F(PhysicsCommandsTest, ZeroPhysicsByPuidClearsForceAndTurn) {
  // The constant force and turn rates are cleared, but the pending burst survives.
  Run(u"SetForce(e,1,2,3) SetTurnForce(e,4) SetBurstForce(e,0,0,5) ZeroPhysicsByPuid(21)");
  EXPECT_TRUE(IsZero(Body().constantForce));
  EXPECT_TRUE(IsZero(Body().turnRates));
  EXPECT_EQ(Body().burstForce, (Vector3{0, 0, 5}));
  Run(u"ZeroPhysicsByPuid(abc) ZeroPhysicsByPuid(99)");
  EXPECT_TRUE(log.Contains(u"ZeroPhysicsByPuid conversion to ULONG failed:abc"));
  EXPECT_TRUE(log.Contains(u"ZeroPhysicsByPuid cannot find puid:99"));
}

TEST_F(PhysicsCommandsTest, ModelsAndTheVehiclePackage) {
  // SetGasPedal runs before any vehicle package exists, so it is only logged, and BIPED does not
  // create a package.
  Run(u"SetGasPedal(e,1) SetPhysicsModel(e,BIPED)");
  EXPECT_EQ(Body().movementModel, kModelBiped);
  EXPECT_EQ(Body().Tuning().vehicle, nullptr);
  EXPECT_TRUE(log.Contains(u"SetGasPedal vehicle package not initialized:e"));
  // The unknown HOVER is logged. 4POINT then selects the vehicle model and creates the package
  // checked below.
  Run(u"SetPhysicsModel(e,HOVER) SetPhysicsModel(e,4POINT)");
  EXPECT_TRUE(log.Contains(u"SetPhysicsModel cannot find movement model:HOVER"));
  EXPECT_EQ(Body().movementModel, kModel4Point);
  ASSERT_NE(Body().Tuning().vehicle, nullptr);
  // In the 13-number form, 1st is engineResponse, 6th to 11th are wheelRadius, wheelBase,
  // maxRevolutions, topSpeedMph, spinRatio and driveMode, 12th is steeringShare, and the last goes
  // to the body's aerodynamics rather than the package.
  Run(u"SetCarPhysics(e,0.4,0.3,0.2,0.01,0.05,1.2,9,0.25,80,2,1,0.5,0.002) SetGasPedal(e,0.75) "
      u"SetYAxisSteering(e,-1) SetCarPhysics(ghost,1,2,3,4,5,6,7,8,9,10,11,12,13) SetCarPhysics(e,1)");
  const ZyVehiclePackage& car = *Body().Tuning().vehicle;
  EXPECT_EQ(car.engineResponse, 0.4f);
  EXPECT_EQ(car.wheelRadius, 1.2f);
  EXPECT_EQ(car.wheelBase, 9.0f);
  EXPECT_EQ(car.maxRevolutions, 0.25f);
  EXPECT_EQ(car.topSpeedMph, 80.0f);
  EXPECT_EQ(car.spinRatio, 2.0f);
  EXPECT_EQ(car.driveMode, 1);
  EXPECT_EQ(car.steeringShare, 0.5f);
  EXPECT_EQ(Body().Tuning().aerodynamics, 0.002f);
  EXPECT_EQ(car.pedal, 0.75f);
  EXPECT_EQ(car.steering, -1.0f);
  EXPECT_TRUE(log.Contains(u"SetCarPhysics cannot find entity by name:ghost"));
  EXPECT_TRUE(log.Contains(u"SetCarPhysics incorrect parameter count: 2"));
}

TEST_F(PhysicsCommandsTest, WindDirectionIsNormalisedOrTakenFromAVector) {
  ZyEnvironment& env = processor.Environment();
  // This is speed 20, direction (0,0,2) normalised to (0,0,1), then three gust values. The base
  // speed is set to the same 20.
  Run(u"SetWindMPH(20,0,0,2,1,2,3)");
  EXPECT_EQ(env.windDirection, (Vector3{0, 0, 1}));
  EXPECT_EQ(env.windMph, 20.0f);
  EXPECT_EQ(env.windBaseMph, 20.0f);
  EXPECT_EQ(env.windGusts, (std::array<float, 3>{1, 2, 3}));
  Run(u"SetWindMPH(0,0,0,2)");
  EXPECT_TRUE(IsZero(env.windDirection)) << "no speed, no direction";
  EXPECT_EQ(env.windGusts, (std::array<float, 3>{0, 0, 0}));
  // The two-argument form reads a dyn vector: (3,0,4) has length 5 and becomes (0.6, 0, 0.8).
  commands.DynValues().AddVector(u"dir", {3, 0, 4});
  Run(u"SetWindMPH(5,dir)");
  EXPECT_NEAR(env.windDirection.x, 0.6f, 1e-6f);
  EXPECT_NEAR(env.windDirection.z, 0.8f, 1e-6f);
  Run(u"SetWindMPH(9,nowhere) SetWindMPH(9,1,2)");
  EXPECT_EQ(env.windMph, 5.0f) << "unchanged";
  EXPECT_TRUE(log.Contains(u"SetWindMPH getvalue cannot find id:nowhere"));
  EXPECT_TRUE(log.Contains(u"SetWindMPH incorrect parameter count: 3"));
  Run(u"SetEnvGravity(-0.05) SetEnvAirDrag(0.9)");
  EXPECT_EQ(env.gravity, -0.05f);
  EXPECT_EQ(env.airDrag, 0.9f);
}

TEST_F(PhysicsCommandsTest, PhysicsRateAndSlowMotionReachTheProcessorAndTheGameClock) {
  // 30 steps a second gives a 33 ms interval. A rate of 0 is logged and the 33 ms stays.
  Run(u"SetPhysicsFps(30)");
  EXPECT_EQ(processor.StepIntervalMs(), 33u);
  Run(u"SetPhysicsFps(0)");
  EXPECT_EQ(processor.StepIntervalMs(), 33u);
  EXPECT_TRUE(log.Contains(u"SetPhysicsFps ignored a rate that is not above 0:0"));
  // The ratio handed to the callback goes 30 → 0.5, 9999 → 0 and 0 → 1.
  Run(u"SetSlowMotion(30)");
  EXPECT_EQ(mainTimeScale, 0.5f);
  Run(u"SetSlowMotion(9999)");
  EXPECT_EQ(mainTimeScale, 0.0f);
  Run(u"SetSlowMotion(0)");
  EXPECT_EQ(mainTimeScale, 1.0f);
}

TEST_F(PhysicsCommandsTest, ProcessEntityPhysicsStepsOnlyThatEntity) {
  // With zero steps `e` does not move even though its force is set.
  Run(u"CreateEntity(other) SetForce(e,0,0,1) SetForce(other,0,0,1) ProcessEntityPhysics(e,0)");
  EXPECT_EQ(entities.FindByName(u"e")->Position().z, 0.0f);
  // Under SetForce(e,0,0,1) each step moves z by exactly 1, so three steps reach 3 while `other`
  // stays put.
  Run(u"ProcessEntityPhysics(e,3)");
  EXPECT_EQ(entities.FindByName(u"e")->Position().z, 3.0f);
  EXPECT_EQ(entities.FindByName(u"other")->Position().z, 0.0f);
  EXPECT_EQ(Body().lastStepMs, 1032u) << "clocks 1000, 1016, 1032";
  // The count is cut to kMaxProcessSteps (3600 per the message), so z grows by that many and not
  // by 100000.
  Run(u"ProcessEntityPhysics(e,100000)");
  EXPECT_EQ(entities.FindByName(u"e")->Position().z, 3.0f + ZyPhysicsProcessor::kMaxProcessSteps);
  EXPECT_TRUE(log.Contains(u"ProcessEntityPhysics step count capped at 3600: 100000"));
}

}  // namespace
}  // namespace zy
