// Entity life and placement commands: create, delete, position, matrix,
// pop-out radius, fade range and self-deletion.
#include <functional>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/mesh/mesh.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// name [, puid [, task script [, task name]]]
void CreateEntity(const EntityCommandContext& context, const CommandCall& call) {
  // More than four arguments are rejected, with the count logged, before RequireArgsOld checks for
  // the minimum of one.
  if (call.Count() > 4) {
    LogLineNumber(u"CreateEntity incorrect parameter count:", call.Count());
    return;
  }
  if (!call.RequireArgsOld(1)) return;
  uint32_t puid = 0;
  // An empty second argument keeps puid 0, the same as leaving it out. Unparsable text stops the
  // command before any entity is made.
  if (call.Count() >= 2 && !call.Arg(1).empty()) {
    const std::optional<uint32_t> parsed = ParsePuid(call.Arg(1));
    if (!parsed) {
      LogLinePair(u"CreateEntity conversion to ULONG failed", call.Arg(1));
      return;
    }
    puid = *parsed;
  }
  // The entity is stamped with the creation clock nowMs, not the frame start.
  auto entity = std::make_unique<ZyEntity>(call.Arg(0), context.nowMs());
  // Three or more arguments always create an automation record, even when the task script is
  // empty; the task name is read only when there are exactly four.
  if (call.Count() >= 3) {
    entity->automation = std::make_unique<ZyEntityAutomation>();
    if (!call.Arg(2).empty()) entity->automation->tasks.push_back(call.Arg(2));
    if (call.Count() == 4) entity->automation->name = call.Arg(3);
  }
  // The world takes ownership of the entity here.
  context.entities->Add(std::move(entity), puid);
}

void DeleteEntity(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  if (ZyEntity* entity = EntityArg(context, call, 0, u"DeleteEntity cannot find entity")) {
    context.entities->Remove(entity);
  }
}

void ClearRuntimeEntities(const EntityCommandContext& context, const CommandCall&) {
  context.entities->RemoveAll();
}

// name, x, y, z  or  name, vector dyn
void SetEntityPosition(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  // Four or more arguments take the literal form with x, y and z in arguments 1 to 3. Two or three
  // arguments take the dyn form, where argument 1 names the value.
  if (call.Count() >= 4) {
    float xyz[3];
    ZyEntity* entity = EntityArg(context, call, 0, u"SetEntityPosition cannot find entity");
    if (entity && FiniteArgs(call, 1, 3, xyz)) entity->SetPosition({xyz[0], xyz[1], xyz[2]});
    return;
  }
  ZyEntity* entity = EntityArg(context, call, 0,
                               u"ProcessPendingCommands-CMD_SetEntityPosition cannot find entity");
  if (!entity) return;
  const DynValue* value = CommandValues(call).GetByName(call.Arg(1));
  // The components are read before the type test only so that finiteness can be checked in the
  // same condition. A missing value yields a zero vector, which is rejected anyway.
  const Vector3 position =
      value ? Vector3{value->vector.x, value->vector.y, value->vector.z} : Vector3{};
  if (!value || value->type != DYN_VECTOR || !IsFinite(position)) {
    LogLinePair(u"ProcessPendingCommands-CMD_SetEntityPosition invalid type request", call.Arg(1));
    return;
  }
  entity->SetPosition(position);
}

// Like a script move between two steps, the jump becomes velocity.
void SetEntityMatrix(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  ZyEntity* entity =
      EntityArg(context, call, 0, u"ProcessPendingCommands- SetEntityMatrix cannot find entity");
  if (!entity) return;
  // The text is parsed here, whereas the puid form accepts only a MATRIX dyn.
  const std::optional<Matrix4> matrix = ParseMatrixText(call.Arg(1));
  if (!matrix) {
    LogLinePair(u" SetEntityMatrix - SetEntityMatrix MoveToPosition bad string format",
                call.Arg(1));
    return;
  }
  // The write goes through Matrix() directly, whereas the puid form calls SetMatrixAndResetMotion.
  entity->Matrix() = *matrix;
}

// puid, matrix dyn [, flag dyn]
void SetEntityMatrixByPUID(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = PuidEntityArg(context, call, 0, u"SetEntityMatrixByPUID conversion to ULONG failed",
                                   u"SetEntityMatrixByPUID cannot find puid");
  if (!entity) return;
  const DynValue* value = CommandValues(call).GetByName(call.Arg(1));
  // Only a MATRIX dyn whose entries are all finite is accepted; text values are refused.
  if (!value || value->type != DYN_MATRIX || !IsFiniteMatrix(value->matrix)) {
    LogLinePair(u"SetEntityMatrixByPUID invalid type request", call.Arg(1));
    return;
  }
  entity->SetMatrixAndResetMotion(value->matrix);
  // The optional third dyn is set to 1 only after the matrix has been applied. If that flag dyn is
  // missing, the miss is logged but the matrix stays.
  if (call.Count() >= 3 && !CommandValues(call).SetFromInt(call.Arg(2), 1)) {
    LogLinePair(u"SetEntityMatrixByPUID setvalue cannot find id", call.Arg(2));
  }
}

void EntityMatrixToDyn(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"EntityMatrixToDyn cannot find entity");
  if (entity && !SetDynMatrix(CommandValues(call), call.Arg(1), entity->Matrix())) {
    LogLinePair(u"EntityMatrixToDyn setvalue cannot find id", call.Arg(1));
  }
}

