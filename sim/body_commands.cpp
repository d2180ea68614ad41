// Commands that configure one entity's physics body: model, limits and
// rates, forces, traction, flags and tuning values.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/physics_command_support.hpp"
#include "sim/physics_processor.hpp"

namespace zy {
namespace {

using BodyValue = void (*)(ZyPhysicsBody&, float);
using BodyFlag = void (*)(ZyBodyTuning&);

// Constant force on one axis, kept within [-limit, +limit] of that axis'
// positive movement limit.
void ClampedForce(ZyPhysicsBody& body, int axis, float value) {
  // Taking the absolute value keeps the low bound at or below the high one, as std::clamp needs.
  // For example, a limit of -5 still gives the range [-5, 5], and a value of 8 then becomes 5. A
  // zero limit forces the force to zero. Axis 0 writes x and any other axis writes z, but the
  // limit is always read from the slot `axis` names.
  const float limit = std::fabs(body.Tuning().movementLimits[static_cast<size_t>(axis)]);
  (axis == 0 ? body.constantForce.x : body.constantForce.z) = std::clamp(value, -limit, limit);
}

// entity, value
constexpr std::pair<const char16_t*, BodyValue> kValueCommands[] = {
    {u"SetGroundTraction", [](ZyPhysicsBody& b, float v) { b.EditTuning().groundTraction = v; }},
    {u"SetAeroDynamics", [](ZyPhysicsBody& b, float v) { b.EditTuning().aerodynamics = v; }},
    {u"SetShockAbsorb", [](ZyPhysicsBody& b, float v) { b.EditTuning().shockAbsorb = v; }},
    {u"SetInAirWindEffect", [](ZyPhysicsBody& b, float v) { b.EditTuning().inAirWindEffect = v; }},
    {u"SetAntiGravity", [](ZyPhysicsBody& b, float v) { b.EditTuning().gravityFactor = v; }},
    {u"SetEntityWeight", [](ZyPhysicsBody& b, float v) { b.EditTuning().weight = v; }},
    {u"SetTurnForce", [](ZyPhysicsBody& b, float v) { b.turnRates.y = v; }},
    {u"CompoundBurstForce", [](ZyPhysicsBody& b, float v) { b.velocityScale = v; }},
    {u"SetXForce", [](ZyPhysicsBody& b, float v) { ClampedForce(b, 0, v); }},
    {u"SetZForce", [](ZyPhysicsBody& b, float v) { ClampedForce(b, 2, v); }},
};

// entity
constexpr std::pair<const char16_t*, BodyFlag> kFlagCommands[] = {
    {u"EnableVelVect", [](ZyBodyTuning& t) { t.velocityEnabled = true; }},
    {u"DisableVelVect", [](ZyBodyTuning& t) { t.velocityEnabled = false; }},
    {u"EnableRotationVelVect", [](ZyBodyTuning& t) { t.rotationVelocityEnabled = true; }},
    {u"DisableRotationVelVect", [](ZyBodyTuning& t) { t.rotationVelocityEnabled = false; }},
};

// Turns each table row into its own handler, so adding a row to either table is all a new value or
// flag command needs.
void RegisterTables(ZyCommandProcessor& commands, const PhysicsContextPtr& context) {
  for (const auto& entry : kValueCommands) {
    const auto set = entry.second;
    // The handler keeps its own copy of `context` and of the plain function pointer. Registration
    // can then return while the handler stays usable.
    commands.RegisterHandler(entry.first, [context, set](const CommandCall& call) {
      // The hold lives until the handler returns, so the lookup and the write both happen inside
      // the command phase of the world gate.
      const WorldGate::Hold hold = context->processor->Gate().Enter(WorldGate::Phase::kCommand);
      ZyEntity* entity = PhysicsEntity(*context, call, 2);
      // The value is read only once the entity is found. When FiniteArg gives nothing, the setter
      // is never called and the body keeps its previous setting.
      const std::optional<float> value = entity ? FiniteArg(call, 1) : std::nullopt;
      if (value) set(entity->body, *value);
    });
  }
  for (const auto& entry : kFlagCommands) {
    const auto set = entry.second;
    commands.RegisterHandler(entry.first, [context, set](const CommandCall& call) {
      const WorldGate::Hold hold = context->processor->Gate().Enter(WorldGate::Phase::kCommand);
      // Flag commands take just the entity. They write the tuning through EditTuning, like the
      // tuning value setters.
      if (ZyEntity* entity = PhysicsEntity(*context, call, 1)) set(entity->body.EditTuning());
    });
  }
}

// Exactly one argument: the entity.
void SetPhysicsDisabled(const PhysicsCommandContext& context, const CommandCall& call, bool off) {
  // Unlike the other handlers here, any count other than one is refused and logged. Extra
  // arguments are not ignored.
  if (call.Count() != 1) {
    LogLineNumber(std::u16string(call.Name()) + u" incorrect parameter count:", call.Count());
    return;
  }
  if (ZyEntity* entity = PhysicsEntity(context, call, 1)) entity->body.disabled = off;
}

// DisablePhysics and EnablePhysics fix the bool so that both fit the two-parameter handler shape
// of the registration list.
void DisablePhysics(const PhysicsCommandContext& c, const CommandCall& call) {
  SetPhysicsDisabled(c, call, true);
}
void EnablePhysics(const PhysicsCommandContext& c, const CommandCall& call) {
  SetPhysicsDisabled(c, call, false);
}

// Arguments 1 to 3 become x, y and z, so SetForce(e, 1, 0, -2) gives (1, 0, -2). `out` is assigned
// only after all three are read, so a failed read leaves the old vector in place.
bool VectorArgs(const CommandCall& call, Vector3& out) {
  float xyz[3];
  if (!FiniteArgs(call, 1, 3, xyz)) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

void SetForce(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity =
      PhysicsEntity(context, call, 4, u"GetByName-CMD_ApplyForce can not find entity based on param 1");
  // The result of VectorArgs is not needed here, because a failed read has already left
  // constantForce as it was.
  if (entity) VectorArgs(call, entity->body.constantForce);
}

void SetBurstForce(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 4);
  // Only a burst that was read in full clears `disabled`, so a burst also re-enables a body turned
  // off by DisablePhysics. EndStep clears the burst after one step.
  if (entity && VectorArgs(call, entity->body.burstForce)) entity->body.disabled = false;
}

void DirRotationForce(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 4);
  if (entity) VectorArgs(call, entity->body.EditTuning().directionRotationForce);
}

void SetMovingTraction(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 3);
  float values[2];
  // Both values are read before either is written, so one bad argument changes neither the
  // threshold nor the range.
  if (!entity || !FiniteArgs(call, 1, 2, values)) return;
  ZyBodyTuning& tuning = entity->body.EditTuning();
  tuning.movingTractionThreshold = values[0];
  tuning.movingTractionRange = values[1];
}

