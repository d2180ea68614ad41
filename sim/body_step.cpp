// Step pieces of the movement models.
#include "sim/body_step.hpp"

#include <algorithm>

namespace zy {

float DragRetention(const ZyPhysicsBody& body, const ZyEnvironment& environment) {
  // Retention is the share of motion a body keeps. With aerodynamics 0.9, no air drag and time
  // scale 1 it is 0.9. At time scale 0.5 it is 1 - 0.1 * 0.5 = 0.95, and at time scale 0 nothing
  // is lost.
  const float r = std::clamp(body.Tuning().aerodynamics + environment.airDrag, 0.0f, 1.0f);
  return 1.0f - (1.0f - r) * body.timeScale;
}

void ApplyVelocityScale(ZyPhysicsBody& body) {
  // EndStep resets the scale to 0, so a scale of 0 means none is set. A negative scale is also
  // ignored.
  if (body.velocityScale > 0.0f) body.velocity *= body.velocityScale;
}

void DampMotion(ZyPhysicsBody& body, float retention) {
  body.velocity *= retention;
  ZyBodyTuning& tuning = body.EditTuning();
  tuning.rotationStepA.angleDegrees *= retention;
  tuning.rotationStepB.angleDegrees *= retention;
}

Vector3 Shortened(Vector3 v, float amount) {
  const float length = Length(v);
  // The zero-length test keeps the division below from dividing by zero. A length of 5 cut by 2 is
  // scaled by 3/5, giving a length of 3.
  if (length <= amount || length == 0.0f) return {};
  return v * ((length - amount) / length);
}

void SubtractTraction(ZyPhysicsBody& body) {
  ZyBodyTuning& tuning = body.EditTuning();
  // The friction worked out here stays in the tuning, so the second check below uses the same
  // amount.
  tuning.friction = tuning.groundTraction * body.timeScale;
  body.velocity = Shortened(body.velocity, tuning.friction);
  // After shortening, the speed is checked against the friction again. With friction 2, a speed of
  // 3 drops to 1 and then stops, so any speed up to twice the friction ends at rest in one step.
  if (Length(body.velocity) <= tuning.friction) body.velocity = {};
}

void ApplyAirWind(const ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment) {
  const ZyBodyTuning& tuning = body.Tuning();
  // Wind pushes only bodies in the air, and only with a positive effect. The push is not scaled by
  // the time scale.
  if (tuning.onGround || tuning.inAirWindEffect <= 0.0f) return;
  SetMatrixPosition(transform, MatrixPosition(transform) +
                                environment.windDirection * tuning.inAirWindEffect);
}

void ApplyInertia(const ZyPhysicsBody& body, Matrix4& transform) {
  if (!body.Tuning().velocityEnabled) return;
  SetMatrixPosition(transform, MatrixPosition(transform) + body.velocity);
}

void ApplyGravity(const ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment) {
  // A gravityFactor of 0 cancels gravity for this body. A time scale of 0 also stops the fall for
  // this step.
  transform[13] += body.timeScale * environment.gravity * body.Tuning().gravityFactor;
}

// Step B first, then A; each about its axis in world space, through the
// entity's own position.
void ApplyRotationSteps(const ZyPhysicsBody& body, Matrix4& transform) {
  const ZyBodyTuning& tuning = body.Tuning();
  if (!tuning.rotationVelocityEnabled) return;
  // Only positive angles turn the body. A zero or negative angle does nothing, so damping toward
  // zero ends the spin.
  for (const RotationStep* step : {&tuning.rotationStepB, &tuning.rotationStepA}) {
    if (step->angleDegrees > 0.0f) {
      RotateAboutOwnPosition(transform, AxisAngleRotation(step->axis, step->angleDegrees));
    }
  }
}

void ApplyPendingDisplacement(ZyPhysicsBody& body, Matrix4& transform) {
  // The displacement is added once and then cleared, so it moves the body by that amount only
  // once.
  if (IsZero(body.Tuning().pendingDisplacement)) return;
  ZyBodyTuning& tuning = body.EditTuning();
  SetMatrixPosition(transform, MatrixPosition(transform) + tuning.pendingDisplacement);
  tuning.pendingDisplacement = {};
}

void ApplyTurnRates(const ZyPhysicsBody& body, Matrix4& transform) {
  // Each axis is skipped when its rate is exactly zero, and the order z, x, y is fixed.
  if (body.turnRates.z != 0.0f) RotateLocal(transform, RotationZ(body.turnRates.z));
  if (body.turnRates.x != 0.0f) RotateLocal(transform, RotationX(body.turnRates.x));
  if (body.turnRates.y != 0.0f) RotateLocal(transform, RotationY(body.turnRates.y));
}

}  // namespace zy
