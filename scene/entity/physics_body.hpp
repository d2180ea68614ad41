// ZyPhysicsBody: the motion record every entity carries. Velocity is not a
// free state: each step it is re-measured as the displacement the entity
// actually made since the previous step, so collision corrections, script
// moves and teleports all feed back into the motion. Quantities are per
// physics step (1/60 s nominal) in feet and degrees. The physics thread
// (sim/) integrates it; this is only the record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/rotation.hpp"

namespace zy {

enum MovementModel : int32_t {
  kModelSimple = 1,
  kModelBiped = 2,
  kModelWalking2Leg = 3,
  kModelRollingSphere = 4,
  kModelFloating = 5,
  kModel4Point = 6,
  kModel4LegSimple = 7,
  kModelProjectile = 8,
};

// A rotation applied every step (collisions set these to tumble a body).
struct RotationStep {
  Vector3 axis;
  float angleDegrees = 0.0f;
};

// Order of the six limit and rate slots: +x, +y, +z, -x, -y, -z.
using SixFloats = std::array<float, 6>;

// The values of SetCarPhysics and the vehicle model's running state
// (sim/vehicle_model.hpp says how each is used).
struct ZyVehiclePackage {
  float engineResponse = 0.5f;   // p1
  float slip = 0.5f;             // p2
  float gripScale = 0.1f;        // p3
  float gripLow = 0.01f;         // p4
  float gripHigh = 0.05f;        // p5
  float wheelRadius = 1.0f;      // p6, feet
  float wheelBase = 8.0f;        // p7, feet
  float maxRevolutions = 0.2f;   // p8, wheel turns per step at full pedal
  float topSpeedMph = 0.0f;      // p9, 0: no limit
  float spinRatio = 1.0f;        // p10: wheel speed x (100 / p10 x 0.01)
  int32_t driveMode = 0;         // p11, stored
  float steeringShare = 0.6f;    // p12, radians at full steering
  // Set by SetGasPedal and SetYAxisSteering: pedal -1..1 (negative reverses),
  // steering -1..1 (positive turns right).
  float pedal = 0.0f;
  float steering = 0.0f;
  // Running state.
  float engineOutput = 0.0f;
  float lastPitchDegrees = 0.0f;
  bool slipping = false;
};

// Tuning, limits, the other models' running state and the vehicle: what a
// SIMPLE body never reads. A body carries them only once something sets
// them or a model other than SIMPLE steps it; until then it reads the
// defaults below.
struct ZyBodyTuning {
  RotationStep rotationStepA;
  RotationStep rotationStepB;
  SixFloats movementLimits{};
  SixFloats rotationLimits{};
  SixFloats movementRates{};
  SixFloats rotationRates{};
  Vector3 pendingDisplacement;      // world space, applied once
  Vector3 directionRotationForce;   // y: rolling spin, degrees per step
  float bounce = 1.0f;
  float secondaryBounce = 1.0f;
  float shockAbsorb = 0.5f;
  float aerodynamics = 0.0f;        // added to the environment's air drag
  float groundTraction = 0.01f;
  float gravityFactor = 1.0f;
  float inAirWindEffect = 0.0f;
  float movingTractionThreshold = 0.1f;
  float movingTractionRange = 2.0f;
  float weight = 0.0f;
  int32_t offGroundDurationMs = 50;
  bool rotationVelocityEnabled = false;
  bool velocityEnabled = true;
  bool onGround = false;            // set by collision
  bool vehicleWarningLogged = false;
  std::unique_ptr<ZyVehiclePackage> vehicle;
  float dragRetention = 1.0f;       // this step's
  float friction = 0.0f;            // this step's
  float rollingSpeed = 0.0f;
};

// What every step of every body reads and writes, and nothing else, so
// that a step over many SIMPLE bodies touches few bytes per body.
struct ZyPhysicsBody {
  // The tuning as set, or the defaults when nothing was set.
  const ZyBodyTuning& Tuning() const;
  // The body's own tuning, made from the defaults on first use.
  ZyBodyTuning& EditTuning();

  int32_t movementModel = kModelSimple;
  bool disabled = false;
  float velocityScale = 0.0f;       // applied once when above 0
  float timeScale = 1.0f;           // this step's
  uint32_t lastStepMs = 0;
  uint32_t stepMs = 0;
  uint32_t stepDeltaMs = 0;
  uint32_t lastGroundContactMs = 0;
  Vector3 constantForce;            // local displacement per step
  Vector3 burstForce;               // local displacement, one step only
  Vector3 turnRates;                // degrees per step: x pitch, y yaw, z roll
  Vector3 position;                 // translation at the start of the step
  Vector3 previousPosition;
  Vector3 velocity;                 // displacement of the previous step
  Vector3 previousVelocity;
  std::array<Vector3, 2> velocityHistory{};
  Matrix3 rotation = kIdentityMatrix3;  // rotation part at the start of the step
  Matrix4 previousTransform = kIdentityMatrix4;

 private:
  std::unique_ptr<ZyBodyTuning> m_tuning;
};

}  // namespace zy
