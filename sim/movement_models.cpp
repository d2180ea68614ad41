// The eight movement models, each a sequence of the step pieces.
#include "sim/movement_models.hpp"

#include <cmath>

#include "sim/body_step.hpp"
#include "sim/vehicle_model.hpp"

namespace zy {
namespace {

// SIMPLE applies forces and the turn only, with no drag or gravity. IntegrateBody inlines the same
// two calls.
void StepSimple(ZyPhysicsBody& body, Matrix4& transform) {
  ApplyForces(body, transform);
  ApplyTurn(body, transform);
}

// Inertia, drag, subtractive ground traction, gravity; forces only on the ground.
void StepBiped(ZyPhysicsBody& body, ZyBodyTuning& tuning, Matrix4& transform,
               const ZyEnvironment& env) {
  ApplyVelocityScale(body);
  DampMotion(body, tuning.dragRetention);
  // onGround is whatever the previous collision step left, so traction and forces act only on a
  // body that touched ground then.
  if (tuning.onGround) SubtractTraction(body);
  ApplyAirWind(body, transform, env);
  ApplyInertia(body, transform);
  ApplyGravity(body, transform, env);
  ApplyRotationSteps(body, transform);
  ApplyPendingDisplacement(body, transform);
  if (tuning.onGround) ApplyForces(body, transform);
  ApplyTurn(body, transform);
}

// Multiplicative traction; the burst acts in the air too.
void StepWalking2Leg(ZyPhysicsBody& body, ZyBodyTuning& tuning, Matrix4& transform,
                     const ZyEnvironment& env) {
  // After multiplicative traction, speeds at or below this are set to zero so the decay actually
  // reaches rest.
  constexpr float kStopSpeed = 0.01f;
  ApplyVelocityScale(body);
  DampMotion(body, tuning.dragRetention);
  if (tuning.onGround) {
    // Multiplicative traction: a value of 0.9 keeps 90% of the velocity each grounded step.
    body.velocity *= tuning.groundTraction;
    if (Length(body.velocity) <= kStopSpeed) body.velocity = {};
  }
  ApplyAirWind(body, transform, env);
  ApplyInertia(body, transform);
  ApplyGravity(body, transform, env);
  ApplyRotationSteps(body, transform);
  // The burst moves the body in its local frame whether or not it is grounded. The constant force
  // is applied only on the ground.
  if (!IsZero(body.burstForce)) TranslateLocal(transform, body.burstForce);
  if (tuning.onGround && !IsZero(body.constantForce)) TranslateLocal(transform, body.constantForce);
  ApplyTurn(body, transform);
}

// The rolling spin (second direction-rotation value) curves a rolling
// ball's path, fading out between the moving-traction threshold and
// threshold + range.
void CurveBySpin(ZyPhysicsBody& body, ZyBodyTuning& tuning) {
  const float spin = tuning.directionRotationForce.y;
  const float speed = Length(body.velocity);
  // The rolling speed is stored before any early return, so it is refreshed every step.
  tuning.rollingSpeed = speed;
  if (std::fabs(spin) <= 0.01f || speed <= 0.0f || !tuning.onGround) return;
  // For horizontal motion, the side vector crossed with the velocity lies along the vertical, so
  // the spin turns the path sideways. The axis is zero when the velocity is vertical.
  const Vector3 side = Cross({0.0f, 1.0f, 0.0f}, body.velocity);
  const Vector3 axis = Cross(side, body.velocity);
  if (IsZero(axis)) return;
  const float range = tuning.movingTractionRange;
  const float over = speed - tuning.movingTractionThreshold;
  float share = 1.0f;
  // Example: threshold 2, range 4, speed 4 gives over 2 and share 0.5. Speeds at or below the
  // threshold give the full share. A zero range with over > 0 gives share 0.
  if (over > 0.0f) share = range > 0.0f ? std::fmax(0.0f, 1.0f - over / range) : 0.0f;
  const Matrix3 turn = RotationPart(AxisAngleRotation(axis, spin * share));
  body.velocity = Rotate(turn, body.velocity);
}

void StepRollingSphere(ZyPhysicsBody& body, ZyBodyTuning& tuning, Matrix4& transform,
                       const ZyEnvironment& env) {
  ApplyVelocityScale(body);
  // Curving happens before drag, so drag then acts on the turned velocity.
  CurveBySpin(body, tuning);
  DampMotion(body, tuning.dragRetention);
  if (tuning.onGround) SubtractTraction(body);
  ApplyAirWind(body, transform, env);
  ApplyInertia(body, transform);
  ApplyGravity(body, transform, env);
  ApplyRotationSteps(body, transform);
  if (tuning.onGround) ApplyForces(body, transform);
  ApplyTurn(body, transform);
}

// Damped by the environment alone; no gravity.
void StepFloating(ZyPhysicsBody& body, const ZyBodyTuning& tuning, Matrix4& transform,
                  const ZyEnvironment& env) {
  ApplyVelocityScale(body);
  // Environment air drag stands in for the tuning's drag retention, which StepModel does not
  // compute for this model. The ground factor adds further damping on the ground.
  DampMotion(body, env.airDrag);
  if (tuning.onGround) DampMotion(body, env.groundFactor);
  ApplyInertia(body, transform);
  ApplyRotationSteps(body, transform);
  ApplyForces(body, transform);
  ApplyTurn(body, transform);
}

// The constant force pushes along the ground (its vertical part dropped);
// the yaw turns about the world vertical, the legs give pitch and roll.
void StepFourLegSimple(ZyPhysicsBody& body, const ZyBodyTuning& tuning, Matrix4& transform,
                       const ZyEnvironment& env) {
  ApplyVelocityScale(body);
  DampMotion(body, tuning.dragRetention);
  if (tuning.onGround) body.velocity = Shortened(body.velocity, tuning.groundTraction);
  ApplyAirWind(body, transform, env);
  ApplyInertia(body, transform);
  // Gravity acts only in the air; on the ground the leg procedure sets the height.
  if (!tuning.onGround) ApplyGravity(body, transform, env);
  ApplyRotationSteps(body, transform);
  if (!IsZero(body.burstForce)) TranslateLocal(transform, body.burstForce);
  ApplyPendingDisplacement(body, transform);
  if (tuning.onGround && !IsZero(body.constantForce)) {
    // Example: a constant force rotated into world space as (3,2,0) moves the body by (3,0,0).
    Vector3 push = RotateDirection(transform, body.constantForce);
    push.y = 0.0f;
    SetMatrixPosition(transform, MatrixPosition(transform) + push);
  }
  // Only the yaw rate is used, turning about the world Y axis through the body's own position;
  // ApplyTurn is not called.
  if (body.turnRates.y != 0.0f) RotateAboutOwnPosition(transform, RotationY(body.turnRates.y));
}

void StepProjectile(ZyPhysicsBody& body, const ZyBodyTuning& tuning, Matrix4& transform,
                    const ZyEnvironment& env) {
  ApplyVelocityScale(body);
  if (!IsZero(body.burstForce)) TranslateLocal(transform, body.burstForce);
  // Drag scales the velocity, which is then added straight to the position. No inertia or ground
  // handling applies, and gravity comes after the move.
  body.velocity *= tuning.dragRetention;
  SetMatrixPosition(transform, MatrixPosition(transform) + body.velocity);
  ApplyGravity(body, transform, env);
}

}  // namespace

void StepModel(ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment) {
  // A disabled body loses its burst and constant forces. Its transform is untouched and EndStep is
  // not called.
  if (body.disabled) {
    body.burstForce = {};
    body.constantForce = {};
    return;
  }
  const int model = body.movementModel;
  // IntegrateBody inlines this case, so it runs here only for direct callers. It skips the tuning
  // and drag retention.
  if (model == kModelSimple) {
    StepSimple(body, transform);
    EndStep(body);
    return;
  }
  ZyBodyTuning& tuning = body.EditTuning();
  // Drag retention is recomputed every step for every model except FLOATING, which uses the
  // environment's values.
  if (model != kModelFloating) tuning.dragRetention = DragRetention(body, environment);
  switch (model) {
    case kModelBiped: StepBiped(body, tuning, transform, environment); break;
    case kModelWalking2Leg: StepWalking2Leg(body, tuning, transform, environment); break;
    case kModelRollingSphere: StepRollingSphere(body, tuning, transform, environment); break;
    case kModelFloating: StepFloating(body, tuning, transform, environment); break;
    // The 4POINT vehicle has its own step and does not receive the tuning.
    case kModel4Point: StepVehicle(body, transform, environment); break;
    case kModel4LegSimple: StepFourLegSimple(body, tuning, transform, environment); break;
    case kModelProjectile: StepProjectile(body, tuning, transform, environment); break;
    // Unknown numbers move like SIMPLE, but unlike the SIMPLE branch above their drag retention
    // has already been recomputed.
    default: StepSimple(body, transform); break;
  }
  EndStep(body);
}

}  // namespace zy
