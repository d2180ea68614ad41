// The pieces every movement model is built from, in the order a step uses
// them: start the step (re-measure velocity), damp, traction, wind,
// inertia, gravity, rotation steps, forces, turn, end the step. Each works
// in place on the body and the entity's transform.
#pragma once

#include <cstdint>

#include "scene/entity/physics_body.hpp"
#include "sim/physics_environment.hpp"

namespace zy {

// Velocity := what the entity moved since the last step start; position,
// rotation, previous position and transform := now; time scale := 1.
// Inline with the other per-step pieces: every body runs them every step.
inline void BeginStep(ZyPhysicsBody& body, const Matrix4& transform, uint32_t clock_ms) {
  body.stepDeltaMs = clock_ms - body.lastStepMs;
  body.lastStepMs = clock_ms;
  body.stepMs = clock_ms;
  body.position = MatrixPosition(transform);
  body.velocityHistory[1] = body.velocityHistory[0];
  body.velocityHistory[0] = body.velocity;
  body.previousVelocity = body.velocity;
  body.velocity = body.position - body.previousPosition;
  body.timeScale = 1.0f;
  body.rotation = RotationPart(transform);
  body.previousPosition = body.position;
  body.previousTransform = transform;
}

// Burst force and velocity scale last one step.
inline void EndStep(ZyPhysicsBody& body) {
  body.burstForce = {};
  body.velocityScale = 0.0f;
}

// clamp(aerodynamics + air drag, 0, 1), faded by the step's time scale.
float DragRetention(const ZyPhysicsBody& body, const ZyEnvironment& environment);
void ApplyVelocityScale(ZyPhysicsBody& body);
// Velocity and both rotation-step angles times `retention`.
void DampMotion(ZyPhysicsBody& body, float retention);
// The vector with its length cut by `amount`; zero when that leaves nothing.
Vector3 Shortened(Vector3 v, float amount);
// Ground traction taken off the velocity's length; what remains at or
// below the friction stops (a body never slides backwards).
void SubtractTraction(ZyPhysicsBody& body);
void ApplyAirWind(const ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment);
void ApplyInertia(const ZyPhysicsBody& body, Matrix4& transform);
void ApplyGravity(const ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment);
void ApplyRotationSteps(const ZyPhysicsBody& body, Matrix4& transform);
void ApplyPendingDisplacement(ZyPhysicsBody& body, Matrix4& transform);
// Local-frame translation by burst + constant force.
inline void ApplyForces(const ZyPhysicsBody& body, Matrix4& transform) {
  const Vector3 force = body.burstForce + body.constantForce;
  if (!IsZero(force)) TranslateLocal(transform, force);
}
// The transform times Rz(roll), then Rx(pitch), then Ry(yaw) (column
// terms): turns about the entity's own axes by the turn rates.
void ApplyTurnRates(const ZyPhysicsBody& body, Matrix4& transform);
// Most bodies do not turn: that case stays inline.
inline void ApplyTurn(const ZyPhysicsBody& body, Matrix4& transform) {
  if (!IsZero(body.turnRates)) ApplyTurnRates(body, transform);
}

}  // namespace zy