// entity, value [, secondary]; the older count message.
void SetBounce(const PhysicsCommandContext& context, const CommandCall& call) {
  // The older count check runs before the entity lookup, so a short call gets the older message.
  if (!call.RequireArgsOld(2)) return;
  ZyEntity* entity = PhysicsEntity(context, call, 2);
  float values[2] = {0.0f, 0.0f};
  // A third argument switches on the secondary value. SetBounce(e, 0.5) sets only bounce, while
  // SetBounce(e, 0.5, 0.2) sets both. Arguments past the third are ignored.
  const int count = call.Count() >= 3 ? 2 : 1;
  if (!entity || !FiniteArgs(call, 1, count, values)) return;
  ZyBodyTuning& tuning = entity->body.EditTuning();
  tuning.bounce = values[0];
  if (count == 2) tuning.secondaryBounce = values[1];
}

void OffGroundDuration(const PhysicsCommandContext& context, const CommandCall& call) {
  if (ZyEntity* entity = PhysicsEntity(context, call, 2)) {
    // Read with call.Int and stored as is, without the finiteness check the float setters use.
    entity->body.EditTuning().offGroundDurationMs = call.Int(1);
  }
}

void SlowMotionFilter(const PhysicsCommandContext& context, const CommandCall& call) {
  // This flag sits on the entity, not on its physics body.
  if (ZyEntity* entity = PhysicsEntity(context, call, 2)) entity->slowMotionFilter = call.Flag(1);
}

