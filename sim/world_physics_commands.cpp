// Commands on the physics world and the processor: environment, wind,
// physics rate, slow motion, ProcessEntityPhysics, speed read-outs and the
// vehicle controls.
#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/physics_command_support.hpp"
#include "sim/physics_processor.hpp"

namespace zy {
namespace {

// Velocity is in feet per step; these convert at a fixed 216000 steps an hour (60 a second),
// whatever rate SetPhysicsFps sets.
constexpr float kStepsPerHour = 216000.0f;
constexpr float kFeetPerMile = 5280.0f;
constexpr float kFeetPerKilometre = 3280.83984375f;

// Dereferences context.processor, which must be set before a handler that uses it runs.
ZyEnvironment& Env(const PhysicsCommandContext& context) {
  return context.processor->Environment();
}

void SetEnvGravity(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // A value FiniteArg rejects leaves gravity as it was.
  if (const auto value = FiniteArg(call, 0)) Env(context).gravity = *value;
}

void SetEnvAirDrag(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  if (const auto value = FiniteArg(call, 0)) Env(context).airDrag = *value;
}

void StoreWind(ZyEnvironment& env, float mph, Vector3 direction) {
  // Zero or negative mph stores a zero direction; both the current and the base speed take mph.
  env.windDirection = mph > 0.0f ? Normalized(direction) : Vector3{};
  env.windMph = mph;
  env.windBaseMph = mph;
}

// mph, direction dyn  or  mph, x, y, z [, g1 [, g2 [, g3]]]
void SetWindMPH(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const std::optional<float> mph = FiniteArg(call, 0);
  if (!mph) return;
  // With exactly two arguments the second names a dyn value holding a vector; this form leaves the
  // gusts alone.
  if (call.Count() == 2) {
    const DynValue* value = call.Processor().DynValues().GetByName(call.Arg(1));
    if (!value || value->type != DYN_VECTOR) {
      LogLinePair(u"SetWindMPH getvalue cannot find id", call.Arg(1));
      return;
    }
    const Vector3 direction{value->vector.x, value->vector.y, value->vector.z};
    if (IsFinite(direction)) StoreWind(Env(context), *mph, direction);
    return;
  }
  // Three arguments fail here, since the coordinate form needs x, y and z.
  if (!call.RequireArgs(4)) return;
  float values[6] = {0, 0, 0, 0, 0, 0};
  // Arguments past the sixth are ignored and gusts not given are stored as 0, so "SetWindMPH 10,
  // 1, 0, 0" clears earlier gusts; one non-finite value keeps the whole old wind.
  const int given = std::min(call.Count() - 1, 6);
  if (!FiniteArgs(call, 1, given, values)) return;
  StoreWind(Env(context), *mph, {values[0], values[1], values[2]});
  Env(context).windGusts = {values[3], values[4], values[5]};
}

void SetPhysicsFps(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // Rate 30, for example, gives a 33 ms step interval and time scale 2.
  if (!context.processor->SetPhysicsRate(call.Int(0))) {
    LogLinePair(u"SetPhysicsFps ignored a rate that is not above 0", call.Arg(0));
  }
}

void SetSlowMotion(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const std::optional<float> value = FiniteArg(call, 0);
  if (!value) return;
  // Slow motion 30 gives ratio 0.5 and an active step every 33 ms, and 9999 gives ratio 0; the
  // ratio reaches the main clock only when that callback is set.
  const float ratio = context.processor->SetSlowMotion(*value);
  if (context.setMainTimeScale) context.setMainTimeScale(ratio);
}

void ProcessEntityPhysics(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 2);
  if (!entity) return;
  const int32_t count = call.Int(1);
  // An over-large count is only logged; ProcessEntity clamps it to 3600, and a negative one to 0
  // without a log.
  if (count > ZyPhysicsProcessor::kMaxProcessSteps) {
    LogLineNumber(u"ProcessEntityPhysics step count capped at " +
                      FormatInt(ZyPhysicsProcessor::kMaxProcessSteps) + u":",
                  count);
  }
  // Without a camera callback the visuals are placed against the identity.
  const Matrix4 camera = context.camera ? context.camera() : kIdentityMatrix4;
  context.processor->ProcessEntity(*entity, count, camera);
}

// entity, unit, dyn: 0 miles per hour, 1 feet per second, 2 km per hour.
void WriteSpeed(const CommandCall& call, const ZyEntity& entity) {
  // The full length, vertical motion included.
  const float speed = Length(entity.body.velocity);
  float value = 0.0f;
  switch (call.Int(1)) {
    // One foot per step reads about 40.9 mph, 60 feet per second or 65.8 km/h.
    case 0: value = speed * kStepsPerHour / kFeetPerMile; break;
    case 1: value = speed * 60.0f; break;
    case 2: value = speed * kStepsPerHour / kFeetPerKilometre; break;
    default:
      LogLinePair(std::u16string(call.Name()) + u" unknown speed unit", call.Arg(1));
      return;
  }
  if (!call.Processor().DynValues().SetFromNumber(call.Arg(2), value)) {
    LogLinePair(std::u16string(call.Name()) + u" setvalue cannot find id", call.Arg(2));
  }
}

void CurSpeedToDyn(const PhysicsCommandContext& context, const CommandCall& call) {
  if (ZyEntity* entity = PhysicsEntity(context, call, 3)) WriteSpeed(call, *entity);
}

void CurSpeedToDynPuid(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  // This form finds the entity by its number rather than by its name.
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  if (!puid) {
    LogLinePair(u"CurSpeedToDynPuid conversion to ULONG failed", call.Arg(0));
    return;
  }
  const ZyEntity* entity = context.processor->Entities().FindByPuid(*puid);
  if (!entity) {
    LogLinePair(u"CurSpeedToDynPuid cannot find puid", call.Arg(0));
    return;
  }
  WriteSpeed(call, *entity);
}

// The entity named by argument 0 when it has a vehicle package; logs the
// command's messages when there is no entity or no package.
ZyEntity* VehicleEntity(const PhysicsCommandContext& context, const CommandCall& call,
                        int required) {
  const std::u16string name(call.Name());
  // PhysicsEntity checks the argument count and logs this message, with the name, on a miss.
  ZyEntity* entity = PhysicsEntity(context, call, required, name + u" cannot find entity by name");
  if (!entity) return nullptr;
  // Checked here so the setters below can dereference tuning.vehicle.
  if (!entity->body.Tuning().vehicle) {
    LogLinePair(name + u" vehicle package not initialized", call.Arg(0));
    return nullptr;
  }
  return entity;
}

// entity, p1 .. p13 (sim/vehicle_model.hpp)
void SetCarPhysics(const PhysicsCommandContext& context, const CommandCall& call) {
  // Fourteen arguments: the entity and thirteen numbers, where p[i] is argument i + 1.
  ZyEntity* entity = VehicleEntity(context, call, 14);
  float p[13];
  // All thirteen must be finite or nothing changes; argument 11 (p[10]) is read again below as an
  // integer for driveMode.
  if (!entity || !FiniteArgs(call, 1, 13, p)) return;
  ZyBodyTuning& tuning = entity->body.EditTuning();
  ZyVehiclePackage& car = *tuning.vehicle;
  car.engineResponse = p[0];
  car.slip = p[1];
  car.gripScale = p[2];
  car.gripLow = p[3];
  car.gripHigh = p[4];
  car.wheelRadius = p[5];
  car.wheelBase = p[6];
  car.maxRevolutions = p[7];
  car.topSpeedMph = p[8];
  car.spinRatio = p[9];
  car.driveMode = call.Int(11);
  car.steeringShare = p[11];
  // The last value goes to the body tuning, where StepVehicle's damping reads it, rather than to
  // the package.
  tuning.aerodynamics = p[12];
}

void SetGasPedal(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = VehicleEntity(context, call, 2);
  // FiniteArg runs only when an entity was found; the pedal is the value engineOutput moves toward
  // on each ground step.
  const std::optional<float> value = entity ? FiniteArg(call, 1) : std::nullopt;
  if (value) entity->body.EditTuning().vehicle->pedal = *value;
}

void SetYAxisSteering(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = VehicleEntity(context, call, 2);
  const std::optional<float> value = entity ? FiniteArg(call, 1) : std::nullopt;
  // Positive steering turns right when driving forward.
  if (value) entity->body.EditTuning().vehicle->steering = *value;
}

}  // namespace

void RegisterWorldPhysicsCommands(ZyCommandProcessor& commands, const PhysicsContextPtr& context) {
  // Each handler is wrapped by RegisterPhysicsHandlers, which runs it under the re-entrant world
  // lock.
  RegisterPhysicsHandlers(commands, context,
                          {
                              {u"SetEnvGravity", SetEnvGravity},
                              {u"SetEnvAirDrag", SetEnvAirDrag},
                              {u"SetWindMPH", SetWindMPH},
                              {u"SetPhysicsFps", SetPhysicsFps},
                              {u"SetSlowMotion", SetSlowMotion},
                              {u"ProcessEntityPhysics", ProcessEntityPhysics},
                              {u"CurSpeedToDyn", CurSpeedToDyn},
                              {u"CurSpeedToDynPuid", CurSpeedToDynPuid},
                              {u"SetCarPhysics", SetCarPhysics},
                              {u"SetGasPedal", SetGasPedal},
                              {u"SetYAxisSteering", SetYAxisSteering},
                          });
}

}  // namespace zy
