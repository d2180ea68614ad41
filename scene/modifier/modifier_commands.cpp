// The modifier commands: transforms, colours, lights, script, speed and
// sound triggers on a node or an entity, their removal and read-back.
//   AddTransformModifier(entity, visual, node, x, y, z)       a translation
//   AddScaleModifier / UpdateScaleModifier(..., sx, sy, sz)
//   AddRotationModifier(..., x, y, z)                         degrees, X then Y then Z
//   AddColorModifier / UpdateDiffuseModifier(..., r, g, b, a)
//   AddLightModifier / LightModifierAdjust(..., r, g, b [, range])
//   AddScriptModifier(..., script, animation, time ms)
//   AddSpeedScriptModifier(..., min, max, interval ms, in range, repeat, script)
//   FlagSpeedScriptModifier(..., in range)
//   AddSoundModifier(..., sound, loop, interval ms [, animation, from ms, to ms])
//   AddColDetectModifier(..., radius, script)                 a sphere against the world
//   RemoveModifersByType(entity, visual, kind ...)
//   ModifierToDyn(entity, visual, node, kind, dyn [, live dyn]) how many of that kind;
//                                                               the live particles of PARTICLE
#include <cstdint>
#include <vector>

#include "base/rotation.hpp"
#include "platform/log.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/modifier/modifier_command_support.hpp"
#include "scene/modifier/modifier_light.hpp"
#include "scene/modifier/particle_modifier.hpp"
#include "scene/modifier/speed_trigger.hpp"