// A VECTOR value takes the position; any other type the text "x,y,z".
void SetEntityPosToDyn(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"SetEntityPosToDyn cannot find entity");
  if (!entity) return;
  const Vector3 p = entity->Position();
  DynValue* value = CommandValues(call).GetByName(call.Arg(1));
  // `set` stays false when no value has that name, so the log covers both a missing value and a
  // failing SetValue.
  bool set = false;
  if (value && value->type == DYN_VECTOR) {
    value->vector = {p.x, p.y, p.z};
    set = true;
  } else if (value) {
    // %f gives six decimals, so position (1, 2.5, 0) becomes "1.000000,2.500000,0.000000".
    set = CommandValues(call).SetValue(call.Arg(1), FormatDouble("%f", p.x) + u"," +
                                                 FormatDouble("%f", p.y) + u"," +
                                                 FormatDouble("%f", p.z));
  }
  if (!set) LogLinePair(u"SetEntityPosToDyn setvalue cannot find id", call.Arg(1));
}

void SetEntityPopoutRadius(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"SetEntityPopoutRadius cannot find entity");
  // The radius is parsed only once the entity has been found. A non-finite radius leaves the old
  // one in place.
  const std::optional<float> radius = entity ? FiniteArg(call, 1) : std::nullopt;
  if (radius) entity->popOutRadius = *radius;
}

// The recursion writes the range into the material of this mesh, when it has one, and then into
// every non-null sub-mesh, so the whole tree fades.
void SetMeshFade(CZyMesh& mesh, float start, float end) {
  if (mesh.material) {
    mesh.material->fadeStart = start;
    mesh.material->fadeEnd = end;
  }
  for (const auto& sub : mesh.subMeshes) {
    if (sub) SetMeshFade(*sub, start, end);
  }
}

// The meshes are shared with the database visual, so every entity drawing
// that visual fades the same way.
void SetEntityFadeRange(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"SetEntityFadeRange cannot find entity");
  float range[2];
  if (!entity || !FiniteArgs(call, 1, 2, range)) return;
  // Every node that has a mesh, in every visual bound to the entity, is updated.
  for (const ZyBoundVisual& bound : entity->Visuals()) {
    for (const auto& node : bound.instance->Nodes()) {
      if (node->Mesh()) SetMeshFade(*node->Mesh(), range[0], range[1]);
    }
  }
}

// A negative lifetime reads as 0: never.
uint32_t LifetimeArg(const CommandCall& call, int index) {
  const int32_t lifetime = call.Int(index);
  // For example, -5 gives 0, 0 gives 0 and 3000 gives 3000.
  return lifetime > 0 ? static_cast<uint32_t>(lifetime) : 0u;
}

void EntityToSelfDelete(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"EntityToSelfDelete cannot find entity");
  if (!entity) return;
  // The start is the current frame's start time, so calling this again restarts the countdown.
  entity->selfDeleteStartMs = context.frameTimeMs();
  entity->selfDeleteLifetimeMs = LifetimeArg(call, 1);
}

void EntityToSelfDeletePuid(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = PuidEntityArg(context, call, 0, u"EntityToSelfDeletePuid conversion to ULONG failed",
                                   u"EntityToSelfDeletePuid cannot find puid");
  if (!entity) return;
  entity->selfDeleteStartMs = context.frameTimeMs();
  entity->selfDeleteLifetimeMs = LifetimeArg(call, 1);
}

// lifetime, age: every entity of type 1 started `age` ms ago.
void AllEntitiesSetSelfDelete(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const uint32_t lifetime = LifetimeArg(call, 0);
  // The subtraction is unsigned. With frame time 10000 and age 4000 the start is 6000, so a
  // lifetime of 5000 gives 11000, which is 1000 ms after this frame. An age larger than the frame
  // time wraps around, and a negative age puts the start after this frame.
  const uint32_t start = context.frameTimeMs() - static_cast<uint32_t>(call.Int(1));
  // Only entities of kDefaultType are touched, and all of them get the same start and lifetime.
  context.entities->ForEachOfType(ZyEntity::kDefaultType, [&](ZyEntity& entity) {
    entity.selfDeleteStartMs = start;
    entity.selfDeleteLifetimeMs = lifetime;
  });
}

}  // namespace

void RegisterEntityCoreCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  RegisterEntityHandlers(commands, context,
                         {
                             {u"CreateEntity", CreateEntity},
                             {u"DeleteEntity", DeleteEntity},
                             {u"ClearRuntimeEntities", ClearRuntimeEntities},
                             {u"SetEntityPosition", SetEntityPosition},
                             {u"SetEntityMatrix", SetEntityMatrix},
                             {u"SetEntityMatrixByPUID", SetEntityMatrixByPUID},
                             {u"EntityMatrixToDyn", EntityMatrixToDyn},
                             {u"SetEntityPosToDyn", SetEntityPosToDyn},
                             {u"SetEntityPopoutRadius", SetEntityPopoutRadius},
                             {u"SetEntityFadeRange", SetEntityFadeRange},
                             {u"EntityToSelfDelete", EntityToSelfDelete},
                             {u"EntityToSelfDeletePuid", EntityToSelfDeletePuid},
                             {u"AllEntitiesSetSelfDelete", AllEntitiesSetSelfDelete},
                         });
}

}  // namespace zy
