// The movement models: one physics step of one body. The model number
// (SIMPLE 1 ... PROJECTILE 8) picks how drag, ground traction, gravity and
// forces act; sim/vehicle_model.hpp has the 4POINT vehicle.
#pragma once

#include <cstdint>

#include "scene/entity/physics_body.hpp"
#include "sim/physics_environment.hpp"

namespace zy {

// Integrates `body` one step at `clock_ms`, moving `transform` (the
// entity's world matrix). A body with physics disabled keeps its transform
// and loses its forces. An unknown model number moves like SIMPLE.
void IntegrateBody(ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment,
                   uint32_t clock_ms);

}  // namespace zy
