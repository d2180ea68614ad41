// The 4POINT vehicle model: a plain kinematic car on the body's vehicle
// package. Per step:
//  1. Damping: velocity x clamp((1 - aerodynamics) x air drag, 0, 1), and
//     x 0.99 more while the driven wheels slip.
//  2. Airborne: inertia and gravity only.
//  3. On the ground, with forward the body's local +z:
//     slope  = (1 - min(|pitch change since last step|, 90) / 90)^2
//     engine += (pedal - engine) x clamp(engineResponse, 0, 1)^2.5
//     wheel  = engine x maxRevolutions x 2 pi x wheelRadius x (100 / spinRatio x 0.01)
//              (feet per step at the tyre; capped at topSpeedMph when set)
//     ground = velocity . forward;  ratio = |ground| / |wheel|
//     slipping while ratio < 0.04; loss = min((0.04 - ratio) / 0.1, 1) x slip
//     velocity += forward x (wheel - ground) x clamp(gripScale x slope, 0, 1) x (1 - loss)
//     sideways velocity shortened by gripLow + (gripHigh - gripLow) x slope
//  4. Steering (bicycle rule): angle = steering x steeringShare radians (in
//     reverse 0.9 x steering + 0.1 x steering x |pedal|); yaw per step =
//     ground x tan(angle) / wheelBase radians, x 57.3 to degrees; the body
//     and its velocity turn by it about the vertical through the body.
//  5. Inertia (no gravity on the ground).
#pragma once

#include "scene/entity/physics_body.hpp"
#include "sim/physics_environment.hpp"

namespace zy {

// Without a package: logs "Vehicle package is not initialized!!" once per
// body and leaves it where it is.
void StepVehicle(ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment);

}  // namespace zy
