// The vehicle model's step (the rules are listed in the header).
#include "sim/vehicle_model.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "sim/body_step.hpp"

namespace zy {
namespace {

// Multiplies feet per step into miles per hour: 216000 steps an hour over 5280 feet a mile, about
// 40.9.
constexpr float kFeetPerStepToMph = 216000.0f / 5280.0f;
constexpr float kSlipRatio = 0.04f;
constexpr float kRadiansToDegrees = 57.3f;

// Stores this step's pitch in the package, so it must run once per ground step; a pitch jump of 45
// degrees gives (1 - 0.5)^2 = 0.25, and no change gives 1.
float SlopeFactor(ZyVehiclePackage& car, Vector3 forward) {
  const float pitch = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kRadiansToDegrees;
  const float change = std::min(std::fabs(pitch - car.lastPitchDegrees), 90.0f);
  car.lastPitchDegrees = pitch;
  const float flat = 1.0f - change / 90.0f;
  return flat * flat;
}

float WheelSpeed(const ZyVehiclePackage& car) {
  // 100 / spinRatio x 0.01 equals 1 / spinRatio, so spinRatio 2 halves the wheel speed; zero
  // counts as 1 rather than being divided by.
  const float ratio = car.spinRatio != 0.0f ? 100.0f / car.spinRatio * 0.01f : 1.0f;
  float wheel = car.engineOutput * car.maxRevolutions * 2.0f * kPi * car.wheelRadius * ratio;
  if (car.topSpeedMph > 0.0f) {
    const float top = car.topSpeedMph / kFeetPerStepToMph;
    wheel = std::clamp(wheel, -top, top);
  }
  return wheel;
}

// Engine, wheel spin, slip and grip: the change of velocity on the ground.
void Drive(ZyPhysicsBody& body, ZyVehiclePackage& car, Vector3 forward, float slope) {
  // An engineResponse of 0.5 gives about 0.18, so the engine closes 18% of its gap to the pedal
  // each step; 1 jumps at once and 0 never moves.
  const float response = std::pow(std::clamp(car.engineResponse, 0.0f, 1.0f), 2.5f);
  car.engineOutput += (car.pedal - car.engineOutput) * response;
  const float wheel = WheelSpeed(car);
  const float ground = Dot(body.velocity, forward);
  const float ratio = std::fabs(wheel) > 1e-6f ? std::fabs(ground) / std::fabs(wheel) : 1.0f;
  car.slipping = ratio < kSlipRatio;
  // Ratio 0 gives the largest loss, 0.4 x slip; ratio 0.02 gives 0.2 x slip.
  const float loss = car.slipping ? std::min((kSlipRatio - ratio) / 0.1f, 1.0f) * car.slip : 0.0f;
  const float share = std::clamp(car.gripScale * slope, 0.0f, 1.0f) * (1.0f - loss);
  body.velocity += forward * ((wheel - ground) * share);
  const Vector3 along = forward * Dot(body.velocity, forward);
  const float grip = car.gripLow + (car.gripHigh - car.gripLow) * slope;
  // Only the sideways remainder passes through Shortened, with a grip running from gripLow at
  // slope 0 (a sudden pitch change) to gripHigh at slope 1.
  body.velocity = along + Shortened(body.velocity - along, grip);
}

void Steer(ZyPhysicsBody& body, const ZyVehiclePackage& car, Matrix4& transform, Vector3 forward) {
  const float ground = Dot(body.velocity, forward);
  if (car.wheelBase <= 0.0f || ground == 0.0f || car.steering == 0.0f) return;
  float steering = car.steering;
  if (ground < 0.0f) steering = 0.9f * steering + 0.1f * steering * std::fabs(car.pedal);
  const float angle = std::clamp(steering * car.steeringShare, -1.5f, 1.5f);
  // Turning right (positive steering, driving forward) is a negative yaw.
  const float yaw = -ground * std::tan(angle) / car.wheelBase * kRadiansToDegrees;
  const Matrix4 turn = RotationY(yaw);
  RotateAboutOwnPosition(transform, turn);
  body.velocity = Rotate(RotationPart(turn), body.velocity);
}

}  // namespace

void StepVehicle(ZyPhysicsBody& body, Matrix4& transform, const ZyEnvironment& environment) {
  ZyBodyTuning& tuning = body.EditTuning();
  ZyVehiclePackage* car = tuning.vehicle.get();
  if (!car) {
    // The flag keeps the warning to once per body; the body is then left unmoved, without damping
    // or gravity.
    if (!tuning.vehicleWarningLogged) LogLine(u"Vehicle package is not initialized!!");
    tuning.vehicleWarningLogged = true;
    return;
  }
  // With aerodynamics 0.1 and airDrag 0.993, 0.9 x 0.993, about 0.894, of the velocity is kept
  // this step.
  body.velocity *= std::clamp((1.0f - tuning.aerodynamics) * environment.airDrag, 0.0f, 1.0f);
  // slipping still holds last step's result here; Drive refreshes it later in this step.
  if (car->slipping) body.velocity *= 0.99f;
  if (!tuning.onGround) {
    ApplyInertia(body, transform);
    ApplyGravity(body, transform, environment);
    return;
  }
  const Vector3 forward = Normalized(RotateDirection(transform, {0.0f, 0.0f, 1.0f}));
  Drive(body, *car, forward, SlopeFactor(*car, forward));
  Steer(body, *car, transform, forward);
  ApplyInertia(body, transform);
}

}  // namespace zy
