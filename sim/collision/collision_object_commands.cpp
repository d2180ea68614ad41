// Collision type and the commands that add, switch and remove collision
// objects.
//
// SetCollisionType(entity, type [, size]); AddCollisionSphere and
// AddCollisionSphereRayOnly(id, entity, visual, node, radius [, f1 [, f2 [,
// f3]]]), 5 to 8 arguments; AddCollisionRay(id, entity, visual, node,
// length); AddCollisionStandRay(id, entity, visual, node [, length]);
// AddCollisionTandemRay(id, entity, visual, node [, distance]);
// SetCollisionPassthrough(entity, flag); RemoveCollisionObjByPuid(puid, id).
#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/collision/collision_command_support.hpp"

namespace zy {
namespace {

// The length a stand ray gets when its command passes only four arguments.
constexpr float kDefaultStandRayLength = 1.0f;

// For example, this logs "AddCollisionRay Failed" paired with "r1 ent vis node 2".
void LogAddFailed(const CommandCall& call) {
  LogLinePair(std::u16string(call.Name()) + u" Failed", JoinedCollisionArgs(call));
}

// Arguments id, entity, visual, node; the size at `size_index` when
// present (else `fallback`); flags from index 5 for the spheres.
void AddObjectCommand(const CollisionCommandContext& context, const CommandCall& call, int32_t kind,
                      float fallback, bool secondary_size) {
  CollisionObjectRequest request;
  request.id = call.Arg(0);
  request.kind = kind;
  request.visual = call.Arg(2);
  request.node = call.Arg(3);
  // The size at index 4 goes to the secondary length for tandem rays and to the size otherwise. A
  // refused size has already been logged by CollisionSizeArg, and the command stops without the
  // Failed line.
  if (call.Count() > 4) {
    const std::optional<float> size = CollisionSizeArg(call, 4);
    if (!size) return;
    (secondary_size ? request.secondary : request.size) = *size;
  } else {
    (secondary_size ? request.secondary : request.size) = fallback;
  }
  // Absent flags keep the request's defaults: f1 false, f2 false, f3 true.
  if (call.Count() > 5) request.f1 = call.Flag(5);
  if (call.Count() > 6) request.f2 = call.Flag(6);
  if (call.Count() > 7) request.f3 = call.Flag(7);
  // The entity is looked up only after the size is checked, so a bad size is reported even for a
  // missing entity. A missing entity, visual or node all produce the same Failed line.
  ZyEntity* entity = context.entities->FindByName(call.Arg(1));
  if (!entity || !AddCollisionObject(*entity, request)) LogAddFailed(call);
}

bool SphereArgCountFits(const CommandCall& call) {
  // Accepts five to eight arguments inclusive. Four arguments, for example, logs
  // "AddCollisionSphere incorrect parameter count:" with 4.
  if (call.Count() >= 5 && call.Count() <= 8) return true;
  LogLineNumber(std::u16string(call.Name()) + u" incorrect parameter count:", call.Count());
  return false;
}

void AddCollisionSphere(const CollisionCommandContext& context, const CommandCall& call) {
  if (SphereArgCountFits(call)) AddObjectCommand(context, call, kColSphere, 0.0f, false);
}

void AddCollisionSphereRayOnly(const CollisionCommandContext& context, const CommandCall& call) {
  if (SphereArgCountFits(call)) AddObjectCommand(context, call, kColSphereRayOnly, 0.0f, false);
}

void AddCollisionRay(const CollisionCommandContext& context, const CommandCall& call) {
  if (call.RequireArgs(5)) AddObjectCommand(context, call, kColRay, 0.0f, false);
}

void AddCollisionStandRay(const CollisionCommandContext& context, const CommandCall& call) {
  if (call.RequireArgs(4)) {
    AddObjectCommand(context, call, kColStandRay, kDefaultStandRayLength, false);
  }
}

void AddCollisionTandemRay(const CollisionCommandContext& context, const CommandCall& call) {
  // A tandem ray's value lands in secondary, so its size and halfSize stay 0.
  if (call.RequireArgs(4)) AddObjectCommand(context, call, kColTandem, 0.0f, true);
}

// A type name the map does not hold reads 0 (NONE).
void SetCollisionType(const CollisionCommandContext& context, const CommandCall& call) {
  // The entity must exist before the optional size is looked at.
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = context.entities->FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"SetCollisionType cannot find entity", call.Arg(0));
    return;
  }
  std::optional<float> size;
  // The size is checked before the model is written, so a refused size leaves the entity's model
  // as it was.
  if (call.Count() > 2 && !(size = CollisionSizeArg(call, 2))) return;
  entity->collision.model = call.Processor().LookupKeyword(KeywordMap::kPhysicsModel, call.Arg(1));
  // Without a size argument, the entity keeps its previous collision size.
  if (size) entity->collision.size = *size;
}

void SetCollisionPassthrough(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = context.entities->FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"SetCollisionPassthrough cannot find entity", call.Arg(0));
    return;
  }
  // Passthrough entities are skipped by CollisionScene::SegmentAgainstEntities.
  entity->collision.passthrough = call.Flag(1);
}

void RemoveCollisionObjByPuid(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // Text that does not parse as a puid falls through to the same "cannot find entity" log as an
  // unknown puid.
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  ZyEntity* entity = puid ? context.entities->FindByPuid(*puid) : nullptr;
  if (!entity) {
    LogLinePair(u"RemoveCollisionObjByPuid cannot find entity", call.Arg(0));
    return;
  }
  std::vector<ZyCollisionObject>& objects = entity->collision.objects;
  const size_t before = objects.size();
  // Every object with the given name is removed, so duplicates all go. The log appears only when
  // nothing was removed.
  std::erase_if(objects, [&call](const ZyCollisionObject& o) { return o.name == call.Arg(1); });
  if (objects.size() == before) {
    LogLinePair(u"RemoveCollisionObjByPuid cannot find collision object ID", call.Arg(1));
  }
}

}  // namespace

void RegisterCollisionObjectCommands(ZyCommandProcessor& commands,
                                     const CollisionCommandContext& context) {
  // Each of these commands runs inside the world gate's command phase whenever a gate is set.
  RegisterCollisionHandlers(commands, context,
                            {{u"SetCollisionType", SetCollisionType},
                             {u"AddCollisionSphere", AddCollisionSphere},
                             {u"AddCollisionSphereRayOnly", AddCollisionSphereRayOnly},
                             {u"AddCollisionRay", AddCollisionRay},
                             {u"AddCollisionStandRay", AddCollisionStandRay},
                             {u"AddCollisionTandemRay", AddCollisionTandemRay},
                             {u"SetCollisionPassthrough", SetCollisionPassthrough},
                             {u"RemoveCollisionObjByPuid", RemoveCollisionObjByPuid}});
}

}  // namespace zy