namespace zy {
namespace {

// Count check and target; the count message is the older handlers' form.
std::optional<NodeTarget> ModifierTarget(const EntityCommandContext& context,
                                         const CommandCall& call, int required) {
  // RequireArgsOld checks the count; FindNodeTarget then logs any target miss itself.
  if (!call.RequireArgsOld(required)) return std::nullopt;
  return FindNodeTarget(context, call);
}

// The same for the kinds that only a node can carry.
std::optional<NodeTarget> NodeModifierTarget(const EntityCommandContext& context,
                                             const CommandCall& call, int required) {
  std::optional<NodeTarget> target = ModifierTarget(context, call, required);
  // An entity-only target is refused here with the same "cannot find node link" message, showing
  // argument 2.
  if (target && !target->node) {
    LogLinePair(u"ProcessPendingCommands-CMD_" + std::u16string(call.Name()) +
                    u" cannot find node link",
                call.Arg(2));
    return std::nullopt;
  }
  return target;
}

std::optional<Vector3> TripleArg(const CommandCall& call, int first) {
  float v[3];
  // Gives nullopt whenever FiniteArgs rejects any of the three arguments from `first`.
  if (!FiniteArgs(call, first, 3, v)) return std::nullopt;
  return Vector3{v[0], v[1], v[2]};
}

// Arguments 0 to 2 name the target and 3 to 5 the vector; `make` turns the vector into the matrix.
// SetTransformModifier overwrites the existing TRANSFORM, so translate, scale and rotate commands
// replace one another rather than combining. Example: AddScaleModifier after AddTransformModifier
// leaves only the scale.
void SetTransform(const EntityCommandContext& context, const CommandCall& call,
                  Matrix4 (*make)(Vector3)) {
  const auto target = ModifierTarget(context, call, 6);
  if (!target) return;
  const std::optional<Vector3> v = TripleArg(call, 3);
  if (!v) return;
  SetTransformModifier(TargetModifiers(*target), make(*v));
}

// Indices 0, 5 and 10 are the diagonal of the flat 4x4 matrix. Everything else stays identity, so
// there is no translation.
Matrix4 ScaleMatrix(Vector3 s) {
  Matrix4 m = kIdentityMatrix4;
  m[0] = s.x;
  m[5] = s.y;
  m[10] = s.z;
  return m;
}

Matrix4 TurnMatrix(Vector3 degrees) {
  // The product is RotationX times RotationY times RotationZ, each built from degrees.
  return Multiply(Multiply(RotationX(degrees.x), RotationY(degrees.y)), RotationZ(degrees.z));
}

void AddTransformModifier(const EntityCommandContext& c, const CommandCall& call) {
  SetTransform(c, call, TranslationMatrix);
}
// UpdateScaleModifier is registered to this same handler; because the TRANSFORM is overwritten,
// adding and updating behave alike.
void AddScaleModifier(const EntityCommandContext& c, const CommandCall& call) {
  SetTransform(c, call, ScaleMatrix);
}
void AddRotationModifier(const EntityCommandContext& c, const CommandCall& call) {
  SetTransform(c, call, TurnMatrix);
}

std::optional<Rgba> RgbaArgs(const CommandCall& call, int first) {
  float v[4];
  // The four values red, green, blue and alpha come from consecutive arguments starting at
  // `first`.
  if (!FiniteArgs(call, first, 4, v)) return std::nullopt;
  return Rgba{v[0], v[1], v[2], v[3]};
}

// A node's colour: AddColorModifier replaces every DIFFUSE of the target.
void AddColorModifier(const EntityCommandContext& context, const CommandCall& call) {
  // Seven arguments: the three target arguments, then r, g, b, a.
  const auto target = ModifierTarget(context, call, 7);
  if (!target) return;
  const std::optional<Rgba> rgba = RgbaArgs(call, 3);
  if (!rgba) return;
  ModifierList& list = TargetModifiers(*target);
  // Every DIFFUSE is removed before one is added, so the target ends with exactly one DIFFUSE.
  list.RemoveKind(kModifierDiffuse);
  list.Add(kModifierDiffuse, DiffuseModifierData{*rgba});
}

void UpdateDiffuseModifier(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = ModifierTarget(context, call, 7);
  if (!target) return;
  const std::optional<Rgba> rgba = RgbaArgs(call, 3);
  if (!rgba) return;
  ModifierList& list = TargetModifiers(*target);
  // Only the first DIFFUSE changes; when there is none, or its data is of another kind, a new one
  // is appended.
  if (auto* data = list.FindData<DiffuseModifierData>(kModifierDiffuse)) {
    data->rgba = *rgba;
  } else {
    list.Add(kModifierDiffuse, DiffuseModifierData{*rgba});
  }
}

std::optional<LightValues> LightArgs(const CommandCall& call) {
  LightValues values;
  // Arguments 3 to 5 are red, green and blue. The range is read from argument 6 only when there
  // are at least seven arguments; otherwise LightValues keeps its default range.
  if (!FiniteArgs(call, 3, 3, values.rgb.data())) return std::nullopt;
  if (call.Count() < 7) return values;
  const std::optional<float> range = FiniteArg(call, 6);
  if (!range) return std::nullopt;
  // A negative range is logged and refuses the whole command.
  if (*range < 0.0f) {
    LogLinePair(CommandMessage(call, u"range must not be negative"), call.Arg(6));
    return std::nullopt;
  }
  values.range = *range;
  return values;
}

void AddLightModifier(const EntityCommandContext& context, const CommandCall& call) {
  // Exactly 6 or 7 arguments are allowed, checked here instead of through ModifierTarget.
  if (call.Count() != 6 && call.Count() != 7) {
    LogLineNumber(u"AddLightModifier incorrect parameter count:", call.Count());
    return;
  }
  const auto target = FindNodeTarget(context, call);
  if (!target) return;
  const std::optional<LightValues> values = LightArgs(call);
  if (!values) return;
  // Each call appends a new light, so repeated calls stack lights, while LightModifierAdjust
  // changes only the first.
  TargetModifiers(*target).Add(kModifierLight,
                               LightModifierData{MakeModifierLight(*values, context.nowMs())});
}

void LightModifierAdjust(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = ModifierTarget(context, call, 6);
  if (!target) return;
  const std::optional<LightValues> values = LightArgs(call);
  if (!values) return;
  auto* data = TargetModifiers(*target).FindData<LightModifierData>(kModifierLight);
  if (!data || !data->light) {
    LogLinePair(u"LightModifierAdjust cannot find light modifier on entity", call.Arg(0));
    return;
  }
  // The third argument tells AdjustModifierLight whether a range argument was given.
  AdjustModifierLight(*data->light, *values, call.Count() >= 7, context.nowMs());
}

uint32_t TargetTimeMs(const EntityCommandContext& context, const NodeTarget& target) {
  // Without a frame clock, 0 is passed as the frame time.
  return InstanceTimeMs(*target.entity, context.frameTimeMs ? context.frameTimeMs() : 0);
}

void AddScriptModifier(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = ModifierTarget(context, call, 6);
  if (!target) return;
  ScriptTriggerData data;
  data.script = call.Arg(3);
  data.animation = call.Arg(4);
  data.timeMs = call.Unsigned(5);
  // The entity's instance time is recorded; a trigger without an animation measures timeMs from
  // this moment.
  data.addedMs = TargetTimeMs(context, *target);
  TargetModifiers(*target).Add(kModifierScriptTrigger, std::move(data));
}

void AddSpeedScriptModifier(const EntityCommandContext& context, const CommandCall& call) {
  // Nine arguments: min (3), max (4), interval (5), in range (6), repeat (7), script (8).
  const auto target = ModifierTarget(context, call, 9);
  if (!target) return;
  float range[2];
  if (!FiniteArgs(call, 3, 2, range)) return;
  SpeedTriggerData data;
  data.minimum = range[0];
  data.maximum = range[1];
  data.intervalMs = call.Unsigned(5);
  data.inRange = call.Flag(6);
  data.repeat = call.Flag(7);
  data.script = call.Arg(8);
  // Without a clock, the last check starts at 0.
  data.lastCheckMs = context.nowMs ? context.nowMs() : 0;
  TargetModifiers(*target).Add(kModifierScriptSpeedTrigger, std::move(data));
}

void FlagSpeedScriptModifier(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = ModifierTarget(context, call, 4);
  if (!target) return;
  // Only the first speed trigger of the target is flagged.
  auto* data = TargetModifiers(*target).FindData<SpeedTriggerData>(kModifierScriptSpeedTrigger);
  if (!data) {
    LogLinePair(u"FlagSpeedScriptModifier cannot find speed modifier on entity", call.Arg(0));
    return;
  }
  FlagSpeedTrigger(*data, call.Flag(3), context.nowMs ? context.nowMs() : 0);
}

void AddSoundModifier(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = NodeModifierTarget(context, call, 6);
  if (!target) return;
  // When a loader is supplied, a sound that fails to load refuses the modifier; with no loader,
  // nothing is checked.
  if (context.loadSound && !context.loadSound(call.Arg(3))) {
    LogLinePair(u"AddSoundModifier failed to load", call.Arg(3));
    return;
  }
  SoundTriggerData data;
  data.sound = call.Arg(3);
  data.loop = call.Flag(4);
  data.intervalMs = call.Unsigned(5);
  data.animation = call.Arg(6);
  data.windowStartMs = call.Unsigned(7);
  // Without argument 8 the window ends at UINT32_MAX, so it never closes.
  data.windowEndMs = call.Count() > 8 ? call.Unsigned(8) : UINT32_MAX;
  TargetModifiers(*target).Add(kModifierSoundTrigger, std::move(data));
}

// A sphere of that radius at the node, tested against the world objects
// by the physics step; a radius that is not above 0 is refused.
void AddColDetectModifier(const EntityCommandContext& context, const CommandCall& call) {
  const auto target = NodeModifierTarget(context, call, 5);
  if (!target) return;
  const std::optional<float> radius = FiniteArg(call, 3);
  if (!radius) return;
  // Written as a negation so that a NaN also fails the test.
  if (!(*radius > 0.0f)) {
    LogLinePair(CommandMessage(call, u"radius must be above 0"), call.Arg(3));
    return;
  }
  CollisionDetectData data;
  data.radius = *radius;
  data.script = call.Arg(4);
  TargetModifiers(*target).Add(kModifierCollisionDetect, std::move(data));
}

std::optional<int32_t> ModifierKindArg(const CommandCall& call, int index) {
  // TRANSFORM is zero_name because kind 0 is TRANSFORM; accepted kinds run from 0 to 16.
  const auto kind =
      KeywordArg(call, index, KeywordMap::kModifierKind, u"TRANSFORM", kModifierKindCount);
  if (!kind) LogLinePair(CommandMessage(call, u"unknown modifier kind"), call.Arg(index));
  return kind;
}

void RemoveKinds(ModifierList& list, const std::vector<int32_t>& kinds) {
  for (int32_t kind : kinds) list.RemoveKind(kind);
}

// Entity and visual: every node of the visual; visual empty: the entity's own.
void RemoveModifersByType(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  ZyEntity* entity = EntityOrPuidArg(context, call, u"RemoveModifersByType cannot find entity");
  if (!entity) return;
  std::vector<int32_t> kinds;
  // Every kind from argument 2 on is checked first, so one unknown kind aborts before anything is
  // removed.
  for (int i = 2; i < call.Count(); ++i) {
    const std::optional<int32_t> kind = ModifierKindArg(call, i);
    if (!kind) return;
    kinds.push_back(*kind);
  }
  if (call.Arg(1).empty()) {
    // With an empty visual, only the entity's own list is used, and only when the entity already
    // has an animation.
    if (ZyEntityAnimation* own = entity->Animation()) RemoveKinds(own->Modifiers(), kinds);
    return;
  }
  ZyBoundVisual* bound = entity->FindVisual(call.Arg(1));
  if (!bound || !bound->instance) {
    LogLinePair(u"RemoveModifersByType cannot find visual", call.Arg(1));
    return;
  }
  // Nodes without an animation are skipped.
  for (const auto& node : bound->instance->Nodes()) {
    if (ZyNodeAnimation* animation = node->Animation()) RemoveKinds(animation->Modifiers(), kinds);
  }
}

void ModifierToDyn(const EntityCommandContext& context, const CommandCall& call) {
  // Five arguments: entity, visual, node, kind, dyn; a sixth names the dyn that receives the live
  // particle count.
  if (!call.RequireArgsOld(5)) return;
  ZyEntity* entity =
      EntityOrPuidArg(context, call, u"ProcessPendingCommands- ModifierToDyn cannot find entity");
  if (!entity) return;
  // The list starts as the entity's and is replaced by the node's when a visual or node is named.
  // A null list counts as 0.
  const ModifierList* list = entity->Animation() ? &entity->Animation()->Modifiers() : nullptr;
  if (!call.Arg(1).empty() || !call.Arg(2).empty()) {
    ZyBoundVisual* bound = entity->FindVisual(call.Arg(1));
    if (!bound || !bound->instance) {
      LogLinePair(u"ProcessPendingCommands- ModifierToDyn cannot find visual", call.Arg(1));
      return;
    }
    ZyNode* node = bound->instance->FindNode(call.Arg(2));
    if (!node) {
      LogLinePair(u"ProcessPendingCommands- ModifierToDyn cannot find node", call.Arg(2));
      return;
    }
    list = node->Animation() ? &node->Animation()->Modifiers() : nullptr;
  }
  const std::optional<int32_t> kind = ModifierKindArg(call, 3);
  if (!kind) return;
  const int32_t count = list ? static_cast<int32_t>(list->Count(*kind)) : 0;
  // A failed set is logged, but the live count is still attempted.
  if (!CommandValues(call).SetFromInt(call.Arg(4), count)) {
    LogLinePair(u"ProcessPendingCommands- ModifierToDyn setvalue cannot find id", call.Arg(4));
  }
  // The live count is written only for PARTICLE, and only when a sixth argument exists.
  if (call.Count() <= 5 || *kind != kModifierParticle) return;
  const int live = list ? LiveParticles(*list) : 0;
  if (!CommandValues(call).SetFromInt(call.Arg(5), live)) {
    LogLinePair(u"ProcessPendingCommands- ModifierToDyn setvalue cannot find id", call.Arg(5));
  }
}

}  // namespace

void RegisterModifierCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  // Several names share a handler. The ByPuid names reach the puid lookup because NamesPuid tests
  // the command's name.
  RegisterEntityHandlers(commands, context,
                         {{u"AddTransformModifier", AddTransformModifier},
                          {u"AddScaleModifier", AddScaleModifier},
                          {u"AddScaleModByPuid", AddScaleModifier},
                          {u"UpdateScaleModifier", AddScaleModifier},
                          {u"AddRotationModifier", AddRotationModifier},
                          {u"AddColorModifier", AddColorModifier},
                          {u"AddColorModByPuid", AddColorModifier},
                          {u"UpdateDiffuseModifier", UpdateDiffuseModifier},
                          {u"AddLightModifier", AddLightModifier},
                          {u"LightModifierAdjust", LightModifierAdjust},
                          {u"AddScriptModifier", AddScriptModifier},
                          {u"AddSpeedScriptModifier", AddSpeedScriptModifier},
                          {u"FlagSpeedScriptModifier", FlagSpeedScriptModifier},
                          {u"AddSoundModifier", AddSoundModifier},
                          {u"AddSoundModByPuid", AddSoundModifier},
                          {u"AddColDetectModifier", AddColDetectModifier},
                          {u"AddColModifierByPuid", AddColDetectModifier},
                          {u"RemoveModifersByType", RemoveModifersByType},
                          {u"ModifierToDyn", ModifierToDyn}});
}

}  // namespace zy