// The vehicle package comes with the 4POINT model; SetCarPhysics tunes it.
void SetPhysicsModel(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 2);
  if (!entity) return;
  // The keyword map returns 0 for a name it does not know. The next check treats 0 as that failure
  // and leaves the current model unchanged.
  const int model = call.Processor().LookupKeyword(KeywordMap::kMovementModel, call.Arg(1));
  if (model == 0) {
    LogLinePair(u"SetPhysicsModel cannot find movement model", call.Arg(1));
    return;
  }
  entity->body.movementModel = model;
  // The vehicle package is made only when none exists. Setting 4POINT again keeps the tuning
  // already done, and switching to another model keeps the package.
  if (model == kModel4Point && !entity->body.Tuning().vehicle) {
    entity->body.EditTuning().vehicle = std::make_unique<ZyVehiclePackage>();
  }
}

// entity, limit, rate | entity, limit, rate+, rate- | entity, 6 limits, 6 rates
void SetLimitsAndRates(const CommandCall& call, ZyEntity* entity, SixFloats& limits,
                       SixFloats& rates) {
  const int count = call.Count();
  // The count is checked before any value is read, so a wrong count is logged and changes nothing.
  if (count != 3 && count != 4 && count != 13) {
    LogLineNumber(std::u16string(call.Name()) + u"-CMD_" + std::u16string(call.Name()) +
                      u" has no overload that supports param count:",
                  count);
    return;
  }
  float values[12];
  // `values` holds the 12 floats of the longest form. Every argument is read before anything is
  // written, so a bad argument leaves both arrays as they were.
  if (!entity || !FiniteArgs(call, 1, count - 1, values)) return;
  // In the 13-argument form, arguments 1 to 6 are the limits and 7 to 12 the rates, copied slot
  // for slot.
  if (count == 13) {
    std::copy(values, values + 6, limits.begin());
    std::copy(values + 6, values + 12, rates.begin());
    return;
  }
  const float limit = values[0];
  const float forward = values[1];
  const float backward = count == 4 ? values[2] : values[1];
  // The first three slots take the positive limit and the last three its negative. For example,
  // (e, 5, 2, 1) gives limits {5,5,5,-5,-5,-5} and rates {2,2,2,1,1,1}, and (e, 5, 2) gives every
  // rate 2.
  limits = {limit, limit, limit, -limit, -limit, -limit};
  rates = {forward, forward, forward, backward, backward, backward};
}

void SetPhysicsMovement(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 3);
  if (!entity) return;
  ZyBodyTuning& tuning = entity->body.EditTuning();
  // Movement and rotation share one parser and differ only in the tuning arrays they pass.
  SetLimitsAndRates(call, entity, tuning.movementLimits, tuning.movementRates);
}

void SetPhysicsRotation(const PhysicsCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = PhysicsEntity(context, call, 3);
  if (!entity) return;
  ZyBodyTuning& tuning = entity->body.EditTuning();
  SetLimitsAndRates(call, entity, tuning.rotationLimits, tuning.rotationRates);
}

void ZeroPhysicsByPuid(const PhysicsCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // The entity is found by the number in argument 0, not by name. Text that does not parse is
  // logged and changes nothing.
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  if (!puid) {
    LogLinePair(u"ZeroPhysicsByPuid conversion to ULONG failed", call.Arg(0));
    return;
  }
  ZyEntity* entity = context.processor->Entities().FindByPuid(*puid);
  if (!entity) {
    LogLinePair(u"ZeroPhysicsByPuid cannot find puid", call.Arg(0));
    return;
  }
  // Only the constant force and turn rates are cleared. Burst force, velocity and tuning are kept.
  entity->body.constantForce = {};
  entity->body.turnRates = {};
}

}  // namespace

void RegisterBodyCommands(ZyCommandProcessor& commands, const PhysicsContextPtr& context) {
  // The table commands are registered first, then the handlers listed by name.
  RegisterTables(commands, context);
  RegisterPhysicsHandlers(commands, context,
                          {
                              {u"DisablePhysics", DisablePhysics},
                              {u"EnablePhysics", EnablePhysics},
                              {u"SetForce", SetForce},
                              {u"SetBurstForce", SetBurstForce},
                              {u"DirRotationForce", DirRotationForce},
                              {u"SetMovingTraction", SetMovingTraction},
                              {u"SetBounce", SetBounce},
                              {u"OffGroundDuration", OffGroundDuration},
                              {u"SlowMotionFilter", SlowMotionFilter},
                              {u"SetPhysicsModel", SetPhysicsModel},
                              {u"SetPhysicsMovement", SetPhysicsMovement},
                              {u"SetPhysicsRotation", SetPhysicsRotation},
                              {u"ZeroPhysicsByPuid", ZeroPhysicsByPuid},
                          });
}

}  // namespace zy
