// The movement models: one physics step of one body. The model number
// (SIMPLE 1 ... PROJECTILE 8) picks how drag, ground traction, gravity and
// forces act; sim/vehicle_model.hpp has the 4POINT vehicle.
#pragma once

#include <cstdint>

#include "scene/entity/physics_body.hpp"
#include "sim/body_step.hpp"
#include "sim/physics_environment.hpp"

namespace zy {

// What IntegrateBody does after BeginStep, for every body but an enabled
// SIMPLE one.
void StepModel(ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment);

// Integrates `body` one step at `clock_ms`, moving `transform` (the
// entity's world matrix). A body with physics disabled keeps its transform
// and loses its forces. An unknown model number moves like SIMPLE. Most
// bodies are SIMPLE: their step stays inline.
inline void IntegrateBody(ZyPhysicsBody& body, Matrix4& transform,
                          const ZyEnvironment& environment, uint32_t clock_ms) {
  BeginStep(body, transform, clock_ms);
  if (body.movementModel != kModelSimple || body.disabled) {
    StepModel(body, transform, environment);
    return;
  }
  ApplyForces(body, transform);
  ApplyTurn(body, transform);
  EndStep(body);
}

}  // namespace zy
